// Test helpers: byte strings written as hex text ("03 01 ff"), and the
// owned texts and values that the library hands out.
#ifndef TESTS_VASKOR_BYTES_HPP
#define TESTS_VASKOR_BYTES_HPP

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vaskor/list.h"
#include "vaskor/quibPDU.h"
#include "vaskor/type.h"

namespace vaskor_test {

inline std::vector<char> hex(const std::string &text) {
  std::vector<char> out;
  std::istringstream in(text);
  std::string b;
  while (in >> b) out.push_back(static_cast<char>(std::stoul(b, nullptr, 16)));
  return out;
}

inline std::string to_hex(const char *p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (i) s += ' ';
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

// The value's text, freed.
inline std::string text(quibType &v) {
  char *s = v.getString();
  std::string r = s ? s : "<null>";
  std::free(s);
  return r;
}

// The encoding of v into exactly room bytes, as hex; "" when encode gives 0.
inline std::string encoded(quibType &v, unsigned room) {
  std::vector<char> buf(room + 1);
  unsigned n = v.encode(buf.data(), room);
  return n ? to_hex(buf.data(), n) : "";
}

// Destroys a value with everything it holds: lists with clear(1), PDUs
// with clear().
struct ValueDeleter {
  void operator()(quibType *v) const {
    if (quibList *l = dynamic_cast<quibList *>(v)) l->clear(1);
    if (quibPDU *p = dynamic_cast<quibPDU *>(v)) p->clear();
    delete v;
  }
};
using Value = std::unique_ptr<quibType, ValueDeleter>;

}  // namespace vaskor_test

#endif
