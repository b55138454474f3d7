// quibCreatePDU and quibClonePDU: create and clone requests (oid,
// attributes).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

// ---- quibCreatePDU ----
quibCreatePDU::quibCreatePDU() : quibPDU(quibTagCreatePDU), attributes(new (std::nothrow) quibList()) {}

quibCreatePDU::quibCreatePDU(quibOid &o, quibList *a) : quibPDU(quibTagCreatePDU), attributes(a) {
  oid.set(o);
}

quibCreatePDU::quibCreatePDU(quibOid &o, quibList *a, quibOid &p)
    : quibPDU(quibTagCreatePDU, p), attributes(a) {
  oid.set(o);
}

quibCreatePDU::quibCreatePDU(quibObject &obj)
    : quibPDU(quibTagCreatePDU), attributes(copy_list(obj.attributes)) {
  oid.set(obj.oid);
}

quibCreatePDU::quibCreatePDU(quibObject &obj, quibOid &p)
    : quibPDU(quibTagCreatePDU, p), attributes(copy_list(obj.attributes)) {
  oid.set(obj.oid);
}

quibCreatePDU::quibCreatePDU(quibCreatePDU *src)
    : quibPDU(src, quibTagCreatePDU), attributes(src ? src->attributes : nullptr) {
  if (src) oid.set(src->oid);
}

quibCreatePDU::~quibCreatePDU() {}

unsigned int quibCreatePDU::encode(char *buf, unsigned int len) {
  unsigned used = quibPDU::encode(buf, len);
  if (!used || !put_part(oid, buf, len, used) || !put_part(attributes, buf, len, used)) return 0;
  return used;
}

unsigned int quibCreatePDU::decode(char *buf, unsigned int len) {
  unsigned used = quibPDU::decode(buf, len);
  if (!used || !get_part(oid, buf, len, used) || !get_part(attributes, buf, len, used)) return 0;
  return used;
}

char *quibCreatePDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, oid);
  field(t, attributes);
  return t.release();
}

quibType *quibCreatePDU::dup() { return new (std::nothrow) quibCreatePDU(this); }

void quibCreatePDU::clear() { free_list(attributes); }

// ---- quibClonePDU ----
quibClonePDU::quibClonePDU() : quibCreatePDU() { tag = quibTagClonePDU; }
quibClonePDU::quibClonePDU(quibOid &o, quibList *a) : quibCreatePDU(o, a) { tag = quibTagClonePDU; }
quibClonePDU::quibClonePDU(quibOid &o, quibList *a, quibOid &p) : quibCreatePDU(o, a, p) {
  tag = quibTagClonePDU;
}
quibClonePDU::quibClonePDU(quibObject &obj) : quibCreatePDU(obj) { tag = quibTagClonePDU; }
quibClonePDU::quibClonePDU(quibObject &obj, quibOid &p) : quibCreatePDU(obj, p) {
  tag = quibTagClonePDU;
}
quibClonePDU::quibClonePDU(quibClonePDU *src) : quibCreatePDU(static_cast<quibCreatePDU *>(src)) {
  tag = quibTagClonePDU;
}
quibClonePDU::~quibClonePDU() {}
quibType *quibClonePDU::dup() { return new (std::nothrow) quibClonePDU(this); }
