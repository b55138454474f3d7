// pictor_test_tools.hpp: test tools for libpictor: a writer of compiled
// file-type databases (".otr" version 2, with options for malformed files),
// a byte-code assembler for icon and match programs, and a scratch folder.
#ifndef TESTS_PICTOR_PICTOR_TEST_TOOLS_HPP
#define TESTS_PICTOR_PICTOR_TEST_TOOLS_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pictor_test {

inline void put32(std::string &s, uint32_t v) {
  s += (char)(v >> 24);
  s += (char)(v >> 16);
  s += (char)(v >> 8);
  s += (char)v;
}

inline void set32(std::string &s, size_t at, uint32_t v) {
  s[at] = (char)(v >> 24);
  s[at + 1] = (char)(v >> 16);
  s[at + 2] = (char)(v >> 8);
  s[at + 3] = (char)v;
}

inline uint32_t float_bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// The name checksum, computed independently: byte sum modulo 65535.
inline int checksum(const std::string &s) {
  if (s.empty()) return -1;
  unsigned sum = 0;
  for (unsigned char c : s) sum = (sum + c) % 65535u;
  return (int)sum;
}

// One tagged record.
struct Record {
  uint32_t tag;
  std::string data;
};

inline Record str(uint32_t tag, const std::string &s) { return {tag, s + std::string(1, '\0')}; }
inline Record list(uint32_t tag, const std::vector<std::string> &items) {
  std::string d;
  for (auto &i : items) d += i + std::string(1, '\0');
  return {tag, d};
}
inline Record word(uint32_t tag, uint32_t v) {
  std::string d;
  put32(d, v);
  return {tag, d};
}
inline Record raw(uint32_t tag, const std::string &bytes) { return {tag, bytes}; }
// A data area of 4-byte big-endian cells.
inline Record cells(uint32_t tag, const std::vector<uint32_t> &v) {
  std::string d;
  for (uint32_t c : v) put32(d, c);
  return {tag, d};
}

struct TypeSpec {
  std::vector<Record> area1;
  std::vector<Record> area2;
  uint16_t aliasIndex = 0;
  int checkName = -1;  // checksum word; -1: of the tag-1 name
};

struct BuildOptions {
  uint32_t version = 2;
  bool badMagic = false;
  bool haveCount = false;
  uint32_t count = 0;     // with haveCount: the type count written
  bool noEndRecords = false;  // omit the tag-100 records
};

inline std::string encode_records(const std::vector<Record> &recs, bool end) {
  std::string s;
  for (auto &r : recs) {
    put32(s, r.tag);
    put32(s, (uint32_t)r.data.size());
    s += r.data;
    while (s.size() % 4) s += '\0';
  }
  if (end) {
    put32(s, 100);
    put32(s, 0);
  }
  return s;
}

// Writes a database: header, table of contents, area 1 (each type's
// records), area 2, and the conversions area.
inline std::string build_db(const std::vector<TypeSpec> &types, const std::vector<Record> &conversions,
                            const BuildOptions &o = {}) {
  const size_t n = types.size();
  std::string a1, a2, a3;
  std::vector<uint32_t> off1, off2;
  for (auto &t : types) {
    off1.push_back((uint32_t)a1.size());
    a1 += encode_records(t.area1, !o.noEndRecords);
    off2.push_back((uint32_t)a2.size());
    a2 += encode_records(t.area2, !o.noEndRecords);
  }
  a3 = encode_records(conversions, !o.noEndRecords);
  std::string s(o.badMagic ? "OTR." : ".otr");
  put32(s, o.version);
  s += "file";
  put32(s, 0);
  put32(s, o.haveCount ? o.count : (uint32_t)n);
  uint32_t base1 = 64 + 12 * (uint32_t)n;
  put32(s, base1);
  put32(s, base1 + (uint32_t)a1.size());
  put32(s, base1 + (uint32_t)a1.size() + (uint32_t)a2.size());
  s.resize(64, '\0');
  for (size_t i = 0; i < n; ++i) {
    put32(s, off1[i]);
    put32(s, off2[i]);
    int sum = types[i].checkName;
    if (sum < 0) {
      for (auto &r : types[i].area1)
        if (r.tag == 1) sum = checksum(r.data.substr(0, r.data.size() - 1));
    }
    put32(s, (uint32_t)types[i].aliasIndex << 16 | ((uint32_t)(sum < 0 ? 0 : sum) & 0xFFFF));
  }
  return s + a1 + a2 + a3;
}

// A byte-code assembler with labels for jumps.
class Asm {
public:
  Asm &op(int o) {
    code_ += (char)o;
    return *this;
  }
  Asm &with(int o, uint32_t operand) {
    code_ += (char)o;
    put32(code_, operand);
    return *this;
  }
  Asm &pushf(float f) { return with(41, float_bits(f)); }
  Asm &pushi(int32_t i) { return with(42, (uint32_t)i); }
  Asm &jump(int o, const std::string &label) {
    code_ += (char)o;
    fixups_.push_back({code_.size(), label});
    put32(code_, 0);
    return *this;
  }
  Asm &label(const std::string &name) {
    labels_[name] = (uint32_t)code_.size();
    return *this;
  }
  // Prints the top integer / float, pops it.
  Asm &printi() { return op(69); }
  Asm &printf() { return op(68); }
  Asm &ret_true() { return op(26); }
  std::string bytes() const {
    std::string c = code_;
    for (auto &f : fixups_) set32(c, f.first, labels_.at(f.second));
    return c;
  }

private:
  std::string code_;
  std::vector<std::pair<size_t, std::string>> fixups_;
  std::map<std::string, uint32_t> labels_;
};

// A scratch folder removed with its files at the end.
class TempDir {
public:
  TempDir() {
    char t[] = "/tmp/pictor_test_XXXXXX";
    char *p = mkdtemp(t);
    path_ = p ? p : "/tmp";
  }
  ~TempDir() {
    std::string cmd = path_;
    if (cmd.rfind("/tmp/pictor_test_", 0) == 0) {
      // Remove everything below the folder without a shell.
      pid_t pid = fork();
      if (pid == 0) {
        execlp("rm", "rm", "-rf", path_.c_str(), (char *)nullptr);
        _exit(127);
      }
      int st;
      if (pid > 0) waitpid(pid, &st, 0);
    }
  }
  const std::string &path() const { return path_; }
  std::string write(const std::string &name, const std::string &bytes) const {
    std::string p = path_ + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

private:
  std::string path_;
};

}  // namespace pictor_test

#endif
