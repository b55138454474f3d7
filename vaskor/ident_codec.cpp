// vaskor_ident (internal): dotted-text parsing, wire body and ordering of
// the identifier classes.
#include "vaskor/ident.hpp"

#include <stdlib.h>
#include <string.h>

#include "vaskor/codec.hpp"

namespace vaskor_ident {

int parse(const char *text, unsigned maxText, unsigned maxParts, uint32_t *out) {
  if (!text) return 0;
  char work[64];
  size_t n = strlen(text);
  if (n > maxText) n = maxText;
  if (n >= sizeof work) n = sizeof work - 1;
  memcpy(work, text, n);
  work[n] = '\0';

  uint32_t parts[4] = {0, 0, 0, 0};
  unsigned count = 0;
  char *p = work;
  while (*p) {
    if (*p == '.') {
      ++p;
      continue;
    }
    char *end = strchr(p, '.');
    char saved = 0;
    if (end) {
      saved = *end;
      *end = '\0';
    }
    char *rest = nullptr;
    unsigned long v = strtoul(p, &rest, 0);
    if (rest == p || *rest != '\0') return 0;  // not a number, or trailing text
    if (count >= maxParts) return 0;
    parts[count++] = static_cast<uint32_t>(v);
    if (!end) break;
    *end = saved;
    p = end + 1;
  }
  if (count < 2) return 0;
  for (unsigned i = 0; i < maxParts; ++i) out[i] = parts[i];
  return 1;
}

unsigned encode(unsigned char tag, uint32_t isSet, const uint32_t *c, unsigned parts, char *buf,
                unsigned len) {
  if (len < 2 + vaskor_codec::kIntBodyRoom * parts) return 0;
  buf[0] = static_cast<char>(tag);
  buf[1] = isSet ? 1 : 0;
  if (!isSet) return 2;
  unsigned used = 2;
  for (unsigned i = 0; i < parts; ++i) used += vaskor_codec::put_int_body(buf + used, c[i]);
  return used;
}

unsigned decode(unsigned char *tag, uint32_t *isSet, uint32_t *c, unsigned parts, char *buf,
                unsigned len) {
  if (len < 1) return 0;
  *tag = static_cast<unsigned char>(buf[0]);
  if (len < 2) return 0;
  if (buf[1] == 0) {
    *isSet = 0;
    return 2;
  }
  uint32_t got[4];
  unsigned used = 2;
  for (unsigned i = 0; i < parts; ++i) {
    unsigned n = vaskor_codec::get_int_body(buf + used, len - used, &got[i]);
    if (!n) return 0;
    used += n;
  }
  for (unsigned i = 0; i < parts; ++i) c[i] = got[i];
  *isSet = 1;
  return used;
}

int compare(uint32_t aSet, const uint32_t *a, uint32_t bSet, const uint32_t *b, unsigned parts) {
  if (aSet != bSet) return aSet < bSet ? -1 : 1;
  for (unsigned i = 0; i < parts; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace vaskor_ident
