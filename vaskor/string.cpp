// quibString: counted character strings (tag 0x09).
#include <new>
#include <stdlib.h>
#include <string.h>

#include "vaskor/codec.hpp"
#include "vaskor/type.h"

using namespace vaskor_codec;

namespace {
// Room of the length part: its tag and the integer body.
constexpr unsigned kLengthRoom = 1 + kIntBodyRoom;
}  // namespace

quibString::quibString() : quibType(quibTagString), length(0), capacity(0), characters(nullptr) {}

quibString::quibString(const char *text, unsigned int count)
    : quibType(quibTagString), length(0), capacity(0), characters(nullptr) {
  set(text, count);
}

quibString::~quibString() { free(characters); }

void quibString::set(const char *text, unsigned int count) {
  if (!text) {
    length.value = 0;
    return;
  }
  if (count == 0) {
    size_t n = strlen(text);
    count = n > 0xffffffffu ? 0xffffffffu : static_cast<unsigned int>(n);
  }
  if (capacity < count) {
    free(characters);
    capacity = 0;
    length.value = 0;
    characters = static_cast<char *>(malloc(count));
    if (!characters) return;
    capacity = count;
  }
  if (count) memmove(characters, text, count);
  length.value = count;
}

quibString &quibString::operator=(const char *text) {
  set(text, 0);
  return *this;
}

quibString &quibString::operator=(quibString &other) {
  if (&other == this) return *this;
  if (other.length.value == 0)
    length.value = 0;
  else
    set(other.characters, other.length.value);
  return *this;
}

char *quibString::get(unsigned int *count) {
  if (count) *count = length.value;
  return characters;
}

int quibString::operator==(const char *text) {
  if (!text) return 0;
  size_t n = strlen(text);
  if (n != length.value) return 0;
  return n == 0 || memcmp(characters, text, n) == 0;
}

int quibString::operator==(quibString &other) {
  if (length.value != other.length.value) return 0;
  return length.value == 0 || memcmp(characters, other.characters, length.value) == 0;
}

int quibString::operator==(quibType &other) {
  if (!quibType::operator==(other)) return 0;
  quibString *o = same_kind<quibString>(*this, other);
  return o && *this == *o;
}

int quibString::compare(quibType &other) {
  quibString *o = same_kind<quibString>(*this, other);
  if (!o) return 1;
  uint32_t n = length.value < o->length.value ? length.value : o->length.value;
  if (n) {
    int r = strncmp(characters, o->characters, n);
    if (r) return r < 0 ? -1 : 1;
  }
  return three_way(length.value, o->length.value);
}

unsigned int quibString::encode(char *buf, unsigned int len) {
  // The length part asks for its largest form; the characters then need
  // their own bytes after what it wrote.
  if (len < 1 + kLengthRoom) return 0;
  buf[0] = static_cast<char>(tag);
  unsigned n = length.encode(buf + 1, len - 1);
  if (!n || len - 1 - n < length.value) return 0;
  if (length.value) memcpy(buf + 1 + n, characters, length.value);
  return 1 + n + length.value;
}

unsigned int quibString::decode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  tag = static_cast<unsigned char>(buf[0]);
  unsigned n = length.decode(buf + 1, len - 1);
  if (!n) return 0;
  uint32_t count = length.value;
  unsigned left = len - 1 - n;
  if (left < count) {
    length.value = 0;
    return 0;
  }
  if (capacity < count) {
    free(characters);
    capacity = 0;
    characters = static_cast<char *>(malloc(count));
    if (!characters) {
      length.value = 0;
      return 0;
    }
    capacity = count;
  }
  if (count) memcpy(characters, buf + 1 + n, count);
  return 1 + n + count;
}

char *quibString::getString() { return copy_text(characters ? characters : "", length.value); }

quibType *quibString::dup() {
  quibString *s = new (std::nothrow) quibString();
  if (s && length.value) s->set(characters, length.value);
  return s;
}
