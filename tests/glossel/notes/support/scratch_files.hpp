// File helpers of the notes' tests: a whole file read or written, a test's
// scratch directory removed with what is in it, and the switch to "nobody"
// that the permission cases make (root passes every permission test).
#pragma once

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace notes_test_support {

// The bytes of a file; "" when it cannot be read.
inline std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void putFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The file written, then given this mode.
inline void putFile(const std::string &path, const std::string &text, mode_t mode) {
  putFile(path, text);
  chmod(path.c_str(), mode);
}

// Removes path and, for a directory, all below it.  Links are removed, not
// followed; directories are made searchable first, so that what a case
// locked up goes too.
inline void removeTree(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    chmod(path.c_str(), 0700);
    if (DIR *d = opendir(path.c_str())) {
      while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") removeTree(path + "/" + n);
      }
      closedir(d);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// For root, becomes "nobody" for good (call it in a forked child); true
// when the process is not root afterwards.
inline bool dropPrivileges() {
  if (geteuid() != 0) return true;
  const passwd *pw = getpwnam("nobody");
  if (pw == nullptr) return false;
  return setgroups(0, nullptr) == 0 && setgid(pw->pw_gid) == 0 && setuid(pw->pw_uid) == 0 &&
         geteuid() != 0;
}

}  // namespace notes_test_support
