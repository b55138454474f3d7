// x_fixture: helpers for tests of the desktop libraries under a private
// Xvfb (tests/support): a peer X client (a second connection standing in
// for the other desktop programs), property reads, xprop/xwininfo runs,
// temporary folders, recording programs and a zombie check.
#ifndef TESTS_MIRELLE_X_FIXTURE_HPP
#define TESTS_MIRELLE_X_FIXTURE_HPP

// GoogleTest comes before the X headers, whose macros (None, Bool, ...)
// would otherwise break it.
#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace x_fixture {

// Polls pred every 20 ms for at most seconds; true once it holds.
template <class Pred>
bool wait_for(Pred pred, double seconds = 10.0) {
  for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
    if (pred()) return true;
    timespec ts{0, 20 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
  return pred();
}

// A property as read back by a peer.
struct Property {
  bool exists = false;
  std::string type;            // the type atom's name
  int format = 0;
  std::string bytes;           // format 8 data, exactly as stored
  std::vector<long> items;     // format 32 data
  unsigned long after = 0;
};

// A second X connection: the other program in each test.
class Peer {
public:
  explicit Peer(const char *name = nullptr) : dpy_(XOpenDisplay(name)) {}
  ~Peer() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  Peer(const Peer &) = delete;
  Peer &operator=(const Peer &) = delete;

  Display *dpy() const { return dpy_; }
  Window root(int screen = -1) const {
    return RootWindow(dpy_, screen < 0 ? DefaultScreen(dpy_) : screen);
  }
  Atom atom(const std::string &name) const { return XInternAtom(dpy_, name.c_str(), False); }
  bool atom_exists(const std::string &name) const {
    return XInternAtom(dpy_, name.c_str(), True) != None;
  }
  std::string atom_name(Atom a) const {
    if (a == None) return "";
    char *n = XGetAtomName(dpy_, a);
    std::string s = n ? n : "";
    if (n) XFree(n);
    return s;
  }
  // A plain unmapped window of this peer.
  Window make_window(int screen = -1) {
    Window w = XCreateSimpleWindow(dpy_, root(screen), 0, 0, 10, 10, 0, 0, 0);
    XSync(dpy_, False);
    return w;
  }
  void own(const std::string &selection, Window w) {
    XSetSelectionOwner(dpy_, atom(selection), w, CurrentTime);
    XSync(dpy_, False);
  }
  Window owner(const std::string &selection) const {
    return XGetSelectionOwner(dpy_, XInternAtom(dpy_, selection.c_str(), False));
  }
  Property read(Window w, const std::string &name, bool remove = false) const {
    Property p;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, name.c_str(), False), 0, 1 << 20, remove,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
      return p;
    if (type != None) {
      p.exists = true;
      p.type = atom_name(type);
      p.format = format;
      p.after = after;
      if (format == 8) p.bytes.assign(reinterpret_cast<char *>(data), count);
      if (format == 32)
        for (unsigned long i = 0; i < count; ++i) p.items.push_back(reinterpret_cast<long *>(data)[i]);
    }
    if (data) XFree(data);
    return p;
  }
  void set_long(Window w, const std::string &name, const std::string &type, long value) {
    XChangeProperty(dpy_, w, atom(name), atom(type), 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&value), 1);
    XSync(dpy_, False);
  }
  void set_string(Window w, const std::string &name, const std::string &text) {
    XChangeProperty(dpy_, w, atom(name), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(text.data()),
                    static_cast<int>(text.size()));
    XSync(dpy_, False);
  }
  void remove(Window w, const std::string &name) {
    XDeleteProperty(dpy_, w, atom(name));
    XSync(dpy_, False);
  }

private:
  Display *dpy_;
};

// The stem followed by the root's id in lower-case hex, built here
// independently of the library.
inline std::string selection_for(const std::string &stem, Window root) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx", static_cast<unsigned long>(root));
  return stem + buf;
}

using suite_test::run_capture;

// True when no child of this process has exited unreaped.
inline bool no_zombies() {
  int st;
  pid_t r = waitpid(-1, &st, WNOHANG);
  return r == 0 || (r < 0 && errno == ECHILD);
}

// A temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir() {
    char tmpl[] = "/tmp/suite_x_test_XXXXXX";
    if (char *p = mkdtemp(tmpl)) path_ = p;
  }
  ~TempDir() {
    if (!path_.empty())
      nftw(path_.c_str(), [](const char *p, const struct stat *, int, FTW *) { return ::remove(p); },
           16, FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

inline void make_dirs(const std::string &path) {
  for (size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

inline void write_file(const std::string &path, const std::string &text, mode_t mode = 0644) {
  make_dirs(path.substr(0, path.rfind('/')));
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program (a shell script written by the test) that records its argument
// vector, NUL-separated and beginning with the path it was run by, in
// record (the file appears whole once the program has run), and where its
// standard output went in record + ".stdout".
inline void write_recorder(const std::string &program, const std::string &record) {
  write_file(program,
             "#!/bin/sh\nout=$(readlink /proc/$$/fd/1)\nprintf '%s\\n' \"$out\" > '" + record + ".stdout'\n"
             "printf '%s\\0' \"$0\" \"$@\" > '" + record + ".part' && mv '" + record +
                 ".part' '" + record + "'\n",
             0755);
}

// The argument vector a recorder wrote, once it has (empty on time-out).
inline std::vector<std::string> recorded(const std::string &record, double seconds = 10.0) {
  std::vector<std::string> out;
  if (!wait_for([&] { return access(record.c_str(), F_OK) == 0; }, seconds)) return out;
  std::string all = read_file(record);
  size_t b = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == '\0') {
      out.push_back(all.substr(b, i - b));
      b = i + 1;
    }
  return out;
}

}  // namespace x_fixture

#endif
