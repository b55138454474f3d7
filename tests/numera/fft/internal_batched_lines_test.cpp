// The batched-lines engine gives, at every instruction-set level the
// processor runs, the bits of one 1-D kernel call per line: lines side by
// side (lanes contiguous) and further apart (lanes gathered), element
// distances positive and negative, lengths whose factor lists mix radix 2,
// 3, 4 and 5 with odd and even stage counts, line counts that leave
// remainders for every narrower vector width, and scratch from the
// caller or from the engine's own buffer (room for two buffers of a batch
// or for one only).  A length with a factor above 5
// and overlapping lines are refused and left untouched.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "numera/fft/plane/batched_lines.hpp"

#include "simd_levels_support.hpp"

namespace {

using numera_fft::Level;

std::vector<Level> levels() { return simd_levels::levels(Level::scalar); }
using simd_levels::data;

template <typename R> struct Api;
template <> struct Api<float> {
  static void init(int n, float *s) { cffti_(&n, s); }
  static void kernel(bool fwd, int n, float *c, const float *s, float *w) {
    (fwd ? cfftf_ : cfftb_)(&n, c, s, w);
  }
};
template <> struct Api<double> {
  static void init(int n, double *s) { zffti_(&n, s); }
  static void kernel(bool fwd, int n, double *c, const double *s, double *w) {
    (fwd ? zfftf_ : zfftb_)(&n, c, s, w);
  }
};

struct Layout {
  long ls, es;  // in complex values: lane to lane, value to value
};

// work_size: reals of caller work, or -1 for room enough for every path;
// with less, a level may refuse the lines (too little room for its
// narrower batches), and then must leave them untouched.
template <typename R, bool Fwd> void agree(int n, long count, Layout g, bool caller_work, long work_size = -1) {
  // The engine's own buffer (below 16 KiB) takes lines up to 128 values.
  if (n > 128 || work_size >= 0) caller_work = true;
  std::vector<R> save(2 * (static_cast<std::size_t>(n) + 15));
  Api<R>::init(n, save.data());
  ASSERT_TRUE(numera_fft::batched_lines_supported(n, save.data()));
  // Value i of line l at complex offset origin + l*ls + i*es.
  const long span = (count - 1) * (g.ls < 0 ? -g.ls : g.ls) + (n - 1) * (g.es < 0 ? -g.es : g.es) + 1;
  const long origin = (g.ls < 0 ? -g.ls * (count - 1) : 0) + (g.es < 0 ? -g.es * (n - 1) : 0);
  const std::vector<R> x = data<R>(2 * static_cast<std::size_t>(span), static_cast<unsigned>(n * 31 + count));
  // The reference: each line gathered, one kernel call, scattered back.
  std::vector<R> want = x, line(2 * static_cast<std::size_t>(n)), kw(2 * static_cast<std::size_t>(n));
  for (long l = 0; l < count; ++l) {
    for (long i = 0; i < n; ++i) std::memcpy(&line[2 * i], &want[2 * (origin + l * g.ls + i * g.es)], 2 * sizeof(R));
    Api<R>::kernel(Fwd, n, line.data(), save.data(), kw.data());
    for (long i = 0; i < n; ++i) std::memcpy(&want[2 * (origin + l * g.ls + i * g.es)], &line[2 * i], 2 * sizeof(R));
  }
  std::vector<R> work(!caller_work ? 0
                      : work_size >= 0 ? static_cast<std::size_t>(work_size)
                                       : 2 * 64 * (2 * static_cast<std::size_t>(n) + 64));
  for (Level isa : levels()) {
    std::vector<R> got = x;
    const bool done = numera_fft::batched_lines_at<R, Fwd>(isa, n, count, got.data() + 2 * origin, 2 * g.ls,
                                                           2 * g.es, save.data(), caller_work ? work.data() : nullptr,
                                                           static_cast<std::ptrdiff_t>(work.size()));
    if (!done && work_size >= 0) {
      EXPECT_EQ(std::memcmp(got.data(), x.data(), sizeof(R) * got.size()), 0) << "refused, n = " << n;
      continue;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * got.size()), 0)
        << "n = " << n << ", count = " << count << ", ls = " << g.ls << ", es = " << g.es << ", level "
        << static_cast<int>(isa) << (Fwd ? ", forward" : ", backward") << (caller_work ? ", caller work" : "");
  }
}

// Lengths: one stage (2 ... 5), two stages, odd and even counts of three
// and more stages, every radix mixed; counts: below, at and beyond every
// vector width with remainders.
const int kLengths[] = {2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 16, 20, 25, 27, 30, 32, 45, 60, 64, 96, 100, 120, 125, 128,
                        240, 256};
const long kCounts[] = {1, 3, 7, 17, 33, 50};

template <typename R, bool Fwd> void all_cases() {
  for (int n : kLengths)
    for (long count : kCounts) {
      agree<R, Fwd>(n, count, Layout{1, count + 3}, false);          // side by side, rows apart
      agree<R, Fwd>(n, count, Layout{n + 2, 1}, count % 2 == 1);      // x lines: lanes gathered
      agree<R, Fwd>(n, count, Layout{1, -(count + 1)}, true);         // negative element distance
      agree<R, Fwd>(n, count, Layout{-(n + 1), 1}, false);            // lines in reverse order
    }
}

TEST(BatchedLines, EveryLevelMatchesOneKernelCallPerLine) {
  all_cases<float, true>();
  all_cases<float, false>();
  all_cases<double, true>();
  all_cases<double, false>();
}

// With room for one buffer of a batch but not for two, the middle stages
// run in place through the temporary instead of from buffer to buffer: a
// work region just short of two buffers for each vector width (1 to 8
// complex lanes), so that every level's widest batch takes that path
// (narrower widths than a level's may be refused).
// Lengths above 128 values, so the engine's own buffer is not used.
TEST(BatchedLines, OneBufferOfScratchGivesTheSameBits) {
  for (int n : {160, 240, 256, 300, 1000})
    for (long lanes : {1, 2, 4, 8}) {
      const long work = 4 * lanes * n - 2;
      agree<float, true>(n, 19, Layout{1, 19 + 3}, true, work);
      agree<float, false>(n, 19, Layout{n + 2, 1}, true, work);
      agree<double, true>(n, 19, Layout{1, 19 + 3}, true, work);
      agree<double, false>(n, 19, Layout{n + 2, 1}, true, work);
    }
}

TEST(BatchedLines, OverlappingLinesAreRefused) {
  const int n = 16;
  std::vector<float> save(2 * (n + 15));
  cffti_(&n, save.data());
  std::vector<float> a = data<float>(2 * 64 * 16, 9), b = a;
  // Lines one value apart whose values are 8 apart: line 8 starts on line 0's value 1.
  EXPECT_FALSE((numera_fft::batched_lines<float, true>(n, 9, a.data(), 2, 16, save.data(), nullptr, 0)));
  // Rows of 16 values only 10 values apart.
  EXPECT_FALSE((numera_fft::batched_lines<float, false>(n, 4, a.data(), 20, 2, save.data(), nullptr, 0)));
  EXPECT_EQ(a, b);
}

TEST(BatchedLines, LengthsWithAGeneralFactorAreRefused) {
  for (int n : {7, 14, 21, 77}) {
    std::vector<double> save(2 * (static_cast<std::size_t>(n) + 15));
    zffti_(&n, save.data());
    EXPECT_FALSE(numera_fft::batched_lines_supported(n, save.data()));
    std::vector<double> a = data<double>(2 * static_cast<std::size_t>(n) * 4, 5), b = a;
    EXPECT_FALSE((numera_fft::batched_lines<double, true>(n, 4, a.data(), 2, 8, save.data(), nullptr, 0)));
    EXPECT_EQ(a, b);
  }
}

}  // namespace
