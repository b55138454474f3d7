// Plain and pollable semaphores, driven from two threads by tables of steps.
#include "platform/arena/arena.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

enum class Op {
  P,         // main thread: uspsema, expect `value`
  V,         // other thread: usvsema, expect 0
  Readable,  // main thread: descriptor readable now?  expect `value` (0/1)
  StartP,    // other thread starts a P of its own
  Blocked,   // that P has not returned
  Finish,    // that P returns `value` (after the main thread's V)
  MainV,     // main thread: usvsema
};

struct Step {
  Op op;
  int value;
};

struct SemaCase {
  std::string name;
  bool pollable;
  int count;
  std::vector<Step> steps;
};

std::ostream &operator<<(std::ostream &os, const SemaCase &c) { return os << c.name; }

int readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) ? 1 : 0;
}

class SemaphoreSteps : public ::testing::TestWithParam<SemaCase> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sema_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/arena";
    arena_ = usinit(file_.c_str());
    ASSERT_NE(arena_, nullptr);
  }
  void TearDown() override {
    unlink(file_.c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_, file_;
  usarena_t *arena_ = nullptr;
};

TEST_P(SemaphoreSteps, Run) {
  const SemaCase &c = GetParam();
  ussema_t *s = c.pollable ? usnewpollsema(arena_, c.count) : usnewsema(arena_, c.count);
  ASSERT_NE(s, nullptr);
  int fd = c.pollable ? usopenpollsema(s, 0600) : -1;
  if (c.pollable) {
    ASSERT_GE(fd, 0);
  }
  std::future<int> other_p;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step &st = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    switch (st.op) {
      case Op::P:
        EXPECT_EQ(uspsema(s), st.value);
        break;
      case Op::V:
        EXPECT_EQ(std::async(std::launch::async, [s] { return usvsema(s); }).get(), 0);
        break;
      case Op::MainV:
        EXPECT_EQ(usvsema(s), 0);
        break;
      case Op::Readable:
        EXPECT_EQ(readable(fd), st.value);
        break;
      case Op::StartP:
        other_p = std::async(std::launch::async, [s] { return uspsema(s); });
        break;
      case Op::Blocked:
        EXPECT_EQ(other_p.wait_for(50ms), std::future_status::timeout);
        break;
      case Op::Finish:
        ASSERT_EQ(other_p.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(other_p.get(), st.value);
        break;
    }
  }
  if (c.pollable) {
    EXPECT_EQ(usclosepollsema(s), 0);
    usfreepollsema(s, arena_);
  } else {
    usfreesema(s, arena_);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SemaphoreSteps,
    ::testing::Values(
        SemaCase{"PollableWaitThenGrant", true, 0,
                 {{Op::P, 0}, {Op::Readable, 0}, {Op::V, 0}, {Op::Readable, 1}, {Op::P, 0}, {Op::Readable, 0}}},
        SemaCase{"PollableCountsArrivedTogether", true, 0,
                 {{Op::P, 0}, {Op::V, 0}, {Op::V, 0}, {Op::V, 0}, {Op::Readable, 1},
                  {Op::P, 1}, {Op::P, 1}, {Op::P, 0}, {Op::Readable, 0}}},
        SemaCase{"PollableWithCounts", true, 2,
                 {{Op::P, 1}, {Op::P, 1}, {Op::P, 0}, {Op::Readable, 0}, {Op::V, 0}, {Op::Readable, 1}}},
        SemaCase{"PollableVWithoutWaitCounts", true, 0,
                 {{Op::V, 0}, {Op::Readable, 0}, {Op::P, 1}, {Op::P, 0}}},
        SemaCase{"PlainBlocksUntilV", false, 0,
                 {{Op::StartP, 0}, {Op::Blocked, 0}, {Op::MainV, 0}, {Op::Finish, 1}}},
        SemaCase{"PlainTakesCountsThenBlocks", false, 2,
                 {{Op::P, 1}, {Op::P, 1}, {Op::StartP, 0}, {Op::Blocked, 0}, {Op::MainV, 0}, {Op::Finish, 1}}},
        SemaCase{"PlainVBeforePDoesNotBlock", false, 0,
                 {{Op::V, 0}, {Op::P, 1}}}),
    [](const ::testing::TestParamInfo<SemaCase> &i) { return i.param.name; });

TEST(Semaphore, BadArgumentsAreRefused) {
  errno = 0;
  EXPECT_EQ(usnewsema(nullptr, 1), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(usnewpollsema(nullptr, 0), nullptr);
  EXPECT_EQ(uspsema(nullptr), -1);
  EXPECT_EQ(usvsema(nullptr), -1);
  EXPECT_EQ(usopenpollsema(nullptr, 0600), -1);
  usfreesema(nullptr, nullptr);
}

TEST(Semaphore, ClosedPollableKeepsCounting) {
  char tmpl[] = "/tmp/sema_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string file = std::string(tmpl) + "/arena";
  usarena_t *arena = usinit(file.c_str());
  ASSERT_NE(arena, nullptr);
  ussema_t *plain = usnewsema(arena, 1);
  EXPECT_EQ(usnewsema(arena, -1), nullptr);
  errno = 0;
  EXPECT_EQ(usopenpollsema(plain, 0600), -1) << "a plain semaphore has no descriptor";
  EXPECT_EQ(errno, EINVAL);
  ussema_t *s = usnewpollsema(arena, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(usclosepollsema(s), 0);
  errno = 0;
  EXPECT_EQ(usopenpollsema(s, 0600), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(uspsema(s), 0);
  EXPECT_EQ(usvsema(s), 0);
  EXPECT_EQ(usvsema(s), 0);
  EXPECT_EQ(uspsema(s), 1);
  usfreepollsema(s, arena);
  usfreesema(plain, arena);
  unlink(file.c_str());
  rmdir(tmpl);
}

}  // namespace
