// quibAid: attribute, action and event identifiers c0.c1.c2 (tag 0x0b).
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/ident.hpp"
#include "vaskor/type.h"

namespace {
constexpr unsigned kParts = 3;
constexpr unsigned kMaxText = 35;
}  // namespace

quibAid::quibAid() : quibType(quibTagAid), isSet(0), c{0, 0, 0} {}
quibAid::quibAid(const char *text) : quibAid() { set(text); }
quibAid::quibAid(quibOid &cls, unsigned int n) : quibAid() { set(cls, n); }
quibAid::~quibAid() {}

void quibAid::set(quibAid &other) {
  isSet = other.isSet;
  for (unsigned i = 0; i < kParts; ++i) c[i] = other.c[i];
}

void quibAid::set(const char *text) {
  isSet = vaskor_ident::parse(text, kMaxText, kParts, c) ? 1 : 0;
}

void quibAid::set(quibOid &cls, unsigned int n) {
  isSet = cls.isSet;
  if (isSet) {
    c[0] = cls.c[0];
    c[1] = cls.c[1];
    c[2] = n;
  }
}

quibAid &quibAid::operator=(quibAid &other) {
  set(other);
  return *this;
}

quibAid &quibAid::operator=(const char *text) {
  set(text);
  return *this;
}

quibOid *quibAid::getClassOid() {
  if (!isSet) return nullptr;
  quibOid *o = new (std::nothrow) quibOid();
  if (!o) return nullptr;
  o->isSet = 1;
  o->c[0] = c[0];
  o->c[1] = c[1];
  return o;
}

int quibAid::operator==(quibAid &other) {
  if (isSet != other.isSet) return 0;
  for (unsigned i = 0; i < kParts; ++i)
    if (c[i] != other.c[i]) return 0;
  return 1;
}

int quibAid::operator==(const char *text) {
  quibAid t(text);
  return *this == t;
}

int quibAid::operator==(quibType &other) {
  if (!quibType::operator==(other)) return 0;
  quibAid *o = vaskor_codec::same_kind<quibAid>(*this, other);
  return o && *this == *o;
}

int quibAid::compare(quibType &other) {
  quibAid *o = vaskor_codec::same_kind<quibAid>(*this, other);
  if (!o) return 1;
  return vaskor_ident::compare(isSet, c, o->isSet, o->c, kParts);
}

unsigned int quibAid::encode(char *buf, unsigned int len) {
  return vaskor_ident::encode(tag, isSet, c, kParts, buf, len);
}

unsigned int quibAid::decode(char *buf, unsigned int len) {
  return vaskor_ident::decode(&tag, &isSet, c, kParts, buf, len);
}

char *quibAid::getString() {
  if (!isSet) return vaskor_codec::format_text("Invalid");
  return vaskor_codec::format_text("%u.%u.%u", c[0], c[1], c[2]);
}

quibType *quibAid::dup() {
  quibAid *a = new (std::nothrow) quibAid();
  if (a) a->set(*this);
  return a;
}
