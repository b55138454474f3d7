// notes_exec_redirect on its own: which execs it redirects, and the
// argument list the stub gets with and without a log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "prompt_note_fixture.hpp"

namespace {

using prompt_note_test::loggedArgs;
using prompt_note_test::readFile;
using prompt_note_test::scratchDir;

struct RedirectCase {
  const char *name;
  const char *path;    // what the program execs
  const char *prefix;  // NOTES_EXEC_PREFIX, or null
  bool withLog;        // NOTES_STUB_LOG set (else the log is the first argument)
  int exitCode;        // of the exec'd process
  // The stub's arguments ("" stands for the log's path); empty: the stub
  // did not run.
  std::vector<std::string> logged;
};

class ExecRedirect : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(ExecRedirect, RunsTheStubOnlyForThePrefix) {
  const RedirectCase &c = GetParam();
  const std::string log = scratchDir() + "/redirect-" + c.name + ".log";
  unlink(log.c_str());
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("NOTES_EXEC_STUB", NOTES_TEST_STUB, 1);
    if (c.prefix != nullptr) setenv("NOTES_EXEC_PREFIX", c.prefix, 1);
    std::vector<std::string> args{c.path};
    if (c.withLog) {
      setenv("NOTES_STUB_LOG", log.c_str(), 1);
      setenv("NOTES_STUB_ACTION", "exit:7", 1);
      args.push_back("one");
      args.push_back("two words");
    } else {
      unsetenv("NOTES_STUB_LOG");
      args.push_back(log);
      args.push_back("exit:5");
    }
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(c.path, argv.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
  std::vector<std::string> expected = c.logged;
  for (auto &e : expected)
    if (e.empty()) e = log;
  EXPECT_EQ(loggedArgs(readFile(log)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExecRedirect,
    ::testing::Values(
        RedirectCase{"LogAndActionInserted", "/usr/lib/Glossel/linkrunner", nullptr, true, 7,
                     {"/usr/lib/Glossel/linkrunner", "", "exit:7", "one", "two words"}},
        RedirectCase{"ArgumentsUnchangedWithoutLog", "/usr/lib/Glossel/scenepeek", nullptr, false,
                     5, {"/usr/lib/Glossel/scenepeek", "", "exit:5"}},
        // /bin/true is no program of the notes: it runs itself
        RedirectCase{"OtherPathsUntouched", "/bin/true", nullptr, true, 0, {}},
        RedirectCase{"OwnPrefix", "/bin/true", "/bin/", true, 7,
                     {"/bin/true", "", "exit:7", "one", "two words"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
