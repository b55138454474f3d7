// quibGetPDU and quibSetPDU: get and set requests (oid, attributes).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

// ---- quibGetPDU ----
quibGetPDU::quibGetPDU() : quibPDU(quibTagGetPDU), attributes(new (std::nothrow) quibList()) {}

quibGetPDU::quibGetPDU(quibOid &o, quibList *a) : quibPDU(quibTagGetPDU), attributes(a) {
  oid.set(o);
}

quibGetPDU::quibGetPDU(quibOid &o, quibList *a, quibOid &p)
    : quibPDU(quibTagGetPDU, p), attributes(a) {
  oid.set(o);
}

quibGetPDU::quibGetPDU(quibObject &obj)
    : quibPDU(quibTagGetPDU), attributes(copy_list(obj.attributes)) {
  oid.set(obj.oid);
}

quibGetPDU::quibGetPDU(quibObject &obj, quibOid &p)
    : quibPDU(quibTagGetPDU, p), attributes(copy_list(obj.attributes)) {
  oid.set(obj.oid);
}

quibGetPDU::quibGetPDU(quibGetPDU *src)
    : quibPDU(src, quibTagGetPDU), attributes(src ? src->attributes : nullptr) {
  if (src) oid.set(src->oid);
}

quibGetPDU::~quibGetPDU() {}

unsigned int quibGetPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibPDU::encode(buf, len);
  if (!used || !put_part(oid, buf, len, used) || !put_part(attributes, buf, len, used)) return 0;
  return used;
}

unsigned int quibGetPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibPDU::decode(buf, len);
  if (!used || !get_part(oid, buf, len, used) || !get_part(attributes, buf, len, used)) return 0;
  return used;
}

char *quibGetPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, oid);
  field(t, attributes);
  return t.release();
}

quibType *quibGetPDU::dup() { return new (std::nothrow) quibGetPDU(this); }

void quibGetPDU::clear() { free_list(attributes); }

// ---- quibSetPDU ----
quibSetPDU::quibSetPDU() : quibGetPDU() { tag = quibTagSetPDU; }
quibSetPDU::quibSetPDU(quibOid &o, quibList *a) : quibGetPDU(o, a) { tag = quibTagSetPDU; }
quibSetPDU::quibSetPDU(quibOid &o, quibList *a, quibOid &p) : quibGetPDU(o, a, p) {
  tag = quibTagSetPDU;
}
quibSetPDU::quibSetPDU(quibObject &obj) : quibGetPDU(obj) { tag = quibTagSetPDU; }
quibSetPDU::quibSetPDU(quibObject &obj, quibOid &p) : quibGetPDU(obj, p) {
  tag = quibTagSetPDU;
}
quibSetPDU::quibSetPDU(quibSetPDU *src) : quibGetPDU(static_cast<quibGetPDU *>(src)) {
  tag = quibTagSetPDU;
}
quibSetPDU::~quibSetPDU() {}
quibType *quibSetPDU::dup() { return new (std::nothrow) quibSetPDU(this); }
