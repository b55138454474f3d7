// The process table: pinfo_path, pinfo_map_path, pinfo_exists.  The
// callers' "/proc/pinfo/<pid>" entries are Linux's "/proc/<pid>".
#include "platform/arena/arena.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr char kPinfoPrefix[] = "/proc/pinfo/";

int copy_out(const char *text, char *out, size_t size) {
  const size_t n = std::strlen(text);
  if (n >= size) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(out, text, n + 1);
  return static_cast<int>(n);
}
}  // namespace

extern "C" int pinfo_path(pid_t pid, char *out, size_t size) {
  if (out == nullptr) {
    errno = EINVAL;
    return -1;
  }
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%ld", static_cast<long>(pid));
  return copy_out(path, out, size);
}

extern "C" int pinfo_map_path(const char *path, char *out, size_t size) {
  if (path == nullptr || out == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const size_t prefix = sizeof kPinfoPrefix - 1;
  if (std::strncmp(path, kPinfoPrefix, prefix) == 0) {
    const char *digits = path + prefix;
    size_t n = std::strspn(digits, "0123456789");
    if (n > 0 && n < 20 && digits[n] == '\0') {
      char mapped[32];
      std::snprintf(mapped, sizeof mapped, "/proc/%s", digits);
      return copy_out(mapped, out, size);
    }
  }
  return copy_out(path, out, size);
}

extern "C" int pinfo_exists(pid_t pid) {
  if (pid <= 0)
    return 0;
  char path[32];
  if (pinfo_path(pid, path, sizeof path) < 0)
    return 0;
  struct stat st;
  return stat(path, &st) == 0 ? 1 : 0;
}
