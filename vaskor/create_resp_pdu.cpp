// quibCreateRespPDU and quibCloneRespPDU: create and clone responses
// (errors, newOid).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

// ---- quibCreateRespPDU ----
quibCreateRespPDU::quibCreateRespPDU() : quibRespPDU(quibTagCreateRespPDU) {}
quibCreateRespPDU::quibCreateRespPDU(int s) : quibRespPDU(quibTagCreateRespPDU) { status.value = s; }
quibCreateRespPDU::quibCreateRespPDU(int s, quibList *e) : quibRespPDU(quibTagCreateRespPDU, e) {
  status.value = s;
}
quibCreateRespPDU::quibCreateRespPDU(int s, quibOid &o, quibList *e) : quibRespPDU(quibTagCreateRespPDU, e) {
  status.value = s;
  newOid.set(o);
}

// Shares the source's error list.
quibCreateRespPDU::quibCreateRespPDU(quibCreateRespPDU *src)
    : quibRespPDU(static_cast<quibRespPDU *>(src), quibTagCreateRespPDU) {
  if (src) newOid.set(src->newOid);
}

quibCreateRespPDU::~quibCreateRespPDU() {}

unsigned int quibCreateRespPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::encode(buf, len);
  if (!used || !put_part(newOid, buf, len, used)) return 0;
  return used;
}

unsigned int quibCreateRespPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::decode(buf, len);
  if (!used || !get_part(newOid, buf, len, used)) return 0;
  return used;
}

char *quibCreateRespPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, newOid);
  return t.release();
}

quibType *quibCreateRespPDU::dup() { return new (std::nothrow) quibCreateRespPDU(this); }

void quibCreateRespPDU::clear() { free_list(errors); }

// ---- quibCloneRespPDU ----
quibCloneRespPDU::quibCloneRespPDU() : quibCreateRespPDU() { tag = quibTagCloneRespPDU; }
quibCloneRespPDU::quibCloneRespPDU(int s) : quibCreateRespPDU(s) { tag = quibTagCloneRespPDU; }
quibCloneRespPDU::quibCloneRespPDU(int s, quibList *e) : quibCreateRespPDU(s, e) {
  tag = quibTagCloneRespPDU;
}
quibCloneRespPDU::quibCloneRespPDU(int s, quibOid &o, quibList *e) : quibCreateRespPDU(s, o, e) {
  tag = quibTagCloneRespPDU;
}
quibCloneRespPDU::quibCloneRespPDU(quibCloneRespPDU *src)
    : quibCreateRespPDU(static_cast<quibCreateRespPDU *>(src)) {
  tag = quibTagCloneRespPDU;
}
quibCloneRespPDU::~quibCloneRespPDU() {}
quibType *quibCloneRespPDU::dup() { return new (std::nothrow) quibCloneRespPDU(this); }
