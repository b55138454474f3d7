// quibOid: object and class identifiers c0.c1.c2.c3 (tag 0x0a).
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/ident.hpp"
#include "vaskor/type.h"

namespace {
constexpr unsigned kParts = 4;
constexpr unsigned kMaxText = 47;
}  // namespace

quibOid::quibOid() : quibType(quibTagOid), isSet(0), c{0, 0, 0, 0} {}
quibOid::quibOid(const char *text) : quibOid() { set(text); }
quibOid::quibOid(quibOid &cls, unsigned int a, unsigned int b) : quibOid() { set(cls, a, b); }
quibOid::~quibOid() {}

void quibOid::set(quibOid &other) {
  isSet = other.isSet;
  for (unsigned i = 0; i < kParts; ++i) c[i] = other.c[i];
}

void quibOid::set(const char *text) {
  isSet = vaskor_ident::parse(text, kMaxText, kParts, c) ? 1 : 0;
}

void quibOid::set(quibOid &cls, unsigned int a, unsigned int b) {
  if (cls.isSet && cls.c[2] == 0 && cls.c[3] == 0) {
    uint32_t c0 = cls.c[0], c1 = cls.c[1];
    c[0] = c0;
    c[1] = c1;
    c[2] = a;
    c[3] = b;
    isSet = 1;
  } else {
    isSet = 0;
  }
}

quibOid &quibOid::operator=(quibOid &other) {
  set(other);
  return *this;
}

quibOid &quibOid::operator=(const char *text) {
  set(text);
  return *this;
}

quibOid *quibOid::getClassOid() {
  if (!isSet) return nullptr;
  quibOid *o = new (std::nothrow) quibOid();
  if (!o) return nullptr;
  o->isSet = 1;
  o->c[0] = c[0];
  o->c[1] = c[1];
  return o;
}

int quibOid::operator==(quibOid &other) {
  if (isSet != other.isSet) return 0;
  for (unsigned i = 0; i < kParts; ++i)
    if (c[i] != other.c[i]) return 0;
  return 1;
}

int quibOid::operator==(const char *text) {
  quibOid t(text);
  return *this == t;
}

int quibOid::operator==(quibType &other) {
  if (!quibType::operator==(other)) return 0;
  quibOid *o = vaskor_codec::same_kind<quibOid>(*this, other);
  return o && *this == *o;
}

int quibOid::compare(quibType &other) {
  quibOid *o = vaskor_codec::same_kind<quibOid>(*this, other);
  if (!o) return 1;
  return vaskor_ident::compare(isSet, c, o->isSet, o->c, kParts);
}

unsigned int quibOid::encode(char *buf, unsigned int len) {
  return vaskor_ident::encode(tag, isSet, c, kParts, buf, len);
}

unsigned int quibOid::decode(char *buf, unsigned int len) {
  return vaskor_ident::decode(&tag, &isSet, c, kParts, buf, len);
}

char *quibOid::getString() {
  if (!isSet) return vaskor_codec::format_text("Invalid");
  return vaskor_codec::format_text("%u.%u.%u.%u", c[0], c[1], c[2], c[3]);
}

quibType *quibOid::dup() {
  quibOid *o = new (std::nothrow) quibOid();
  if (o) o->set(*this);
  return o;
}
