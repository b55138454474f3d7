// Barrier and events of the skyline helper runtime: barasn_, barsyn_,
// evnasn_, evnpst_, evntrm_ and waiter_.  Before the first set-up there are
// no semaphores: these routines then do nothing (waiter_ returns -1).
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/runtime_state.hpp"

namespace {

using numera_skyline::Runtime;
using numera_skyline::runtime;

// Process numbers 1 .. count must have semaphores.
void check_range(int count) {
  if (count > numera_skyline::kMaxHelpers) numera_skyline::refuse_beyond_setup();
}

}  // namespace

extern "C" {

void barasn_(const int *n) {
  Runtime &r = runtime();
  if (!r.set_up || r.init_barrier) return;
  check_range(*n);
  r.blocked = 0;
  for (int i = 1; i <= *n; ++i) r.sem[i]->p();
  r.init_barrier = true;
}

void barsyn_(const int *n, const int *me) {
  Runtime &r = runtime();
  if (!r.set_up) return;
  check_range(*n);
  if (*me < 1 || *me > *n) numera_skyline::refuse_beyond_setup();
  numera_skyline::lock_take(r.bar_lock);
  if (++r.blocked == *n) {
    for (int i = 1; i <= *n; ++i)
      if (i != *me) r.sem[i]->v();
    r.blocked = 0;
    numera_skyline::lock_give(r.bar_lock);
  } else {
    numera_skyline::lock_give(r.bar_lock);
    r.sem[*me]->p();
  }
}

void evnasn_(int *ev) {
  Runtime &r = runtime();
  if (!r.set_up) return;
  __atomic_store_n(ev, 0, __ATOMIC_RELEASE);
  numera_skyline::lock_take(r.wait_lock);
  r.waiting = 0;
  numera_skyline::lock_give(r.wait_lock);
  r.ncalls.store(0);
  if (!r.initialized) {
    r.initialized = true;
    for (int i = 1; i <= r.numcpus; ++i) {
      r.sem1[i]->p();
      r.sem2[i]->p();
    }
  }
}

void evnpst_(int *ev) {
  Runtime &r = runtime();
  if (!r.set_up) return;
  __atomic_store_n(ev, 1, __ATOMIC_RELEASE);
  int calls = r.ncalls.fetch_add(1) + 1;
  if (calls == 3) {
    r.ncalls.fetch_sub(2);
    calls = 1;
  }
  if (calls == 2)
    for (int i = 1; i <= r.numcpus; ++i) r.sem1[i]->v();
}

void evntrm_(int *ev) {
  Runtime &r = runtime();
  if (!r.set_up) return;
  __atomic_store_n(ev, -1, __ATOMIC_RELEASE);
  for (int i = 2; i <= r.numcpus; ++i) r.sem1[i]->v();
}

int waiter_(const int *me, const int *ev, const int *arr, const int *mode) {
  Runtime &r = runtime();
  if (!r.set_up) return -1;
  const int who = *me;
  if (who < 1 || who > numera_skyline::kMaxHelpers) numera_skyline::refuse_beyond_setup();
  auto event_code = [&] {
    const int e = __atomic_load_n(ev, __ATOMIC_ACQUIRE);
    return e == -1 ? 3 : e == 1 ? 0 : -1;
  };
  if (*mode == 0) {
    if (who == 1) {
      r.sem1[1]->p();
      return 0;
    }
    r.sem1[who]->p();
    return event_code();
  }
  numera_skyline::lock_take(r.wait_lock);
  if (++r.waiting == r.numcpus) {
    for (int i = 1; i <= r.numcpus; ++i)
      if (i != who) r.sem2[i]->v();
    r.waiting = 0;
    numera_skyline::lock_give(r.wait_lock);
  } else {
    numera_skyline::lock_give(r.wait_lock);
    r.sem2[who]->p();
  }
  if (__atomic_load_n(&arr[r.numcpus], __ATOMIC_ACQUIRE) == -1) return 2;
  if (who == 1) return 1;
  r.sem1[who]->p();
  return event_code();
}

}  // extern "C"
