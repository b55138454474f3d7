// quibGetRespPDU: get response (errors, attributes).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

quibGetRespPDU::quibGetRespPDU()
    : quibRespPDU(quibTagGetRespPDU), attributes(new (std::nothrow) quibList()) {}

quibGetRespPDU::quibGetRespPDU(int s)
    : quibRespPDU(quibTagGetRespPDU), attributes(new (std::nothrow) quibList()) {
  status.value = s;
}

quibGetRespPDU::quibGetRespPDU(quibList *a) : quibRespPDU(quibTagGetRespPDU), attributes(a) {}

quibGetRespPDU::quibGetRespPDU(int s, quibList *a, quibList *e)
    : quibRespPDU(quibTagGetRespPDU, e), attributes(a) {
  status.value = s;
}

// Deep copies of both lists.
quibGetRespPDU::quibGetRespPDU(quibGetRespPDU *src)
    : quibRespPDU(quibTagGetRespPDU, src ? copy_list(src->errors) : nullptr),
      attributes(src ? copy_list(src->attributes) : new (std::nothrow) quibList()) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
}

quibGetRespPDU::~quibGetRespPDU() {}

unsigned int quibGetRespPDU::encode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::encode(buf, len);
  if (!used || !put_part(attributes, buf, len, used)) return 0;
  return used;
}

unsigned int quibGetRespPDU::decode(char *buf, unsigned int len) {
  unsigned used = quibRespPDU::decode(buf, len);
  if (!used || !get_part(attributes, buf, len, used)) return 0;
  return used;
}

char *quibGetRespPDU::getString() {
  vaskor_text::TextBuffer t;
  t.take(quibPDU::getString());
  field(t, attributes);
  field(t, errors);
  return t.release();
}

quibType *quibGetRespPDU::dup() { return new (std::nothrow) quibGetRespPDU(this); }

void quibGetRespPDU::clear() {
  free_list(attributes);
  free_list(errors);
}
