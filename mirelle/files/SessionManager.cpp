// SessionManager: keyed shell-command lines in the desktop directory.
#include "mirelle/files/SessionManager.h"

#include "mirelle/files/desktop_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

SessionManager::SessionManager(char *name)
    : fileName(nullptr), startDelimiter(nullptr), endDelimiter(nullptr) {
  setFileName(name);
  setStartDelimiter("# ");
  setEndDelimiter(" #");
}

SessionManager::~SessionManager() {
  std::free(fileName);
  std::free(startDelimiter);
  std::free(endDelimiter);
}

void SessionManager::setFileName(const char *name) {
  std::free(fileName);
  fileName = nullptr;
  if (!name) return;
  std::string path;
  if (name[0] == '/') {
    path = name;
  } else {
    char dir[1024];
    if (!getDotDesktopDirectory(dir, 1)) return;
    path = std::string(dir) + "/" + name;
  }
  if (TestExistingFile(&path[0]) || TestCreatingFile(&path[0])) fileName = strdup(path.c_str());
}

void SessionManager::setStartDelimiter(const char *text) {
  if (!text) return;
  char *copy = strdup(text);
  if (!copy) return;
  std::free(startDelimiter);
  startDelimiter = copy;
}

void SessionManager::setEndDelimiter(const char *text) {
  if (!text) return;
  char *copy = strdup(text);
  if (!copy) return;
  std::free(endDelimiter);
  endDelimiter = copy;
}

Boolean SessionManager::createDirectory(const char *path) {
  if (!path) return 0;
  struct stat st;
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode) && access(path, W_OK) == 0) return 1;
  return mkdir(path, 0777) == 0;
}

namespace {

// The index of the first line tagged key, -1 for none.
int findTagged(const SessionManager *m, const char *key) {
  const char *start = m->startDelimiter ? m->startDelimiter : "";
  const char *end = m->endDelimiter ? m->endDelimiter : "";
  size_t startLength = std::strlen(start);
  size_t keyLength = std::strlen(key);
  size_t endLength = std::strlen(end);
  for (unsigned i = 0; i < m->lines->count; ++i) {
    const char *tag = std::strstr(m->lines->cells[i], start);
    if (!tag) continue;
    tag += startLength;
    if (std::strncmp(tag, key, keyLength) != 0) continue;
    if (std::strncmp(tag + keyLength, end, endLength) != 0) continue;
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Boolean SessionManager::searchAndReplace(const char *key, const char *command) {
  if (!key || !command) return 0;
  std::string line = std::string(command) + "\t" + (startDelimiter ? startDelimiter : "") + key +
                     (endDelimiter ? endDelimiter : "") + "\n";
  int found = findTagged(this, key);
  if (found >= 0) return lines->replace(found, &line[0]);
  return lines->append(&line[0]);
}

Boolean SessionManager::searchAndRemove(const char *key) {
  if (!key) return 0;
  int found = findTagged(this, key);
  if (found < 0) return 0;
  return lines->remove(found);
}

namespace {

// Loads m's file, runs edit over it and writes it back.
template <class Edit>
Boolean editFile(SessionManager *m, bool haveArguments, Edit edit) {
  if (!m->fileName) return 0;
  if (!haveArguments) {
    errno = EINVAL;
    return 0;
  }
  m->readFile(m->fileName);
  edit();
  return m->writeFile(m->fileName);
}

}  // namespace

Boolean SessionManager::saveCommand(char *key, char *command) {
  return editFile(this, key && command, [&] { searchAndReplace(key, command); });
}

Boolean SessionManager::saveCommands(char **keys, char **commands) {
  return editFile(this, keys && commands, [&] {
    for (size_t i = 0; keys[i] && commands[i]; ++i) searchAndReplace(keys[i], commands[i]);
  });
}

Boolean SessionManager::deleteCommand(char *key) {
  return editFile(this, key != nullptr, [&] { searchAndRemove(key); });
}

Boolean SessionManager::deleteCommands(char **keys) {
  return editFile(this, keys != nullptr, [&] {
    for (size_t i = 0; keys[i]; ++i) searchAndRemove(keys[i]);
  });
}
