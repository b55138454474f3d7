// mirelle_files::resolveOnPath: the class file search.
#include "mirelle/files/search_path.hpp"

namespace mirelle_files {

std::string resolveOnPath(const char *path, const char *name, Boolean (*test)(char *)) {
  if (!path || !name || !test) return "";
  std::string all = path;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate;
    for (size_t i = start; i < end; ++i) {
      if (all[i] != '%') {
        candidate += all[i];
        continue;
      }
      if (++i >= end) break;
      if (all[i] == 'N') candidate += name;
      else if (all[i] == '%') candidate += '%';
    }
    if (!candidate.empty() && test(&candidate[0])) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace mirelle_files
