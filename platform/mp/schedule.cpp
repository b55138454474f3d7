// Thread count and the two loop schedulers of the parallel runtime.
#include "mp/mp.hpp"

#include <omp.h>

namespace {

constexpr int kMaxThreads = 256;

// Inside a running body a nested loop runs serially in that thread.
bool nested() { return omp_in_parallel() != 0; }

long own_index() { return nested() ? omp_get_thread_num() & 0xff : 0; }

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
    body(first, count, 0, own_index(), ctx);
    return;
  }
#pragma omp parallel num_threads(static_cast<int>(want))
  {
    const long team = omp_get_num_threads();
    const long me = omp_get_thread_num();
    const long base = count / team, extra = count % team;
    const long begin = me * base + (me < extra ? me : extra);
    const long len = base + (me < extra ? 1 : 0);
    if (len > 0) body(first + begin * step, len, 0, me, ctx);
  }
}

void __mp_interleave_sched_(long first, long count, long step, mp_body body, long chunk, void *ctx) {
  if (count <= 0) return;
  if (chunk < 1) chunk = 1;
  const long runs = (count + chunk - 1) / chunk;
  long want = mp_numthreads_();
  if (want > runs) want = runs;
  if (want <= 1 || nested()) {
    const long me = own_index();
    for (long r = 0; r < runs; ++r) {
      const long len = r == runs - 1 ? count - r * chunk : chunk;
      body(first + r * chunk * step, len, 0, me, ctx);
    }
    return;
  }
#pragma omp parallel num_threads(static_cast<int>(want))
  {
    const long team = omp_get_num_threads();
    const long me = omp_get_thread_num();
    for (long r = me; r < runs; r += team) {
      const long len = r == runs - 1 ? count - r * chunk : chunk;
      body(first + r * chunk * step, len, 0, me, ctx);
    }
  }
}

}  // extern "C"
