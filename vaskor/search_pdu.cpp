// quibSearchPDU: object search request (oid, filter, flag).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibSearchPDU::quibSearchPDU()
    : quibPDU(quibTagSearchPDU), filter(new (std::nothrow) quibList()), flag(1u) {}

quibSearchPDU::quibSearchPDU(quibOid &o, quibList *f, unsigned int fl)
    : quibPDU(quibTagSearchPDU), filter(f), flag(fl) {
  oid.set(o);
}

quibSearchPDU::quibSearchPDU(quibOid &o, quibList *f, unsigned int fl, quibOid &p)
    : quibPDU(quibTagSearchPDU, p), filter(f), flag(fl) {
  oid.set(o);
}

quibSearchPDU::quibSearchPDU(quibSearchPDU *src)
    : quibPDU(src, quibTagSearchPDU), filter(src ? src->filter : nullptr), flag(src ? src->flag.value : 1u) {
  if (src) oid.set(src->oid);
}

quibSearchPDU::~quibSearchPDU() {}

unsigned int quibSearchPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibPDU::encode(buf, len);
  if (!used || !put_part(oid, buf, len, used) || !put_part(filter, buf, len, used) ||
      !put_part(flag, buf, len, used))
    return 0;
  return used;
}

unsigned int quibSearchPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibPDU::decode(buf, len);
  if (!used || !get_part(oid, buf, len, used) || !get_part(filter, buf, len, used) ||
      !get_part(flag, buf, len, used))
    return 0;
  return used;
}

char *quibSearchPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, oid);
  field(t, filter);
  field(t, flag);
  return t.release();
}

quibType *quibSearchPDU::dup() { return new (std::nothrow) quibSearchPDU(this); }

void quibSearchPDU::clear() { free_list(filter); }
