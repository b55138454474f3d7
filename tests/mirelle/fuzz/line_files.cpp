// Fuzz target: line files and environment records.  The input is loaded
// with readString and (through a file) readFile, every line is parsed as a
// resource line, keyed resource and session edits are made with a key taken
// from the input, and the input is split as a desktop environment record.
#include "mirelle/environment/env_entries.hpp"
#include "mirelle/files/BaseManager.h"
#include "mirelle/files/SessionManager.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string &scratchFile() {
  static std::string path = [] {
    char tmpl[] = "/tmp/fuzz_line_files_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  return path;
}

void editAll(BaseManager &m, const std::string &key) {
  for (unsigned i = 0; i < m.lines->count; ++i) {
    char *name = nullptr, *value = nullptr;
    if (m.parseResourceLine(m.lines->cells[i], &name, &value)) {
      free(name);
      free(value);
    }
  }
  m.searchAndReplace(key.c_str(), "value");
  m.searchAndRemove(key.c_str());
  char *all = nullptr;
  if (m.createString(&all)) free(all);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  size_t cut = text.find('|');
  std::string key = cut == std::string::npos ? "foo" : text.substr(0, cut);
  key = key.c_str();  // up to its first NUL

  BaseManager base;
  std::string copy = text;
  base.readString(&copy[0]);
  editAll(base, key);

  if (FILE *f = std::fopen(scratchFile().c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    base.readFile(scratchFile().c_str());
    editAll(base, key);
  }

  SessionManager session(nullptr);
  std::string again = text;
  session.readString(&again[0]);
  session.searchAndReplace(key.c_str(), "echo x");
  session.searchAndRemove(key.c_str());

  XTextProperty record{};
  record.value = const_cast<unsigned char *>(data);
  record.encoding = XA_STRING;
  record.format = 8;
  record.nitems = size;
  for (const std::string &entry : mirelle_environment::entriesOf(&record)) {
    std::string name;
    mirelle_environment::nameOf(entry, name);
  }
  return 0;
}
