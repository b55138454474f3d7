// suite_test::XvfbDisplay and XvfbEnvironment: a private Xvfb per test program.
#include "tests/support/xvfb_display.hpp"

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace suite_test {

namespace {

// Stops the server and reaps it.  The server's SIGTERM handler only sets a
// flag, and a signal that lands just before it blocks waiting for clients
// is not seen until something else wakes it: one SIGTERM can leave it (and
// the test program waiting for it) hanging.  So the signal is repeated
// every half second until the server has gone, and after 10 s the server
// is killed outright.
void stop_server(pid_t pid) {
  for (int tick = 0; tick < 200; ++tick) {
    if (tick % 10 == 0) kill(pid, SIGTERM);
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return;
    timespec ts{0, 50 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string &screen)
    : XvfbDisplay(std::vector<std::string>{screen}) {}

XvfbDisplay::XvfbDisplay(const std::vector<std::string> &screens) {
  // The server's arguments, made before the fork.
  std::vector<std::string> args = {"Xvfb", "-displayfd", "", "-nolisten", "tcp"};
  for (size_t i = 0; i < screens.size(); ++i) {
    args.push_back("-screen");
    args.push_back(std::to_string(i));
    args.push_back(screens[i]);
  }
  // No reset when the last client leaves: atoms and retained resources
  // stay for the whole test program.
  args.push_back("-noreset");
  args.push_back("-nocursor");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid_ == 0) {
    // The write end must survive exec; it is the only descriptor we keep.
    int wfd = dup(fds[1]);
    args[2] = std::to_string(wfd);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    setpgid(0, 0);
    // The server goes when the test program goes, however it ends (a death
    // test's child that re-runs main starts a server of its own and leaves
    // through exit or abort, which runs no tear-down).  The server must be
    // made by a thread that lives as long as it is used.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  close(fds[1]);
  // The server writes its display number and a newline once it is ready.
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    int r = poll(&p, 1, 20000);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      error_ = "Xvfb did not report a display within 20 s";
      break;
    }
    char c;
    ssize_t n = read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "Xvfb exited before reporting a display (is the xvfb package installed?)";
      break;
    }
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!error_.empty() || number.empty()) {
    if (error_.empty()) error_ = "Xvfb reported no display";
    stop_server(pid_);
    pid_ = -1;
    return;
  }
  display_ = ":" + number;
  // Wait until a client can connect.
  for (int i = 0; i < 200; ++i) {
    Display *d = XOpenDisplay(display_.c_str());
    if (d) {
      XCloseDisplay(d);
      return;
    }
    timespec ts{0, 50 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
  error_ = "cannot connect to Xvfb on " + display_;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0) stop_server(pid_);
}

void XvfbEnvironment::SetUp() {
  server_ = new XvfbDisplay(screens_);
  ASSERT_TRUE(server_->error().empty()) << server_->error();
  setenv("DISPLAY", server_->display().c_str(), 1);
}

void XvfbEnvironment::TearDown() {
  delete server_;
  server_ = nullptr;
}

}  // namespace suite_test
