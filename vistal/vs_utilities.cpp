// VSreadFile, VSmyBasename, VSmakeValidName, VSmakeValidNameCopy, VSisFile,
// VSisDirectory, VSstringToAtomList, VSatomListToString, VSmakepath,
// VSbell, VScopyFile: the media viewer's utility functions.
#include "vistal/vs_utilities.hpp"

#include <X11/Intrinsic.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/paths/paths.hpp"
#include "vistal/vistal_paths.hpp"

extern char **environ;

namespace {
constexpr size_t kPathBuffer = 1024;
}

int VSreadFile(const char *path, void **data, unsigned long *length) {
  if (!path || !data || !length) return 0;
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // The size seen by fstat bounds the read: a file that grows meanwhile is
  // read up to that size.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      (unsigned long long)st.st_size >= (unsigned long long)SIZE_MAX) {
    close(fd);
    return 0;
  }
  const size_t size = (size_t)st.st_size;
  // The toolkit's allocator is malloc (XtFree is free); malloc itself is
  // called so that a buffer that cannot be had gives 0 instead of the
  // toolkit's fatal error.
  char *buf = (char *)malloc(size + 1);
  if (!buf) {
    close(fd);
    return 0;
  }
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, buf + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  buf[got] = '\0';
  *data = buf;
  *length = got;
  return 1;
}

const char *VSmyBasename(const char *path) {
  if (!path) return nullptr;
  const char *slash = strrchr(path, '/');
  if (!slash) return path;
  if (slash[1] != '\0') return slash + 1;
  // Ends in '/': drop the trailing slashes and take the last component.
  static thread_local std::string last;
  size_t end = strlen(path);
  while (end > 0 && path[end - 1] == '/') --end;
  size_t begin = end;
  while (begin > 0 && path[begin - 1] != '/') --begin;
  last.assign(path + begin, end - begin);
  return last.c_str();
}

void VSmakeValidName(char *s) {
  if (!s) return;
  for (; *s; ++s)
    if (!isalnum((unsigned char)*s)) *s = '_';
}

char *VSmakeValidNameCopy(const char *s) {
  if (!s || !*s) return nullptr;
  const bool digit = isdigit((unsigned char)*s) != 0;
  const size_t n = strlen(s);
  char *copy = (char *)malloc(n + (digit ? 2 : 1));
  if (!copy) return nullptr;
  char *out = copy;
  if (digit) *out++ = '_';
  memcpy(out, s, n + 1);
  VSmakeValidName(out);
  return copy;
}

int VSisFile(const char *path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int VSisDirectory(const char *path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

Atom *VSstringToAtomList(Display *display, const char *text) {
  if (!text) return nullptr;
  auto separator = [](char c) { return c == ',' || isspace((unsigned char)c); };
  size_t separators = 0;
  for (const char *p = text; *p; ++p)
    if (separator(*p)) ++separators;
  Atom *atoms = new Atom[separators + 2];
  size_t n = 0;
  const char *p = text;
  std::string name;
  while (*p) {
    while (*p && separator(*p)) ++p;
    const char *start = p;
    while (*p && !separator(*p)) ++p;
    if (p == start) break;
    name.assign(start, (size_t)(p - start));
    atoms[n++] = display ? XInternAtom(display, name.c_str(), False) : 0;
  }
  atoms[n] = 0;
  return atoms;
}

char *VSatomListToString(Display *display, const Atom *atoms) {
  if (!atoms || !atoms[0] || !display) return nullptr;
  std::string text;
  for (const Atom *a = atoms; *a; ++a) {
    char *name = XGetAtomName(display, *a);
    if (!name) continue;
    text += name;
    text += ' ';
    XFree(name);
  }
  char *out = new char[text.size() + 1];
  memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

char *VSmakepath(const char *name) {
  if (!name || !*name) return nullptr;
  std::string path;
  if (name[0] == '~' && name[1] == '/') {
    const char *home = getenv("HOME");
    if (!home) return nullptr;
    path = std::string(home) + (name + 1);
  } else if (name[0] == '.') {
    char *resolved = realpath(name, nullptr);
    if (!resolved) return nullptr;
    path = resolved;
    free(resolved);
  } else if (name[0] == '/') {
    path = name;
  } else {
    char cwd[kPathBuffer];
    if (!getcwd(cwd, sizeof cwd)) return nullptr;
    path = std::string(cwd) + "/" + name;
  }
  if (path.size() >= kPathBuffer) return nullptr;
  char *out = new char[kPathBuffer];
  memcpy(out, path.c_str(), path.size() + 1);
  return out;
}

void VSbell(Display *display) {
  if (display) XBell(display, 50);
}

int VScopyFile(const char *from, const char *to) {
  if (!VSisFile(from) || !to || !*to) return 0;
  const std::string cp = platform_paths::resolve(vistal_paths::kCopyProgram);
  // "--" ends the options, so names that begin with '-' stay names.
  char *argv[] = {const_cast<char *>("cp"), const_cast<char *>("--"), const_cast<char *>(from),
                  const_cast<char *>(to), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, cp.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}
