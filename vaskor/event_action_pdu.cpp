// quibEventPDU (event notice) and quibActionPDU (action request): oid, aid,
// arguments.
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_pdu;

namespace {

template <class P> unsigned encode_oid_aid(P &p, char *buf, unsigned len) {
  unsigned used = p.quibPDU::encode(buf, len);
  if (!used || !put_part(p.oid, buf, len, used) || !put_part(p.aid, buf, len, used) ||
      !put_part(p.arguments, buf, len, used))
    return 0;
  return used;
}

template <class P> unsigned decode_oid_aid(P &p, char *buf, unsigned len) {
  unsigned used = p.quibPDU::decode(buf, len);
  if (!used || !get_part(p.oid, buf, len, used) || !get_part(p.aid, buf, len, used) ||
      !get_part(p.arguments, buf, len, used))
    return 0;
  return used;
}

template <class P> char *oid_aid_text(P &p) {
  vaskor_text::TextBuffer t;
  t.take(p.quibPDU::getString());
  field(t, p.oid);
  field(t, p.aid);
  field(t, p.arguments);
  return t.release();
}

}  // namespace

// ---- quibEventPDU ----
quibEventPDU::quibEventPDU() : quibPDU(quibTagEventPDU), arguments(new (std::nothrow) quibList()) {}

quibEventPDU::quibEventPDU(quibOid &o, quibAid &a, quibList *args)
    : quibPDU(quibTagEventPDU), arguments(args) {
  oid.set(o);
  aid.set(a);
}

// The copy leaves the principal unset.
quibEventPDU::quibEventPDU(quibEventPDU *src)
    : quibPDU(quibTagEventPDU), arguments(src ? src->arguments : nullptr) {
  if (!src) return;
  status.value = src->status.value;
  transactionId.value = src->transactionId.value;
  oid.set(src->oid);
  aid.set(src->aid);
}

quibEventPDU::~quibEventPDU() {}
unsigned int quibEventPDU::encode(char *buf, unsigned int len) { return encode_oid_aid(*this, buf, len); }
unsigned int quibEventPDU::decode(char *buf, unsigned int len) { return decode_oid_aid(*this, buf, len); }
char *quibEventPDU::getString() { return oid_aid_text(*this); }
quibType *quibEventPDU::dup() { return new (std::nothrow) quibEventPDU(this); }
void quibEventPDU::clear() { free_list(arguments); }

// ---- quibActionPDU ----
quibActionPDU::quibActionPDU() : quibPDU(quibTagActionPDU), arguments(new (std::nothrow) quibList()) {}

quibActionPDU::quibActionPDU(quibOid &o, quibAid &a, quibList *args)
    : quibPDU(quibTagActionPDU), arguments(args) {
  oid.set(o);
  aid.set(a);
}

quibActionPDU::quibActionPDU(quibOid &o, quibAid &a, quibList *args, quibOid &p)
    : quibPDU(quibTagActionPDU, p), arguments(args) {
  oid.set(o);
  aid.set(a);
}

quibActionPDU::quibActionPDU(quibActionPDU *src)
    : quibPDU(src, quibTagActionPDU), arguments(src ? src->arguments : nullptr) {
  if (!src) return;
  oid.set(src->oid);
  aid.set(src->aid);
}

quibActionPDU::~quibActionPDU() {}
unsigned int quibActionPDU::encode(char *buf, unsigned int len) { return encode_oid_aid(*this, buf, len); }
unsigned int quibActionPDU::decode(char *buf, unsigned int len) { return decode_oid_aid(*this, buf, len); }
char *quibActionPDU::getString() { return oid_aid_text(*this); }
quibType *quibActionPDU::dup() { return new (std::nothrow) quibActionPDU(this); }
void quibActionPDU::clear() { free_list(arguments); }
