// Internal growable text for getString: appends never throw and never
// overrun; when memory runs out the text is dropped and release gives null.
#ifndef VASKOR_TEXT_BUFFER_HPP
#define VASKOR_TEXT_BUFFER_HPP

#include <stddef.h>

namespace vaskor_text {

class TextBuffer {
public:
  TextBuffer() = default;
  TextBuffer(const TextBuffer &) = delete;
  TextBuffer &operator=(const TextBuffer &) = delete;
  ~TextBuffer();

  void append(const char *s, size_t n);
  void append(const char *s);
  // Appends a value's text and frees it (a null text appends nothing).
  void take(char *text);
  void appendf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  size_t size() const { return len_; }
  // Cuts the text to at most n characters.
  void truncate(size_t n) {
    if (n < len_) len_ = n;
  }
  // The text as a new heap string (free it), or null after a failure.
  char *release();

private:
  bool reserve(size_t extra);
  char *data_ = nullptr;
  size_t len_ = 0;
  size_t cap_ = 0;
  bool failed_ = false;
};

}  // namespace vaskor_text

#endif
