// Lock pools of the skyline helper runtime: asglok_, rellok_, newarena,
// onlock_ and unlock_.  Lock handles are 32-bit indices into the runtime's
// lock table, so they fit the Fortran integer arrays that hold them.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/runtime_state.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void refuse_lock(int index) {
  std::perror("usnewlock");
  std::fprintf(stderr, "asglok: couldn't allocate locks, aborting %d\n", index);
  std::exit(-1);
}

// Arena number of lock index i of a pool of n locks: the first n mod 4000
// from the main arena (all of them when n <= 4000), then 4000 from each
// extra arena in turn.
int arena_of(int i, int n) {
  using numera_skyline::kArenaLocks;
  if (n <= kArenaLocks) return numera_skyline::kMainArena;
  const int k = n / kArenaLocks, rest = n - kArenaLocks * k;
  return i < rest ? numera_skyline::kMainArena : 1 + (i - rest) / kArenaLocks;
}

}  // namespace

extern "C" {

int newarena(int n) {
  const int k = n / numera_skyline::kArenaLocks;
  // The extra arenas are made once, by the first request that needs them.
  if (numera_skyline::lock_extra_arenas() == 0) numera_skyline::lock_set_extra_arenas(k);
  return k;
}

void asglok_(int *locks, const int *n) {
  using namespace numera_skyline;
  const int count = *n;
  if (count <= 0) return;
  if (count > kArenaLocks) newarena(count);
  for (int i = 0; i < count; ++i) {
    // No arena before the first set-up; an extra arena beyond those made
    // by the first request, or a full one, gives no lock either.
    const int h = runtime().set_up ? lock_allocate(arena_of(i, count)) : (errno = EINVAL, 0);
    if (h == 0) refuse_lock(i);
    locks[i] = h;
  }
}

void rellok_(const int *locks, const int *n) {
  for (int i = 0; i < *n; ++i) numera_skyline::lock_free(locks[i]);
}

void onlock_(const int *lock) { numera_skyline::lock_take(*lock); }

void unlock_(const int *lock) { numera_skyline::lock_give(*lock); }

}  // extern "C"
