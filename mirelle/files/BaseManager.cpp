// BaseManager: loading, keyed editing and safe rewriting of line files.
#include "mirelle/files/BaseManager.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <unistd.h>

namespace {

constexpr size_t kReadBuffer = 4096;  // one read yields at most 4095 characters

// Writes all of data to fd; false on any error.
bool writeAll(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Creates file followed by six random characters exclusively (mode 0666,
// so that the umask gives the default mode); the descriptor, -1 on failure.
int createTemporary(const char *file, std::string &name) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    name = file;
    for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

BaseManager::BaseManager() : lines(new StringList(300)) {}

// The destructors are not virtual (the class layout is fixed); the list
// is always the StringList made above, so it is deleted as one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
BaseManager::~BaseManager() { delete lines; }
#pragma GCC diagnostic pop

Boolean BaseManager::readFile(const char *file) {
  lines->removeAll();
  if (!file) {
    errno = EINVAL;
    return 0;
  }
  FILE *in = std::fopen(file, "re");
  if (!in) return 0;
  char buffer[kReadBuffer];
  while (std::fgets(buffer, sizeof buffer, in)) {
    if (!lines->append(buffer)) {
      std::fclose(in);
      return 0;
    }
  }
  std::fclose(in);
  return 1;
}

Boolean BaseManager::readString(char *text) {
  lines->removeAll();
  if (!text) {
    errno = EINVAL;
    return 0;
  }
  char buffer[kReadBuffer + 1];
  const char *at = text;
  while (const char *end = std::strchr(at, '\n')) {
    size_t size = static_cast<size_t>(end - at) + 1;
    if (size > kReadBuffer) {
      errno = ERANGE;
      return 0;
    }
    std::memcpy(buffer, at, size);
    buffer[size] = '\0';
    if (!lines->append(buffer)) return 0;
    at = end + 1;
  }
  return 1;
}

Boolean BaseManager::writeFile(const char *file) {
  if (!file) {
    errno = EINVAL;
    return 0;
  }
  std::string temporary;
  int fd = createTemporary(file, temporary);
  if (fd < 0) return 0;
  for (unsigned i = 0; i < lines->count; ++i) {
    if (!writeAll(fd, lines->cells[i], std::strlen(lines->cells[i]))) {
      close(fd);
      return 0;
    }
  }
  // A failed close can mean lost data: the target is kept then.
  if (close(fd) != 0) return 0;
  if (rename(temporary.c_str(), file) != 0) return 0;
  return 1;
}

Boolean BaseManager::createString(char **out) {
  if (!out) {
    errno = EINVAL;
    return 0;
  }
  size_t total = 1;
  for (unsigned i = 0; i < lines->count; ++i) total += std::strlen(lines->cells[i]);
  char *text = static_cast<char *>(std::malloc(total));
  if (!text) return 0;
  char *at = text;
  for (unsigned i = 0; i < lines->count; ++i) {
    size_t n = std::strlen(lines->cells[i]);
    std::memcpy(at, lines->cells[i], n);
    at += n;
  }
  *at = '\0';
  *out = text;
  return 1;
}

Boolean BaseManager::parseResourceLine(const char *line, char **name, char **value) {
  if (!line || !name || !value) return 0;
  const char *colon = std::strchr(line, ':');
  if (!colon) return 0;
  const char *nameEnd = colon;
  while (nameEnd > line && std::isspace(static_cast<unsigned char>(nameEnd[-1]))) --nameEnd;
  const char *valueStart = colon + 1;
  while (*valueStart && std::isspace(static_cast<unsigned char>(*valueStart))) ++valueStart;
  if (!*valueStart) return 0;
  char *n = strndup(line, static_cast<size_t>(nameEnd - line));
  char *v = strdup(valueStart);
  if (!n || !v) {
    std::free(n);
    std::free(v);
    return 0;
  }
  *name = n;
  *value = v;
  return 1;
}

namespace {

// The index of the first line whose parsed name is name, -1 for none, -2
// when a candidate line cannot be parsed (the edit then fails).
int findResource(BaseManager *manager, const char *name) {
  size_t length = std::strlen(name);
  StringList *lines = manager->lines;
  for (unsigned i = 0; i < lines->count; ++i) {
    if (std::strncmp(lines->cells[i], name, length) != 0) continue;
    char *parsedName = nullptr;
    char *parsedValue = nullptr;
    if (!manager->parseResourceLine(lines->cells[i], &parsedName, &parsedValue)) return -2;
    bool match = std::strcmp(parsedName, name) == 0;
    std::free(parsedName);
    std::free(parsedValue);
    if (match) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Boolean BaseManager::searchAndReplace(const char *name, const char *value) {
  if (!name || !value) return 0;
  int found = findResource(this, name);
  if (found == -2) return 0;
  std::string line = std::string(name) + ":\t" + value + "\n";
  if (found >= 0) return lines->replace(found, &line[0]);
  return lines->append(&line[0]);
}

Boolean BaseManager::searchAndRemove(const char *name) {
  if (!name) return 0;
  int found = findResource(this, name);
  if (found < 0) return 0;
  return lines->remove(found);
}

Boolean BaseManager::fileExists(char *path) { return path && access(path, R_OK) == 0; }

Boolean BaseManager::canCreate(char *path) { return path && access(path, W_OK) == 0; }
