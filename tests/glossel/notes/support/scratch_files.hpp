// File helpers of the notes' tests: a whole file read or written, a test's
// scratch directory removed with what is in it, a scratch directory a case
// works in (with PATH lengthened), and the switch to "nobody" that the
// permission cases make (root passes every permission test).
#pragma once

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

// A fresh directory "/tmp/<prefix>XXXXXX" that the process works in from
// enter() to leave(), which puts the working directory and PATH back and
// removes the directory with what is in it.
class ScratchWorkDir {
public:
  // False when the directory cannot be made or entered.
  bool enter(const char *prefix) {
    std::string name = std::string("/tmp/") + prefix + "XXXXXX";
    if (mkdtemp(&name[0]) == nullptr) return false;
    path_ = name;
    char old[4096];
    if (getcwd(old, sizeof old) == nullptr) return false;
    oldCwd_ = old;
    return chdir(path_.c_str()) == 0;
  }
  // PATH becomes directory, then what it was.
  void prependPath(const std::string &directory) {
    const char *path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "";
    pathChanged_ = true;
    setenv("PATH", (directory + ":" + oldPath_).c_str(), 1);
  }
  // False when the old working directory cannot be entered again.
  bool leave() {
    if (pathChanged_) setenv("PATH", oldPath_.c_str(), 1);
    pathChanged_ = false;
    const bool back = chdir(oldCwd_.c_str()) == 0;
    removeTree(path_);
    return back;
  }
  const std::string &path() const { return path_; }

private:
  std::string path_, oldCwd_, oldPath_;
  bool pathChanged_ = false;
};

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
