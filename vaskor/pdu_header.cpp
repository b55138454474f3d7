// quibPDU: the header every message starts with (tag, status, transaction
// id, principal), and the plain header copy (tag 0x1b).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibPDU::quibPDU(unsigned int t) : quibType(t), status(0), transactionId(0u) {}

quibPDU::quibPDU(unsigned int t, quibOid &p) : quibType(t), status(0), transactionId(0u) {
  principal.set(p);
}

quibPDU::quibPDU(quibPDU *source, unsigned int t) : quibType(t), status(0), transactionId(0u) {
  if (!source) return;
  status.value = source->status.value;
  transactionId.value = source->transactionId.value;
  principal.set(source->principal);
}

quibPDU::~quibPDU() {}

unsigned int quibPDU::encode(char *buf, unsigned int len) {
  unsigned used = 0;
  if (!quibType::encode(buf, len)) return 0;
  used = 1;
  if (!put_part(status, buf, len, used) || !put_part(transactionId, buf, len, used) ||
      !put_part(principal, buf, len, used))
    return 0;
  return used;
}

unsigned int quibPDU::decode(char *buf, unsigned int len) {
  if (!quibType::decode(buf, len)) return 0;
  unsigned used = 1;
  if (!get_part(status, buf, len, used) || !get_part(transactionId, buf, len, used) ||
      !get_part(principal, buf, len, used))
    return 0;
  return used;
}

char *quibPDU::getString() {
  vaskor_text::TextBuffer t;
  t.appendf("%u : %d : ", transactionId.value, status.value);
  t.take(principal.getString());
  return t.release();
}

quibType *quibPDU::dup() { return new (std::nothrow) quibPDU(this, quibTagPDU); }

void quibPDU::clear() {}
