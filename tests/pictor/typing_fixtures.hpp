// typing_fixtures.hpp: the databases and files of the typing tests and the
// typing fuzz target's seeds: a database whose types match by glob, magic
// bytes, executable tags, size, directory contents and record 46, with
// "DanglingLink", "Unknown", aliases and attributes; crafted ELF32, ELF64
// and "#!" files.
#ifndef TESTS_PICTOR_TYPING_FIXTURES_HPP
#define TESTS_PICTOR_TYPING_FIXTURES_HPP

#include <string>
#include <vector>

#include "tests/pictor/pictor_test_tools.hpp"

namespace pictor_test {

// Opcodes of the match programs below.
enum : int {
  kOpEqI = 28, kOpReturn = 22, kOpGlob = 33, kOpDirContains = 18, kOpLong = 45,
  kOpSize = 75, kOpTag = 87, kOpPushS = 71
};

inline Record glob_program(const std::string &pattern, std::vector<Record> &more) {
  more.push_back(raw(37, pattern + std::string(1, '\0')));
  Asm a;
  a.with(kOpPushS, 0).op(kOpGlob).op(kOpReturn);
  return raw(35, a.bytes());
}

inline Record equals_program(int fetch, int32_t value, bool withOffset = false) {
  Asm a;
  if (withOffset) a.pushi(0);
  a.op(fetch).pushi(value).op(kOpEqI).op(kOpReturn);
  return raw(35, a.bytes());
}

inline Record icon_program() {
  Asm a;
  a.pushf(1).op(15).op(26);
  return raw(36, a.bytes());
}

inline TypeSpec type_named(const std::string &name) {
  TypeSpec t;
  t.area1.push_back(str(1, name));
  return t;
}

inline TypeSpec glob_type(const std::string &name, const std::string &pattern, bool special = false) {
  TypeSpec t = type_named(name);
  std::vector<Record> more;
  t.area1.push_back(glob_program(pattern, more));
  for (auto &r : more) t.area1.push_back(r);
  if (special) t.area1.push_back(raw(46, ""));
  return t;
}

inline TypeSpec program_type(const std::string &name, Record program, bool special = false) {
  TypeSpec t = type_named(name);
  t.area1.push_back(program);
  if (special) t.area1.push_back(raw(46, ""));
  return t;
}

inline std::vector<std::string> typing_type_names() {
  return {"CSource", "MagicPNG", "TaggedElf", "TaggedElf64", "TaggedScript", "EmptyFile",
          "DotName", "MarkedDir", "Directory", "DanglingLink", "AliasType", "BadAlias",
          "NoIcon", "Unknown", "Other2", "Attr", "NoDrop"};
}

// The attribute fixture: strings, lists and conversions.
inline std::vector<Record> typing_conversions() {
  return {str(39, "Attr"), str(40, "PostScript"), word(41, 50), str(42, "attr2ps"),
          str(39, "PostScript"), str(40, "Printer"), word(41, 1), str(42, "lp")};
}

inline std::string typing_database() {
  std::vector<TypeSpec> t;
  t.push_back(glob_type("CSource", "*.c"));
  t.push_back(program_type("MagicPNG", equals_program(kOpLong, (int32_t)0x89504E47, true)));
  t.push_back(program_type("TaggedElf", equals_program(kOpTag, 0x1234)));
  t.push_back(program_type("TaggedElf64", equals_program(kOpTag, 0x5678)));
  t.push_back(program_type("TaggedScript", equals_program(kOpTag, 0x42)));
  t.push_back(program_type("EmptyFile", equals_program(kOpSize, 0)));
  t.push_back(glob_type("DotName", "*.*"));
  {
    TypeSpec m = type_named("MarkedDir");
    Asm a;
    a.with(kOpPushS, 0).op(kOpDirContains).op(kOpReturn);
    m.area1.push_back(raw(35, a.bytes()));
    m.area1.push_back(raw(37, std::string("marker\0", 7)));
    m.area1.push_back(raw(46, ""));
    t.push_back(m);
  }
  {
    Asm a;
    a.pushi(1).op(kOpReturn);
    t.push_back(program_type("Directory", raw(35, a.bytes()), true));
  }
  t.push_back(type_named("DanglingLink"));
  {
    TypeSpec a = type_named("AliasType");
    a.area1.push_back(list(49, {"alias", "Tiff", "suffix", "tif"}));
    a.aliasIndex = 1;
    a.checkName = checksum("Tiff");
    t.push_back(a);
    TypeSpec b = type_named("BadAlias");
    b.area1.push_back(list(49, {"alias", "Other"}));
    b.aliasIndex = 1;  // checksum word of "BadAlias", not of "Other"
    t.push_back(b);
  }
  t.push_back(type_named("NoIcon"));
  {
    TypeSpec u = type_named("Unknown");
    u.area2.push_back(icon_program());
    t.push_back(u);
    TypeSpec o = type_named("Other2");
    o.area2.push_back(icon_program());
    t.push_back(o);
  }
  {
    TypeSpec a = type_named("Attr");
    a.area1.push_back(list(49, {"ImageType", "png", "", "ignored", "Later", "x"}));
    a.area2 = {str(4, "An attribute type"), str(5, "open $F"), str(8, "drop $F"),
               list(44, {"Print", "lp $F", "Edit", "vi $F"}),
               list(45, {"Text", "Document"}),
               list(47, {"CSource"}),
               list(48, {"Yes1", "  Yes", "Off0", "OFF", "Maybe", "maybe", "Trail", "true ",
                         "Empty", "", "ImageIcon", "icons/x.png"}),
               icon_program()};
    t.push_back(a);
    TypeSpec n = type_named("NoDrop");
    n.area2 = {list(47, {"CSource"})};
    t.push_back(n);
  }
  return build_db(t, typing_conversions());
}

// One type only: no "DanglingLink", "Unknown" draws.
inline std::string small_database() {
  TypeSpec u = type_named("Unknown");
  u.area2.push_back(icon_program());
  return build_db({u}, {});
}

inline void set16(std::string &s, size_t at, uint16_t v, bool little) {
  s[at + (little ? 1 : 0)] = (char)(v >> 8);
  s[at + (little ? 0 : 1)] = (char)v;
}
inline void set32o(std::string &s, size_t at, uint32_t v, bool little) {
  for (int i = 0; i < 4; ++i) s[at + (little ? i : 3 - i)] = (char)(v >> (8 * i));
}
inline void set64o(std::string &s, size_t at, uint64_t v, bool little) {
  for (int i = 0; i < 8; ++i) s[at + (little ? i : 7 - i)] = (char)(v >> (8 * i));
}

inline std::string elf_ident(int cls, bool little, size_t size) {
  std::string s(size, '\0');
  s.replace(0, 4, "\x7f" "ELF");
  s[4] = (char)cls;
  s[5] = little ? 1 : 2;
  s[6] = 1;
  return s;
}

// A 32-bit ELF file: two section headers, the second the register
// information section, whose first coprocessor mask is 1 (or 0) and whose
// second is the tag.
inline std::string elf32_file(uint32_t tag, bool little, bool cprmask = true) {
  std::string s = elf_ident(1, little, 156);
  set32o(s, 32, 52, little);
  set16(s, 48, 2, little);
  set32o(s, 52 + 40 + 4, 0x70000006, little);
  set32o(s, 52 + 40 + 16, 132, little);
  set32o(s, 132 + 4, cprmask ? 1 : 0, little);
  set32o(s, 132 + 8, tag, little);
  return s;
}

// A 32-bit ELF file without sections (offset and count 0, as a core file)
// whose bytes at 80 look like a register information section header: a
// reader that ignores the count would find a tag there.
inline std::string elf32_core() {
  std::string s = elf_ident(1, false, 200);
  set32o(s, 80 + 4, 0x70000006, false);
  set32o(s, 80 + 16, 160, false);
  set32o(s, 160 + 4, 1, false);
  set32o(s, 160 + 8, 0x1234, false);
  return s;
}

// A 64-bit ELF file: one options segment holding a 16-byte descriptor and
// then the tags descriptor, its flag byte and the tag.
inline std::string elf64_file(uint32_t tag, int flag = 1) {
  std::string s = elf_ident(2, false, 160);
  set64o(s, 32, 64, false);
  set16(s, 56, 1, false);
  set32o(s, 64, 0x70000002, false);
  set64o(s, 64 + 8, 120, false);
  set64o(s, 64 + 32, 40, false);
  s[120] = 1;
  s[121] = 16;
  s[136] = 6;
  s[137] = 8;
  s[144] = (char)flag;
  set32o(s, 145, tag, false);
  return s;
}

inline std::string script_file(uint32_t tag) {
  char line[32];
  std::snprintf(line, sizeof line, "#Tag 0x%x\n", tag);
  return std::string("#!/bin/sh\n") + line + "echo hello\n";
}

}  // namespace pictor_test

#endif
