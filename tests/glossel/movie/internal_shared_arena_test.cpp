// The shared arena: one arena and one private ".mvlib" file per program.
// Each case runs in a child process, where no arena exists yet.
#include "glossel/movie/movie_internal.h"
#include "glossel/movie/shared_arena.hpp"
#include "platform/arena/arena.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> mvlib_files(const std::string &dir) {
  std::vector<std::string> out;
  if (DIR *d = opendir(dir.c_str())) {
  while (dirent *e = readdir(d))
    if (std::strncmp(e->d_name, ".mvlib", 6) == 0)
      out.push_back(dir + "/" + e->d_name);
  closedir(d);
  }
  return out;
}

// Each case returns its child's exit code: 0, or the number of the check
// that failed (also printed).
#define CHECK_OR_EXIT(cond, code)                  \
  do {                                             \
  if (!(cond)) {                                 \
    std::fprintf(stderr, "failed: %s\n", #cond); \
    return code;                                 \
  }                                              \
  } while (0)

int case_OneHandleOneFileOfMode0600InTmpdir(const std::string &dir) {
  setenv("TMPDIR", dir.c_str(), 1);
  mvSharedArena a = nullptr, b = nullptr;
  CHECK_OR_EXIT(__mvPB_GetSharedArena(&a) == 0 && a, 2);
  CHECK_OR_EXIT(__mvPB_GetSharedArena(&b) == 0 && b == a, 3);
  std::vector<std::string> files = mvlib_files(dir);
  CHECK_OR_EXIT(files.size() == 1, 4);
  const char *name = nullptr;
  CHECK_OR_EXIT(__mvPB_GetSharedArenaFname(&name) == 0 && name && files[0] == name, 5);
  struct stat st;
  CHECK_OR_EXIT(stat(name, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) == 0600, 6);
  // Processes of the share group attach by the name.
  CHECK_OR_EXIT(usinit(name) == a, 7);
  // The file stays until the playback teardown removes it.
  glossel_movie::shared_arena_remove_file();
  CHECK_OR_EXIT(mvlib_files(dir).empty(), 8);
  return 0;
}

int case_NameFirstMakesTheArena(const std::string &dir) {
  setenv("TMPDIR", dir.c_str(), 1);
  const char *name = nullptr;
  CHECK_OR_EXIT(__mvPB_GetSharedArenaFname(&name) == 0 && name, 2);
  CHECK_OR_EXIT(std::string(name).rfind(dir + "/.mvlib", 0) == 0, 3);
  mvSharedArena a = nullptr;
  CHECK_OR_EXIT(__mvPB_GetSharedArena(&a) == 0 && a, 4);
  CHECK_OR_EXIT(mvlib_files(dir).size() == 1, 5);
  return 0;
}

int case_UnusableTmpdirFallsBack(const std::string &dir) {
  std::string not_a_dir = dir + "/missing";
  setenv("TMPDIR", not_a_dir.c_str(), 1);
  const char *name = nullptr;
  CHECK_OR_EXIT(__mvPB_GetSharedArenaFname(&name) == 0 && name, 2);
  std::string n = name;
  bool fallback = n.rfind("/usr/tmp/.mvlib", 0) == 0 ||
                  n.rfind(std::string(P_tmpdir) + "/.mvlib", 0) == 0;
  glossel_movie::shared_arena_remove_file();
  CHECK_OR_EXIT(fallback, 3);
  return 0;
}

// A program that never tears playback down still leaves no file behind:
// the process that made the arena removes its file at exit, a forked
// child's exit keeps it for the parent.
int case_ExitOfTheMakerRemovesTheFile(const std::string &dir) {
  setenv("TMPDIR", dir.c_str(), 1);
  pid_t maker = fork();
  CHECK_OR_EXIT(maker >= 0, 2);
  if (maker == 0) {
    mvSharedArena a = nullptr;
    if (__mvPB_GetSharedArena(&a) != 0 || mvlib_files(dir).size() != 1)
      _exit(3);
    pid_t child = fork();
    if (child < 0)
      _exit(4);
    if (child == 0)
      std::exit(0);  // runs the exit handlers in the child
    int st = 0;
    if (waitpid(child, &st, 0) != child || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
      _exit(5);
    if (mvlib_files(dir).size() != 1)
      _exit(6);  // the child's exit took the parent's file
    std::exit(0);
  }
  int st = 0;
  CHECK_OR_EXIT(waitpid(maker, &st, 0) == maker && WIFEXITED(st), 7);
  CHECK_OR_EXIT(WEXITSTATUS(st) == 0, 10 + WEXITSTATUS(st));
  CHECK_OR_EXIT(mvlib_files(dir).empty(), 8);
  return 0;
}

class SharedArena : public ::testing::Test {
 protected:
  void SetUp() override {
  char tmpl[] = "/tmp/mvarena_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
  }
  void TearDown() override {
  for (const std::string &f : mvlib_files(dir_))
    unlink(f.c_str());
  rmdir(dir_.c_str());
  }
  std::string dir_;
};

TEST_F(SharedArena, OneHandleOneFileOfMode0600InTmpdir) {
  EXPECT_EXIT(std::exit(case_OneHandleOneFileOfMode0600InTmpdir(dir_)), ::testing::ExitedWithCode(0), "");
}

TEST_F(SharedArena, NameFirstMakesTheArena) {
  EXPECT_EXIT(std::exit(case_NameFirstMakesTheArena(dir_)), ::testing::ExitedWithCode(0), "");
}

TEST_F(SharedArena, ExitOfTheMakerRemovesTheFile) {
  EXPECT_EXIT(std::exit(case_ExitOfTheMakerRemovesTheFile(dir_)), ::testing::ExitedWithCode(0), "");
}

TEST_F(SharedArena, UnusableTmpdirFallsBack) {
  // A TMPDIR that is no directory is passed over, as tempnam does.
  EXPECT_EXIT(std::exit(case_UnusableTmpdirFallsBack(dir_)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
