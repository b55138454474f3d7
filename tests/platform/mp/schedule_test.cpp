// The loop schedulers: every iteration once, distinct live thread indexes,
// nesting, and the thread-count bounds.
#include "platform/mp/mp.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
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

// The thread count stays within 1 .. 256, so thread words never alias.
TEST(Runtime, ThreadCountIsCappedAt256) {
  omp_set_num_threads(300);
  EXPECT_EQ(mp_numthreads_(), 256);
  omp_set_num_threads(256);
  EXPECT_EQ(mp_numthreads_(), 256);
  omp_set_num_threads(1);
  EXPECT_EQ(mp_numthreads_(), 1);
}

// The simple schedule gives each thread one run of consecutive
// iterations; the interleave schedule deals runs of `chunk` iterations to
// the threads in turn.
struct Runs {
  std::atomic<int> calls[16];
  std::atomic<long> first[16];
  std::atomic<long> count[16];
  std::atomic<bool> bad{false};
  Runs() {
    for (int i = 0; i < 16; ++i) {
      calls[i] = 0;
      first[i] = 0;
      count[i] = 0;
    }
  }
};

void run_body(long first, long count, long, long word, void *ctx) {
  auto *r = static_cast<Runs *>(ctx);
  const int idx = static_cast<int>(word & 0xff);
  if (idx >= 16) {
    r->bad = true;
    return;
  }
  r->calls[idx]++;
  r->first[idx] = first;
  r->count[idx] = count;
}

TEST(Runtime, SimpleScheduleOneConsecutiveRunPerThread) {
  omp_set_num_threads(4);
  Runs r;
  __mp_simple_sched_(1, 10, 16, run_body, &r);
  EXPECT_FALSE(r.bad);
  std::vector<std::pair<long, long>> runs;
  for (int i = 0; i < 16; ++i) {
    EXPECT_LE(r.calls[i].load(), 1);
    if (r.calls[i]) runs.emplace_back(r.first[i].load(), r.count[i].load());
  }
  std::sort(runs.begin(), runs.end());
  long next = 1, total = 0;
  for (const auto &run : runs) {
    EXPECT_EQ(run.first, next);  // consecutive iterations, step 16
    next = run.first + 16 * run.second;
    total += run.second;
  }
  EXPECT_EQ(total, 10);
  omp_set_num_threads(1);
}

struct Dealt {
  std::atomic<int> owner[64];
  std::atomic<bool> bad{false};
  Dealt() {
    for (auto &o : owner) o = -1;
  }
};

void dealt_body(long first, long count, long, long word, void *ctx) {
  auto *d = static_cast<Dealt *>(ctx);
  if (count < 1 || count > 3) d->bad = true;
  for (long i = 0; i < count; ++i) {
    int expected = -1;
    if (!d->owner[first - 1 + i].compare_exchange_strong(expected, static_cast<int>(word & 0xff))) d->bad = true;
  }
}

TEST(Runtime, InterleaveDealsChunksInTurn) {
  for (int threads : {1, 3, 4}) {
    omp_set_num_threads(threads);
    Dealt d;
    __mp_interleave_sched_(1, 20, 1, dealt_body, 3, &d);
    EXPECT_FALSE(d.bad);
    // Runs of three iterations go to one thread each, and a thread gets
    // every team-th run: run r and run r + team share their thread.
    for (int i = 0; i < 20; ++i) {
      ASSERT_NE(d.owner[i].load(), -1) << i;
      EXPECT_EQ(d.owner[i].load(), d.owner[i / 3 * 3].load());
      if (i + 3 * threads < 20) {
        EXPECT_EQ(d.owner[i].load(), d.owner[i + 3 * threads].load());
      }
    }
  }
  omp_set_num_threads(1);
}

void nested_interleave_body(long, long count, long, long word, void *ctx) {
  auto *o = static_cast<Outer *>(ctx);
  for (long i = 0; i < count; ++i) {
    Dealt d;
    __mp_interleave_sched_(1, 7, 1, dealt_body, 1, &d);
    for (int k = 0; k < 7; ++k)
      if (d.owner[k].load() != (word & 0xff)) o->wrong_index = true;
    o->inner_total += 7;
  }
}

TEST(Runtime, NestedInterleaveRunsInTheCallingThread) {
  omp_set_num_threads(4);
  Outer o;
  __mp_simple_sched_(1, 6, 1, nested_interleave_body, &o);
  EXPECT_EQ(o.inner_total.load(), 42);
  EXPECT_FALSE(o.wrong_index);
  omp_set_num_threads(1);
}

}  // namespace

namespace {


struct IndexSeen {
  std::atomic<long> max_index{-1};
};

void note_index(long, long, long, long word, void *ctx) {
  auto *s = static_cast<IndexSeen *>(ctx);
  long prev = s->max_index.load();
  while ((word & 0xff) > prev && !s->max_index.compare_exchange_weak(prev, word & 0xff)) {
  }
}

// A loop started from inside the caller's own parallel region runs
// serially as thread 0, whatever the caller's thread number: its scratch
// was sized for min(T, count) threads.
TEST(Runtime, LoopsFromTheCallersParallelRegionRunAsThreadZero) {
  omp_set_num_threads(4);
  IndexSeen seen;
#pragma omp parallel num_threads(4)
  {
    __mp_simple_sched_(1, 3, 1, note_index, &seen);
    __mp_interleave_sched_(1, 3, 1, note_index, 1, &seen);
  }
  EXPECT_EQ(seen.max_index.load(), 0);
  omp_set_num_threads(1);
}

}  // namespace
