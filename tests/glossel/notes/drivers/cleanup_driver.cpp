// Registers the files named on its command line with TarselCommonInfo,
// then forks a child that ends through exit() (running the library's
// destructors in a process that did not build the instance), and reports
// which files are left after the child: "after child: <count> left".  The
// driver itself then ends through exit(), which removes the files.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Inventor/SoDB.h>

#include <cstdio>
#include <cstdlib>

#include "glossel/notes/NkCommon.h"

int main(int argc, char **argv) {
  SoDB::init();
  for (int i = 1; i < argc; ++i) TarselCommonInfo.addFile(argv[i]);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) std::exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  int left = 0;
  struct stat st;
  for (int i = 1; i < argc; ++i) left += stat(argv[i], &st) == 0;
  std::printf("after child: %d left\n", left);
  std::fflush(stdout);
  std::exit(0);
}
