// quibOpaque: counted byte strings (tag 0x08).
#include <new>
#include <stdlib.h>
#include <string.h>

#include "vaskor/codec.hpp"
#include "vaskor/text_buffer.hpp"
#include "vaskor/type.h"

using namespace vaskor_codec;

namespace {
constexpr unsigned kLengthRoom = 1 + kIntBodyRoom;
}  // namespace

quibOpaque::quibOpaque() : quibType(quibTagOpaque), length(0), bytes(nullptr) {}

quibOpaque::quibOpaque(const void *data, unsigned int count)
    : quibType(quibTagOpaque), length(0), bytes(nullptr) {
  set(data, count);
}

quibOpaque::~quibOpaque() { free(bytes); }

void quibOpaque::set(const void *data, unsigned int count) {
  if (length.value < count || (!bytes && count)) {
    free(bytes);
    length.value = 0;
    bytes = static_cast<unsigned char *>(malloc(count));
    if (!bytes) return;
  }
  if (count && data) memmove(bytes, data, count);
  length.value = data ? count : 0;
}

quibOpaque &quibOpaque::operator=(quibOpaque &other) {
  if (&other != this) set(other.bytes, other.length.value);
  return *this;
}

unsigned char *quibOpaque::get(unsigned int *count) {
  if (count) *count = length.value;
  return bytes;
}

int quibOpaque::operator==(quibOpaque &other) {
  if (length.value != other.length.value) return 0;
  return length.value == 0 || memcmp(bytes, other.bytes, length.value) == 0;
}

int quibOpaque::operator==(quibType &other) {
  if (!quibType::operator==(other)) return 0;
  quibOpaque *o = same_kind<quibOpaque>(*this, other);
  return o && *this == *o;
}

int quibOpaque::compare(quibType &other) {
  quibOpaque *o = same_kind<quibOpaque>(*this, other);
  if (!o) return 1;
  uint32_t n = length.value < o->length.value ? length.value : o->length.value;
  if (n) {
    int r = memcmp(bytes, o->bytes, n);
    if (r) return r < 0 ? -1 : 1;
  }
  return three_way(length.value, o->length.value);
}

unsigned int quibOpaque::encode(char *buf, unsigned int len) {
  // The length part asks for its largest form; the characters then need
  // their own bytes after what it wrote.
  if (len < 1 + kLengthRoom) return 0;
  buf[0] = static_cast<char>(tag);
  unsigned n = length.encode(buf + 1, len - 1);
  if (!n || len - 1 - n < length.value) return 0;
  if (length.value) memcpy(buf + 1 + n, bytes, length.value);
  return 1 + n + length.value;
}

unsigned int quibOpaque::decode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  tag = static_cast<unsigned char>(buf[0]);
  uint32_t before = length.value;
  unsigned n = length.decode(buf + 1, len - 1);
  if (!n) return 0;
  uint32_t count = length.value;
  unsigned left = len - 1 - n;
  if (left < count) {
    length.value = 0;
    return 0;
  }
  if (before < count || (!bytes && count)) {
    free(bytes);
    bytes = static_cast<unsigned char *>(malloc(count));
    if (!bytes) {
      length.value = 0;
      return 0;
    }
  }
  if (count) memcpy(bytes, buf + 1 + n, count);
  return 1 + n + count;
}

char *quibOpaque::getString() {
  vaskor_text::TextBuffer t;
  for (uint32_t i = 0; i < length.value; ++i) t.appendf("%02x ", bytes[i]);
  return t.release();
}

quibType *quibOpaque::dup() {
  quibOpaque *o = new (std::nothrow) quibOpaque();
  if (o && length.value) o->set(bytes, length.value);
  return o;
}
