// quibObject: an object id with the attribute list it owns (tag 0x19).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibAttr.h"

namespace {
constexpr size_t kTextLimit = 8249;
}  // namespace

quibObject::quibObject() : quibType(quibTagObject), attributes(new (std::nothrow) quibList()) {}

quibObject::quibObject(quibOid *o) : quibObject() {
  if (o) oid.set(*o);
}

quibObject::quibObject(quibOid *o, quibList *a) : quibType(quibTagObject), attributes(a) {
  if (o) oid.set(*o);
  if (!attributes) attributes = new (std::nothrow) quibList();
}

quibObject::quibObject(quibObject *other) : quibType(quibTagObject), attributes(nullptr) {
  if (other) {
    oid.set(other->oid);
    attributes = vaskor_pdu::copy_list(other->attributes);
  }
  if (!attributes) attributes = new (std::nothrow) quibList();
}

quibObject::~quibObject() { vaskor_pdu::free_list(attributes); }

unsigned int quibObject::encode(char *buf, unsigned int len) {
  unsigned used = quibType::encode(buf, len);
  if (!used || !vaskor_pdu::put_part(oid, buf, len, used) ||
      !vaskor_pdu::put_part(attributes, buf, len, used))
    return 0;
  return used;
}

unsigned int quibObject::decode(char *buf, unsigned int len) {
  unsigned used = quibType::decode(buf, len);
  if (!used || !vaskor_pdu::get_part(oid, buf, len, used) ||
      !vaskor_pdu::get_part(attributes, buf, len, used))
    return 0;
  return used;
}

char *quibObject::getString() {
  vaskor_text::TextBuffer t;
  t.take(oid.getString());
  vaskor_pdu::field(t, attributes);
  t.truncate(kTextLimit);
  return t.release();
}

quibType *quibObject::dup() { return new (std::nothrow) quibObject(this); }
