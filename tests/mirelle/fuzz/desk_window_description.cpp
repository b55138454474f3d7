// Fuzz target: window descriptions as a text property's string list (the
// strings NUL-separated, as a STRING property holds them), through
// unPickleProperty.
#include "mirelle/desks/DeskProperties.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> parts;
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\0') {
      parts.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  std::vector<char *> strings;
  for (std::string &p : parts) strings.push_back(&p[0]);
  _wininfo info{};
  info.spare1 = 17;
  info.spare2 = 18;
  bool ok = unPickleProperty(strings.data(), static_cast<int>(strings.size()), &info);
  if (ok != (strings.size() >= 4)) __builtin_trap();
  if (info.spare1 != 17 || info.spare2 != 18) __builtin_trap();
  if (ok && info.local != 0 && info.local != 1) __builtin_trap();
  if (ok && info.state != 1 && info.state != 3 && info.state != 4 && info.state != 5)
    __builtin_trap();
  return 0;
}
