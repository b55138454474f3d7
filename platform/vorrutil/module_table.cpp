// VorrFetchSymbolFromDSO, VorrGetSupportedProtocols, VorrEnd: the module
// table, read from the file named by VORRUTIL_MODULES, and the modules
// loaded through it.
#include "platform/vorrutil/module_table.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <strings.h>

#include "platform/vorrutil/url_parts.hpp"
#include "platform/vorrutil/vorr_modules.h"

namespace vorrutil_modules {

long live_protocols = 0;

namespace {

// The longest table read; the rest of a longer file is ignored.
constexpr size_t kMaxTable = 1 << 20;

struct Loaded {
  std::string path;
  void *handle;
};

bool table_read = false;
std::vector<Entry> table;
std::vector<Loaded> loaded;

const std::vector<Entry> &current_table() {
  if (table_read) return table;
  table_read = true;
  table.clear();
  const char *file = std::getenv("VORRUTIL_MODULES");
  if (!file || !*file) return table;
  FILE *f = std::fopen(file, "re");
  if (!f) return table;
  std::string text;
  char buf[4096];
  size_t n;
  while (text.size() < kMaxTable && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  if (text.size() > kMaxTable) text.resize(kMaxTable);
  table = parse_table(text.data(), text.size());
  return table;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::vector<Entry> parse_table(const char *text, size_t length) {
  std::vector<Entry> out;
  size_t pos = 0;
  while (pos < length) {
    const char *nl = static_cast<const char *>(std::memchr(text + pos, '\n', length - pos));
    size_t end = nl ? static_cast<size_t>(nl - text) : length;
    std::string line(text + pos, end - pos);
    pos = end + 1;
    // Fields: scheme, path; anything after them makes the line unusable.
    size_t a = 0;
    while (a < line.size() && blank(line[a])) ++a;
    if (a == line.size() || line[a] == '#') continue;
    size_t b = a;
    while (b < line.size() && !blank(line[b])) ++b;
    size_t c = b;
    while (c < line.size() && blank(line[c])) ++c;
    size_t d = c;
    while (d < line.size() && !blank(line[d])) ++d;
    size_t e = d;
    while (e < line.size() && blank(line[e])) ++e;
    if (e != line.size() || c == d) continue;
    std::string scheme = line.substr(a, b - a), path = line.substr(c, d - c);
    if (!vorrutil_url::valid_scheme(scheme.data(), scheme.size())) continue;
    if (path[0] != '/' || path.find('\0') != std::string::npos) continue;
    out.push_back({scheme, path});
  }
  return out;
}

}  // namespace vorrutil_modules

using namespace vorrutil_modules;

void *VorrFetchSymbolFromDSO(const char *url, const char *symbol) {
  if (!url || !symbol) return nullptr;
  const char *colon = std::strchr(url, ':');
  if (!colon || !vorrutil_url::valid_scheme(url, static_cast<size_t>(colon - url))) return nullptr;
  try {
    std::string scheme(url, static_cast<size_t>(colon - url));
    const Entry *entry = nullptr;
    for (const Entry &e : current_table())
      if (strcasecmp(e.scheme.c_str(), scheme.c_str()) == 0) {
        entry = &e;
        break;
      }
    if (!entry) return nullptr;
    void *handle = nullptr;
    for (const Loaded &l : loaded)
      if (l.path == entry->path) handle = l.handle;
    if (!handle) {
      loaded.reserve(loaded.size() + 1);
      handle = dlopen(entry->path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) return nullptr;
      loaded.push_back({entry->path, handle});
    }
    return dlsym(handle, symbol);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

char *VorrGetSupportedProtocols() {
  try {
    std::string out;
    for (const Entry &e : current_table()) {
      if (!out.empty()) out += ' ';
      out += e.scheme;
    }
    return vorrutil_url::dup(out);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int VorrEnd() {
  if (live_protocols > 0) return -1;
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) dlclose(it->handle);
  loaded.clear();
  table.clear();
  table_read = false;
  return 0;
}
