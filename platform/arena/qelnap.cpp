// Sleeps in clock ticks: qelnap.
#include "platform/arena/worker.hpp"

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern "C" int qelnap(long ticks) {
  platform_arena::Worker *self = platform_arena::current_worker();
  if (self && self->stop.load())
    platform_arena::end_worker();
  if (ticks <= 0) {
    sched_yield();
    return 0;
  }
  long hz = sysconf(_SC_CLK_TCK);
  if (hz <= 0)
    hz = 100;
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(ticks / hz);
  deadline.tv_nsec += static_cast<long>((ticks % hz) * (1000000000L / hz));
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  if (!self) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    return 0;
  }
  // A worker waits on its wake descriptor, for the time left.
  for (;;) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
      left.tv_sec -= 1;
      left.tv_nsec += 1000000000L;
    }
    if (left.tv_sec < 0)
      return 0;
    pollfd p{self->wake_fd, POLLIN, 0};
    ppoll(&p, 1, &left, nullptr);
    if (self->stop.load())
      platform_arena::end_worker();
  }
}
