// VorrUrlEncode, VorrUrlDecode, VorrIsReserved.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/vorrutil/vorr_url.h"

namespace {

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

char *VorrUrlEncode(const char *text) {
  static const char hex[] = "0123456789ABCDEF";
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  if (n > (SIZE_MAX - 1) / 3) return nullptr;
  char *out = static_cast<char *>(std::malloc(3 * n + 1));
  if (!out) return nullptr;
  char *o = out;
  for (const unsigned char *s = reinterpret_cast<const unsigned char *>(text); *s; ++s) {
    if (std::isalnum(*s) && *s < 0x80) {
      *o++ = static_cast<char>(*s);
    } else if (*s == '-' || *s == '.' || *s == '_' || *s == '~') {
      *o++ = static_cast<char>(*s);
    } else {
      *o++ = '%';
      *o++ = hex[*s >> 4];
      *o++ = hex[*s & 15];
    }
  }
  *o = '\0';
  return out;
}

char *VorrUrlDecode(const char *text) {
  if (!text) return nullptr;
  char *out = static_cast<char *>(std::malloc(std::strlen(text) + 1));
  if (!out) return nullptr;
  char *o = out;
  for (const unsigned char *s = reinterpret_cast<const unsigned char *>(text); *s; ++s) {
    int hi, lo;
    if (*s == '%' && (hi = hex_value(s[1])) >= 0 && (lo = hex_value(s[2])) >= 0) {
      int c = hi * 16 + lo;
      if (c == 0) {
        std::free(out);
        return nullptr;
      }
      *o++ = static_cast<char>(c);
      s += 2;
    } else {
      *o++ = static_cast<char>(*s);
    }
  }
  *o = '\0';
  return out;
}

int VorrIsReserved(char c) {
  return c != '\0' && std::strchr(":/?#[]@!$&'()*+,;=", c) != nullptr;
}
