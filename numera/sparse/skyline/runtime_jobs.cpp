// Jobs of the skyline helper runtime: tfork_ posts a job to a helper
// (starting its thread on the first job), forker is the helper's body,
// tjoin_ and ajoin_ wait for helpers to be idle.
//
// Protocol: the poster writes the routine and arguments into the control
// block, then stores -1 into the helper's spin word with release order; the
// helper loads it with acquire order, runs the job and stores 1 with
// release order; a join's acquire load of 1 makes the job's writes visible.
// Waiters spin briefly with the processor pause, then sleep on the word
// until the store that changes it wakes them.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/runtime_state.hpp"

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace numera_skyline {
namespace {

std::atomic<int> alive{0};

void *helper_main(void *block) {
  forker(block);
  alive.fetch_sub(1, std::memory_order_acq_rel);
  return nullptr;
}

}  // namespace

int live_helpers() { return alive.load(std::memory_order_acquire); }

}  // namespace numera_skyline

extern "C" {

void tfork_(const int *id, numera_skyline_job routine, void *w1, void *w2, void *w3, void *w4,
            void *w5, void *w6, void *w7, void *w8, void *w9, void *w10, void *w11, void *w12,
            void *w13, void *w14, void *w15, void *w16, void *w17, void *w18, void *w19,
            void *w20) {
  using namespace numera_skyline;
  Runtime &r = runtime();
  const int i = *id;
  if (!r.set_up || i > r.numcpus || i < 0) {
    std::fflush(stdout);
    std::fprintf(stderr, "tried to start too many threads, aborting %d\n", i);
    std::fflush(stderr);
    std::exit(-1);
  }
  ControlBlock &b = r.blocks[i];
  // A job goes to an idle helper only: a busy one finishes first, so the
  // running job's arguments are never overwritten.
  if (b.id != 0) word_wait_until(r.tsync[i], 1);
  void *words[20] = {w1,  w2,  w3,  w4,  w5,  w6,  w7,  w8,  w9,  w10,
                     w11, w12, w13, w14, w15, w16, w17, w18, w19, w20};
  b.routine = routine;
  for (int k = 0; k < 20; ++k) b.args[k] = words[k];
  if (b.id == 0) {
    b.id = i;
    b.stop = 0;
    word_store(r.tsync[i], -1);
    alive.fetch_add(1, std::memory_order_acq_rel);
    const int rc = pthread_create(&r.threads[i], nullptr, helper_main, &b);
    if (rc != 0) {
      errno = rc;
      std::perror("sproc");
      std::fputs("failed to start a subprocess: aborting\n", stdout);
      std::fflush(stdout);
      std::exit(-1);
    }
  } else {
    word_store(r.tsync[i], -1);
  }
}

void forker(void *block) {
  using namespace numera_skyline;
  Runtime &r = runtime();
  ControlBlock *b = static_cast<ControlBlock *>(block);
  const int id = b->id;
  WaitWord &spin = r.tsync[id];
  for (;;) {
    word_wait_while(spin, 1);
    if (b->stop > 0) return;
    void **w = b->args;
    b->routine(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12],
               w[13], w[14], w[15], w[16], w[17], w[18], w[19]);
    word_store(spin, 1);
  }
}

void tjoin_(const int *id) {
  using namespace numera_skyline;
  const int i = *id;
  if (i < 0 || i >= kSlots) return;
  word_wait_until(runtime().tsync[i], 1);
}

void ajoin_(void) {
  using namespace numera_skyline;
  Runtime &r = runtime();
  const int maxproc = r.maxproc;
  int low = 1, high = maxproc, count = 0;
  unsigned rounds = 0;
  while (count != maxproc) {
    if (r.tsync[low].value.load(std::memory_order_acquire) == 1) {
      ++low;
      ++count;
    } else if (r.tsync[high].value.load(std::memory_order_acquire) == 1) {
      --high;
      ++count;
    } else {
      spin_pause(rounds);
    }
  }
}

}  // extern "C"
