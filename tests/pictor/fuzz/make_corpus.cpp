// Writes the seed corpora of the libpictor fuzz targets:
//   pictor_make_corpus <folder>   (tests/pictor/fuzz)
// Databases from the test tools' writer, cut at every record, with a huge
// type count, with strings missing their NULs and one ending at a page end;
// ancillary files with good, short and wrong-version records.
#include <cstdio>
#include <string>

#include "tests/pictor/pictor_test_tools.hpp"
#include "tests/pictor/typing_fixtures.hpp"

using namespace pictor_test;

namespace {

void save(const std::string &dir, const std::string &name, const std::string &bytes) {
  FILE *f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string ai(const std::string &name, int version) {
  std::string r(300, '\0');
  r.replace(8, 8, "TEXTttxt");
  set32(r, 48, (uint32_t)version);
  r.replace(254, name.size(), name);
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  std::string out = argv[1];
  std::string db = out + "/pictor_database_corpus";
  std::string an = out + "/pictor_ancillary_corpus";
  Asm match;
  match.with(71, 0).op(33).jump(9, "no").op(6).label("no").op(22);
  Asm icon;
  icon.pushf(3).op(15).op(10).pushf(10).pushf(10).op(62).pushf(90).pushf(10).op(62)
      .pushf(50).pushf(90).op(62).op(25).with(43, 0).op(15).pushf(0).pushf(0).pushf(2).pushf(2)
      .pushf(0).with(71, 0).op(97).op(26);
  TypeSpec a, u;
  a.area1 = {str(1, "CSource"), raw(35, match.bytes()), raw(37, std::string("*.c\0", 4)),
             cells(2, {1}), list(49, {"alias", "CFile"})};
  a.aliasIndex = 1;
  a.checkName = checksum("CFile");
  a.area2 = {raw(36, icon.bytes()), cells(3, {0x40800000}), raw(38, std::string("1i2s3o4i\0", 9)),
             str(4, ":12:C program"), list(44, {"Open", "vi $F"}), list(45, {"SourceFile"})};
  u.area1 = {str(1, "Unknown"), raw(46, "")};
  u.area2 = {raw(36, icon.bytes()), raw(38, std::string("abcd\0", 5))};
  std::vector<Record> conv = {str(39, "CSource"), str(40, "Text"), word(41, 3), str(42, "cat")};
  std::string base = build_db({a, u}, conv);
  save(db, "two_types", base);
  // Cut at every record boundary after the table of contents.
  for (size_t at = 64 + 24; at + 8 <= base.size();) {
    save(db, "cut_" + std::to_string(at), base.substr(0, at));
    uint32_t len = (uint32_t)(unsigned char)base[at + 4] << 24 | (uint32_t)(unsigned char)base[at + 5] << 16 |
                   (uint32_t)(unsigned char)base[at + 6] << 8 | (unsigned char)base[at + 7];
    at += 8 + ((len + 3) & ~3u);
  }
  std::string huge = base;
  set32(huge, 16, 0x7FFFFFFF);
  save(db, "huge_count", huge);
  TypeSpec bad;
  bad.area1 = {raw(1, "NoNul"), raw(45, std::string("a\0b", 3)), raw(49, std::string("k\0v", 3))};
  save(db, "missing_nuls", build_db({bad}, {raw(39, "src")}, BuildOptions{2, false, false, 0, true}));
  std::string page = build_db({a}, {}, BuildOptions{2, false, false, 0, true});
  std::string tail;
  put32(tail, 48);
  uint32_t room = 4096 - (uint32_t)page.size() - 8;
  put32(tail, room);
  tail += std::string(room, 'x');
  save(db, "page_end", page + tail);

  save(an, "records", ai("a", 8139) + ai("file", 8139));
  save(an, "short", ai("a", 8139) + ai("file", 8139).substr(0, 120));
  save(an, "wrong_version", ai("x", 8140) + ai("a", 8139));
  save(an, "long_name", ai(std::string(46, 'n'), 8139));

  // Files to type: the ELF, COFF and script fixtures, and ELF files whose
  // offsets and counts point past the end.
  std::string ty = out + "/pictor_typing_corpus";
  save(ty, "elf32", elf32_file(0x1234, false));
  save(ty, "elf32_little", elf32_file(0x1234, true));
  save(ty, "elf32_core", elf32_core());
  save(ty, "elf64", elf64_file(0x5678));
  save(ty, "script", script_file(0x42));
  std::string coff(80, '\0');
  coff[0] = 0x01;
  coff[1] = 0x60;
  coff[18] = (char)0x80;
  coff[20] = 0x01;
  coff[21] = 0x0b;
  coff[71] = 0x07;
  save(ty, "coff", coff);
  std::string far32 = elf32_file(1, false);
  set32(far32, 32, 0xFFFFFF00);
  set16(far32, 48, 0xFFFF, false);
  save(ty, "elf32_far_sections", far32);
  std::string far_info = elf32_file(1, false);
  set32(far_info, 52 + 40 + 16, 0x7FFFFFF0);
  save(ty, "elf32_far_reginfo", far_info);
  std::string far64 = elf64_file(1);
  set64o(far64, 64 + 8, 0x7FFFFFFFFFFFFFF0ull, false);
  save(ty, "elf64_far_options", far64);
  std::string big64 = elf64_file(1);
  set64o(big64, 64 + 32, ~0ull, false);
  big64[136] = 1;  // no tags descriptor: the walk runs to the end of the file
  save(ty, "elf64_huge_options", big64);
  std::string count64 = elf64_file(1);
  set16(count64, 56, 0xFFFF, false);
  set32(count64, 64, 1);
  save(ty, "elf64_many_headers", count64);
  save(ty, "png", std::string("\x89PNG\r\n\x1a\n", 8) + "data");
  save(ty, "empty", "");
  return 0;
}
