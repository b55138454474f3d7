// runInChild: runs a test body in a forked child and returns its exit
// status, for cases that need a process of their own (registration and
// the load-time objects are process-wide).
#ifndef GLOSSEL_NOTES_TEST_CHILD_PROCESS_HPP
#define GLOSSEL_NOTES_TEST_CHILD_PROCESS_HPP

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace glossel_notes_test {

// The body's result is the child's exit status (0: passed; any other value
// names the check that failed).  -1 when the child did not exit normally.
inline int runInChild(const std::function<int()> &body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace glossel_notes_test

#endif
