// Outcome code texts: the table, quibGetErrorString, and the lines that
// quibPrintErrorString writes (captured from a child process).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bytes.hpp"
#include "vaskor/quibError.h"

using namespace vaskor_test;

namespace {

quibList *two_items() {
  quibList *l = new quibList();
  l->append(static_cast<quibType *>(new quibString("first")));
  l->append(static_cast<quibType *>(new quibString("second")));
  return l;
}

struct TextCase {
  const char *name;
  int code;
  int err;
  bool withList;
  const char *text;   // quibGetErrorString
  const char *print;  // quibPrintErrorString on stdout
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

const TextCase kCases[] = {
    {"networkTimedOut", 10, ETIMEDOUT, false, "10(Network Error): timed out\n",
     "Error is 10(Network Error): timed out\n"},
    {"networkOther", 10, EINTR, false, "10(Network Error)", "Error is 10(Network Error)\n"},
    {"encodeTimedOut", 11, ETIMEDOUT, false, "11(Encode/decode Error)",
     "Error is 11(Encode/decode Error)\n"},
    {"success", 0, 0, false, "0(No Error)", "Error is 0(No Error)\n"},
    {"argListAlone", -1, 0, false, "-1(Vaskor Arg List Error)", "Error is -1(Vaskor Arg List Error)\n"},
    {"argListWithItems", -1, 0, true, "-1(Vaskor Arg List Error) first, second",
     "Error is -1(Vaskor Arg List Error)\nErrors are:\n\tfirst, second\n"},
    {"listIgnoredElsewhere", 5, 0, true, "5(Permission Denied)", "Error is 5(Permission Denied)\n"},
    {"reserved16", 16, 0, false, "16(Vaskor Error 16)", "Error is 16(Vaskor Error 16)\n"},
    {"reserved41", 41, 0, false, "41(Vaskor Error 41)", "Error is 41(Vaskor Error 41)\n"},
    {"sum42", 42, 0, false, "42(Sys Admin/Owner/Location Error)",
     "Error is 42(Sys Admin/Owner/Location Error)\n"},
    {"sum27", 27, 0, false, "27(Sys Admin/Owner Error)", "Error is 27(Sys Admin/Owner Error)\n"},
    {"internal", 255, 0, false, "255(Vaskor Internal Error)", "Error is 255(Vaskor Internal Error)\n"},
    {"illegal43", 43, 0, false, "illegal return code: 43", "vaskorPrintErrorString: bad return code: 43\n"},
    {"illegal254", 254, 0, false, "illegal return code: 254",
     "vaskorPrintErrorString: bad return code: 254\n"},
    {"illegal256", 256, 0, false, "illegal return code: 256",
     "vaskorPrintErrorString: bad return code: 256\n"},
    {"illegalMinus2", -2, ETIMEDOUT, false, "illegal return code: -2",
     "vaskorPrintErrorString: bad return code: -2\n"},
};

// What f writes to standard output, run in a child process.
template <class F> std::string child_stdout(F f) {
  int fds[2];
  if (pipe(fds) != 0) return "<pipe failed>";
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    f();
    fflush(stdout);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

class ErrorTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorTexts, GetString) {
  const TextCase &c = GetParam();
  quibList *l = c.withList ? two_items() : nullptr;
  errno = c.err;
  char *s = quibGetErrorString(c.code, l);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::string(s), c.text);
  std::free(s);
  if (l) {
    EXPECT_EQ(l->count, 2u);  // only read
    l->clear(1);
    delete l;
  }
}

TEST_P(ErrorTexts, Print) {
  const TextCase &c = GetParam();
  quibList *l = c.withList ? two_items() : nullptr;
  std::string out = child_stdout([&] {
    errno = c.err;
    quibPrintErrorString(c.code, l);
  });
  EXPECT_EQ(out, c.print);
  if (l) {
    l->clear(1);
    delete l;
  }
}

INSTANTIATE_TEST_SUITE_P(All, ErrorTexts, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ErrorTable, ExportedTexts) {
  EXPECT_STREQ(quibErrorStrings[0], "No Error");
  EXPECT_STREQ(quibErrorStrings[11], "Encode/decode Error");
  EXPECT_STREQ(quibErrorStrings[29], "Sys Owner/Location Error");
  for (int i = 16; i <= 41; ++i) {
    if (i >= 27 && i <= 29) continue;
    EXPECT_EQ(std::string(quibErrorStrings[i]), "Vaskor Error " + std::to_string(i));
  }
  EXPECT_STREQ(quibErrorStringArgList, "Vaskor Arg List Error");
  EXPECT_STREQ(quibErrorStringUnknown, "Vaskor Internal Error");
  EXPECT_EQ(quibSysAdminOwnerLocationError, quibSysAdminError + quibSysOwnerError + quibSysLocationError);
}

TEST(ErrorTable, LongListTextIsWhole) {
  quibList l;
  std::string big(70000, 'e');
  l.append(static_cast<quibType *>(new quibString(big.c_str())));
  char *s = quibGetErrorString(-1, &l);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::strlen(s), std::strlen("-1(Vaskor Arg List Error) ") + big.size());
  std::free(s);
  l.clear(1);
}

}  // namespace
