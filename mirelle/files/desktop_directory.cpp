// getDotDesktopDirectory, getDotDesktopDirectory2: the desktop directory.
#include "mirelle/files/desktop_directory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kBuffer = 1024;  // every caller's buffer holds at least this
}

char *getDotDesktopDirectory(char *buf, int create) {
  if (!buf) return nullptr;
  if (const char *dir = std::getenv("_DESKTOP_DIR")) {
    if (std::strlen(dir) >= kBuffer) return nullptr;
    std::strcpy(buf, dir);
    return buf;
  }
  const char *home = std::getenv("HOME");
  if (!home) return nullptr;
  char host[65];
  if (gethostname(host, sizeof host) != 0) return nullptr;
  host[sizeof host - 1] = '\0';
  int n = std::snprintf(buf, kBuffer, "%s/%s%s", home, ".desktop-", host);
  if (n < 0 || static_cast<size_t>(n) >= kBuffer) return nullptr;
  struct stat st;
  if (lstat(buf, &st) == 0) return buf;
  if (!create) return nullptr;
  if (mkdir(buf, 0777) != 0) return nullptr;
  return buf;
}

extern "C" char *getDotDesktopDirectory2(char *buf, int create) {
  return getDotDesktopDirectory(buf, create);
}
