// Audio configurations, errors and the error handler.  The library leaves
// its codes in errno, which the platform's oserror() reads.
#include "glossel/audio/audio.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

namespace {

struct Report {
  int calls = 0;
  int code = -1;
  std::string format, entry;
  int value = -1;
};
Report g_report;

void recording_handler(int code, const char *format, ...) {
  va_list args;
  va_start(args, format);
  ++g_report.calls;
  g_report.code = code;
  g_report.format = format ? format : "";
  g_report.entry = va_arg(args, const char *);
  g_report.value = va_arg(args, int);
  va_end(args);
}

// Installs the recording handler for one test and gives the old one back.
class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ALseterrorhandler(recording_handler);
    g_report = Report{};
    c_ = ALnewconfig();
    ASSERT_NE(c_, nullptr);
  }
  void TearDown() override {
    if (c_)
      ALfreeconfig(c_);
    ALseterrorhandler(previous_);
  }
  void expect_report(int code, const char *entry, int value) {
    EXPECT_EQ(g_report.calls, 1);
    EXPECT_EQ(g_report.code, code);
    EXPECT_EQ(g_report.entry, entry);
    EXPECT_EQ(g_report.value, value);
    EXPECT_EQ(g_report.format, _ALerrortab[code]);
    EXPECT_EQ(errno, code);
  }
  ALerrorHandlerFunc previous_ = nullptr;
  ALconfigHandle c_ = nullptr;
};

TEST_F(Config, Defaults) {
  EXPECT_EQ(c_->tag, 48002);
  EXPECT_EQ(c_->queuesize, 100000);
  EXPECT_EQ(c_->width, 2);
  EXPECT_EQ(c_->sampfmt, 1);
  EXPECT_EQ(c_->channels, 2);
  EXPECT_EQ(c_->floatmax, 1.0);
  EXPECT_EQ(c_->ringmode, 0);
}

struct SetterCase {
  const char *entry;
  int (*set)(ALconfigHandle, int);
  int ALconfigRecord::*field;
  int value;
  int code;  // 0: accepted
};

class Setters : public Config, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Setters, AcceptOrRefuseLeavingTheRecord) {
  const SetterCase &s = GetParam();
  const int before = c_->*s.field;
  errno = 0;
  if (s.code == 0) {
    EXPECT_EQ(s.set(c_, s.value), 0);
    EXPECT_EQ(c_->*s.field, s.value);
    EXPECT_EQ(g_report.calls, 0);
  } else {
    EXPECT_EQ(s.set(c_, s.value), -1);
    EXPECT_EQ(c_->*s.field, before);
    expect_report(s.code, s.entry, s.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, Setters,
    ::testing::Values(SetterCase{"ALsetqueuesize", ALsetqueuesize, &ALconfigRecord::queuesize, 1, 0},
                      SetterCase{"ALsetqueuesize", ALsetqueuesize, &ALconfigRecord::queuesize, 262139, 0},
                      SetterCase{"ALsetqueuesize", ALsetqueuesize, &ALconfigRecord::queuesize, 0, 10},
                      SetterCase{"ALsetqueuesize", ALsetqueuesize, &ALconfigRecord::queuesize, 262140, 10},
                      SetterCase{"ALsetqueuesize", ALsetqueuesize, &ALconfigRecord::queuesize, -4, 10},
                      SetterCase{"ALsetwidth", ALsetwidth, &ALconfigRecord::width, 1, 0},
                      SetterCase{"ALsetwidth", ALsetwidth, &ALconfigRecord::width, 4, 0},
                      SetterCase{"ALsetwidth", ALsetwidth, &ALconfigRecord::width, 32, 0},
                      SetterCase{"ALsetwidth", ALsetwidth, &ALconfigRecord::width, 64, 0},
                      SetterCase{"ALsetwidth", ALsetwidth, &ALconfigRecord::width, 3, 8},
                      SetterCase{"ALsetwidth", ALsetwidth, &ALconfigRecord::width, 8, 8},
                      SetterCase{"ALsetchannels", ALsetchannels, &ALconfigRecord::channels, 1, 0},
                      SetterCase{"ALsetchannels", ALsetchannels, &ALconfigRecord::channels, 4, 0},
                      SetterCase{"ALsetchannels", ALsetchannels, &ALconfigRecord::channels, 3, 17},
                      SetterCase{"ALsetchannels", ALsetchannels, &ALconfigRecord::channels, 0, 17}));

TEST_F(Config, NullHandleIsReportedWithValue0) {
  EXPECT_EQ(ALsetchannels(nullptr, 2), -1);
  expect_report(2, "ALsetchannels", 0);
}

TEST_F(Config, FreedHandleIsRefusedNotRead) {
  ALconfigHandle c = ALnewconfig();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(ALfreeconfig(c), 0);
  g_report = Report{};
  EXPECT_EQ(ALfreeconfig(c), -1);
  expect_report(2, "ALfreeconfig", static_cast<int>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c))));
  g_report = Report{};
  EXPECT_EQ(ALsetwidth(c, 1), -1);
  EXPECT_EQ(g_report.code, 2);
  // The default record is no configuration of ALnewconfig.
  g_report = Report{};
  EXPECT_EQ(ALsetwidth(&_ALdefault_config, 1), -1);
  EXPECT_EQ(g_report.code, 2);
}

TEST_F(Config, DefaultRecordReachesTheNextConfiguration) {
  const ALconfigRecord saved = _ALdefault_config;
  _ALdefault_config.sampfmt = 32;
  _ALdefault_config.floatmax = 2.0;
  _ALdefault_config.tag = 7;
  ALconfigHandle c = ALnewconfig();
  _ALdefault_config = saved;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sampfmt, 32);
  EXPECT_EQ(c->floatmax, 2.0);
  EXPECT_EQ(c->tag, 48002) << "the tag is set whatever the default holds";
  EXPECT_EQ(ALfreeconfig(c), 0);
}

// Runs fn in a child process; returns what it wrote on stderr.
std::string child_stderr(const std::function<void()> &fn, int *exit_code) {
  int p[2];
  if (pipe(p) != 0)
    return "<pipe failed>";
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    dup2(p[1], 2);
    fn();
    _exit(0);
  }
  close(p[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(p[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(p[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(DefaultHandler, PrintsTheCodeInHexAndTheMessage) {
  int code = -1;
  std::string text = child_stderr(
      [] {
        ALconfigHandle c = ALnewconfig();
        if (ALsetchannels(c, 3) != -1 || errno != 17)
          _exit(2);
        ALfreeconfig(c);
      },
      &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text, "_ALerror: code=11 ALsetchannels: invalid number of channels: 3\n");
}

TEST(DefaultHandler, NullHandlerPrintsNothing) {
  int code = -1;
  std::string text = child_stderr(
      [] {
        ALseterrorhandler(nullptr);
        ALconfigHandle c = ALnewconfig();
        if (ALsetqueuesize(c, 0) != -1 || errno != 10)
          _exit(2);
        ALfreeconfig(c);
        if (ALfreeconfig(c) != -1 || errno != 2)
          _exit(3);
      },
      &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text, "");
}

TEST(ErrorTable, TextsEndInANewlineAndThreeAreNull) {
  for (int code = 0; code < 24; ++code) {
    if (code == 12 || code == 13 || code == 20) {
      EXPECT_EQ(_ALerrortab[code], nullptr) << code;
      continue;
    }
    ASSERT_NE(_ALerrortab[code], nullptr) << code;
    std::string t = _ALerrortab[code];
    EXPECT_EQ(t.rfind("%s", 0), 0u) << code;
    EXPECT_EQ(t.back(), '\n') << code;
  }
  EXPECT_STREQ(_ALerrortab[21], "%s: transfer size (%d) must be a multiple of # channels\n");
}

}  // namespace
