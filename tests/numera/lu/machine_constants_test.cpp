// r1mach_, d1mach_, i1mach_: the table values to the bit, and the fatal
// out-of-range line on standard output with a failing exit status.
#include <numera/lu/lu.h>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
std::uint64_t bits(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

TEST(MachineConstants, SingleAndDoubleAreTheIeeeValues) {
  const float singles[] = {FLT_MIN, FLT_MAX, std::ldexp(1.0f, -24), FLT_EPSILON,
                           static_cast<float>(std::log10(2.0L))};
  const double doubles[] = {DBL_MIN, DBL_MAX, std::ldexp(1.0, -53), DBL_EPSILON,
                            static_cast<double>(std::log10(2.0L))};
  const std::uint32_t single_bits[] = {0x00800000u, 0x7F7FFFFFu, 0x33800000u, 0x34000000u,
                                       0x3E9A209Bu};
  const std::uint64_t double_bits[] = {0x0010000000000000ull, 0x7FEFFFFFFFFFFFFFull,
                                       0x3CA0000000000000ull, 0x3CB0000000000000ull,
                                       0x3FD34413509F79FFull};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(bits(r1mach_(&i)), single_bits[i - 1]) << i;
    EXPECT_EQ(bits(d1mach_(&i)), double_bits[i - 1]) << i;
    EXPECT_EQ(bits(r1mach_(&i)), bits(singles[i - 1])) << i;
    EXPECT_EQ(bits(d1mach_(&i)), bits(doubles[i - 1])) << i;
  }
  int four = 4, three = 3;
  EXPECT_EQ(r1mach_(&four), std::nextafter(1.0f, 2.0f) - 1.0f);
  EXPECT_EQ(d1mach_(&three), (std::nextafter(1.0, 2.0) - 1.0) / 2);
}

TEST(MachineConstants, IntegersAreTheTable) {
  const int expect[16] = {5,  6,  7,    6,   32, 1,     2,   31, INT_MAX,
                          2, 24, -125, 128, 53, -1021, 1024};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(i1mach_(&i), expect[i - 1]) << i;
}

struct Outcome {
  std::string out;
  int status;
};

// Runs fn in a child process with its standard output on a pipe.
Outcome run_child(const std::function<void()> &fn) {
  int fd[2];
  if (pipe(fd) != 0) return {"pipe failed", -1};
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    dup2(fd[1], STDOUT_FILENO);
    fn();
    std::fflush(stdout);
    _exit(0);  // fn should not return
  }
  close(fd[1]);
  std::string out;
  char buf[256];
  ssize_t got;
  while ((got = read(fd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1000};
}

TEST(MachineConstants, OutOfRangeIndexPrintsTheLineAndFails) {
  const struct {
    std::function<void(int)> call;
    int index;
    const char *line;
  } cases[] = {
      {[](int i) { d1mach_(&i); }, 0, " D1MACH - I OUT OF BOUNDS         0\n"},
      {[](int i) { d1mach_(&i); }, 6, " D1MACH - I OUT OF BOUNDS         6\n"},
      {[](int i) { r1mach_(&i); }, 6, " R1MACH - I OUT OF BOUNDS         6\n"},
      {[](int i) { r1mach_(&i); }, -12, " R1MACH - I OUT OF BOUNDS       -12\n"},
      {[](int i) { i1mach_(&i); }, 17, " I1MACH - I OUT OF BOUNDS        17\n"},
      {[](int i) { i1mach_(&i); }, 0, " I1MACH - I OUT OF BOUNDS         0\n"},
      {[](int i) { i1mach_(&i); }, INT_MIN, " I1MACH - I OUT OF BOUNDS**********\n"},
  };
  for (const auto &c : cases) {
    const Outcome o = run_child([&] { c.call(c.index); });
    EXPECT_EQ(o.out, c.line);
    EXPECT_EQ(o.status, 1) << c.line;
  }
}

}  // namespace
