// Fuzz target of Vorr::Open and of the module table.  The first byte
// chooses: even, the rest is a URL opened through a fixed table of the
// fake modules; odd, the rest is a module table.  Either way the result is
// a module's or -1 with 1015/1014, canonical forms are fixed points, and
// nothing but the listed fake modules is ever loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/vorrutil/vorr_modules.h"
#include "platform/vorrutil/vorr_url.h"
#include "vorr/Vorr.h"

namespace {

std::string fixed_table;  // "/proc/self/fd/N" of the fake modules' table
std::set<std::string> allowed;

int memfd_with(const std::string &text) {
  int fd = memfd_create("vorr_fuzz_table", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (!text.empty() && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  return fd;
}

std::set<std::string> loaded_objects() {
  std::set<std::string> out;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *o) {
        static_cast<std::set<std::string> *>(o)->insert(info->dlpi_name);
        return 0;
      },
      &out);
  return out;
}

void check_loads() {
  for (const std::string &name : loaded_objects())
    if (!allowed.count(name)) {
      std::fprintf(stderr, "unlisted object loaded: %s\n", name.c_str());
      std::abort();
    }
}

void setup() {
  if (!fixed_table.empty()) return;
  int fd = memfd_with("fake " FAKE_MODULE_FAKE "\nfakes " FAKE_MODULE_FAKES "\n");
  fixed_table = "/proc/self/fd/" + std::to_string(fd);
  unsetenv("no_proxy");
  allowed = loaded_objects();
  allowed.insert(FAKE_MODULE_FAKE);
  allowed.insert(FAKE_MODULE_FAKES);
}

void check_canonical(const char *url) {
  char *c = VorrCanonicalizeUrl(url);
  if (!c) return;
  char *again = VorrCanonicalizeUrl(c);
  if (!again || std::strcmp(c, again) != 0) {
    std::fprintf(stderr, "canonical form is no fixed point: %s\n", c);
    std::abort();
  }
  std::free(again);
  std::free(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  setup();
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    setenv("VORRUTIL_MODULES", fixed_table.c_str(), 1);
    // A proxy for "fake" on every other input, so the proxy step runs too.
    if (data[0] & 2)
      setenv("fake_proxy", "http://proxy.example/", 1);
    else
      unsetenv("fake_proxy");
    {
      Vorr v;
      int r = v.Open(rest.c_str(), nullptr, nullptr, data[0] & 4);
      if (!(r == 0 && v.error == 0) && !(r == -1 && (v.error == 1015 || v.error == 1014))) {
        std::fprintf(stderr, "Open gave %d, error %d\n", r, v.error);
        std::abort();
      }
      if (r == 0 && v.url) std::abort();
      std::free(v.getFdSelectOn());
    }
    check_canonical(rest.c_str());
    check_loads();
  } else {
    int fd = memfd_with(rest);
    std::string name = "/proc/self/fd/" + std::to_string(fd);
    VorrEnd();
    setenv("VORRUTIL_MODULES", name.c_str(), 1);
    char *schemes = VorrGetSupportedProtocols();
    if (schemes) {
      // Every scheme listed is [A-Za-z][A-Za-z0-9+.-]*.
      for (char *s = schemes; *s;) {
        if (!((*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z'))) std::abort();
        while (*s && *s != ' ') {
          if (!std::strchr("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+.-", *s))
            std::abort();
          ++s;
        }
        if (*s == ' ') ++s;
      }
      std::free(schemes);
    }
    // Schemes that no line can list: nothing is looked up, nothing loaded.
    for (const char *url : {"1x:y", "../x:y", "a/b:y", ":y", "x y:z"})
      if (VorrFetchSymbolFromDSO(url, "constructor")) std::abort();
    check_loads();
    VorrEnd();
    setenv("VORRUTIL_MODULES", fixed_table.c_str(), 1);
    close(fd);
  }
  return 0;
}
