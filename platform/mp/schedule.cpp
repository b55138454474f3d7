// Thread count and the two loop schedulers of the parallel runtime.
#include "platform/mp/mp.hpp"

#include <omp.h>

namespace {

constexpr int kMaxThreads = 256;

// Inside an OpenMP team (one of our bodies, or the caller's own parallel
// region) a loop runs serially in the calling thread.
bool nested() { return omp_in_parallel() != 0; }

// Index of the body this thread is running, -1 outside any body.  A loop
// nested in a body runs under that body's index, so concurrent bodies keep
// distinct indexes; a loop started outside our bodies (also from inside the
// caller's own parallel region) runs as thread 0, within the scratch its
// caller sized for min(T, count) threads.
thread_local long t_body_index = -1;

long serial_index() { return t_body_index >= 0 ? t_body_index : 0; }

void run_body(mp_body body, long first, long count, long index, void *ctx) {
  const long saved = t_body_index;
  t_body_index = index;
  body(first, count, 0, index, ctx);
  t_body_index = saved;
}

}  // namespace

extern "C" {

int mp_numthreads_(void) {
  int t = omp_get_max_threads();
  if (t < 1) t = 1;
  if (t > kMaxThreads) t = kMaxThreads;
  return t;
}

void __mp_simple_sched_(long first, long count, long step, mp_body body, void *ctx) {
  if (count <= 0) return;
  long want = mp_numthreads_();
  if (want > count) want = count;
  if (want <= 1 || nested()) {
    run_body(body, first, count, serial_index(), ctx);
    return;
  }
#pragma omp parallel num_threads(static_cast<int>(want))
  {
    const long team = omp_get_num_threads();
    const long me = omp_get_thread_num();
    const long base = count / team, extra = count % team;
    const long begin = me * base + (me < extra ? me : extra);
    const long len = base + (me < extra ? 1 : 0);
    if (len > 0) run_body(body, first + begin * step, len, me, ctx);
  }
}

void __mp_interleave_sched_(long first, long count, long step, mp_body body, long chunk, void *ctx) {
  if (count <= 0) return;
  if (chunk < 1) chunk = 1;
  const long runs = (count + chunk - 1) / chunk;
  long want = mp_numthreads_();
  if (want > runs) want = runs;
  if (want <= 1 || nested()) {
    const long me = serial_index();
    for (long r = 0; r < runs; ++r) {
      const long len = r == runs - 1 ? count - r * chunk : chunk;
      run_body(body, first + r * chunk * step, len, me, ctx);
    }
    return;
  }
#pragma omp parallel num_threads(static_cast<int>(want))
  {
    const long team = omp_get_num_threads();
    const long me = omp_get_thread_num();
    for (long r = me; r < runs; r += team) {
      const long len = r == runs - 1 ? count - r * chunk : chunk;
      run_body(body, first + r * chunk * step, len, me, ctx);
    }
  }
}

}  // extern "C"
