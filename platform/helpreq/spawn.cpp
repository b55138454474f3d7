// helpreq::spawn_detached, c_argv, close_inherited_fds: starting the help
// server and the dialog program with argument vectors, never through a shell.
#include "platform/helpreq/helpreq.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace helpreq {

std::vector<char *> c_argv(const std::vector<std::string> &argv) {
  std::vector<char *> out;
  out.reserve(argv.size() + 1);
  for (const std::string &a : argv) out.push_back(const_cast<char *>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

void close_inherited_fds() {
  if (close_range(3, ~0U, 0) == 0) return;
  long max = sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (long fd = 3; fd < max; ++fd) close(static_cast<int>(fd));
}

bool spawn_detached(const std::vector<std::string> &argv, bool quiet) {
  if (argv.empty()) return false;
  // Everything the children need is made before the fork: between fork and
  // exec they only make async-signal-safe calls.
  std::vector<char *> args = c_argv(argv);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      if (quiet) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
          dup2(null, 1);
          if (null != 1) close(null);
        }
      }
      close_inherited_fds();
      execv(args[0], args.data());
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace helpreq
