// bench_typing.cpp: file typing by libpictor against libmagic.  A generated
// tree of 20,000 entries (text files, "#!" scripts, ELF files, PNG, JPEG,
// GIF and TIFF files known by their first bytes, directories) is typed with
// a database of 300 types (290 name patterns that match nothing here,
// then the magic-byte, name and directory types), and by libmagic's
// magic_file with its default database on the same paths.  Counters give
// files per second; both run over the same warm page cache.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pictor/fileicon.h"
#include "tests/pictor/typing_fixtures.hpp"

#ifdef HAVE_LIBMAGIC
#include <magic.h>
#endif

namespace {

using namespace pictor_test;

constexpr int kEntries = 20000;

struct Tree {
  TempDir dir;
  std::vector<std::string> paths;
  fiFileIconDB *db = nullptr;
};

std::string elf64() {
  std::string s = "\x7F" "ELF";
  s += '\x02', s += '\x01', s += '\x01';
  s.resize(64, '\0');
  s[16] = 2;     // executable
  s[18] = 0x3E;  // x86-64
  s[20] = 1;
  return s + std::string(4000, '\x90');
}

std::string picture(int kind) {
  switch (kind) {
    case 0: return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(2000, '\x11');
    case 1: return std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(3000, '\x22');
    case 2: return "GIF89a" + std::string(1500, '\x33');
    default: return std::string("II*\0\x08\0\0\0", 8) + std::string(2500, '\x44');
  }
}

Tree *make_tree() {
  auto *t = new Tree;
  const std::string &root = t->dir.path();
  // Entries in groups of 100 per folder; each folder counts as an entry.
  int n = 0;
  for (int group = 0; n < kEntries; ++group) {
    std::string folder = root + "/d" + std::to_string(group);
    mkdir(folder.c_str(), 0700);
    t->paths.push_back(folder);
    ++n;
    for (int i = 0; i < 99 && n < kEntries; ++i, ++n) {
      const int kind = (group * 99 + i) % 10;
      std::string name, bytes;
      if (kind < 4) {
        name = "note" + std::to_string(i) + ".txt";
        bytes = "Plain text line number " + std::to_string(i) + "\n";
        for (int k = 0; k < 20; ++k) bytes += "more words of ordinary text here\n";
      } else if (kind < 6) {
        name = "run" + std::to_string(i);
        bytes = "#!/bin/sh\necho hello\nexit 0\n";
      } else if (kind < 7) {
        name = "prog" + std::to_string(i);
        bytes = elf64();
      } else {
        name = "pic" + std::to_string(i);  // no suffix: typed by content
        bytes = picture(kind - 7 + (i % 2));
      }
      t->paths.push_back(t->dir.write("d" + std::to_string(group) + "/" + name, bytes));
    }
  }
  std::vector<TypeSpec> types;
  for (int i = 0; i < 290; ++i)
    types.push_back(glob_type("Pattern" + std::to_string(i), "*.x" + std::to_string(i)));
  auto magic = [&](const char *name, uint32_t first4) {
    types.push_back(program_type(name, equals_program(kOpLong, int32_t(first4), true)));
  };
  magic("PNGImage", 0x89504E47);
  magic("JPEGImage", 0xFFD8FFE0);
  magic("GIFImage", 0x47494638);
  magic("TIFFImage", 0x49492A00);
  magic("ELFExecutable", 0x7F454C46);
  magic("ShellScript", 0x23212F62);  // "#!/b"
  types.push_back(glob_type("TextFile", "*.txt"));
  {
    Asm a;
    a.pushi(1).op(kOpReturn);
    types.push_back(program_type("Directory", raw(35, a.bytes()), true));
  }
  TypeSpec unknown = type_named("Unknown");
  unknown.area2.push_back(icon_program());
  types.push_back(unknown);
  types.push_back(type_named("DanglingLink"));
  const std::string dbfile = t->dir.write("types.otr", build_db(types, {}));
  t->db = fiLoadDB(dbfile.c_str());
  return t;
}

Tree &tree() {
  static Tree *t = make_tree();
  return *t;
}

void BM_PictorTyping(benchmark::State &state) {
  Tree &t = tree();
  if (!t.db) {
    state.SkipWithError("database not loaded");
    return;
  }
  size_t typed = 0, known = 0;
  for (auto _ : state) {
    typed = known = 0;
    for (const std::string &p : t.paths) {
      IconInstance *i = fiIconTypeFromFileName(t.db, p.c_str());
      if (i) {
        ++typed;
        const char *name = fiTypeName(i);
        known += name && std::strcmp(name, "Unknown") != 0;
        fiFreeIconType(i);
      }
    }
    benchmark::DoNotOptimize(typed);
  }
  state.counters["known"] = double(known);  // typed other than "Unknown"
  state.counters["files/s"] =
      benchmark::Counter(double(t.paths.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["typed"] = double(typed);
}
BENCHMARK(BM_PictorTyping)->Unit(benchmark::kMillisecond)->MinTime(2.0);

#ifdef HAVE_LIBMAGIC
void BM_LibmagicTyping(benchmark::State &state) {
  Tree &t = tree();
  magic_t m = magic_open(MAGIC_NONE);
  if (!m || magic_load(m, nullptr) != 0) {
    state.SkipWithError("libmagic's default database not loaded");
    if (m) magic_close(m);
    return;
  }
  size_t typed = 0, known = 0;
  for (auto _ : state) {
    typed = known = 0;
    for (const std::string &p : t.paths) {
      const char *d = magic_file(m, p.c_str());
      typed += d != nullptr;
      known += d && std::strcmp(d, "data") != 0;
      benchmark::DoNotOptimize(d);
    }
  }
  state.counters["known"] = double(known);  // described other than "data"
  magic_close(m);
  state.counters["files/s"] =
      benchmark::Counter(double(t.paths.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["typed"] = double(typed);
}
BENCHMARK(BM_LibmagicTyping)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#else
void BM_LibmagicTyping(benchmark::State &state) {
  state.SkipWithError("libmagic-dev was not found when this was configured");
}
BENCHMARK(BM_LibmagicTyping);
#endif

}  // namespace

BENCHMARK_MAIN();
