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
//     iterations in the calling thread, under that thread's own index, and
//     returns when they are done;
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

#endif
