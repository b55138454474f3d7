// Fuzz target: the input is a ".HSancillary" file; the Macintosh type and
// creator of a few names are looked up in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "pictor/fileicon_records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string dir = [] {
    char t[] = "/tmp/pictor_fuzz_ai_XXXXXX";
    const char *p = mkdtemp(t);
    return std::string(p ? p : "/tmp");
  }();
  std::string file = dir + "/.HSancillary";
  FILE *f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  char out[5];
  for (const char *name : {"a", "file", "", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}) {
    std::string path = dir + "/" + name;
    MacType(name, path.c_str(), out);
    MacCreator(name, path.c_str(), out);
  }
  return 0;
}
