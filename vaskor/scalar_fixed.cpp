// The fixed-size scalar classes: quibChar, quibUnsignedChar, quibShort,
// quibUnsignedShort, quibFloat, quibDouble (body: the value's bytes,
// most significant first).
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/type.h"

using namespace vaskor_codec;

namespace {

unsigned encode_fixed(unsigned char tag, uint64_t bits, unsigned size, char *buf, unsigned len) {
  if (len < 1 + size) return 0;
  buf[0] = static_cast<char>(tag);
  put_be(buf + 1, bits, size);
  return 1 + size;
}

// The tag is taken over; *bits only when the whole body is there.
unsigned decode_fixed(unsigned char *tag, uint64_t *bits, unsigned size, char *buf, unsigned len) {
  if (len < 1) return 0;
  *tag = static_cast<unsigned char>(buf[0]);
  if (len - 1 < size) return 0;
  *bits = get_be(buf + 1, size);
  return 1 + size;
}

template <class C> int compare_same(C &self, quibType &other) {
  C *o = same_kind<C>(self, other);
  if (!o) return 1;
  return three_way(self.value, o->value);
}

template <class C> int equal_same(C &self, quibType &other) {
  if (!self.quibType::operator==(other)) return 0;
  C *o = same_kind<C>(self, other);
  return o && o->value == self.value;
}

char *char_text(unsigned char c) {
  char s[1] = {static_cast<char>(c)};
  return copy_text(s, c ? 1 : 0);
}

uint32_t float_bits(float f) {
  uint32_t b;
  memcpy(&b, &f, sizeof b);
  return b;
}

uint64_t double_bits(double d) {
  uint64_t b;
  memcpy(&b, &d, sizeof b);
  return b;
}

}  // namespace

// ---- quibChar ----
quibChar::quibChar() : quibType(quibTagChar), value(0) {}
quibChar::quibChar(const signed char v) : quibType(quibTagChar), value(v) {}
quibChar::~quibChar() {}
int quibChar::compare(quibType &other) { return compare_same(*this, other); }
int quibChar::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibChar::encode(char *buf, unsigned int len) {
  return encode_fixed(tag, static_cast<unsigned char>(value), 1, buf, len);
}
unsigned int quibChar::decode(char *buf, unsigned int len) {
  uint64_t b = static_cast<unsigned char>(value);
  unsigned n = decode_fixed(&tag, &b, 1, buf, len);
  value = static_cast<signed char>(static_cast<unsigned char>(b));
  return n;
}
char *quibChar::getString() { return char_text(static_cast<unsigned char>(value)); }
quibType *quibChar::dup() { return new (std::nothrow) quibChar(value); }

// ---- quibUnsignedChar ----
quibUnsignedChar::quibUnsignedChar() : quibType(quibTagUnsignedChar), value(0) {}
quibUnsignedChar::quibUnsignedChar(const unsigned char v) : quibType(quibTagUnsignedChar), value(v) {}
quibUnsignedChar::~quibUnsignedChar() {}
int quibUnsignedChar::compare(quibType &other) { return compare_same(*this, other); }
int quibUnsignedChar::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibUnsignedChar::encode(char *buf, unsigned int len) {
  return encode_fixed(tag, value, 1, buf, len);
}
unsigned int quibUnsignedChar::decode(char *buf, unsigned int len) {
  uint64_t b = value;
  unsigned n = decode_fixed(&tag, &b, 1, buf, len);
  value = static_cast<unsigned char>(b);
  return n;
}
char *quibUnsignedChar::getString() { return char_text(value); }
quibType *quibUnsignedChar::dup() { return new (std::nothrow) quibUnsignedChar(value); }

// ---- quibShort ----
quibShort::quibShort() : quibType(quibTagShort), value(0) {}
quibShort::quibShort(const short v) : quibType(quibTagShort), value(v) {}
quibShort::~quibShort() {}
int quibShort::compare(quibType &other) { return compare_same(*this, other); }
int quibShort::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibShort::encode(char *buf, unsigned int len) {
  return encode_fixed(tag, static_cast<uint16_t>(value), 2, buf, len);
}
unsigned int quibShort::decode(char *buf, unsigned int len) {
  uint64_t b = static_cast<uint16_t>(value);
  unsigned n = decode_fixed(&tag, &b, 2, buf, len);
  value = static_cast<short>(static_cast<uint16_t>(b));
  return n;
}
char *quibShort::getString() { return format_text("%d", value); }
quibType *quibShort::dup() { return new (std::nothrow) quibShort(value); }

// ---- quibUnsignedShort ----
quibUnsignedShort::quibUnsignedShort() : quibType(quibTagUnsignedShort), value(0) {}
quibUnsignedShort::quibUnsignedShort(const unsigned short v) : quibType(quibTagUnsignedShort), value(v) {}
quibUnsignedShort::~quibUnsignedShort() {}
int quibUnsignedShort::compare(quibType &other) { return compare_same(*this, other); }
int quibUnsignedShort::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibUnsignedShort::encode(char *buf, unsigned int len) {
  return encode_fixed(tag, value, 2, buf, len);
}
unsigned int quibUnsignedShort::decode(char *buf, unsigned int len) {
  uint64_t b = value;
  unsigned n = decode_fixed(&tag, &b, 2, buf, len);
  value = static_cast<unsigned short>(b);
  return n;
}
char *quibUnsignedShort::getString() { return format_text("%u", value); }
quibType *quibUnsignedShort::dup() { return new (std::nothrow) quibUnsignedShort(value); }

// ---- quibFloat ----
quibFloat::quibFloat() : quibType(quibTagFloat), value(0) {}
quibFloat::quibFloat(const float v) : quibType(quibTagFloat), value(v) {}
quibFloat::~quibFloat() {}
int quibFloat::compare(quibType &other) { return compare_same(*this, other); }
int quibFloat::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibFloat::encode(char *buf, unsigned int len) {
  return encode_fixed(tag, float_bits(value), 4, buf, len);
}
unsigned int quibFloat::decode(char *buf, unsigned int len) {
  uint64_t b = float_bits(value);
  unsigned n = decode_fixed(&tag, &b, 4, buf, len);
  uint32_t b32 = static_cast<uint32_t>(b);
  memcpy(&value, &b32, sizeof value);
  return n;
}
char *quibFloat::getString() { return format_text("%f", static_cast<double>(value)); }
quibType *quibFloat::dup() { return new (std::nothrow) quibFloat(value); }

// ---- quibDouble ----
quibDouble::quibDouble() : quibType(quibTagDouble), value(0) {}
quibDouble::quibDouble(const double v) : quibType(quibTagDouble), value(v) {}
quibDouble::~quibDouble() {}
int quibDouble::compare(quibType &other) { return compare_same(*this, other); }
int quibDouble::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibDouble::encode(char *buf, unsigned int len) {
  return encode_fixed(tag, double_bits(value), 8, buf, len);
}
unsigned int quibDouble::decode(char *buf, unsigned int len) {
  uint64_t b = double_bits(value);
  unsigned n = decode_fixed(&tag, &b, 8, buf, len);
  memcpy(&value, &b, sizeof value);
  return n;
}
char *quibDouble::getString() { return format_text("%f", value); }
quibType *quibDouble::dup() { return new (std::nothrow) quibDouble(value); }
