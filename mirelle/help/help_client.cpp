// DEZUvozInit, QELAskel, DEZUvozIndexMsg: libmirelle's help client.  The
// request and its posting are shared with libaskel (platform/helpreq);
// here are this variant's separator, its server start (a detached
// grandchild checks for the program, runs it and waits for it) and its
// warning dialog, which shows the whole Pelmora file.
#include "mirelle/help/help.h"

#include "platform/helpreq/helpreq.hpp"
#include "platform/paths/paths.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs args (made before the fork) in a new process with its standard
// output on /dev/null, without waiting for it.  Called in a child only.
void startDialog(const std::vector<char *> &args) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      if (null != 1) close(null);
    }
    helpreq::close_inherited_fds();
    execv(args[0], args.data());
    _exit(127);
  }
}

// startHelpServer: the caller forks a child and reaps it at once; the
// child forks a grandchild and exits; the grandchild runs the help server
// with the pending request and waits for it, or shows the warning dialog
// when the program cannot be run.
void startHelpServer(const std::string &request) {
  const std::string server = helpreq::server_path();
  const std::string affirm = platform_paths::resolve(platform_paths::kAffirm);
  const std::string file = helpreq::xlib_path("app-defaults/Pelmora");
  const std::vector<std::string> serverArgv = {server, "-pending", request};
  const std::vector<std::string> fileDialog = {affirm, "-B", "Ok", "-header", "Help Error",
                                               "-file", file, "-icon", "warning"};
  const std::vector<std::string> fixedDialog = {
      affirm, "-t", "DEZUvoz server program (/usr/sbin/dezuvoz) not found.",
      "-t", "Please install lumen.sw.dezuvoz and try again.",
      "-B", "Ok", "-header", "Help Error", "-icon", "warning"};
  // Made before the fork: the children only make async-signal-safe calls.
  std::vector<char *> serverArgs = helpreq::c_argv(serverArgv);
  std::vector<char *> fileArgs = helpreq::c_argv(fileDialog);
  std::vector<char *> fixedArgs = helpreq::c_argv(fixedDialog);

  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    if (access(serverArgs[0], X_OK) != 0) {
      startDialog(access(file.c_str(), R_OK) == 0 ? fileArgs : fixedArgs);
      _exit(0);
    }
    pid_t program = fork();
    if (program == 0) {
      helpreq::close_inherited_fds();
      execv(serverArgs[0], serverArgs.data());
      _exit(127);
    }
    if (program > 0) {
      helpreq::close_inherited_fds();
      while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    _exit(0);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

extern "C" int DEZUvozInit(Display *display, const char *clientClass, const char *separator) {
  helpreq::set_separator(separator);
  return helpreq::init(display, clientClass);
}

extern "C" int QELAskel(const char *key, const char *book, const char *userData) {
  return helpreq::send(key, "view", book, userData, startHelpServer);
}

extern "C" int DEZUvozIndexMsg(const char *key, const char *book) {
  return helpreq::send(key, "list", book, nullptr, startHelpServer);
}
