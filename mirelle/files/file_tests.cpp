// TestExistingFile, TestCreatingFile: the predicates of path resolution.
#include "mirelle/files/desktop_directory.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

Boolean TestExistingFile(char *path) {
  if (!path || access(path, R_OK | W_OK) != 0) return 0;
  struct stat st;
  if (stat(path, &st) != 0) return 0;
  return !S_ISDIR(st.st_mode);
}

Boolean TestCreatingFile(char *path) {
  if (!path) return 0;
  if (access(path, R_OK | W_OK) == 0) return TestExistingFile(path);
  const char *slash = std::strrchr(path, '/');
  if (!slash) return 0;
  std::string folder(path, static_cast<size_t>(slash - path));
  if (folder.empty()) folder = "/";
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  return access(folder.c_str(), R_OK | W_OK) == 0;
}
