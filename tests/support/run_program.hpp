// Runs a program of the tests (an independent peer such as sox or xprop)
// from an argument vector, no shell, and gives its standard output.
#ifndef TESTS_SUPPORT_RUN_PROGRAM_HPP
#define TESTS_SUPPORT_RUN_PROGRAM_HPP

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace suite_test {

// Runs argv (argv[0] searched on PATH) and returns its standard output;
// its wait status in *status (-1 when it could not be started).
inline std::string run_capture(const std::vector<std::string> &argv, int *status = nullptr) {
  if (status) *status = -1;
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = -1;
  if (rc == 0)
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  if (status) *status = st;
  return out;
}

}  // namespace suite_test

#endif
