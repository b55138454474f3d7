// Set-up and tear-down of the skyline helper runtime: subini_, rescpu_,
// relcpu_, errqel, numcpux_, parext_ and the exported tdata.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/runtime_state.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void *tdata = nullptr;
}

namespace numera_skyline {

Runtime &runtime() {
  static Runtime *r = new Runtime;  // lives for the process
  return *r;
}

void refuse_beyond_setup() {
  std::fflush(stdout);
  std::fputs("couldn't initiailize multi-processing\n", stderr);
  std::fputs("aborting\n", stderr);
  std::exit(-1);
}

namespace {

[[noreturn]] void refuse_thread_data() {
  std::fflush(stdout);
  std::fputs("couldn't initiailize thread data\n", stderr);
  std::fputs("aborting\n", stderr);
  std::exit(-1);
}

void make_semaphores(Semaphore **array) {
  for (int i = 0; i < kSlots; ++i) {
    if (array[i]) {
      // Made at the first set-up; a later one only records its count.
      continue;
    }
    array[i] = new (std::nothrow) Semaphore(1);
    if (!array[i]) {
      errno = ENOMEM;
      std::perror("usnewsema");
      refuse_beyond_setup();
    }
  }
}

}  // namespace
}  // namespace numera_skyline

extern "C" {

void subini_(const int *n) {
  using namespace numera_skyline;
  Runtime &r = runtime();
  // Everything is made for the largest helper count at once, so later
  // set-ups may ask for more helpers than the first.
  if (*n < 0 || *n > kMaxHelpers) refuse_thread_data();
  if (!r.set_up) {
    r.numcpus = *n;
    void *raw = std::malloc(static_cast<std::size_t>(kSlots) * sizeof(ControlBlock) + 8192);
    if (!raw) refuse_thread_data();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    r.blocks = reinterpret_cast<ControlBlock *>((start & ~std::uintptr_t(4095)) + 4096);
    std::memset(static_cast<void *>(r.blocks), 0, kSlots * sizeof(ControlBlock));
    tdata = r.blocks;
    for (int i = 0; i < kSlots; ++i) r.tsync[i].value.store(1, std::memory_order_release);
    make_semaphores(r.sem_fork);
    make_semaphores(r.sem);
    make_semaphores(r.sem1);
    make_semaphores(r.sem2);
    r.bar_lock = lock_allocate(kMainArena);
    r.wait_lock = r.bar_lock ? lock_allocate(kMainArena) : 0;
    if (!r.bar_lock || !r.wait_lock) {
      std::perror("usnewlock");
      std::fputs("aborting\n", stderr);
      std::exit(-1);
    }
    r.set_up = true;
    errqel(1);
    int ev = 0;
    evnasn_(&ev);
  }
  r.numcpus = *n;
  if (*n > r.maxproc) r.maxproc = *n;
}

void rescpu_(const int *n) {
  const int m = *n + 1;
  subini_(&m);
}

void relcpu_(void) {
  using namespace numera_skyline;
  Runtime &r = runtime();
  if (!r.set_up) return;
  errqel(0);
  int started[kSlots];
  int count = 0;
  for (int i = 1; i <= r.maxproc; ++i) {
    ControlBlock &b = r.blocks[i];
    // A helper still busy with a job finishes it first; stopping it in
    // the middle would leave it spinning for a job that never comes.
    if (b.id != 0) word_wait_until(r.tsync[i], 1);
    b.stop = 1;
    if (b.id != 0) {
      word_store(r.tsync[i], -1);
      started[count++] = i;
    }
    b.id = 0;
  }
  for (int k = 0; k < count; ++k) {
    const int i = started[k];
    pthread_join(r.threads[i], nullptr);
    // The helper has ended: its word reads idle again, so joins return.
    word_store(r.tsync[i], 1);
  }
}

void errqel(int x) {
  // Helpers are threads: they end with the process whatever happens, so
  // the share-group exit signal is only recorded.
  if (x > 0)
    numera_skyline::runtime().exit_signal = true;
  else if (x == 0)
    numera_skyline::runtime().exit_signal = false;
}

void numcpux_(int *n) { *n = numera_skyline::processor_count(); }

void parext_(void) {}

}  // extern "C"
