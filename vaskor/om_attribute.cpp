// quibOmAttribute and quibOmAttributeValueOp: attributes that point at the
// caller's value and never destroy it.
#include <new>

#include "vaskor/attr_codec.hpp"
#include "vaskor/quibAttr.h"

using namespace vaskor_attr;

// ---- quibOmAttribute ----
quibOmAttribute::quibOmAttribute() : quibAttribute() {}
quibOmAttribute::quibOmAttribute(quibAid *a) : quibAttribute(a) {}
quibOmAttribute::quibOmAttribute(quibAid *a, quibType *v) : quibAttribute(a) { value = v; }

quibOmAttribute::quibOmAttribute(quibOmAttribute *other) : quibAttribute() {
  if (!other) return;
  aid.set(other->aid);
  value = other->value;
}

// Forget the caller's value before the owning base destructor runs.
quibOmAttribute::~quibOmAttribute() { value = nullptr; }

// ---- quibOmAttributeValueOp ----
quibOmAttributeValueOp::quibOmAttributeValueOp() : quibOmAttribute(), op(1) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::quibOmAttributeValueOp(quibAid *a) : quibOmAttribute(a), op(1) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::quibOmAttributeValueOp(quibAid *a, quibType *v) : quibOmAttribute(a, v), op(1) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::quibOmAttributeValueOp(quibAid *a, quibType *v, int o)
    : quibOmAttribute(a, v), op(op_byte(o)) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::quibOmAttributeValueOp(quibOmAttribute *other) : quibOmAttribute(other), op(1) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::quibOmAttributeValueOp(quibOmAttribute *other, int o)
    : quibOmAttribute(other), op(op_byte(o)) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::quibOmAttributeValueOp(quibOmAttributeValueOp *other)
    : quibOmAttribute(static_cast<quibOmAttribute *>(other)), op(other ? other->op.value : 1) {
  tag = quibTagAttributeValueOp;
}

quibOmAttributeValueOp::~quibOmAttributeValueOp() {}

unsigned int quibOmAttributeValueOp::encode(char *buf, unsigned int len) {
  return vaskor_attr::encode(*this, &op, buf, len);
}

unsigned int quibOmAttributeValueOp::decode(char *buf, unsigned int len) {
  return vaskor_attr::decode(*this, &op, false, buf, len);
}

char *quibOmAttributeValueOp::getString() { return text(*this, &op); }

// An owning operator attribute with a duplicate of the value.
quibType *quibOmAttributeValueOp::dup() {
  quibAttributeValueOp *c = new (std::nothrow) quibAttributeValueOp(&aid, value, 1);
  if (c) c->op.value = op.value;
  return c;
}
