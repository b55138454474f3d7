// Process-wide state of the skyline helper runtime (internal): control
// blocks, spin words, semaphores, the two runtime locks and the counters
// of the barrier and the events.
#ifndef NUMERA_SPARSE_SKYLINE_RUNTIME_STATE_HPP
#define NUMERA_SPARSE_SKYLINE_RUNTIME_STATE_HPP

#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/sync_primitives.hpp"

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace numera_skyline {

// Helper ids 1 .. 35 (id 0 exists but gets no jobs from the driver).
constexpr int kMaxHelpers = 35;
constexpr int kSlots = kMaxHelpers + 1;

// One helper's control block; tdata points at kSlots of them.
struct ControlBlock {
  std::int32_t id;    // the helper's id while its thread exists, else 0
  std::int32_t stop;  // > 0: the helper ends at its next job
  numera_skyline_job routine;
  void *args[20];
  char spare[80];
};
static_assert(sizeof(ControlBlock) == 256, "control blocks are 256 bytes");

// Spin word of one helper: 1 idle, -1 job posted.  Line of its own.
using SpinWord = WaitWord;

struct Runtime {
  bool set_up = false;  // the arena of the original design: made once
  int numcpus = 0;      // helper count of the latest subini_
  int maxproc = 0;      // largest helper count set up so far
  ControlBlock *blocks = nullptr;
  SpinWord tsync[kSlots];
  pthread_t threads[kSlots];
  Semaphore *sem_fork[kSlots] = {};
  Semaphore *sem[kSlots] = {};
  Semaphore *sem1[kSlots] = {};
  Semaphore *sem2[kSlots] = {};
  int bar_lock = 0, wait_lock = 0;
  int blocked = 0, waiting = 0;
  std::atomic<int> ncalls{0};
  bool init_barrier = false, initialized = false;
  bool exit_signal = false;
};

Runtime &runtime();

// Ends the program for a barrier or event request beyond the semaphores
// made at set-up.
[[noreturn]] void refuse_beyond_setup();

// Number of helper threads alive now (for tests).
int live_helpers();

}  // namespace numera_skyline

#endif
