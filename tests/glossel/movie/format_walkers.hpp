// Test-side readers and builders of the movie file formats, written from
// the formats' layouts (not from the library's output): a MOVI version 3
// record walker and builder, and a QuickTime atom walker and builder.
#ifndef TESTS_GLOSSEL_MOVIE_FORMAT_WALKERS_HPP
#define TESTS_GLOSSEL_MOVIE_FORMAT_WALKERS_HPP

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace movie_test {

using Bytes = std::vector<unsigned char>;

inline uint32_t rd32(const Bytes &b, size_t at) {
  return (uint32_t{b.at(at)} << 24) | (uint32_t{b.at(at + 1)} << 16) | (uint32_t{b.at(at + 2)} << 8) | b.at(at + 3);
}
inline uint16_t rd16(const Bytes &b, size_t at) { return static_cast<uint16_t>((b.at(at) << 8) | b.at(at + 1)); }
inline void app32(Bytes &b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(static_cast<unsigned char>(v >> s));
}
inline void app16(Bytes &b, uint16_t v) {
  b.push_back(static_cast<unsigned char>(v >> 8));
  b.push_back(static_cast<unsigned char>(v));
}
inline void app(Bytes &b, const Bytes &tail) { b.insert(b.end(), tail.begin(), tail.end()); }
inline void app4cc(Bytes &b, const char *t) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(t[i]));
}

// ---- MOVI version 3 ----

struct V3Record {
  std::string name;   // up to the first NUL of the field
  Bytes field;        // the 16 name bytes
  Bytes value;        // length bytes
  std::string text() const { return std::string(reinterpret_cast<const char *>(value.data()), strnlen(reinterpret_cast<const char *>(value.data()), value.size())); }
};
struct V3Entry {
  uint32_t offset, size;
  std::vector<V3Record> records;
};
struct V3Track {
  std::vector<V3Record> records;
  std::vector<V3Entry> entries;
  const V3Record *find(const std::string &n) const {
    for (const V3Record &r : records)
      if (r.name == n)
        return &r;
    return nullptr;
  }
};
struct V3File {
  uint32_t version = 0, recordCount = 0;
  std::vector<V3Record> records;
  std::vector<V3Track> audio, image;
  size_t end = 0;  // end of the directory block
  const V3Record *find(const std::string &n) const {
    for (const V3Record &r : records)
      if (r.name == n)
        return &r;
    return nullptr;
  }
};

inline std::vector<V3Record> walk_records(const Bytes &b, size_t &at, uint32_t n) {
  std::vector<V3Record> out;
  for (uint32_t i = 0; i < n; ++i) {
    V3Record r;
    r.field.assign(b.begin() + at, b.begin() + at + 16);
    r.name = std::string(reinterpret_cast<const char *>(r.field.data()), strnlen(reinterpret_cast<const char *>(r.field.data()), 16));
    const uint32_t len = rd32(b, at + 16);
    r.value.assign(b.begin() + at + 20, b.begin() + at + 20 + len);
    at += 20 + len;
    out.push_back(r);
  }
  return out;
}

inline int record_int(const std::vector<V3Record> &rs, const std::string &n) {
  for (const V3Record &r : rs)
    if (r.name == n)
      return std::atoi(r.text().c_str());
  return -1;
}

// Walks a whole version 3 directory block.
inline V3File walk_v3(const Bytes &b) {
  V3File f;
  f.version = rd32(b, 4);
  f.recordCount = rd32(b, 16);
  size_t at = 24;
  f.records = walk_records(b, at, f.recordCount);
  const int na = record_int(f.records, "__NUM_A_TRACKS"), ni = record_int(f.records, "__NUM_I_TRACKS");
  auto header = [&](std::vector<V3Track> &into, int n) {
    for (int i = 0; i < n; ++i) {
      V3Track t;
      const uint32_t count = rd32(b, at + 4);
      at += 12;
      t.records = walk_records(b, at, count);
      into.push_back(t);
    }
  };
  header(f.audio, na);
  header(f.image, ni);
  auto dirs = [&](std::vector<V3Track> &of) {
    for (V3Track &t : of) {
      const int n = record_int(t.records, "__DIR_COUNT");
      for (int i = 0; i < n; ++i) {
        V3Entry e{rd32(b, at), rd32(b, at + 4), {}};
        const uint32_t count = rd32(b, at + 8);
        at += 16;
        e.records = walk_records(b, at, count);
        t.entries.push_back(e);
      }
    }
  };
  dirs(f.audio);
  dirs(f.image);
  f.end = at;
  return f;
}

// Builds records: name padded with NUL and blanks, value as text with NUL
// or as raw bytes.
inline void v3_record(Bytes &b, const std::string &name, const Bytes &value) {
  Bytes field(16, ' ');
  std::memcpy(field.data(), name.c_str(), std::min<size_t>(name.size(), 15));
  field[std::min<size_t>(name.size(), 15)] = 0;
  app(b, field);
  app32(b, static_cast<uint32_t>(value.size()));
  app(b, value);
}
inline void v3_text(Bytes &b, const std::string &name, const std::string &text) {
  Bytes v(text.begin(), text.end());
  v.push_back(0);
  v3_record(b, name, v);
}
inline Bytes v3_int(uint32_t v) {
  Bytes b;
  app32(b, v);
  return b;
}
inline Bytes v3_header(uint32_t records) {
  Bytes b;
  app4cc(b, "MOVI");
  app32(b, 3);
  app32(b, 0);
  app32(b, 0);
  app32(b, records);
  app32(b, 0);
  return b;
}

// ---- QuickTime atoms ----

struct Atom {
  std::string type;
  size_t start = 0, size = 0;  // start of the header
  std::vector<Atom> kids;
  size_t body() const { return start + 8; }
  const Atom *child(const std::string &t, int nth = 0) const {
    for (const Atom &k : kids)
      if (k.type == t && nth-- == 0)
        return &k;
    return nullptr;
  }
  int count(const std::string &t) const {
    int n = 0;
    for (const Atom &k : kids)
      n += k.type == t;
    return n;
  }
};

inline bool qt_container(const std::string &t) {
  return t == "moov" || t == "trak" || t == "mdia" || t == "minf" || t == "dinf" || t == "stbl" || t == "edts";
}

inline std::vector<Atom> walk_atoms(const Bytes &b, size_t from, size_t to) {
  std::vector<Atom> out;
  while (from + 8 <= to) {
    Atom a;
    a.start = from;
    a.size = rd32(b, from);
    a.type.assign(b.begin() + from + 4, b.begin() + from + 8);
    if (a.size < 8 || from + a.size > to)
      break;
    if (qt_container(a.type))
      a.kids = walk_atoms(b, from + 8, from + a.size);
    out.push_back(a);
    from += a.size;
  }
  return out;
}

// An atom of a type around its body.
inline Bytes atom(const char *type, const Bytes &body) {
  Bytes b;
  app32(b, static_cast<uint32_t>(body.size() + 8));
  app4cc(b, type);
  app(b, body);
  return b;
}

}  // namespace movie_test

#endif
