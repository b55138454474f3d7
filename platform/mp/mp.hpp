// Loop-level parallel runtime over OpenMP: our stand-in for the compiler's
// multiprocessing runtime that the transform, filter and dense LU code
// parallelise their loops through.  Hidden inside libnumera.
//
// What callers rely on:
//  1. every iteration runs once, and all have finished when a scheduling
//     call returns;
//  2. a loop of c iterations runs on threads numbered 0 .. min(T, c) - 1,
//     and two bodies that run at the same time never carry the same thread
//     index (T is capped at 256 so the low 8 bits of the thread word tell
//     them apart);
//  3. calls nest: a scheduling call made from inside a body runs all its
//     iterations in the calling thread, under that body's index, and
//     returns when they are done; a call made from inside the caller's own
//     OpenMP parallel region (outside our bodies) runs serially as thread 0;
//  4. mp_numthreads_ gives the same value throughout a caller's operation
//     unless the caller changes the OpenMP thread count meanwhile.
#ifndef PLATFORM_MP_MP_HPP
#define PLATFORM_MP_MP_HPP

extern "C" {

// Body of a parallel loop: runs `count` consecutive iterations starting at
// index `first`, advancing by the loop's step.  `unused` is not meaningful;
// the low 8 bits of `thread_word` are the 0-based index of the running
// thread; `ctx` is the caller's context.
typedef void (*mp_body)(long first, long count, long unused, long thread_word, void *ctx);

// Number of threads T that parallel loops use: the OpenMP maximum for the
// calling thread (OMP_NUM_THREADS or omp_set_num_threads), at least 1 and
// at most 256.
int mp_numthreads_(void);

// Simple schedule: iterations first, first+step, ... (count of them) cut
// into one run of consecutive iterations per thread.  count <= 0 does nothing.
void __mp_simple_sched_(long first, long count, long step, mp_body body, void *ctx);

// Interleave schedule: runs of `chunk` iterations dealt to the threads in
// turn.
void __mp_interleave_sched_(long first, long count, long step, mp_body body, long chunk, void *ctx);

}  // extern "C"


// ---- Parallel region, barrier and global lock (used by the dense LU) ----
// A region starts a team of threads that run one body each, all at the same
// time, so bodies may wait for one another (spin on flags, meet at
// mp_barrier_).  None of these entries is exported.
extern "C" {

// Non-zero when the calling thread already runs inside an active parallel
// region (a body of a scheduling call or of a region): a new team started
// there would be a single thread, so callers pick their serial way instead.
int mp_in_doacross_loop_(void);

// Body of a region: `worker` is 1 .. `team`, each number run by exactly one
// thread of the team; `ctx` is the caller's context.
typedef void (*mp_region_body)(int worker, int team, void *ctx);

// Starts a team of `team` threads, each calling body once, and returns when
// all have returned.  Returns the size of the team the runtime started.  If
// that is smaller than `team` (thread limits, nesting, dynamic
// adjustment), no body is called at all and the caller must do the work
// another way; bodies that wait for each other would never finish on a
// short team.  team <= 1 runs body(1, 1, ctx) in the calling thread.
int __mp_parallel_region_(int team, mp_region_body body, void *ctx);

// Holds each thread of the current region until all of them have arrived.
// Outside a region it returns at once.
void mp_barrier_(void);

// The runtime's single global lock, shared by all callers in the process.
void mp_setlock_(void);
void mp_unsetlock_(void);

}  // extern "C"


// ---- Team region with its own barrier (used by the 2-D all-pole wavefront) ----
// For a long run of short loops in one team: the team is started once, and
// its threads meet at mp_team_barrier_ between loops, which spins briefly
// and then sleeps.  Not exported.
extern "C" {

// The team's shared state; lives for one __mp_team_region_ call.
struct mp_team;

// Body of a team region: `worker` is 1 .. `team`, each number run by
// exactly one thread; worker 1 is the calling thread.  `t` is the team's
// barrier state, `ctx` the caller's context.
typedef void (*mp_team_body)(int worker, int team, mp_team *t, void *ctx);

// As __mp_parallel_region_: starts `team` threads each calling body once,
// returns when all have returned, and returns the team size the runtime
// started; if that is smaller than `team` no body runs at all.  team <= 1
// runs body(1, 1, t, ctx) in the calling thread.
int __mp_team_region_(int team, mp_team_body body, void *ctx);

// Holds each thread of the team until all of them have arrived; every
// write made before the barrier by any member is visible to all after it.
void mp_team_barrier_(mp_team *t);

}  // extern "C"

#endif
