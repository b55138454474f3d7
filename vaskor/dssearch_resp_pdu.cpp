// quibDSsearchRespPDU: directory search response (errors, then secondList
// before firstList on the wire).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibDSsearchRespPDU::quibDSsearchRespPDU()
    : quibRespPDU(quibTagDSsearchRespPDU), firstList(new (std::nothrow) quibList()),
      secondList(new (std::nothrow) quibList()) {}

quibDSsearchRespPDU::quibDSsearchRespPDU(int s) : quibDSsearchRespPDU() { status.value = s; }

quibDSsearchRespPDU::quibDSsearchRespPDU(int s, quibList *second)
    : quibRespPDU(quibTagDSsearchRespPDU), firstList(new (std::nothrow) quibList()), secondList(second) {
  status.value = s;
}

quibDSsearchRespPDU::quibDSsearchRespPDU(int s, quibList *first, quibList *e)
    : quibRespPDU(quibTagDSsearchRespPDU, e), firstList(first), secondList(new (std::nothrow) quibList()) {
  status.value = s;
}

// Deep copies of all three lists.
quibDSsearchRespPDU::quibDSsearchRespPDU(quibDSsearchRespPDU *src)
    : quibRespPDU(quibTagDSsearchRespPDU, src ? copy_list(src->errors) : nullptr),
      firstList(src ? copy_list(src->firstList) : new (std::nothrow) quibList()),
      secondList(src ? copy_list(src->secondList) : new (std::nothrow) quibList()) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
}

quibDSsearchRespPDU::~quibDSsearchRespPDU() {}

unsigned int quibDSsearchRespPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::encode(buf, len);
  if (!used || !put_part(secondList, buf, len, used) || !put_part(firstList, buf, len, used)) return 0;
  return used;
}

unsigned int quibDSsearchRespPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::decode(buf, len);
  if (!used || !get_part(secondList, buf, len, used) || !get_part(firstList, buf, len, used)) return 0;
  return used;
}

char *quibDSsearchRespPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, firstList);
  field(t, secondList);
  field(t, errors);
  return t.release();
}

quibType *quibDSsearchRespPDU::dup() { return new (std::nothrow) quibDSsearchRespPDU(this); }

void quibDSsearchRespPDU::clear() {
  free_list(firstList);
  free_list(secondList);
  free_list(errors);
}
