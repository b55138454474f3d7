// VorrBasicAuth (both forms): the "Basic" Authorization value.  The
// credentials pass through one joined buffer that is cleared before it is
// freed; nothing here logs them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string.h>

#include "platform/vorrutil/vorr_url.h"

namespace {

char *basic_value(const char *joined, size_t n) {
  static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const char prefix[] = "Basic ";
  if (n > (SIZE_MAX - sizeof prefix) / 4 * 3 - 3) return nullptr;
  size_t outlen = sizeof prefix - 1 + (n + 2) / 3 * 4;
  char *out = static_cast<char *>(std::malloc(outlen + 1));
  if (!out) return nullptr;
  std::memcpy(out, prefix, sizeof prefix - 1);
  char *o = out + sizeof prefix - 1;
  const unsigned char *s = reinterpret_cast<const unsigned char *>(joined);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    unsigned v = (s[i] << 16) | (s[i + 1] << 8) | s[i + 2];
    *o++ = b64[v >> 18];
    *o++ = b64[(v >> 12) & 63];
    *o++ = b64[(v >> 6) & 63];
    *o++ = b64[v & 63];
  }
  if (i < n) {
    unsigned v = s[i] << 16;
    if (i + 1 < n) v |= s[i + 1] << 8;
    *o++ = b64[v >> 18];
    *o++ = b64[(v >> 12) & 63];
    *o++ = i + 1 < n ? b64[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  *o = '\0';
  return out;
}

}  // namespace

char *VorrBasicAuth(const char *user, const char *password) {
  // RFC 7617: the user-id may not contain ':'.
  if (!user || !password || std::strchr(user, ':')) return nullptr;
  size_t nu = std::strlen(user), np = std::strlen(password);
  char *joined = static_cast<char *>(std::malloc(nu + np + 2));
  if (!joined) return nullptr;
  std::memcpy(joined, user, nu);
  joined[nu] = ':';
  std::memcpy(joined + nu + 1, password, np + 1);
  char *out = basic_value(joined, nu + np + 1);
  explicit_bzero(joined, nu + np + 2);
  std::free(joined);
  return out;
}

char *VorrBasicAuth(const char *text) {
  if (!text) return nullptr;
  return basic_value(text, std::strlen(text));
}
