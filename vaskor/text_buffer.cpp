// TextBuffer (internal): growable, non-throwing text for getString, and
// the plain text helpers copy_text / format_text.
#include "vaskor/text_buffer.hpp"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vaskor/codec.hpp"

namespace vaskor_text {

TextBuffer::~TextBuffer() { free(data_); }

bool TextBuffer::reserve(size_t extra) {
  if (failed_) return false;
  if (len_ + extra + 1 <= cap_) return true;
  size_t cap = cap_ ? cap_ : 64;
  while (cap < len_ + extra + 1) cap *= 2;
  char *p = static_cast<char *>(realloc(data_, cap));
  if (!p) {
    failed_ = true;
    return false;
  }
  data_ = p;
  cap_ = cap;
  return true;
}

void TextBuffer::append(const char *s, size_t n) {
  if (!n || !reserve(n)) return;
  memcpy(data_ + len_, s, n);
  len_ += n;
}

void TextBuffer::append(const char *s) {
  if (s) append(s, strlen(s));
}

void TextBuffer::take(char *text) {
  if (!text) return;
  append(text);
  free(text);
}

void TextBuffer::appendf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char small[64];
  int n = vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    append(small, static_cast<size_t>(n));
    return;
  }
  if (!reserve(static_cast<size_t>(n))) return;
  va_start(ap, fmt);
  vsnprintf(data_ + len_, static_cast<size_t>(n) + 1, fmt, ap);
  va_end(ap);
  len_ += static_cast<size_t>(n);
}

char *TextBuffer::release() {
  if (failed_) return nullptr;
  return vaskor_codec::copy_text(data_ ? data_ : "", len_);
}

}  // namespace vaskor_text

namespace vaskor_codec {

char *copy_text(const char *s, size_t n) {
  char *p = static_cast<char *>(malloc(n + 1));
  if (!p) return nullptr;
  if (n) memcpy(p, s, n);
  p[n] = '\0';
  return p;
}

char *format_text(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n < 0) return nullptr;
  char *p = static_cast<char *>(malloc(static_cast<size_t>(n) + 1));
  if (!p) return nullptr;
  va_start(ap, fmt);
  vsnprintf(p, static_cast<size_t>(n) + 1, fmt, ap);
  va_end(ap);
  return p;
}

}  // namespace vaskor_codec
