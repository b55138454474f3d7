// Workers started by sproc: running, joining, and stopping them in each
// wait of the layer.
#include "platform/arena/arena.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

int task_count() {
  DIR *d = opendir("/proc/self/task");
  if (!d)
    return -1;
  int n = 0;
  while (dirent *e = readdir(d))
    n += e->d_name[0] != '.';
  closedir(d);
  return n;
}

enum class Wait { Select, PlainP, Nap };

struct WorkerCtx {
  Wait wait;
  ussema_t *sema = nullptr;
  int fd = -1;
  std::atomic<int> entered{0};
  std::atomic<int> left_wait{0};
};

void waiting_worker(void *p) {
  WorkerCtx *c = static_cast<WorkerCtx *>(p);
  c->entered = 1;
  switch (c->wait) {
    case Wait::Select: {
      fd_set r;
      FD_ZERO(&r);
      FD_SET(c->fd, &r);
      sprocselect(c->fd + 1, &r, nullptr, nullptr, nullptr);
      break;
    }
    case Wait::PlainP:
      uspsema(c->sema);
      break;
    case Wait::Nap:
      qelnap(100000000L);  // about eleven days at 100 ticks a second
      break;
  }
  c->left_wait = 1;
}

class StopWorker : public ::testing::TestWithParam<Wait> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sproc_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/arena";
    arena_ = usinit(file_.c_str());
    ASSERT_NE(arena_, nullptr);
    ASSERT_EQ(pipe(pipe_), 0);
  }
  void TearDown() override {
    close(pipe_[0]);
    close(pipe_[1]);
    unlink(file_.c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_, file_;
  usarena_t *arena_ = nullptr;
  int pipe_[2] = {-1, -1};
};

TEST_P(StopWorker, EndsTheWaitAndJoins) {
  const int tasks_before = task_count();
  WorkerCtx ctx;
  ctx.wait = GetParam();
  ctx.sema = usnewsema(arena_, 0);
  ctx.fd = pipe_[0];
  ASSERT_NE(ctx.sema, nullptr);
  pid_t id = sproc(waiting_worker, PR_SALL, &ctx);
  ASSERT_GT(id, 0);
  for (int i = 0; i < 5000 && !ctx.entered; ++i)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(ctx.entered.load(), 1) << "the worker runs";
  std::this_thread::sleep_for(20ms);  // let it settle in its wait
  EXPECT_EQ(task_count(), tasks_before + 1);

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sprocstop(id), 0);
  auto took = std::chrono::steady_clock::now() - start;
  // The wait would last for days; the stop ends it at once (well under a
  // millisecond when the machine is quiet; the bound leaves room for a
  // machine that runs the whole suite at once).
  EXPECT_LT(took, 1000ms);
  EXPECT_EQ(ctx.left_wait.load(), 0) << "the worker's thread ended inside its wait";
  // A joined thread's /proc entry can outlive the join by a moment (the
  // kernel wakes the joiner before it has released the task).
  for (int i = 0; i < 2000 && task_count() != tasks_before; ++i)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(task_count(), tasks_before);
  errno = 0;
  EXPECT_EQ(sprocstop(id), -1) << "a stopped worker is gone";
  EXPECT_EQ(errno, ESRCH);
  usfreesema(ctx.sema, arena_);
}

INSTANTIATE_TEST_SUITE_P(Waits, StopWorker, ::testing::Values(Wait::Select, Wait::PlainP, Wait::Nap),
                         [](const ::testing::TestParamInfo<Wait> &i) {
                           switch (i.param) {
                             case Wait::Select: return std::string("Select");
                             case Wait::PlainP: return std::string("PlainP");
                             case Wait::Nap: return std::string("Nap");
                           }
                           return std::string("Unknown");
                         });

void add_one(void *p) { ++*static_cast<std::atomic<int> *>(p); }

TEST(Sproc, RunsTheEntryAndJoins) {
  const int tasks_before = task_count();
  std::atomic<int> runs{0};
  pid_t a = sproc(add_one, PR_SALL, &runs);
  pid_t b = sproc(add_one, PR_SALL, &runs);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(sprocjoin(a), 0);
  EXPECT_EQ(sprocstop(b), 0) << "stopping a worker that returned joins it";
  EXPECT_EQ(runs.load(), 2);
  for (int i = 0; i < 2000 && task_count() != tasks_before; ++i)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(task_count(), tasks_before);
  errno = 0;
  EXPECT_EQ(sprocjoin(a), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(Sproc, BadArguments) {
  errno = 0;
  EXPECT_EQ(sproc(nullptr, PR_SALL, nullptr), -1);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  EXPECT_EQ(sprocstop(0), -1);
  EXPECT_EQ(errno, ESRCH);
}

struct SelfStop {
  std::atomic<pid_t> id{0};
  int result = 0;
  int error = 0;
  std::atomic<int> done{0};
};

void stop_myself(void *p) {
  SelfStop *s = static_cast<SelfStop *>(p);
  while (s->id.load() == 0)
    qelnap(0);
  s->result = sprocstop(s->id.load());
  s->error = errno;
  s->done = 1;
}

TEST(Sproc, AWorkerCannotStopItself) {
  SelfStop s;
  pid_t id = sproc(stop_myself, PR_SALL, &s);
  ASSERT_GT(id, 0);
  s.id = id;
  while (!s.done)  // joining now would take the worker out of reach
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(sprocjoin(id), 0);
  EXPECT_EQ(s.result, -1);
  EXPECT_EQ(s.error, EDEADLK);
}

struct SelectCtx {
  int fd = -1;
  int ready_now = -99, ready_later = -99;
  bool bit_set = false;
  int quiet = -99;
};

void select_worker(void *p) {
  SelectCtx *c = static_cast<SelectCtx *>(p);
  fd_set r;
  FD_ZERO(&r);
  FD_SET(c->fd, &r);
  timeval zero{0, 0};
  c->quiet = sprocselect(c->fd + 1, &r, nullptr, nullptr, &zero);
  FD_ZERO(&r);
  FD_SET(c->fd, &r);
  c->ready_later = sprocselect(c->fd + 1, &r, nullptr, nullptr, nullptr);
  c->bit_set = FD_ISSET(c->fd, &r);
}

TEST(Sprocselect, ReportsTheCallersDescriptorsOnly) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  SelectCtx ctx;
  ctx.fd = p[0];
  pid_t id = sproc(select_worker, PR_SALL, &ctx);
  ASSERT_GT(id, 0);
  std::this_thread::sleep_for(10ms);
  ASSERT_EQ(write(p[1], "x", 1), 1);
  EXPECT_EQ(sprocjoin(id), 0);
  EXPECT_EQ(ctx.quiet, 0) << "nothing ready, zero timeout";
  EXPECT_EQ(ctx.ready_later, 1) << "the wake descriptor is not counted";
  EXPECT_TRUE(ctx.bit_set);
  close(p[0]);
  close(p[1]);
}

}  // namespace
