// ResourceManager: one resource file, the conflict check and the search
// path of the class files.
#include "mirelle/files/ResourceManager.h"

#include "mirelle/files/desktop_directory.h"
#include "mirelle/files/resource_edit.hpp"
#include "mirelle/files/resource_warnings.hpp"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using mirelle_files::ResourceEdit;

ResourceManager::ResourceManager(Display *d, Screen *s, char check)
    : display(d), screen(s), root(s ? RootWindowOfScreen(s) : 0), home(std::getenv("HOME")),
      fileName(nullptr) {
  if (check) testResourceFiles(0);
}

ResourceManager::~ResourceManager() { std::free(fileName); }

void ResourceManager::setFileName(char *path) {
  std::free(fileName);
  fileName = path ? strdup(path) : nullptr;
}

Boolean ResourceManager::saveResource(char *name, char *value) {
  ResourceEdit e{ResourceEdit::kSave};
  e.name = name;
  e.value = value;
  return mirelle_files::editFile(this, e);
}

Boolean ResourceManager::saveResource(char *line) {
  ResourceEdit e{ResourceEdit::kSaveLine};
  e.name = line;
  return mirelle_files::editFile(this, e);
}

Boolean ResourceManager::saveResources(char **names, char **values) {
  ResourceEdit e{ResourceEdit::kSaveList};
  e.names = names;
  e.values = values;
  return mirelle_files::editFile(this, e);
}

Boolean ResourceManager::saveResources(char **lines) {
  ResourceEdit e{ResourceEdit::kSaveLineList};
  e.names = lines;
  return mirelle_files::editFile(this, e);
}

Boolean ResourceManager::deleteResource(char *name) {
  ResourceEdit e{ResourceEdit::kDelete};
  e.name = name;
  return mirelle_files::editFile(this, e);
}

Boolean ResourceManager::deleteResources(char **names) {
  ResourceEdit e{ResourceEdit::kDeleteList};
  e.names = names;
  return mirelle_files::editFile(this, e);
}

Boolean ResourceManager::testResourceFiles(char quiet) {
  char dir[1024];
  std::string marker;
  if (getDotDesktopDirectory(dir, 0)) {
    marker = std::string(dir) + "/configchecks/checkxdefaults";
    if (TestExistingFile(&marker[0])) return 0;
  }
  if (!home) return 0;
  std::string xdefaults = std::string(home) + "/.Xdefaults";
  std::string xresources = std::string(home) + "/.Xresources";
  if (!TestExistingFile(&xdefaults[0]) && !TestExistingFile(&xresources[0])) return 0;
  if (quiet) return 1;
  mirelle_files::showConflictWarning(display);
  if (!marker.empty()) {
    int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (write(fd, "1\n", 2) != 2) {
        // A short marker only means the warning comes again.
      }
      close(fd);
    }
  }
  return 1;
}

namespace {

// "<desktop directory>/%N", made if missing; empty when it cannot be had.
std::string desktopEntry() {
  char dir[1024];
  if (!getDotDesktopDirectory(dir, 1)) return "";
  return std::string(dir) + "/%N";
}

}  // namespace

char *ResourceManager::rectifySearchPath(char warn) {
  const char *path = std::getenv("XUSERFILESEARCHPATH");
  std::string entry = desktopEntry();
  if (entry.empty()) return path ? strdup(path) : nullptr;
  if (path && std::strncmp(path, entry.c_str(), entry.size()) == 0) return strdup(path);
  std::string result = path ? entry + ":" + path : entry;
  if (warn) mirelle_files::showSearchPathWarning(display, entry);
  return strdup(result.c_str());
}

Boolean ResourceManager::testSearchPath(char quiet) {
  const char *path = std::getenv("XUSERFILESEARCHPATH");
  std::string entry = desktopEntry();
  if (entry.empty()) return 1;
  if (path && std::strncmp(path, entry.c_str(), entry.size()) == 0) return 0;
  if (!quiet) mirelle_files::showSearchPathWarning(display, entry);
  return 1;
}
