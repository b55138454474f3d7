// quibRemoveRespPDU and quibVerifyRespPDU: responses that are the header
// alone.
#include <new>

#include "vaskor/quibPDU.h"

// ---- quibRemoveRespPDU ----
quibRemoveRespPDU::quibRemoveRespPDU() : quibPDU(quibTagRemoveRespPDU) {}
quibRemoveRespPDU::quibRemoveRespPDU(int s) : quibPDU(quibTagRemoveRespPDU) { status.value = s; }
// Status and transaction id; the principal stays unset.
quibRemoveRespPDU::quibRemoveRespPDU(quibRemoveRespPDU *src) : quibPDU(quibTagRemoveRespPDU) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
}
quibRemoveRespPDU::~quibRemoveRespPDU() {}
quibType *quibRemoveRespPDU::dup() { return new (std::nothrow) quibRemoveRespPDU(this); }

// ---- quibVerifyRespPDU ----
quibVerifyRespPDU::quibVerifyRespPDU() : quibPDU(quibTagVerifyRespPDU) {}
quibVerifyRespPDU::quibVerifyRespPDU(int s) : quibPDU(quibTagVerifyRespPDU) { status.value = s; }
quibVerifyRespPDU::quibVerifyRespPDU(quibVerifyRespPDU *src) : quibPDU(quibTagVerifyRespPDU) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
}
quibVerifyRespPDU::~quibVerifyRespPDU() {}
quibType *quibVerifyRespPDU::dup() { return new (std::nothrow) quibVerifyRespPDU(this); }
