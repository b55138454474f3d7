// The skyline helper runtime: jobs and joins, fresh helpers per call, the
// fatal messages, lock pools and their arenas, barrier and events.
#include <numera/sparse/skyline/skyline.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "numera/sparse/skyline/runtime_state.hpp"
#include "numera/sparse/skyline/sync_primitives.hpp"
#include "numera/sparse/skyline/task_kernels.hpp"
#include "skyline/skyline_support.hpp"

namespace {

using skyline_test::run_child;

// Every test runs with the runtime set up for four helpers (the first
// set-up of this program primes the event semaphores of helpers 1 .. 4).
class Runtime : public ::testing::Test {
 protected:
  void SetUp() override {
    const int n = 4;
    subini_(&n);
  }
  void TearDown() override {
    relcpu_();
    EXPECT_EQ(numera_skyline::live_helpers(), 0);
  }
};

// A job that counts into the int its first argument points at, and notes
// how many jobs its own thread has run.
thread_local int jobs_on_this_thread = 0;
void count_job(void *counter, void *seen, void *, void *, void *, void *, void *, void *, void *,
               void *, void *, void *, void *, void *, void *, void *, void *, void *, void *,
               void *) {
  ++*static_cast<int *>(counter);
  *static_cast<int *>(seen) = ++jobs_on_this_thread;
}

void post(int id, int *counter, int *seen) {
  tfork_(&id, count_job, counter, seen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr);
}

TEST_F(Runtime, PostsAndJoinsTenThousandJobs) {
  int counters[5] = {}, seen[5] = {};
  for (int k = 0; k < 10000; ++k) {
    const int id = 1 + k % 4;
    post(id, &counters[id], &seen[id]);
    if (k % 3 == 0) tjoin_(&id);
  }
  ajoin_();
  for (int id = 1; id <= 4; ++id) {
    EXPECT_EQ(counters[id], 2500);
    EXPECT_EQ(seen[id], 2500);  // one thread per helper for the whole call
  }
  EXPECT_EQ(numera_skyline::live_helpers(), 4);
}

TEST_F(Runtime, EveryCallStartsFreshHelpers) {
  int counter = 0, seen = 0;
  for (int call = 0; call < 3; ++call) {
    post(2, &counter, &seen);
    post(2, &counter, &seen);
    const int id = 2;
    tjoin_(&id);
    EXPECT_EQ(seen, 2) << "call " << call;  // a new thread: its count restarted
    relcpu_();
    EXPECT_EQ(numera_skyline::live_helpers(), 0);
  }
  EXPECT_EQ(counter, 6);
  // The control blocks record no helper after the tear-down.
  const auto *blocks = static_cast<const numera_skyline::ControlBlock *>(tdata);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(blocks[i].id, 0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(tdata) % 4096, 0u);
}

TEST_F(Runtime, RelcpuWaitsForRunningJob) {
  std::atomic<int> release{0};
  static std::atomic<int> *gate;
  gate = &release;
  int done = 0;
  auto slow = [](void *d, void *, void *, void *, void *, void *, void *, void *, void *, void *,
                 void *, void *, void *, void *, void *, void *, void *, void *, void *, void *) {
    while (gate->load() == 0) std::this_thread::yield();
    *static_cast<int *>(d) = 1;
  };
  const int id = 1;
  tfork_(&id, slow, &done, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr);
  std::thread opener([&] { release.store(1); });
  relcpu_();  // neither hangs nor stops the job half-way
  opener.join();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(numera_skyline::live_helpers(), 0);
}

TEST_F(Runtime, ForkBeyondHelperCountStops) {
  const skyline_test::ChildResult r = run_child([] {
    const int n = 2;
    subini_(&n);
    int counter = 0, seen = 0;
    post(3, &counter, &seen);
  });
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "tried to start too many threads, aborting 3\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(Runtime, SetupBeyondCapacityStops) {
  const skyline_test::ChildResult r = run_child([] {
    const int n = 36;
    subini_(&n);
  });
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "couldn't initiailize thread data\naborting\n");
}

TEST_F(Runtime, FactorWithTooManyProcessesStops) {
  for (int nproc : {0, 34}) {
    const skyline_test::ChildResult r = run_child([nproc] {
      double a[1] = {2}, dinv[1];
      int idiag[1] = {1}, n = 1, jstart = 1;
      dskyj_(a, idiag, dinv, &nproc, &n, &jstart);
    });
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "tried to start too many threads, aborting " + std::to_string(nproc - 1) + "\n");
  }
}

// rescpu_ sets up one helper more than asked; the latest count limits tfork_.
TEST_F(Runtime, RescpuRecordsOneMore) {
  const int n = 1;
  rescpu_(&n);
  EXPECT_EQ(numera_skyline::runtime().numcpus, 2);
  int counter = 0, seen = 0;
  post(2, &counter, &seen);
  ajoin_();
  EXPECT_EQ(counter, 1);
}

TEST_F(Runtime, LockPoolsSplitAcrossArenas) {
  std::vector<int> locks(4001, 0);
  int n = 4000;
  asglok_(locks.data(), &n);
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(numera_skyline::lock_arena(locks[i]), numera_skyline::kMainArena);
  onlock_(&locks[17]);
  unlock_(&locks[17]);
  rellok_(locks.data(), &n);
  EXPECT_EQ(numera_skyline::lock_arena(locks[0]), -1);

  n = 4001;
  asglok_(locks.data(), &n);
  EXPECT_EQ(numera_skyline::lock_arena(locks[0]), numera_skyline::kMainArena);
  for (int i = 1; i < 4001; ++i) ASSERT_EQ(numera_skyline::lock_arena(locks[i]), 1) << i;
  EXPECT_EQ(newarena(4001), 1);

  // The extra arena is full now: a second pool that needs it stops.
  const skyline_test::ChildResult r = run_child([] {
    std::vector<int> more(4001);
    int m = 4001;
    asglok_(more.data(), &m);
  });
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "usnewlock: Cannot allocate memory\nasglok: couldn't allocate locks, aborting 1\n");
  rellok_(locks.data(), &n);
}

TEST_F(Runtime, LockExcludesAndUnknownHandlesAreIgnored) {
  int lock = 0, one = 1;
  asglok_(&lock, &one);
  long total = 0;
  auto work = [&] {
    for (int k = 0; k < 20000; ++k) {
      onlock_(&lock);
      ++total;
      unlock_(&lock);
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(total, 40000);
  rellok_(&lock, &one);
  const int bogus[3] = {0, -5, 2000000000};
  for (const int &h : bogus) {
    onlock_(&h);
    unlock_(&h);
  }
  rellok_(bogus, &one);
}

TEST_F(Runtime, BarrierOfN) {
  const int n = 4;
  barasn_(&n);
  std::atomic<int> arrived{0};
  std::atomic<int> bad{0};
  auto member = [&](int me) {
    for (int round = 1; round <= 50; ++round) {
      arrived.fetch_add(1);
      barsyn_(&n, &me);
      if (arrived.load() < round * n) bad.fetch_add(1);
      barsyn_(&n, &me);
    }
  };
  std::vector<std::thread> ts;
  for (int me = 2; me <= n; ++me) ts.emplace_back(member, me);
  member(1);
  for (auto &t : ts) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(arrived.load(), 200);
}

TEST_F(Runtime, SecondEventPostWakesWaiter) {
  const int two = 2;
  subini_(&two);  // events work on helpers 1 .. 2 now
  int ev = 5, arr[3] = {0, 0, 0};
  evnasn_(&ev);
  EXPECT_EQ(ev, 0);
  std::atomic<int> code{-100};
  std::thread waiter([&] {
    const int me = 2, mode = 0;
    code.store(waiter_(&me, &ev, arr, &mode));
  });
  evnpst_(&ev);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(code.load(), -100);  // the first post wakes nobody
  evnpst_(&ev);
  waiter.join();
  EXPECT_EQ(code.load(), 0);
  // The second post also gave process 1 its wake-up.
  const int me = 1, mode = 0;
  EXPECT_EQ(waiter_(&me, &ev, arr, &mode), 0);
  // A terminated event wakes the others with 3.
  std::thread term_waiter([&] {
    const int w = 2, m0 = 0;
    code.store(waiter_(&w, &ev, arr, &m0));
  });
  evntrm_(&ev);
  term_waiter.join();
  EXPECT_EQ(code.load(), 3);
  EXPECT_EQ(ev, -1);
}

TEST_F(Runtime, WaiterGateWithStopMark) {
  const int two = 2;
  subini_(&two);
  int ev = 0, arr[3] = {0, 0, -1};
  evnasn_(&ev);
  std::atomic<int> code{-100};
  std::thread other([&] {
    const int me = 2, mode = 1;
    code.store(waiter_(&me, &ev, arr, &mode));
  });
  const int me = 1, mode = 1;
  EXPECT_EQ(waiter_(&me, &ev, arr, &mode), 2);
  other.join();
  EXPECT_EQ(code.load(), 2);
}

TEST_F(Runtime, ProcessorCountAndNoOps) {
  int n = 0;
  numcpux_(&n);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, static_cast<int>(std::thread::hardware_concurrency()));
  parext_();
  relcpu_();  // switches the exit signal off
  EXPECT_FALSE(numera_skyline::runtime().exit_signal);
  errqel(1);
  EXPECT_TRUE(numera_skyline::runtime().exit_signal);
  errqel(-1);  // negative: no change
  EXPECT_TRUE(numera_skyline::runtime().exit_signal);
  errqel(0);
  EXPECT_FALSE(numera_skyline::runtime().exit_signal);
}

// The band kernel for four columns refuses a one-row block.
TEST(SkylineKernels, FourColumnsOnOneRowStop) {
  const skyline_test::ChildResult r = run_child([] {
    double a[8] = {}, wbig[96 * 4] = {}, w2[96 * 4] = {}, dinv[8] = {}, w[96 * 96] = {};
    int idiag[8] = {1, 2, 3, 4, 5, 6, 7, 8}, ifirst[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int cols[4] = {2, 3, 4, 5}, lpos[4] = {1, 2, 3, 4}, lcnt[4] = {1, 2, 3, 4};
    const int jb = 1, jend = 1, nb = 96, four = 4, flag = 1;
    trs4j_(a, idiag, wbig, w2, &jb, &jend, ifirst, &nb, dinv, w, cols, lpos, &four, lcnt, &flag);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " SOLVER ERROR, rank cannot be 1\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace

// ---- the diagonal block's two vector widths ----

namespace {

struct DiagonalCase {
  int n, maxh;
  unsigned seed;
  int jstart;
};

class DiagonalWidths : public ::testing::TestWithParam<DiagonalCase> {};

// The processor's widest vectors and the portable ones factor every block
// of a profile to the same bits (blocks in turn on one array, as the driver
// leaves them between steps), including short last blocks and restarts.
TEST_P(DiagonalWidths, SameBits) {
  const DiagonalCase c = GetParam();
  const skyline_test::Matrix m = skyline_test::random_profile(c.n, c.maxh, c.seed);
  for (bool reversed : {false, true}) {
    const skyline_test::Profile p =
        reversed ? skyline_test::reversed_form(m) : skyline_test::plain_form(m);
    std::vector<double> a[2] = {p.a, p.a};
    std::vector<double> dinv[2] = {std::vector<double>(m.n, 0.5), std::vector<double>(m.n, 0.5)};
    std::vector<double> w[2] = {std::vector<double>(96 * 96), std::vector<double>(96 * 96)};
    for (int jb = 1; jb <= m.n; jb += 96) {
      const int jend = std::min(jb + 95, m.n);
      for (int v = 0; v < 2; ++v)
        numera_skyline::diagonal_block_variant(v == 0, reversed, w[v].data(), 96, a[v].data(),
                                               p.idiag.data(), jb, jend, dinv[v].data(),
                                               c.jstart);
      // The dense copies after each block (their upper triangles are written).
      for (int col = 0; col <= jend - jb; ++col)
        ASSERT_EQ(0, std::memcmp(&w[0][96 * col], &w[1][96 * col], col * sizeof(double)))
            << "w column " << col << " block " << jb << " reversed " << reversed;
    }
    EXPECT_EQ(0, std::memcmp(a[0].data(), a[1].data(), a[0].size() * sizeof(double)))
        << "reversed " << reversed;
    EXPECT_EQ(0, std::memcmp(dinv[0].data(), dinv[1].data(), m.n * sizeof(double)))
        << "reversed " << reversed;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, DiagonalWidths,
                         ::testing::Values(DiagonalCase{95, 40, 1u, 1}, DiagonalCase{250, 120, 2u, 1},
                                           DiagonalCase{301, 300, 3u, 1},
                                           DiagonalCase{203, 7, 4u, 1},
                                           DiagonalCase{250, 200, 5u, 131}));

}  // namespace

// ---- the update kernels ----

namespace {

struct UpdateCase {
  int m;      // listed columns
  int first;  // the group's first list position
  int count;  // its columns
  int cut;    // rows per task (0: the group's rows in one task)
};

class UpdateKernels : public ::testing::TestWithParam<UpdateCase> {};

// Every update kernel this processor runs, on a group of listed columns of
// a profile whose listed rows and columns are spread with gaps, gives the
// bits of the products subtracted one by one in order (the plain formula),
// whether the group's rows come in one task or in ranges; entries outside
// the group and above each column's own position stay untouched.
TEST_P(UpdateKernels, EveryVariantAsTheFormula) {
  const UpdateCase c = GetParam();
  const int nb = 96;
  std::mt19937 gen(7u + static_cast<unsigned>(c.m * 31 + c.first));
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // Listed columns 3, 5, 6, 8, 9, 11, ... of a full-height profile.
  std::vector<int> list;
  for (int j = 3; static_cast<int>(list.size()) < c.m; ++j)
    if (j % 3 != 1) list.push_back(j);
  const int n = list.back();
  std::vector<double> w2(static_cast<std::size_t>(c.m) * nb), wb(w2.size());
  for (double &x : w2) x = u(gen);
  for (double &x : wb) x = u(gen);
  for (bool reversed : {false, true}) {
    // Full-height columns: column j holds rows 1 .. j.
    std::vector<int> idiag(n);
    std::size_t size = 0;
    for (int j = 1; j <= n; ++j) {
      idiag[j - 1] = static_cast<int>(reversed ? size + 1 : size + j);
      size += j;
    }
    std::vector<double> a0(size);
    for (double &x : a0) x = u(gen);
    auto at = [&](std::vector<double> &a, int i, int j) -> double & {
      return a[reversed ? idiag[j - 1] + (j - i) - 1 : idiag[j - 1] - (j - i) - 1];
    };
    std::vector<double> want = a0;
    for (int p = c.first; p < c.first + c.count; ++p)
      for (int q = 1; q <= p; ++q) {
        double v = at(want, list[q - 1], list[p - 1]);
        for (int k = 0; k < nb; ++k)
          v = v - w2[static_cast<std::size_t>(q - 1) * nb + k] *
                      wb[static_cast<std::size_t>(p - 1) * nb + k];
        at(want, list[q - 1], list[p - 1]) = v;
      }
    int ran = 0;
    for (int v = 0; v < numera_skyline::update_task_variants(); ++v) {
      const int width = numera_skyline::update_task_variant_width(v);
      if (width == 0) continue;
      ++ran;
      std::vector<double> a = a0;
      const int rows = c.first + c.count - 1, cut = c.cut == 0 ? rows : c.cut;
      for (int g = c.first; g < c.first + c.count; g += width)
        for (int r = 1; r <= rows; r += cut)
          numera_skyline::update_task_variant(v, reversed, idiag.data(), w2.data(), wb.data(),
                                              a.data(), list.data(), nb, g,
                                              std::min(width, c.first + c.count - g), r,
                                              std::min(r + cut - 1, rows));
      EXPECT_EQ(0, std::memcmp(a.data(), want.data(), size * sizeof(double)))
          << "variant " << v << " (width " << width << ") reversed " << reversed;
    }
    EXPECT_GE(ran, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, UpdateKernels,
                         ::testing::Values(UpdateCase{1, 1, 1, 0}, UpdateCase{9, 2, 8, 0},
                                           UpdateCase{9, 3, 7, 4}, UpdateCase{40, 33, 5, 0},
                                           UpdateCase{40, 31, 8, 6}, UpdateCase{301, 290, 3, 96},
                                           UpdateCase{301, 280, 16, 96},
                                           UpdateCase{301, 293, 8, 97},
                                           UpdateCase{130, 1, 11, 13}));

}  // namespace

// ---- scaled band vectors read from the profile ----

namespace {

struct ProfileVectorCase {
  int m;      // listed columns
  int first;  // the group's first list position
  int count;  // its columns
  int cut;    // rows per task (0: the group's rows in one task)
  bool partial;  // listed columns start below the block's first row
};

class ProfileVectors : public ::testing::TestWithParam<ProfileVectorCase> {};

// A block of rows 1 .. 96, listed columns from 97 on with gaps, some of
// them reaching only part of the way into the block.  The band tasks
// without a scaled copy leave the same unscaled vectors and profile as
// with one, and the update that reads the scaled vectors from the profile
// gives the bits of the update on the copies, for every kernel this
// processor runs, in one task or in row ranges.
TEST_P(ProfileVectors, SameBitsAsTheCopies) {
  const ProfileVectorCase c = GetParam();
  const int nb = 96, jb = 1, jend = 96;
  std::mt19937 gen(11u + static_cast<unsigned>(c.m * 17 + c.first + c.cut));
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<int> list;
  for (int j = nb + 1; static_cast<int>(list.size()) < c.m; ++j)
    if (j % 3 != 1) list.push_back(j);
  const int n = list.back();
  // First row of every column: the block's columns and the gaps reach row
  // 1; listed columns row 1 or (partial) a row inside the block.
  std::vector<int> top(n + 1, 1);
  if (c.partial)
    for (int p = 0; p < c.m; p += 2) top[list[p]] = 1 + (list[p] * 7) % 90;
  // The block's dense copy and reciprocals the band tasks use: a unit
  // upper triangle with small entries, so the solves stay bounded.
  std::vector<double> w(static_cast<std::size_t>(nb) * nb), dinv(n);
  for (double &x : w) x = 0.05 * u(gen);
  for (double &x : dinv) x = 1.0 + 0.25 * u(gen);
  for (bool reversed : {false, true}) {
    // The reversed form's idiag has one more entry: the end of column n.
    std::vector<int> idiag(n + 1);
    std::size_t size = 0;
    for (int j = 1; j <= n; ++j) {
      const int h = j - top[j] + 1;
      idiag[j - 1] = static_cast<int>(reversed ? size + 1 : size + h);
      size += h;
    }
    idiag[n] = static_cast<int>(size + 1);
    std::vector<int> ifirst(n);
    for (int j = 1; j <= n; ++j) ifirst[j - 1] = top[j];
    std::vector<double> a0(size);
    for (double &x : a0) x = u(gen);
    // Band step: the full-height columns by four, the others one by one,
    // with (copy) and without (none) the scaled vectors.
    std::vector<double> a_copy = a0, a_none = a0;
    std::vector<double> w2_copy(static_cast<std::size_t>(c.m) * nb, 7.0), w2_none = w2_copy;
    std::vector<double> wb(static_cast<std::size_t>(c.m) * nb, 7.0);
    for (int with = 0; with < 2; ++with) {
      std::vector<double> &a = with ? a_copy : a_none;
      std::vector<double> &w2 = with ? w2_copy : w2_none;
      int four[4], nfour = 0;
      for (int p = 1; p <= c.m; ++p) {
        const int j = list[p - 1];
        const std::size_t off = static_cast<std::size_t>(p - 1) * nb;
        if (top[j] > jb || p > c.m - 3) {
          numera_skyline::band_task_one(reversed, a.data(), idiag.data(),
                                        with ? wb.data() + off : nullptr, w2.data() + off, jb,
                                        jend, j, ifirst.data(), nb, dinv.data(), w.data(), 1);
          continue;
        }
        four[nfour++] = p;
        if (nfour < 4) continue;
        int cols[4];
        for (int q = 0; q < 4; ++q) cols[q] = list[four[q] - 1];
        numera_skyline::band_task_four(reversed, a.data(), idiag.data(),
                                       with ? wb.data() : nullptr, w2.data(), jb, jend, nb,
                                       dinv.data(), w.data(), cols, four, four, 1);
        nfour = 0;
      }
      for (int q = 0; q < nfour; ++q) {
        const std::size_t off = static_cast<std::size_t>(four[q] - 1) * nb;
        numera_skyline::band_task_one(reversed, a.data(), idiag.data(),
                                      with ? wb.data() + off : nullptr, w2.data() + off, jb,
                                      jend, list[four[q] - 1], ifirst.data(), nb, dinv.data(),
                                      w.data(), 1);
      }
    }
    ASSERT_EQ(0, std::memcmp(a_copy.data(), a_none.data(), size * sizeof(double)))
        << "reversed " << reversed;
    ASSERT_EQ(0, std::memcmp(w2_copy.data(), w2_none.data(), w2_copy.size() * sizeof(double)))
        << "reversed " << reversed;
    int ran = 0;
    for (int v = 0; v < numera_skyline::update_task_variants(); ++v) {
      const int width = numera_skyline::update_task_variant_width(v);
      if (width == 0) continue;
      ++ran;
      std::vector<double> want = a_copy, got = a_none, kept_got = a_none;
      // A kept copy that holds another group of this block first, then
      // stays across the row ranges of each group.
      numera_skyline::PackedGroup kept;
      numera_skyline::update_task_profile_variant(v, reversed, idiag.data(), w2_none.data(),
                                                  kept_got.data(), list.data(), nb, jb, 1, 1, 1,
                                                  0, &kept);
      const int rows = c.first + c.count - 1, cut = c.cut == 0 ? rows : c.cut;
      for (int g = c.first; g < c.first + c.count; g += width)
        for (int r = 1; r <= rows; r += cut) {
          const int cnt = std::min(width, c.first + c.count - g), to = std::min(r + cut - 1, rows);
          numera_skyline::update_task_variant(v, reversed, idiag.data(), w2_copy.data(),
                                              wb.data(), want.data(), list.data(), nb, g, cnt, r,
                                              to);
          numera_skyline::update_task_profile_variant(v, reversed, idiag.data(), w2_none.data(),
                                                      got.data(), list.data(), nb, jb, g, cnt, r,
                                                      to);
          numera_skyline::update_task_profile_variant(v, reversed, idiag.data(), w2_none.data(),
                                                      kept_got.data(), list.data(), nb, jb, g,
                                                      cnt, r, to, &kept);
        }
      EXPECT_NE(0, std::memcmp(want.data(), a_copy.data(), size * sizeof(double)));
      EXPECT_EQ(0, std::memcmp(got.data(), want.data(), size * sizeof(double)))
          << "variant " << v << " (width " << width << ") reversed " << reversed;
      EXPECT_EQ(0, std::memcmp(kept_got.data(), want.data(), size * sizeof(double)))
          << "kept copy, variant " << v << " (width " << width << ") reversed " << reversed;
    }
    EXPECT_GE(ran, 1);
    std::vector<double> want = a_copy, got = a_none;
    numera_skyline::update_task(reversed, idiag.data(), w2_copy.data(), wb.data(), want.data(),
                                list.data(), nb, c.first, 1, 1, c.first);
    numera_skyline::update_task_profile(reversed, idiag.data(), w2_none.data(), got.data(),
                                        list.data(), nb, jb, c.first, 1, 1, c.first);
    EXPECT_EQ(0, std::memcmp(got.data(), want.data(), size * sizeof(double)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ProfileVectors,
    ::testing::Values(ProfileVectorCase{1, 1, 1, 0, false}, ProfileVectorCase{12, 2, 8, 0, true},
                      ProfileVectorCase{40, 31, 8, 6, true},
                      ProfileVectorCase{130, 100, 16, 96, false},
                      ProfileVectorCase{301, 290, 8, 97, true},
                      ProfileVectorCase{301, 280, 16, 0, true}));

}  // namespace
