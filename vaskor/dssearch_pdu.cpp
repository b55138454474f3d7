// quibDSsearchPDU: directory search request (oid, firstList, secondList).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibDSsearchPDU::quibDSsearchPDU()
    : quibPDU(quibTagDSsearchPDU), firstList(new (std::nothrow) quibList()),
      secondList(new (std::nothrow) quibList()) {}

quibDSsearchPDU::quibDSsearchPDU(quibOid &o, quibList *a, quibList *b)
    : quibPDU(quibTagDSsearchPDU), firstList(a), secondList(b) {
  oid.set(o);
}

quibDSsearchPDU::quibDSsearchPDU(quibOid &o, quibList *a, quibList *b, quibOid &p)
    : quibPDU(quibTagDSsearchPDU, p), firstList(a), secondList(b) {
  oid.set(o);
}

quibDSsearchPDU::quibDSsearchPDU(quibDSsearchPDU *src)
    : quibPDU(src, quibTagDSsearchPDU), firstList(src ? src->firstList : nullptr),
      secondList(src ? src->secondList : nullptr) {
  if (src) oid.set(src->oid);
}

quibDSsearchPDU::~quibDSsearchPDU() {}

unsigned int quibDSsearchPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibPDU::encode(buf, len);
  if (!used || !put_part(oid, buf, len, used) || !put_part(firstList, buf, len, used) ||
      !put_part(secondList, buf, len, used))
    return 0;
  return used;
}

unsigned int quibDSsearchPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibPDU::decode(buf, len);
  if (!used || !get_part(oid, buf, len, used) || !get_part(firstList, buf, len, used) ||
      !get_part(secondList, buf, len, used))
    return 0;
  return used;
}

char *quibDSsearchPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, oid);
  field(t, firstList);
  field(t, secondList);
  return t.release();
}

quibType *quibDSsearchPDU::dup() { return new (std::nothrow) quibDSsearchPDU(this); }

void quibDSsearchPDU::clear() {
  free_list(firstList);
  free_list(secondList);
}
