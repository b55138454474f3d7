// quibRespPDU: the response base (header and per-item error list), and the
// plain response copy (tag 0x24).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibRespPDU::quibRespPDU(unsigned int t, quibList *e) : quibPDU(t), errors(e) {
  if (!errors) errors = new (std::nothrow) quibList();
}

quibRespPDU::quibRespPDU(quibRespPDU *source, unsigned int t) : quibPDU(t), errors(nullptr) {
  if (source) {
    status.value = source->status.value;
    transactionId.value = source->transactionId.value;
    errors = source->errors;
  }
  if (!errors) errors = new (std::nothrow) quibList();
}

quibRespPDU::~quibRespPDU() {}

unsigned int quibRespPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibPDU::encode(buf, len);
  if (!used || !put_part(errors, buf, len, used)) return 0;
  return used;
}

unsigned int quibRespPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibPDU::decode(buf, len);
  if (!used || !get_part(errors, buf, len, used)) return 0;
  return used;
}

char *quibRespPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, errors);
  return t.release();
}

quibType *quibRespPDU::dup() { return new (std::nothrow) quibRespPDU(this, quibTagRespPDU); }

void quibRespPDU::clear() { free_list(errors); }
