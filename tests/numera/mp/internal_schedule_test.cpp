// The loop schedulers: every iteration once, distinct live thread indexes,
// nesting, and the thread-count bounds.
#include "mp/mp.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <set>
#include <vector>

namespace {

struct Record {
  std::vector<std::atomic<int>> hits;
  std::atomic<int> live_mask[4];
  std::atomic<bool> clash{false};
  std::atomic<int> max_index{-1};
  long step = 1;
  explicit Record(long n, long s) : hits(n), step(s) {
    for (auto &h : hits) h = 0;
    for (auto &m : live_mask) m = 0;
  }
};

void body(long first, long count, long, long word, void *ctx) {
  auto *r = static_cast<Record *>(ctx);
  const int idx = static_cast<int>(word & 0xff);
  const int bit = 1 << (idx % 32);
  if (r->live_mask[idx / 64 % 4].fetch_or(bit) & bit) r->clash = true;
  int prev = r->max_index.load();
  while (idx > prev && !r->max_index.compare_exchange_weak(prev, idx)) {
  }
  for (long i = 0; i < count; ++i) r->hits[(first - 1) / r->step + i]++;
  r->live_mask[idx / 64 % 4].fetch_and(~bit);
}

TEST(Runtime, EveryIterationOnceWithDistinctLiveIndexes) {
  for (int threads : {1, 2, 3, 4, 8, 15}) {
    omp_set_num_threads(threads);
    EXPECT_EQ(mp_numthreads_(), threads);
    for (long count : {1L, 2L, 7L, 100L, 1001L}) {
      for (long step : {1L, 16L}) {
        Record r(count, step);
        __mp_simple_sched_(1, count, step, body, &r);
        for (auto &h : r.hits) ASSERT_EQ(h.load(), 1);
        EXPECT_FALSE(r.clash);
        EXPECT_LT(r.max_index.load(), std::min<long>(threads, count));
        Record q(count, step);
        __mp_interleave_sched_(1, count, step, body, 1, &q);
        for (auto &h : q.hits) ASSERT_EQ(h.load(), 1);
        EXPECT_FALSE(q.clash);
      }
    }
  }
  omp_set_num_threads(1);
  Record none(1, 1);
  __mp_simple_sched_(1, 0, 1, body, &none);
  __mp_interleave_sched_(1, -3, 1, body, 1, &none);
  EXPECT_EQ(none.hits[0].load(), 0);
}

struct Outer {
  std::atomic<int> inner_total{0};
  std::atomic<bool> wrong_index{false};
};

void inner_body(long, long count, long, long word, void *ctx) {
  auto *o = static_cast<Outer *>(ctx);
  if ((word & 0xff) != omp_get_thread_num()) o->wrong_index = true;
  o->inner_total += static_cast<int>(count);
}

void outer_body(long, long count, long, long, void *ctx) {
  for (long i = 0; i < count; ++i) __mp_simple_sched_(1, 10, 1, inner_body, ctx);
}

TEST(Runtime, NestedCallsFinishInTheCallingThread) {
  omp_set_num_threads(4);
  Outer o;
  __mp_simple_sched_(1, 8, 1, outer_body, &o);
  EXPECT_EQ(o.inner_total.load(), 80);
  EXPECT_FALSE(o.wrong_index);
}

}  // namespace
