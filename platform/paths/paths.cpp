// platform_paths::resolve, set_prefix, clear: the fixed-path table.
#include "platform/paths/paths.hpp"

#include <map>

namespace platform_paths {
namespace {

std::map<std::string, std::string> &table() {
  static std::map<std::string, std::string> t;
  return t;
}

}  // namespace

std::string resolve(const std::string &path) {
  const std::string *best_prefix = nullptr;
  const std::string *best_value = nullptr;
  for (const auto &entry : table()) {
    if (path.compare(0, entry.first.size(), entry.first) == 0 &&
        (!best_prefix || entry.first.size() > best_prefix->size())) {
      best_prefix = &entry.first;
      best_value = &entry.second;
    }
  }
  if (!best_prefix) return path;
  return *best_value + path.substr(best_prefix->size());
}

void set_prefix(const std::string &prefix, const char *replacement) {
  if (replacement)
    table()[prefix] = replacement;
  else
    table().erase(prefix);
}

void clear() { table().clear(); }

}  // namespace platform_paths
