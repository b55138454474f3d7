// quibRemovePDU and quibVerifyPDU: requests naming one object (oid).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

namespace {

template <class P> unsigned encode_oid_pdu(P &p, char *buf, unsigned len) {
  unsigned used = p.quibPDU::encode(buf, len);
  if (!used || !put_part(p.oid, buf, len, used)) return 0;
  return used;
}

template <class P> unsigned decode_oid_pdu(P &p, char *buf, unsigned len) {
  unsigned used = p.quibPDU::decode(buf, len);
  if (!used || !get_part(p.oid, buf, len, used)) return 0;
  return used;
}

template <class P> char *oid_pdu_text(P &p) {
  vaskor_text::TextBuffer t;
  t.take(p.quibPDU::getString());
  field(t, p.oid);
  return t.release();
}

}  // namespace

// ---- quibRemovePDU ----
quibRemovePDU::quibRemovePDU() : quibPDU(quibTagRemovePDU) {}
quibRemovePDU::quibRemovePDU(quibOid &o) : quibPDU(quibTagRemovePDU) { oid.set(o); }
quibRemovePDU::quibRemovePDU(quibOid &o, quibOid &p) : quibPDU(quibTagRemovePDU, p) { oid.set(o); }
quibRemovePDU::quibRemovePDU(quibRemovePDU *src) : quibPDU(src, quibTagRemovePDU) {
  if (src) oid.set(src->oid);
}
quibRemovePDU::~quibRemovePDU() {}
unsigned int quibRemovePDU::encode(char *buf, unsigned int len) { return encode_oid_pdu(*this, buf, len); }
unsigned int quibRemovePDU::decode(char *buf, unsigned int len) { return decode_oid_pdu(*this, buf, len); }
char *quibRemovePDU::getString() { return oid_pdu_text(*this); }
quibType *quibRemovePDU::dup() { return new (std::nothrow) quibRemovePDU(this); }

// ---- quibVerifyPDU ----
quibVerifyPDU::quibVerifyPDU() : quibPDU(quibTagVerifyPDU) {}
quibVerifyPDU::quibVerifyPDU(quibOid &o) : quibPDU(quibTagVerifyPDU) { oid.set(o); }
quibVerifyPDU::quibVerifyPDU(quibOid &o, quibOid &p) : quibPDU(quibTagVerifyPDU, p) { oid.set(o); }
quibVerifyPDU::quibVerifyPDU(quibVerifyPDU *src) : quibPDU(src, quibTagVerifyPDU) {
  if (src) oid.set(src->oid);
}
quibVerifyPDU::~quibVerifyPDU() {}
unsigned int quibVerifyPDU::encode(char *buf, unsigned int len) { return encode_oid_pdu(*this, buf, len); }
unsigned int quibVerifyPDU::decode(char *buf, unsigned int len) { return decode_oid_pdu(*this, buf, len); }
char *quibVerifyPDU::getString() { return oid_pdu_text(*this); }
quibType *quibVerifyPDU::dup() { return new (std::nothrow) quibVerifyPDU(this); }
