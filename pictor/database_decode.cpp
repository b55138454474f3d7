// database_decode.cpp: lazy decoding of a type's tagged records and of the
// conversions area (_myLoadTypeInfo), catalogue references
// (parseIntlString), name checksums (getCheckSum) and type lookup by name
// (_fiFindTypeByName).  Every length and offset read from the file is
// checked against the mapping.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pictor/database_internal.hpp"
#include "pictor/fileicon_records.hpp"
#include "pictor/live_records.hpp"
#include "pictor/program_table.hpp"
#include "platform/arena/oserror.hpp"
#include "platform/catalogue/gettxt.hpp"

namespace pictor_db {

FreeHook freeHooks[4];

namespace {

// A string record's text, or NULL when it has no NUL inside the record.
const char *record_string(const unsigned char *data, uint32_t len) {
  if (len == 0 || !std::memchr(data, 0, len)) return nullptr;
  return reinterpret_cast<const char *>(data);
}

// Splits a list record into its strings; false when the last string has no
// NUL inside the record (the record is then skipped).
bool split_strings(const unsigned char *data, uint32_t len, const char **out, size_t &count,
                   size_t max) {
  count = 0;
  uint32_t pos = 0;
  while (pos < len) {
    const void *nul = std::memchr(data + pos, 0, len - pos);
    if (!nul) return false;
    if (count < max) out[count++] = reinterpret_cast<const char *>(data + pos);
    pos = (uint32_t)(static_cast<const unsigned char *>(nul) - data) + 1;
  }
  return true;
}

const char *resolve(const char *s) { return (s && s[0] == ':') ? parseIntlString(s) : s; }

template <class Node>
Node **tail_of(Node **head) {
  while (*head) head = &(*head)->next;
  return head;
}

void append_string_list(fiStringList **head, const unsigned char *data, uint32_t len) {
  size_t count = 0;
  const char *probe[1];
  // First pass: the whole record must be well formed.
  if (!split_strings(data, len, probe, count, 0)) return;
  fiStringList **tail = tail_of(head);
  uint32_t pos = 0;
  while (pos < len) {
    const char *s = reinterpret_cast<const char *>(data + pos);
    size_t n = std::strlen(s);
    auto *node = static_cast<fiStringList *>(std::calloc(1, sizeof(fiStringList)));
    if (!node) return;
    node->tag = kStringListTag;
    node->string = resolve(s);
    pictor_live::add(pictor_live::kStringList, node);
    *tail = node;
    tail = &node->next;
    pos += (uint32_t)n + 1;
  }
}

void append_command_list(fiCommand **head, const unsigned char *data, uint32_t len) {
  size_t count = 0;
  const char *probe[1];
  if (!split_strings(data, len, probe, count, 0)) return;
  fiCommand **tail = tail_of(head);
  uint32_t pos = 0;
  while (pos < len) {
    const char *name = reinterpret_cast<const char *>(data + pos);
    pos += (uint32_t)std::strlen(name) + 1;
    if (pos >= len) break;  // a name without its value
    const char *value = reinterpret_cast<const char *>(data + pos);
    pos += (uint32_t)std::strlen(value) + 1;
    auto *node = static_cast<fiCommand *>(std::calloc(1, sizeof(fiCommand)));
    if (!node) return;
    node->tag = kCommandTag;
    node->name = resolve(name);
    node->value = resolve(value);
    pictor_live::add(pictor_live::kCommand, node);
    *tail = node;
    tail = &node->next;
  }
}

// A writable native-order copy of a data area record (4-byte big-endian
// cells; trailing bytes of a partial cell are dropped).
void *copy_cells(const unsigned char *data, uint32_t len, uint32_t &outLen) {
  uint32_t cells = len / 4;
  auto *copy = static_cast<uint32_t *>(std::calloc(cells ? cells : 1, 4));
  if (!copy) {
    outLen = 0;
    return nullptr;
  }
  for (uint32_t i = 0; i < cells; ++i) copy[i] = be32(data + 4 * i);
  outLen = cells * 4;
  return copy;
}

void resolve_alias(fiType *t) {
  uint32_t word = be32(t->toc->bytes + 8);
  uint32_t h = word >> 16;
  t->alias = nullptr;
  if (h == 0) return;
  fiCommand *c = t->mapList;
  for (uint32_t i = 1; c && i < h; ++i) c = c->next;
  if (c && getCheckSum(c->value) == (int)(word & 0xFFFF)) t->alias = c;
}

void decode_area(fiFileIconDB *db, fiType *t, uint64_t start) {
  const unsigned char *map = db->map;
  const uint64_t end = db->mapLength;
  fiConversion *conversion = nullptr;  // the newest conversion of this area
  uint64_t pos = start;
  while (pos + 8 <= end) {
    uint32_t tag = be32(map + pos);
    uint32_t len = be32(map + pos + 4);
    if (len > end - pos - 8) break;  // the record passes the end of the file
    const unsigned char *data = map + pos + 8;
    pos += 8 + (((uint64_t)len + 3) & ~(uint64_t)3);
    if (tag == 100) break;
    if (!t && (tag < 39 || tag > 42) && tag != 33 && tag != 34) continue;  // conversions area
    switch (tag) {
      case 1:
        if (const char *s = record_string(data, len)) {
          t->name = s;
          t->headerLoaded = 1;
          t->word43 = 5;
        }
        break;
      case 2:
      case 3: {
        uint32_t n = 0;
        void *copy = copy_cells(data, len, n);
        if (!copy) break;
        if (tag == 2) {
          std::free(t->matchData);
          t->matchData = copy;
          t->matchDataLen = n;
        } else {
          std::free(t->iconData);
          t->iconData = copy;
          t->iconDataLen = n;
        }
        break;
      }
      case 4: case 5: case 6: case 7: case 8:
        if (const char *s = record_string(data, len)) t->stdStrings[tag - 4] = resolve(s);
        break;
      case 33:
      case 34:
        setoserror(kRefusedRecord);
        break;
      case 35:
        t->matchCode = const_cast<unsigned char *>(data);
        t->matchCodeLen = len;
        break;
      case 36:
        t->iconCode = const_cast<unsigned char *>(data);
        t->iconCodeLen = len;
        break;
      case 37:
        t->matchStrings = reinterpret_cast<char *>(const_cast<unsigned char *>(data));
        t->matchStringsLen = len;
        break;
      case 38:
        t->iconStrings = reinterpret_cast<char *>(const_cast<unsigned char *>(data));
        t->iconStringsLen = len;
        break;
      case 39: {
        const char *s = record_string(data, len);
        if (!s) break;
        auto *c = static_cast<fiConversion *>(std::calloc(1, sizeof(fiConversion)));
        if (!c) break;
        c->tag = kConversionTag;
        c->source = s;
        pictor_live::add(pictor_live::kConversion, c);
        if (db->lastConversion)
          db->lastConversion->next = c;
        else
          db->firstConversion = c;
        db->lastConversion = c;
        conversion = c;
        break;
      }
      case 40:
        if (conversion) {
          if (const char *s = record_string(data, len)) conversion->sink = s;
        }
        break;
      case 41:
        if (conversion && len >= 4) conversion->cost = be32(data);
        break;
      case 42:
        if (conversion) {
          if (const char *s = record_string(data, len)) conversion->filter = s;
        }
        break;
      case 43:
        if (len >= 4) t->word43 = be32(data);
        break;
      case 44: append_command_list(&t->auxCommands, data, len); break;
      case 45: append_string_list(&t->superTypes, data, len); break;
      case 46: t->specialFile = 1; break;
      case 47: append_string_list(&t->dropTypes, data, len); break;
      case 48: append_command_list(&t->varDefinitions, data, len); break;
      case 49:
        append_command_list(&t->mapList, data, len);
        resolve_alias(t);
        break;
      default:
        break;  // 9-32 and unknown tags have no slot
    }
  }
  if (t) {
    noteProgram(db, t->matchCode, t->matchCodeLen, t->matchData, t->matchDataLen, t->matchStrings,
                t->matchStringsLen);
    noteProgram(db, t->iconCode, t->iconCodeLen, t->iconData, t->iconDataLen, t->iconStrings,
                t->iconStringsLen);
  }
}

}  // namespace

}  // namespace pictor_db

using namespace pictor_db;

void _myLoadTypeInfo(fiFileIconDB *db, fiType *type, int area) {
  if (!db || !db->header) return;
  uint64_t base;
  if (area == 1 || area == 2) {
    if (!type) return;
    unsigned char &done = area == 1 ? type->headerLoaded : type->detailLoaded;
    if (done) return;
    done = 1;
    base = (uint64_t)be32(db->header + (area == 1 ? 20 : 24)) +
           be32(type->toc->bytes + (area == 1 ? 0 : 4));
    decode_area(db, type, base);
  } else {
    if (db->conversionsLoaded) return;
    db->conversionsLoaded = 1;
    decode_area(db, nullptr, be32(db->header + 28));
  }
}

int getCheckSum(const char *s) {
  if (!s || !*s) return -1;
  unsigned sum = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; ++p)
    sum = (sum + *p) % 65535u;
  return (int)sum;
}

const char *parseIntlString(const char *s) {
  if (!s || s[0] != ':') return s;
  const char *f = s + 1;
  size_t flen = std::strcspn(f, ":");
  if (flen == 0 || flen > 67) return s;
  const char *after = f + flen;  // ':' or the end
  if (*after != ':') return s;
  char id[128];
  // ":catalogue:N:text"
  const char *d = after + 1;
  size_t ndig = std::strspn(d, "0123456789");
  if (ndig > 0 && ndig <= 9 && d[ndig] == ':') {
    int n = std::atoi(d);
    if (std::snprintf(id, sizeof id, "%.*s:%d", (int)flen, f, n) >= (int)sizeof id) return s;
    return gettxt(id, d + ndig + 1);
  }
  // ":N:text" in the desktop's own catalogue
  if (std::strspn(f, "0123456789") == flen && flen <= 9) {
    int n = std::atoi(f);
    if (n > 0) {
      std::snprintf(id, sizeof id, "uxqeldesktop:%d", n);
      return gettxt(id, after + 1);
    }
  }
  return s;
}

fiType *_fiFindTypeByName(fiFileIconDB *db, const char *name) {
  if (!db || !name || !*name) return nullptr;
  for (fiType *t = db->firstType; t; t = t->next) {
    _myLoadTypeInfo(db, t, 1);
    if (t->name && std::strcmp(t->name, name) == 0) return t;
    if (t->alias && t->alias->value && std::strcmp(t->alias->value, name) == 0) return t;
  }
  return nullptr;
}
