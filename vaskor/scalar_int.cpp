// The 32-bit integer classes: quibInt, quibLong, quibUnsignedInt,
// quibUnsignedLong, and quibBool, quibTime, quibGauge, quibCounter (which
// share quibUnsignedInt's body).
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/type.h"

using namespace vaskor_codec;

namespace {

constexpr unsigned kIntRoom = 1 + kIntBodyRoom;

unsigned encode_int(unsigned char tag, uint32_t bits, char *buf, unsigned len) {
  if (len < kIntRoom) return 0;
  buf[0] = static_cast<char>(tag);
  return 1 + put_int_body(buf + 1, bits);
}

// Reads tag and body; the tag is taken over, *bits only on success.
unsigned decode_int(unsigned char *tag, uint32_t *bits, char *buf, unsigned len) {
  if (len < 1) return 0;
  *tag = static_cast<unsigned char>(buf[0]);
  uint32_t v;
  unsigned n = get_int_body(buf + 1, len - 1, &v);
  if (!n) return 0;
  *bits = v;
  return 1 + n;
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

}  // namespace

// ---- quibInt ----
quibInt::quibInt() : quibType(quibTagInt), value(0) {}
quibInt::quibInt(const int v) : quibType(quibTagInt), value(v) {}
quibInt::~quibInt() {}
int quibInt::compare(quibType &other) { return compare_same(*this, other); }
int quibInt::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibInt::encode(char *buf, unsigned int len) {
  return encode_int(tag, static_cast<uint32_t>(value), buf, len);
}
unsigned int quibInt::decode(char *buf, unsigned int len) {
  uint32_t bits = static_cast<uint32_t>(value);
  unsigned n = decode_int(&tag, &bits, buf, len);
  value = static_cast<int32_t>(bits);
  return n;
}
char *quibInt::getString() { return format_text("%d", value); }
quibType *quibInt::dup() { return new (std::nothrow) quibInt(value); }

// ---- quibLong ----
quibLong::quibLong() : quibType(quibTagLong), value(0) {}
quibLong::quibLong(const long v) : quibType(quibTagLong), value(static_cast<int32_t>(v)) {}
quibLong::~quibLong() {}
int quibLong::compare(quibType &other) { return compare_same(*this, other); }
int quibLong::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibLong::encode(char *buf, unsigned int len) {
  return encode_int(tag, static_cast<uint32_t>(value), buf, len);
}
unsigned int quibLong::decode(char *buf, unsigned int len) {
  uint32_t bits = static_cast<uint32_t>(value);
  unsigned n = decode_int(&tag, &bits, buf, len);
  value = static_cast<int32_t>(bits);
  return n;
}
char *quibLong::getString() { return format_text("%d", value); }
quibType *quibLong::dup() { return new (std::nothrow) quibLong(static_cast<long>(value)); }

// ---- quibUnsignedInt ----
quibUnsignedInt::quibUnsignedInt() : quibType(quibTagUnsignedInt), value(0) {}
quibUnsignedInt::quibUnsignedInt(const unsigned int v) : quibType(quibTagUnsignedInt), value(v) {}
quibUnsignedInt::~quibUnsignedInt() {}
int quibUnsignedInt::compare(quibType &other) { return compare_same(*this, other); }
int quibUnsignedInt::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibUnsignedInt::encode(char *buf, unsigned int len) {
  return encode_int(tag, value, buf, len);
}
unsigned int quibUnsignedInt::decode(char *buf, unsigned int len) {
  return decode_int(&tag, &value, buf, len);
}
char *quibUnsignedInt::getString() { return format_text("%u", value); }
quibType *quibUnsignedInt::dup() { return new (std::nothrow) quibUnsignedInt(value); }

// ---- quibUnsignedLong ----
quibUnsignedLong::quibUnsignedLong() : quibType(quibTagUnsignedLong), value(0) {}
quibUnsignedLong::quibUnsignedLong(const unsigned long v)
    : quibType(quibTagUnsignedLong), value(static_cast<uint32_t>(v)) {}
quibUnsignedLong::~quibUnsignedLong() {}
int quibUnsignedLong::compare(quibType &other) { return compare_same(*this, other); }
int quibUnsignedLong::operator==(quibType &other) { return equal_same(*this, other); }
unsigned int quibUnsignedLong::encode(char *buf, unsigned int len) {
  return encode_int(tag, value, buf, len);
}
unsigned int quibUnsignedLong::decode(char *buf, unsigned int len) {
  return decode_int(&tag, &value, buf, len);
}
char *quibUnsignedLong::getString() { return format_text("%u", value); }
quibType *quibUnsignedLong::dup() {
  return new (std::nothrow) quibUnsignedLong(static_cast<unsigned long>(value));
}

// ---- classes over quibUnsignedInt: their own tag, compare, == and dup ----
quibBool::quibBool() : quibUnsignedInt() { tag = quibTagBool; }
quibBool::quibBool(const unsigned int v) : quibUnsignedInt(v) { tag = quibTagBool; }
quibBool::~quibBool() {}
int quibBool::compare(quibType &other) { return compare_same(*this, other); }
int quibBool::operator==(quibType &other) { return equal_same(*this, other); }
char *quibBool::getString() { return format_text("%s", value ? "True" : "False"); }
quibType *quibBool::dup() { return new (std::nothrow) quibBool(value); }

quibTime::quibTime() : quibUnsignedInt() { tag = quibTagTime; }
quibTime::quibTime(const unsigned int v) : quibUnsignedInt(v) { tag = quibTagTime; }
quibTime::~quibTime() {}
int quibTime::compare(quibType &other) { return compare_same(*this, other); }
int quibTime::operator==(quibType &other) { return equal_same(*this, other); }
quibType *quibTime::dup() { return new (std::nothrow) quibTime(value); }

quibGauge::quibGauge() : quibUnsignedInt() { tag = quibTagGauge; }
quibGauge::quibGauge(const unsigned int v) : quibUnsignedInt(v) { tag = quibTagGauge; }
quibGauge::~quibGauge() {}
int quibGauge::compare(quibType &other) { return compare_same(*this, other); }
int quibGauge::operator==(quibType &other) { return equal_same(*this, other); }
quibType *quibGauge::dup() { return new (std::nothrow) quibGauge(value); }

quibCounter::quibCounter() : quibUnsignedInt() { tag = quibTagCounter; }
quibCounter::quibCounter(const unsigned int v) : quibUnsignedInt(v) { tag = quibTagCounter; }
quibCounter::~quibCounter() {}
int quibCounter::compare(quibType &other) { return compare_same(*this, other); }
int quibCounter::operator==(quibType &other) { return equal_same(*this, other); }
quibType *quibCounter::dup() { return new (std::nothrow) quibCounter(value); }
