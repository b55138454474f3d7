// Synchronisation primitives of the skyline helper runtime (internal):
// counting semaphores, the lock table whose 32-bit handles stand for arena
// locks, spin words with release/acquire ordering, and the processor
// count.  Helpers are threads of one process, so none of this needs an
// arena file or memory shared between processes.
#ifndef NUMERA_SPARSE_SKYLINE_SYNC_PRIMITIVES_HPP
#define NUMERA_SPARSE_SKYLINE_SYNC_PRIMITIVES_HPP

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace numera_skyline {

// A counting semaphore: p() takes one unit, waiting while there is none;
// v() gives one back.
class Semaphore {
 public:
  explicit Semaphore(int count) : count_(count) {}
  void p();
  void v();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int count_;
};

// Arena numbers of the lock table: the main arena, then the extra lock
// arenas 0, 1, ... (arena number 1 + a).
constexpr int kMainArena = 0;
// Locks one extra arena holds.
constexpr int kArenaLocks = 4000;

// Allocates a lock in the given arena; returns its handle (>= 1), or 0 when
// the arena is full or memory runs out (errno is set).
int lock_allocate(int arena);
// Frees a lock; unknown or free handles are ignored.
void lock_free(int handle);
// Takes / releases a lock (a lock may be released by any thread); unknown
// handles do nothing.
void lock_take(int handle);
void lock_give(int handle);
// The arena a live handle came from, or -1 for an unknown or free handle.
int lock_arena(int handle);
// The number of extra arenas the table accepts locks for; set once.
void lock_set_extra_arenas(int count);
int lock_extra_arenas();

void sched_yield_now();

// A word that one thread waits on while another changes it.  Changes are
// release stores (seq_cst) and waits acquire loads; a waiter spins with
// the processor pause for a short while, then sleeps on the word until a
// store wakes it, so helpers that wait long take no processor time.
struct alignas(128) WaitWord {
  std::atomic<int> value{0};
  std::atomic<int> sleepers{0};
};

// Stores v and wakes the sleepers of the word.
void word_store(WaitWord &w, int v);
// Waits while the word holds v / until it holds v.
void word_wait_while(WaitWord &w, int v);
void word_wait_until(WaitWord &w, int v);

// Processor pause inside busy-wait loops.  Waits between the steps of a
// factorisation are short, so the first 2^15 rounds (about a millisecond)
// only pause: giving the processor up there would cost a scheduler slice
// at every step on a busy machine.  Longer waits yield now and then, so
// that an idle spinning helper never starves other work.
inline void spin_pause(unsigned &rounds) {
  __builtin_ia32_pause();
  if (++rounds > (1u << 15) && (rounds & 0xff) == 0) sched_yield_now();
}

// Processors available to this process (affinity mask, else online count).
int processor_count();

}  // namespace numera_skyline

#endif
