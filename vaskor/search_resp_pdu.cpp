// quibSearchRespPDU: search response (errors, found).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibSearchRespPDU::quibSearchRespPDU()
    : quibRespPDU(quibTagSearchRespPDU), found(new (std::nothrow) quibList()) {}

quibSearchRespPDU::quibSearchRespPDU(int s)
    : quibRespPDU(quibTagSearchRespPDU), found(new (std::nothrow) quibList()) {
  status.value = s;
}

quibSearchRespPDU::quibSearchRespPDU(int s, quibList *e)
    : quibRespPDU(quibTagSearchRespPDU, e), found(new (std::nothrow) quibList()) {
  status.value = s;
}

quibSearchRespPDU::quibSearchRespPDU(int s, quibList *f, quibList *e)
    : quibRespPDU(quibTagSearchRespPDU, e), found(f) {
  status.value = s;
}

// Deep copies of both lists.
quibSearchRespPDU::quibSearchRespPDU(quibSearchRespPDU *src)
    : quibRespPDU(quibTagSearchRespPDU, src ? copy_list(src->errors) : nullptr),
      found(src ? copy_list(src->found) : new (std::nothrow) quibList()) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
}

quibSearchRespPDU::~quibSearchRespPDU() {}

unsigned int quibSearchRespPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::encode(buf, len);
  if (!used || !put_part(found, buf, len, used)) return 0;
  return used;
}

unsigned int quibSearchRespPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::decode(buf, len);
  if (!used || !get_part(found, buf, len, used)) return 0;
  return used;
}

char *quibSearchRespPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, found);
  field(t, errors);
  return t.release();
}

quibType *quibSearchRespPDU::dup() { return new (std::nothrow) quibSearchRespPDU(this); }

void quibSearchRespPDU::clear() {
  free_list(found);
  free_list(errors);
}
