// Parallel region, barrier and global lock of the parallel runtime.
#include "platform/mp/mp.hpp"

#include <omp.h>

#include <mutex>

namespace {

std::mutex global_lock;

}  // namespace

extern "C" {

int mp_in_doacross_loop_(void) { return omp_in_parallel() != 0; }

int __mp_parallel_region_(int team, mp_region_body body, void *ctx) {
  if (team <= 1) {
    body(1, 1, ctx);
    return 1;
  }
  int started = 0;
#pragma omp parallel num_threads(team)
  {
    // Every thread sees the same team size, so either all bodies run or
    // none does.
    const int got = omp_get_num_threads();
#pragma omp master
    started = got;
    if (got == team) body(omp_get_thread_num() + 1, team, ctx);
  }
  return started;
}

void mp_barrier_(void) {
#pragma omp barrier
}

void mp_setlock_(void) { global_lock.lock(); }

void mp_unsetlock_(void) { global_lock.unlock(); }

}  // extern "C"
