// Internal helpers of the value codecs: the integer body (a length byte and
// the significant bytes of a 32-bit pattern), big-endian fixed fields, the
// three-way comparison, the class test behind every same-tag comparison,
// and the decode nesting guard of the factory.
#ifndef VASKOR_CODEC_HPP
#define VASKOR_CODEC_HPP

#include <stdint.h>
#include <string.h>

#include "vaskor/type.h"

namespace vaskor_codec {

// Room the integer body asks for: the length byte and four value bytes.
constexpr unsigned kIntBodyRoom = 5;

// Writes the integer body of v at p (at least kIntBodyRoom bytes there);
// returns 1 + the number of value bytes.
inline unsigned put_int_body(char *p, uint32_t v) {
  unsigned n = 0;
  while (n < 4 && (v >> (8 * (3 - n))) == 0) ++n;  // leading zero bytes
  unsigned count = 4 - n;
  p[0] = static_cast<char>(count);
  for (unsigned i = 0; i < count; ++i)
    p[1 + i] = static_cast<char>((v >> (8 * (count - 1 - i))) & 0xff);
  return 1 + count;
}

// Reads an integer body from p (len bytes there); returns 1 + n or 0 when
// it is cut short.  Only the last four value bytes count; no sign is
// extended.
inline unsigned get_int_body(const char *p, unsigned len, uint32_t *v) {
  if (len < 1) return 0;
  unsigned n = static_cast<unsigned char>(p[0]);
  if (len - 1 < n) return 0;
  uint32_t x = 0;
  for (unsigned i = 0; i < n; ++i)
    x = (x << 8) | static_cast<unsigned char>(p[1 + i]);
  *v = x;
  return 1 + n;
}

inline void put_be(char *p, uint64_t v, unsigned size) {
  for (unsigned i = 0; i < size; ++i)
    p[i] = static_cast<char>((v >> (8 * (size - 1 - i))) & 0xff);
}

inline uint64_t get_be(const char *p, unsigned size) {
  uint64_t x = 0;
  for (unsigned i = 0; i < size; ++i) x = (x << 8) | static_cast<unsigned char>(p[i]);
  return x;
}

template <class T> int three_way(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The other value as this class when it carries the same tag and really is
// of the class (a value may have taken any tag byte through decode), else
// null: such pairs compare as different tags.
template <class T> T *same_kind(const quibType &self, quibType &other) {
  if (self.tag != other.tag) return nullptr;
  return dynamic_cast<T *>(&other);
}

// A new heap copy of s (NUL-terminated), or null when memory runs out.
char *copy_text(const char *s, size_t n);
// A new heap text of printf(fmt, ...), or null when memory runs out.
char *format_text(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Limits how deeply decodeCreate nests (lists in lists, values in
// attributes ...): the bytes come from the network, and each level costs a
// few stack frames.
constexpr int kMaxDecodeDepth = 64;

}  // namespace vaskor_codec

#endif
