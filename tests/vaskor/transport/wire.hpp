// The fake peers' own encoder: values, PDUs and datagrams written byte by
// byte from the protocol's layouts, independent of libvaskor's classes.
#ifndef TESTS_VASKOR_TRANSPORT_WIRE_HPP
#define TESTS_VASKOR_TRANSPORT_WIRE_HPP

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace wire {

using Bytes = std::vector<unsigned char>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The low-order bytes with leading zeros dropped.
inline Bytes minimal(uint32_t v) {
  Bytes b;
  for (int s = 24; s >= 0; s -= 8)
    if (!b.empty() || ((v >> s) & 0xff)) b.push_back(static_cast<unsigned char>(v >> s));
  return b;
}

inline Bytes uint_value(unsigned char tag, uint32_t v) {
  Bytes m = minimal(v);
  Bytes out{tag, static_cast<unsigned char>(m.size())};
  out.insert(out.end(), m.begin(), m.end());
  return out;
}

inline Bytes int_value(int32_t v) {
  if (v < 0) {
    uint32_t u = static_cast<uint32_t>(v);
    return {0x03, 4, static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
            static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
  }
  return uint_value(0x03, static_cast<uint32_t>(v));
}

// Fixed-size body: tag and the two bytes.
inline Bytes ushort_value(uint16_t v) {
  return {0x42, static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

inline Bytes uint32(uint32_t v) { return uint_value(0x43, v); }
inline Bytes time_value(uint32_t v) { return uint_value(0x0c, v); }

// Dotted identifiers: 4 components for an object id (tag 0x0a), 3 for an
// attribute id (tag 0x0b); empty text: unset.
inline Bytes ident(unsigned char tag, const std::string &dotted) {
  if (dotted.empty()) return {tag, 0};
  Bytes out{tag, 1};
  std::istringstream in(dotted);
  std::string part;
  while (std::getline(in, part, '.')) {
    Bytes m = minimal(static_cast<uint32_t>(std::stoul(part)));
    out.push_back(static_cast<unsigned char>(m.size()));
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}
inline Bytes oid(const std::string &d) { return ident(0x0a, d); }
inline Bytes aid(const std::string &d) { return ident(0x0b, d); }

inline Bytes address(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
  return {0x0f, 2, a, b, c, d};
}

inline Bytes list(std::initializer_list<Bytes> elements) {
  Bytes out{0x80};
  Bytes n = uint32(static_cast<uint32_t>(elements.size()));
  out.insert(out.end(), n.begin(), n.end());
  for (const Bytes &e : elements) out.insert(out.end(), e.begin(), e.end());
  return out;
}

inline Bytes attribute(const std::string &id, const Bytes &value) {
  Bytes out{0x17};
  Bytes a = aid(id);
  out.insert(out.end(), a.begin(), a.end());
  out.push_back(1);
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

inline Bytes error(uint32_t index, int32_t code) {
  return cat({{0x1a}, uint32(index), int_value(code)});
}

// Tag, status, transaction id, unset principal.
inline Bytes header(unsigned char tag, int32_t status, uint32_t tid) {
  return cat({{tag}, int_value(status), uint32(tid), {0x0a, 0}});
}

// One message in single datagrams of 1456 data bytes behind the 16-byte
// header.
inline std::vector<Bytes> datagrams(const Bytes &message, uint16_t number) {
  std::vector<Bytes> out;
  uint32_t total = static_cast<uint32_t>(message.size());
  uint16_t count = static_cast<uint16_t>((total + 1455) / 1456);
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t off = i * 1456u;
    uint32_t n = total - off < 1456 ? total - off : 1456;
    Bytes d{0, 1, static_cast<unsigned char>(number >> 8), static_cast<unsigned char>(number),
            static_cast<unsigned char>(count >> 8), static_cast<unsigned char>(count),
            static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i),
            static_cast<unsigned char>(total >> 24), static_cast<unsigned char>(total >> 16),
            static_cast<unsigned char>(total >> 8), static_cast<unsigned char>(total),
            static_cast<unsigned char>(off >> 24), static_cast<unsigned char>(off >> 16),
            static_cast<unsigned char>(off >> 8), static_cast<unsigned char>(off)};
    d.insert(d.end(), message.begin() + off, message.begin() + off + n);
    out.push_back(d);
  }
  return out;
}

// What a request's header says (read from the message bytes).
struct Header {
  unsigned char tag = 0;
  int32_t status = 0;
  uint32_t tid = 0;
  bool principalSet = false;
  std::string principal;  // dotted
  size_t end = 0;         // offset after the header
  bool ok = false;
};

inline bool read_uint(const Bytes &b, size_t &at, unsigned char tag, uint32_t &v) {
  if (at + 2 > b.size() || b[at] != tag || b[at + 1] > 4 || at + 2 + b[at + 1] > b.size())
    return false;
  v = 0;
  for (unsigned i = 0; i < b[at + 1]; ++i) v = (v << 8) | b[at + 2 + i];
  at += 2 + b[at + 1];
  return true;
}

inline Header parse_header(const Bytes &b) {
  Header h;
  size_t at = 1;
  if (b.empty()) return h;
  h.tag = b[0];
  uint32_t s;
  if (!read_uint(b, at, 0x03, s) || !read_uint(b, at, 0x43, h.tid)) return h;
  h.status = static_cast<int32_t>(s);
  if (at + 2 > b.size() || b[at] != 0x0a) return h;
  h.principalSet = b[at + 1] != 0;
  at += 2;
  if (h.principalSet) {
    for (int c = 0; c < 4; ++c) {
      if (at >= b.size() || at + 1 + b[at] > b.size()) return h;
      uint32_t v = 0;
      for (unsigned i = 0; i < b[at]; ++i) v = (v << 8) | b[at + 1 + i];
      at += 1 + b[at];
      h.principal += (c ? "." : "") + std::to_string(v);
    }
  }
  h.end = at;
  h.ok = true;
  return h;
}

inline bool contains(const Bytes &hay, const Bytes &needle) {
  if (needle.size() > hay.size()) return false;
  for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
    if (std::equal(needle.begin(), needle.end(), hay.begin() + i)) return true;
  return false;
}

inline std::string hex(const Bytes &b) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    if (!s.empty()) s += ' ';
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

}  // namespace wire

#endif
