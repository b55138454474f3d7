// Tests of program launching against a fake output daemon: a peer client
// that owns the daemon's selection, offers or opens FIFOs, connects to the
// listeners on loopback and captures the command's output.  The wrappers
// are recording scripts in a folder the fixed-path table points at.
#include "tests/mirelle/x_fixture.hpp"

#include "mirelle/launch/launch.h"
#include "platform/paths/paths.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>

namespace {

using x_fixture::Peer;
using x_fixture::read_file;
using x_fixture::TempDir;

// Reads fd until end of file (bounded by a generous safety limit).
std::string drain(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

// Kills and reaps a launched child that a failed test left waiting.
struct Child {
  int pid;
  ~Child() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

int waitExit(int pid) {
  int status = -1;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The record's fields: label, output, error (and that it ends with NUL NUL).
std::vector<std::string> fieldsOf(const std::string &record) {
  std::vector<std::string> out;
  size_t b = 0;
  for (size_t i = 0; i < record.size(); ++i)
    if (record[i] == '\0') {
      out.push_back(record.substr(b, i - b));
      b = i + 1;
    }
  return out;
}

class Launch : public ::testing::Test {
protected:
  void SetUp() override {
    platform_paths::set_prefix("/usr/lib/desktop/", (wrappers() + "/").c_str());
    setenv("TMPDIR", tmp_.path().c_str(), 1);
    dpy_ = XOpenDisplay(nullptr);
    ASSERT_NE(dpy_, nullptr);
    peer_.remove(peer_.root(), "_QEL_DESKTOP_ENV");
    peer_.remove(peer_.root(), "_QEL_DESKTOP_UMASK");
  }
  void TearDown() override {
    if (dpy_) XCloseDisplay(dpy_);
    unlink((wrappers() + "/holdmap").c_str());
    platform_paths::clear();
    unsetenv("TMPDIR");
  }
  static const std::string &wrappers() {
    static TempDir dir;
    return dir.path();
  }
  // Becomes the daemon: owns the selection and names its host.
  void daemon(const std::string &host) {
    window_ = peer_.make_window();
    peer_.own(x_fixture::selection_for("_QEL_FERND_CONNECTION", peer_.root()), window_);
    peer_.set_string(window_, "_QEL_FERND_HOSTNAME", host);
  }
  std::vector<std::string> record() {
    XSync(dpy_, False);  // the library's requests reach the server first
    return fieldsOf(peer_.read(window_, "_QEL_FERND_COMMAND").bytes);
  }
  // Runs a launch with this process's standard output in a file.
  std::string callerOutput(Display *d, const char *command) {
    std::string path = tmp_ / "stdout";
    int saved = dup(1);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    fflush(stdout);
    dup2(fd, 1);
    close(fd);
    int pid = desktopLaunch(d, const_cast<char *>(command), const_cast<char *>("l"), nullptr);
    dup2(saved, 1);
    close(saved);
    EXPECT_EQ(waitExit(pid), 0);
    return read_file(path);
  }

  TempDir tmp_;
  Peer peer_;
  Window window_ = 0;
  Display *dpy_ = nullptr;
};

TEST_F(Launch, OfferedFifoPairCarriesTheOutput) {
  daemon(findHostName());
  std::string out = tmp_ / "o", err = tmp_ / "e";
  ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(err.c_str(), 0600), 0);
  int outFd = open(out.c_str(), O_RDONLY | O_NONBLOCK);
  int errFd = open(err.c_str(), O_RDONLY | O_NONBLOCK);
  peer_.set_string(window_, "_QEL_FERND_FIFO", out + std::string(1, '\0') + err + std::string(1, '\0'));
  std::string label(150, 'L');
  label[99] = 'x';
  std::string labelCopy = label;
  int pid = desktopLaunch(dpy_, const_cast<char *>("echo hi; echo oops >&2"), &label[0], nullptr);
  Child guard{pid};
  ASSERT_GT(pid, 0);
  EXPECT_EQ(label, labelCopy);
  XSync(dpy_, False);
  std::string bytes = peer_.read(window_, "_QEL_FERND_COMMAND").bytes;
  EXPECT_EQ(bytes, label.substr(0, 100) + std::string(1, '\0') + out + std::string(1, '\0') + err +
                       std::string(2, '\0'));
  EXPECT_FALSE(peer_.read(window_, "_QEL_FERND_FIFO").exists);
  EXPECT_EQ(drain(outFd), "hi\n");
  EXPECT_EQ(drain(errFd), "oops\n");
  EXPECT_EQ(waitExit(pid), 0);
}

TEST_F(Launch, FilesOfferedAsFifosAreLeftAloneAndANewPairIsMade) {
  daemon(findHostName());
  std::string regular = tmp_ / "regular", target = tmp_ / "target", link = tmp_ / "link";
  x_fixture::write_file(regular, "keep\n", 0600);
  x_fixture::write_file(target, "keep too\n", 0600);
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  peer_.set_string(window_, "_QEL_FERND_FIFO", regular + std::string(1, '\0') + link);
  int pid = desktopLaunch(dpy_, const_cast<char *>("echo new; echo bad >&2"), const_cast<char *>("n"), nullptr);
  Child guard{pid};
  ASSERT_GT(pid, 0);
  std::vector<std::string> f = record();
  ASSERT_EQ(f.size(), 4u);  // label, output, error, end
  for (int i : {1, 2}) {
    EXPECT_EQ(f[i].rfind(tmp_.path() + (i == 1 ? "/outf" : "/errf"), 0), 0u) << f[i];
    struct stat st;
    ASSERT_EQ(lstat(f[i].c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u);
  }
  int outFd = open(f[1].c_str(), O_RDONLY);
  int errFd = open(f[2].c_str(), O_RDONLY);
  EXPECT_EQ(drain(outFd), "new\n");
  EXPECT_EQ(drain(errFd), "bad\n");
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_EQ(read_file(regular), "keep\n");
  EXPECT_EQ(read_file(target), "keep too\n");
}

TEST_F(Launch, OtherHostGetsTwoListenersOnDifferentPorts) {
  std::string own = findHostName();
  daemon(own == "localhost" ? "127.0.0.1" : "localhost");
  int pid = desktopLaunch(dpy_, const_cast<char *>("echo hi; echo there >&2"), const_cast<char *>("t"), nullptr);
  Child guard{pid};
  ASSERT_GT(pid, 0);
  std::vector<std::string> f = record();
  ASSERT_EQ(f.size(), 4u);  // label, output, error, end
  int ports[2];
  for (int i : {1, 2}) {
    size_t at = f[i].find('@');
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(f[i].substr(at + 1), own);
    ports[i - 1] = std::stoi(f[i].substr(0, at));
  }
  EXPECT_NE(ports[0], ports[1]);
  int fds[2];
  for (int i : {0, 1}) {
    fds[i] = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(ports[i]));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fds[i], reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  }
  EXPECT_EQ(drain(fds[0]), "hi\n");
  EXPECT_EQ(drain(fds[1]), "there\n");
  EXPECT_EQ(waitExit(pid), 0);
}

TEST_F(Launch, CommandSeesTheDesktopEnvironmentAndUmask) {
  peer_.set_string(peer_.root(), "_QEL_DESKTOP_ENV", std::string("LAUNCH_T=seen\0OTHER_T=x", 23));
  peer_.set_long(peer_.root(), "_QEL_DESKTOP_UMASK", "INTEGER", 027);
  EXPECT_EQ(callerOutput(dpy_, "printf '%s %s ' \"$LAUNCH_T\" \"$OTHER_T\"; umask"), "seen x 0027\n");
  EXPECT_EQ(getenv("LAUNCH_T"), nullptr);  // the caller's environment is unchanged
}

TEST_F(Launch, NullDisplayUsesTheCallersOwnOutputAndEnvironment) {
  peer_.set_string(peer_.root(), "_QEL_DESKTOP_ENV", "LAUNCH_T=seen");
  setenv("OWN_T", "mine", 1);
  EXPECT_EQ(callerOutput(nullptr, "printf '%s|%s' \"$OWN_T\" \"$LAUNCH_T\""), "mine|");
  unsetenv("OWN_T");
}

TEST_F(Launch, WrappersGetShellDashCAndTheCommand) {
  const std::string holdmap = wrappers() + "/holdmap";
  const std::string openburst = wrappers() + "/openburst";
  x_fixture::write_recorder(holdmap, tmp_ / "hold.rec");
  x_fixture::write_recorder(openburst, tmp_ / "burst.rec");
  char command[] = "echo a; touch x";
  int pid = desktopLaunch(nullptr, command, const_cast<char *>("w"), nullptr);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_EQ(x_fixture::recorded(tmp_ / "hold.rec"),
            (std::vector<std::string>{holdmap, "/bin/sh", "-c", "echo a; touch x"}));
  char shell[] = "/bin/bash";
  pid = desktopLaunch2(nullptr, command, const_cast<char *>("w"), shell, 1);
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_EQ(x_fixture::recorded(tmp_ / "burst.rec"),
            (std::vector<std::string>{openburst, "/bin/bash", "-c", "echo a; touch x"}));
  unlink(openburst.c_str());
}

TEST_F(Launch, ShellRunsTheLineAsOneArgument) {
  const std::string shell = tmp_ / "shell";
  x_fixture::write_recorder(shell, tmp_ / "shell.rec");
  char command[] = "a \"b\" $(c); d";
  int pid = desktopLaunch(nullptr, command, const_cast<char *>("s"), const_cast<char *>(shell.c_str()));
  EXPECT_EQ(waitExit(pid), 0);
  EXPECT_EQ(x_fixture::recorded(tmp_ / "shell.rec"), (std::vector<std::string>{shell, "-c", command}));
  EXPECT_EQ(desktopLaunch(nullptr, nullptr, const_cast<char *>("s"), nullptr), -1);
}

}  // namespace
