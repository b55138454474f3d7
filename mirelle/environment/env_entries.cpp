// mirelle_environment::entriesOf, nameOf, appliedEnvironment.
#include "mirelle/environment/env_entries.hpp"

#include <X11/Xatom.h>

#include <cstring>

extern char **environ;

namespace mirelle_environment {

std::vector<std::string> entriesOf(const XTextProperty *env) {
  std::vector<std::string> out;
  if (!env || !env->value || env->encoding != XA_STRING || env->format != 8) return out;
  const char *at = reinterpret_cast<const char *>(env->value);
  const char *end = at + env->nitems;
  while (at < end) {
    const char *nul = static_cast<const char *>(std::memchr(at, '\0', static_cast<size_t>(end - at)));
    if (!nul) nul = end;
    out.emplace_back(at, static_cast<size_t>(nul - at));
    at = nul + 1;
  }
  return out;
}

bool nameOf(const std::string &entry, std::string &name) {
  size_t eq = entry.find('=');
  if (eq == std::string::npos) return false;
  name = entry.substr(0, eq);
  return true;
}

std::vector<std::string> appliedEnvironment(const std::vector<std::string> &entries) {
  std::vector<std::string> env;
  for (char **e = environ; e && *e; ++e) env.emplace_back(*e);
  for (const std::string &entry : entries) {
    std::string name;
    if (!nameOf(entry, name)) continue;
    bool replaced = false;
    for (std::string &have : env) {
      std::string haveName;
      if (nameOf(have, haveName) && haveName == name) {
        have = entry;
        replaced = true;
        break;
      }
    }
    if (!replaced) env.push_back(entry);
  }
  return env;
}

}  // namespace mirelle_environment
