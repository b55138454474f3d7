// mirelle_launch::prepareChannels, closeChannels, takeChannels,
// appendRecord: the exchange with the output daemon.
#include "mirelle/launch/fernd_channels.hpp"

#include "mirelle/background/x_error_trap.hpp"
#include "mirelle/launch/launch.h"

#include <X11/Xatom.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelle_launch {
namespace {

struct Atoms {
  Atom hostname = None, fifo = None, command = None;
};

const Atoms &atoms(Display *display) {
  static Atoms a;
  if (a.hostname == None) {
    a.hostname = XInternAtom(display, "_QEL_FERND_HOSTNAME", False);
    a.fifo = XInternAtom(display, "_QEL_FERND_FIFO", False);
    a.command = XInternAtom(display, "_QEL_FERND_COMMAND", False);
  }
  return a;
}

// A STRING property of format 8 read whole (up to length 32-bit units),
// optionally deleted; false when it is anything else or the window is gone.
bool readText(Display *display, Window w, Atom name, long length, bool remove, std::string &text) {
  mirelle_x::ErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  int status = XGetWindowProperty(display, w, name, 0, length, remove ? True : False, XA_STRING,
                                  &type, &format, &count, &after, &data);
  bool ok = status == Success && type == XA_STRING && format == 8 && after == 0 && data;
  if (ok) text.assign(reinterpret_cast<char *>(data), count);
  if (data) XFree(data);
  return trap.finish() && ok;
}

// Opens an offered FIFO for writing: only a FIFO of this user, never
// through a symbolic link, and without waiting; -1 otherwise.
int openOfferedFifo(const std::string &path) {
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The pair offered in "_QEL_FERND_FIFO" (read and deleted in one request).
bool takeOfferedPair(Display *display, Window daemon, Channels &c) {
  std::string pair;
  if (!readText(display, daemon, atoms(display).fifo, 2050, true, pair) || pair.empty()) return false;
  size_t nul = pair.find('\0');
  if (nul == std::string::npos) return false;
  std::string out = pair.substr(0, nul);
  size_t errEnd = pair.find('\0', nul + 1);
  std::string err = pair.substr(nul + 1, errEnd == std::string::npos ? std::string::npos : errEnd - nul - 1);
  if (out.empty() || err.empty()) return false;
  c.out = openOfferedFifo(out);
  if (c.out < 0) return false;
  c.err = openOfferedFifo(err);
  if (c.err < 0) {
    close(c.out);
    c.out = -1;
    return false;
  }
  c.outName = out;
  c.errName = err;
  c.road = Channels::kOfferedFifos;
  return true;
}

// The folder of temporary files: TMPDIR when it is a writable folder, else /tmp.
std::string temporaryFolder() {
  const char *dir = std::getenv("TMPDIR");
  struct stat st;
  if (dir && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && access(dir, W_OK | X_OK) == 0)
    return dir;
  return "/tmp";
}

// Makes a FIFO of mode 0600 with prefix and six random characters; its
// path, "" when no name could be had (*made false) or when mkfifo failed.
std::string makeFifo(const char *prefix, bool &named) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  named = false;
  std::string folder = temporaryFolder();
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return "";
    named = true;
    std::string path = folder + "/" + prefix;
    for (unsigned char r : random) path += kChars[r % (sizeof kChars - 1)];
    if (mkfifo(path.c_str(), 0600) == 0) return path;
    if (errno != EEXIST) return "";
  }
  return "";
}

bool makeNewPair(Channels &c) {
  bool named = false;
  std::string out = makeFifo("outf", named);
  if (out.empty()) {
    if (!named) std::fputs("outlaunch output:  out of memory\n", stderr);
    else std::perror("create output socket");
    return false;
  }
  std::string err = makeFifo("errf", named);
  if (err.empty()) {
    if (!named) std::fputs("outlaunch error:  out of memory\n", stderr);
    else std::perror("create error socket");
    unlink(out.c_str());
    return false;
  }
  c.outName = out;
  c.errName = err;
  c.road = Channels::kNewFifos;
  return true;
}

// One listener on any local address, its name "%d@host" in name.
int makeListener(const char *host, std::string &name, const char *openMsg, const char *bindMsg,
                 const char *nameMsg) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror(openMsg);
    return -1;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    std::perror(bindMsg);
    close(fd);
    return -1;
  }
  socklen_t len = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
    std::perror(nameMsg);
    close(fd);
    return -1;
  }
  if (listen(fd, 1) != 0) {
    close(fd);
    return -1;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", ntohs(addr.sin_port));
  name = std::string(text) + "@" + host;
  return fd;
}

// The IPv4 addresses of the daemon's host, from which alone a listener
// takes its connection.
std::vector<in_addr> addressesOf(const std::string &host) {
  std::vector<in_addr> out;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return out;
  for (addrinfo *a = found; a; a = a->ai_next)
    if (a->ai_family == AF_INET) out.push_back(reinterpret_cast<sockaddr_in *>(a->ai_addr)->sin_addr);
  freeaddrinfo(found);
  return out;
}

bool makeListeners(const char *host, const std::string &daemonHost, Channels &c) {
  c.allowed = addressesOf(daemonHost);
  if (c.allowed.empty()) return false;
  c.out = makeListener(host, c.outName, "outlaunch output socket open", "outlaunch output bind",
                       "get name of output socket");
  if (c.out < 0) return false;
  c.err = makeListener(host, c.errName, "errlaunch error socket open", "outlaunch error bind",
                       "get name of error socket");
  if (c.err < 0) {
    close(c.out);
    c.out = -1;
    return false;
  }
  c.road = Channels::kListeners;
  return true;
}

}  // namespace

bool prepareChannels(Display *display, Window daemon, Channels &c) {
  c = Channels();
  const char *host = findHostName();
  if (!display || !daemon || !host) return false;
  std::string daemonHost;
  bool haveHost = readText(display, daemon, atoms(display).hostname, 8192, false, daemonHost) &&
                  !daemonHost.empty();
  if (haveHost && daemonHost == host) {
    if (takeOfferedPair(display, daemon, c)) return true;
    return makeNewPair(c);
  }
  if (!haveHost) return false;  // no address to take the connections from
  return makeListeners(host, daemonHost, c);
}

void closeChannels(Channels &c) {
  if (c.out >= 0) close(c.out);
  if (c.err >= 0) close(c.err);
  c.out = c.err = -1;
}

namespace {

// Opens a new FIFO for writing in the child (waiting for the daemon to
// open it); -1 unless it is still a FIFO.
int openNewFifo(const char *path) {
  int fd;
  do fd = open(path, O_WRONLY | O_NOFOLLOW);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Accepts the first connection from an allowed address; others are closed.
int acceptFromDaemon(int listener, const std::vector<in_addr> &allowed) {
  for (;;) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = accept(listener, reinterpret_cast<sockaddr *>(&peer), &len);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    if (peer.sin_family == AF_INET)
      for (const in_addr &a : allowed)
        if (a.s_addr == peer.sin_addr.s_addr) return fd;
    close(fd);
  }
}

void install(int fd, int target) {
  if (fd < 0) return;
  if (fd != target) {
    dup2(fd, target);
    close(fd);
  }
}

}  // namespace

void takeChannels(const Channels &c) {
  int out = -1, err = -1;
  switch (c.road) {
  case Channels::kNone: return;
  case Channels::kOfferedFifos:
    out = c.out;
    err = c.err;
    break;
  case Channels::kNewFifos:
    out = openNewFifo(c.outName.c_str());
    err = openNewFifo(c.errName.c_str());
    break;
  case Channels::kListeners:
    out = acceptFromDaemon(c.out, c.allowed);
    err = acceptFromDaemon(c.err, c.allowed);
    break;
  }
  // Keep the error channel clear of descriptor 1 while the output moves.
  if (err == 1) {
    int moved = fcntl(err, F_DUPFD, 3);
    close(err);
    err = moved;
  }
  install(out, 1);
  install(err, 2);
}

void appendRecord(Display *display, Window daemon, const char *label, const Channels &c) {
  std::string record(label ? label : "", label ? strnlen(label, 100) : 0);
  record += '\0';
  record += c.outName;
  record += '\0';
  record += c.errName;
  record += '\0';
  record += '\0';
  mirelle_x::ErrorTrap trap(display);
  XChangeProperty(display, daemon, atoms(display).command, XA_STRING, 8, PropModeAppend,
                  reinterpret_cast<const unsigned char *>(record.data()), static_cast<int>(record.size()));
  trap.finish();
  XFlush(display);
}

}  // namespace mirelle_launch
