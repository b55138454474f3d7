// ClassResourceManager: the resource file of one application class, or
// class-qualified names in the defaults file when it has none.
#include "mirelle/files/ResourceManager.h"

#include "mirelle/files/desktop_directory.h"
#include "mirelle/files/search_path.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

ClassResourceManager::ClassResourceManager(Display *d, Screen *s, char *name, char check, char warn)
    : DefaultsResourceManager(d, s, check), className(name ? strdup(name) : nullptr),
      classFileMissing(1) {
  if (!className) return;
  std::string found;
  char *path = rectifySearchPath(warn);
  if (path) {
    found = mirelle_files::resolveOnPath(path, className, TestExistingFile);
    if (found.empty()) found = mirelle_files::resolveOnPath(path, className, TestCreatingFile);
    std::free(path);
    // HOME/className is never taken for the class file.
    if (!found.empty() && home && found == std::string(home) + "/" + className) found.clear();
  } else {
    const char *lang = std::getenv("LANG");
    if (lang && home) {
      std::string candidate = std::string(home) + "/" + lang + "/" + className;
      if (TestExistingFile(&candidate[0])) found = candidate;
    }
  }
  if (!found.empty()) {
    setFileName(&found[0]);
    propertyPresent = 0;
    classFileMissing = 0;
  }
}

ClassResourceManager::~ClassResourceManager() { std::free(className); }

namespace {

// The entries with the class name put before those beginning with '.' or
// '*'; list() is NULL-ended and points into this object.
class Qualified {
public:
  Qualified(const char *className, char **entries, size_t n) : texts_(n) {
    for (size_t i = 0; i < n; ++i) {
      char *entry = entries[i];
      if (entry[0] == '.' || entry[0] == '*') texts_[i] = std::string(className ? className : "") + entry;
      else texts_[i] = entry;
    }
    for (std::string &t : texts_) pointers_.push_back(&t[0]);
    pointers_.push_back(nullptr);
  }
  char *one() { return pointers_[0]; }
  char **list() { return pointers_.data(); }

private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

size_t lengthOf(char **list) {
  size_t n = 0;
  while (list[n]) ++n;
  return n;
}

}  // namespace

Boolean ClassResourceManager::saveResource(char *name, char *value) {
  if (!name || !value) return 0;
  if (!classFileMissing) return DefaultsResourceManager::saveResource(name, value);
  Qualified q(className, &name, 1);
  return DefaultsResourceManager::saveResource(q.one(), value);
}

Boolean ClassResourceManager::saveResource(char *line) {
  if (!line) return 0;
  if (!classFileMissing) return DefaultsResourceManager::saveResource(line);
  Qualified q(className, &line, 1);
  return DefaultsResourceManager::saveResource(q.one());
}

Boolean ClassResourceManager::saveResources(char **names, char **values) {
  if (!names || !values) return 0;
  if (!classFileMissing) return DefaultsResourceManager::saveResources(names, values);
  // The pair of lists ends at the first NULL of either.
  size_t n = 0;
  while (names[n] && values[n]) ++n;
  Qualified q(className, names, n);
  return DefaultsResourceManager::saveResources(q.list(), values);
}

Boolean ClassResourceManager::saveResources(char **lines) {
  if (!lines) return 0;
  if (!classFileMissing) return DefaultsResourceManager::saveResources(lines);
  Qualified q(className, lines, lengthOf(lines));
  return DefaultsResourceManager::saveResources(q.list());
}

Boolean ClassResourceManager::deleteResource(char *name) {
  if (!name) return 0;
  if (!classFileMissing) return DefaultsResourceManager::deleteResource(name);
  Qualified q(className, &name, 1);
  return DefaultsResourceManager::deleteResource(q.one());
}

Boolean ClassResourceManager::deleteResources(char **names) {
  if (!names) return 0;
  if (!classFileMissing) return DefaultsResourceManager::deleteResources(names);
  for (size_t i = 0; names[i]; ++i)
    if (!deleteResource(names[i])) return 0;
  return 1;
}
