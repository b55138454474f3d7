// quibAttribute and quibAttributeValueOp: attributes that own their value.
#include <new>

#include "vaskor/attr_codec.hpp"
#include "vaskor/quibAttr.h"

using namespace vaskor_attr;

namespace {
quibType *dup_of(quibType *v) { return v ? v->dup() : nullptr; }
}  // namespace

// ---- quibAttribute ----
quibAttribute::quibAttribute() : quibType(quibTagAttribute), value(nullptr) {}

quibAttribute::quibAttribute(quibAid *a) : quibType(quibTagAttribute), value(nullptr) {
  if (a) aid.set(*a);
}

quibAttribute::quibAttribute(quibAid *a, quibType *v) : quibType(quibTagAttribute), value(dup_of(v)) {
  if (a) aid.set(*a);
}

quibAttribute::quibAttribute(quibAttribute *other) : quibType(quibTagAttribute), value(nullptr) {
  if (!other) return;
  aid.set(other->aid);
  value = dup_of(other->value);
}

quibAttribute::~quibAttribute() {
  destroy_value(value);
  value = nullptr;
}

unsigned int quibAttribute::encode(char *buf, unsigned int len) {
  return vaskor_attr::encode(*this, nullptr, buf, len);
}

unsigned int quibAttribute::decode(char *buf, unsigned int len) {
  // The non-owning form shares this decode and keeps the caller's value.
  bool owns = dynamic_cast<quibOmAttribute *>(this) == nullptr;
  return vaskor_attr::decode(*this, nullptr, owns, buf, len);
}

char *quibAttribute::getString() { return text(*this, nullptr); }

quibType *quibAttribute::dup() { return new (std::nothrow) quibAttribute(this); }

// ---- quibAttributeValueOp ----
quibAttributeValueOp::quibAttributeValueOp() : quibAttribute(), op(1) { tag = quibTagAttributeValueOp; }

quibAttributeValueOp::quibAttributeValueOp(quibAid *a) : quibAttribute(a), op(1) {
  tag = quibTagAttributeValueOp;
}

quibAttributeValueOp::quibAttributeValueOp(quibAid *a, quibType *v) : quibAttribute(a, v), op(1) {
  tag = quibTagAttributeValueOp;
}

quibAttributeValueOp::quibAttributeValueOp(quibAid *a, quibType *v, int o)
    : quibAttribute(a, v), op(op_byte(o)) {
  tag = quibTagAttributeValueOp;
}

quibAttributeValueOp::quibAttributeValueOp(quibAttribute *other) : quibAttribute(other), op(1) {
  tag = quibTagAttributeValueOp;
}

quibAttributeValueOp::quibAttributeValueOp(quibAttribute *other, int o)
    : quibAttribute(other), op(op_byte(o)) {
  tag = quibTagAttributeValueOp;
}

quibAttributeValueOp::quibAttributeValueOp(quibAttributeValueOp *other)
    : quibAttribute(static_cast<quibAttribute *>(other)), op(other ? other->op.value : 1) {
  tag = quibTagAttributeValueOp;
}

quibAttributeValueOp::~quibAttributeValueOp() {}

unsigned int quibAttributeValueOp::encode(char *buf, unsigned int len) {
  return vaskor_attr::encode(*this, &op, buf, len);
}

unsigned int quibAttributeValueOp::decode(char *buf, unsigned int len) {
  return vaskor_attr::decode(*this, &op, true, buf, len);
}

char *quibAttributeValueOp::getString() { return text(*this, &op); }

quibType *quibAttributeValueOp::dup() { return new (std::nothrow) quibAttributeValueOp(this); }
