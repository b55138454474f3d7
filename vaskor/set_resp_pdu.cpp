// quibSetRespPDU and quibActionRespPDU: responses carrying errors only.
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

// ---- quibSetRespPDU ----
quibSetRespPDU::quibSetRespPDU() : quibRespPDU(quibTagSetRespPDU) {}
quibSetRespPDU::quibSetRespPDU(int s) : quibRespPDU(quibTagSetRespPDU) { status.value = s; }
quibSetRespPDU::quibSetRespPDU(int s, quibList *e) : quibRespPDU(quibTagSetRespPDU, e) { status.value = s; }

// A deep copy of the errors.
quibSetRespPDU::quibSetRespPDU(quibSetRespPDU *src)
    : quibRespPDU(quibTagSetRespPDU, src ? copy_list(src->errors) : nullptr) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
}

quibSetRespPDU::~quibSetRespPDU() {}
unsigned int quibSetRespPDU::encode(char *buf, unsigned int len) { return quibRespPDU::encode(buf, len); }
unsigned int quibSetRespPDU::decode(char *buf, unsigned int len) { return quibRespPDU::decode(buf, len); }
char *quibSetRespPDU::getString() { return quibRespPDU::getString(); }
quibType *quibSetRespPDU::dup() { return new (std::nothrow) quibSetRespPDU(this); }
void quibSetRespPDU::clear() { free_list(errors); }

// ---- quibActionRespPDU ----
quibActionRespPDU::quibActionRespPDU() : quibSetRespPDU() { tag = quibTagActionRespPDU; }
quibActionRespPDU::quibActionRespPDU(int s) : quibSetRespPDU(s) { tag = quibTagActionRespPDU; }
quibActionRespPDU::quibActionRespPDU(int s, quibList *e) : quibSetRespPDU(s, e) {
  tag = quibTagActionRespPDU;
}
quibActionRespPDU::quibActionRespPDU(quibActionRespPDU *src)
    : quibSetRespPDU(static_cast<quibSetRespPDU *>(src)) {
  tag = quibTagActionRespPDU;
}
quibActionRespPDU::~quibActionRespPDU() {}
quibType *quibActionRespPDU::dup() { return new (std::nothrow) quibActionRespPDU(this); }
