// Bit-identity corpus of the multi-dimensional transforms and of the
// layers under them: the 2-D transforms under budgets that pick every
// strategy (square in place, transposed copy, column blocks, minimal
// column blocks), the 3-D transforms in one pass and plane by plane, the
// many-vector drivers with unit, wide and negative strides, and the
// transposes.  Every case runs on deterministic integer-generated data at
// 1, 4 and 8 threads and hashes the whole buffer (64-bit FNV-1a over its
// bytes, padding and stride gaps included).  The hashes of the recorded
// build are kept in fft_corpus_multi.txt next to this file; the test fails
// on any case whose hash differs, so work on the scheduling of the
// transposes and drivers (SIMD, blocking, thread division) must leave
// every result bit unchanged.
//
// Recording: run the test with NUMERA_FFT_CORPUS_MULTI_RECORD=1 to append
// the cases missing from the file (recorded ones are never rewritten).
#include <numera/fft/fft.h>

#include "corpus_support.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fft_corpus;

const int kThreads[] = {1, 4, 8};

// ---- 2-D transforms -------------------------------------------------------

// Square, tall, wide, odd and prime sizes, and 200 x 150, which a budget of
// 100000 bytes sends to the column blocks with blocks wider than the
// thread count (several blocks, the last one short).
const Grid2 kGrid2d{{{1, 33}, {2, 2}, {3, 5}, {64, 64}, {97, 45}, {45, 97}, {200, 150}, {81, 81}},
                    {std::begin(kThreads), std::end(kThreads)},
                    {nullptr, "0", "100000"}};

// ---- 3-D transforms -------------------------------------------------------

struct Shape3 {
  int nx, ny, nz;
};
// Equal sizes (both passes transpose in place), nz = nx != ny, nz = ny !=
// nx, all different, even and odd, length-1 and length-2 edges.
const Shape3 kShapes3d[] = {{1, 1, 1}, {2, 3, 5}, {1, 4, 6}, {5, 1, 2}, {16, 16, 16}, {12, 7, 12},
                            {9, 10, 10}, {17, 6, 5}, {32, 20, 9}, {15, 15, 4}, {6, 9, 33}};
// Default: one pass; 0: plane by plane (2-D planes on their minimal
// strategies); 6000: plane by plane with 2-D planes that still fit.
const char *const kBudgets3d[] = {nullptr, "0", "6000"};

std::string key3(const char *family, Shape3 s, int ld1, int ld2, int job, int threads, const char *budget) {
  std::ostringstream k;
  k << family << " nx=" << s.nx << " ny=" << s.ny << " nz=" << s.nz << " ld1=" << ld1 << " ld2=" << ld2
    << " job=" << job << " threads=" << threads << " budget=" << budget_name(budget);
  return k.str();
}

template <typename R, typename C, typename Init, typename Run>
void add_complex_3d(std::vector<Case> &cases, const char *family, Init init, Run run) {
  for (Shape3 s : kShapes3d)
    for (int pad : {0, 2})
      for (int job : {-1, 1})
        for (int threads : kThreads)
          for (const char *budget : kBudgets3d) {
            const int ld1 = s.nx + pad, ld2 = s.ny + pad / 2;
            const std::string key = key3(family, s, ld1, ld2, job, threads, budget);
            cases.push_back({key, [=] {
                               const std::size_t len = 2 * static_cast<std::size_t>(ld1) * ld2 * s.nz;
                               auto v = values<R>(len, seed_of(key));
                               C *save = init(s.nx, s.ny, s.nz, nullptr);
                               with_environment(threads, budget, [&] {
                                 EXPECT_EQ(run(job, s.nx, s.ny, s.nz, reinterpret_cast<C *>(v.data()), ld1, ld2,
                                               save),
                                           0);
                               });
                               std::free(save);
                               return hash_of(v);
                             }});
          }
}

template <typename R, typename Init, typename Run>
void add_real_3d(std::vector<Case> &cases, const char *family, Init init, Run run, bool unpacked) {
  for (Shape3 s : kShapes3d)
    for (int pad : {0, 2})
      for (int job : {-1, 1})
        for (int threads : kThreads)
          for (const char *budget : kBudgets3d) {
            const int ld1 = (unpacked ? 2 * (s.nx / 2 + 1) : s.nx) + pad, ld2 = s.ny + pad / 2;
            const std::string key = key3(family, s, ld1, ld2, job, threads, budget);
            cases.push_back({key, [=] {
                               const std::size_t len = static_cast<std::size_t>(ld1) * ld2 * s.nz;
                               auto v = values<R>(len, seed_of(key));
                               R *save = init(s.nx, s.ny, s.nz, nullptr);
                               with_environment(threads, budget, [&] {
                                 EXPECT_EQ(run(job, s.nx, s.ny, s.nz, v.data(), ld1, ld2, save), 0);
                               });
                               std::free(save);
                               return hash_of(v);
                             }});
          }
}

// ---- many-vector drivers, called directly ---------------------------------

template <typename R, typename Save>
void add_driver(std::vector<Case> &cases, const char *name, Save (*init)(int, Save),
                void (*driver)(const int *, const int *, const int *, R *, const int *, const int *, const R *, R *),
                int width, bool unpacked) {
  for (int n : {1, 7, 16, 60, 97})
    for (int m : {1, 5, 13})
      for (int inc : {1, 3, -2})
        for (int job : {-1, 1})
          for (int threads : kThreads) {
            std::ostringstream k;
            k << name << " n=" << n << " m=" << m << " inc=" << inc << " job=" << job << " threads=" << threads;
            const std::string key = k.str();
            cases.push_back({key, [=] {
                               const long slot = unpacked ? 2 * ((n + 2) / 2) : n;
                               const long span = (slot - 1) * (inc < 0 ? -inc : inc) + 1;
                               const int lda = static_cast<int>(span + 1);
                               const std::size_t len = static_cast<std::size_t>(lda) * m * width;
                               auto v = values<R>(len, seed_of(key));
                               Save save = init(n, nullptr);
                               // Room for 2 p slices of the widest kind.
                               std::vector<R> work(static_cast<std::size_t>(2 * 8 * (slot + 2) * width));
                               omp_set_num_threads(threads);
                               driver(&job, &n, &m, v.data(), &inc, &lda, reinterpret_cast<const R *>(save),
                                      work.data());
                               omp_set_num_threads(1);
                               std::free(save);
                               return hash_of(v);
                             }});
          }
}

float *cinit(int n, float *) { return reinterpret_cast<float *>(cfft1di(n, nullptr)); }
double *zinit(int n, double *) { return reinterpret_cast<double *>(zfft1di(n, nullptr)); }
float *sinit(int n, float *) { return sfft1di(n, nullptr); }
double *dinit(int n, double *) { return dfft1di(n, nullptr); }

void add_all_drivers(std::vector<Case> &cases) {
  add_driver<float, float *>(cases, "cmp1dfft_", cinit, cmp1dfft_, 2, false);
  add_driver<double, double *>(cases, "zmp1dfft_", zinit, zmp1dfft_, 2, false);
  add_driver<float, float *>(cases, "smp1dfft_", sinit, smp1dfft_, 1, false);
  add_driver<double, double *>(cases, "dmp1dfft_", dinit, dmp1dfft_, 1, false);
  add_driver<float, float *>(cases, "smp1dfftu_", sinit, smp1dfftu_, 1, true);
  add_driver<double, double *>(cases, "dmp1dfftu_", dinit, dmp1dfftu_, 1, true);
}

// ---- transposes ------------------------------------------------------------

template <typename R>
void add_rect(std::vector<Case> &cases, const char *name,
              void (*rect)(const int *, const int *, const R *, const int *, R *, const int *)) {
  for (int m : {1, 5, 16, 17, 40})
    for (int n : {1, 3, 16, 33, 48})
      for (int threads : kThreads) {
        std::ostringstream k;
        k << name << " m=" << m << " n=" << n << " threads=" << threads;
        const std::string key = k.str();
        cases.push_back({key, [=] {
                           // Leading dimensions in reals, padded by an odd
                           // number of complex values.
                           const int lda = 2 * (m + 3), ldb = 2 * (n + 1);
                           auto a = values<R>(static_cast<std::size_t>(lda) * n, seed_of(key));
                           auto b = values<R>(static_cast<std::size_t>(ldb) * m, seed_of(key) + 1);
                           omp_set_num_threads(threads);
                           rect(&m, &n, a.data(), &lda, b.data(), &ldb);
                           omp_set_num_threads(1);
                           return hash_of(b) ^ (hash_of(a) * 3);
                         }});
      }
}

template <typename R> void add_square(std::vector<Case> &cases, const char *name, void (*sq)(const int *, R *, const int *)) {
  for (int n : {1, 2, 15, 16, 17, 33, 50})
    for (int threads : kThreads) {
      std::ostringstream k;
      k << name << " n=" << n << " threads=" << threads;
      const std::string key = k.str();
      cases.push_back({key, [=] {
                         const int lda = n + 3;  // complex values
                         auto a = values<R>(2 * static_cast<std::size_t>(lda) * n, seed_of(key));
                         omp_set_num_threads(threads);
                         sq(&n, a.data(), &lda);
                         omp_set_num_threads(1);
                         return hash_of(a);
                       }});
    }
}

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  add_complex_2d<float, numera_complex>(cases, kGrid2d, {0, 5}, "cfft2d", cfft2di, cfft2d);
  add_complex_2d<double, numera_zomplex>(cases, kGrid2d, {0, 5}, "zfft2d", zfft2di, zfft2d);
  add_real_2d<float>(cases, kGrid2d, {0, 3}, "sfft2d", sfft2di, sfft2d, false);
  add_real_2d<double>(cases, kGrid2d, {0, 3}, "dfft2d", dfft2di, dfft2d, false);
  add_real_2d<float>(cases, kGrid2d, {0, 3}, "sfft2du", sfft2dui, sfft2du, true);
  add_real_2d<double>(cases, kGrid2d, {0, 3}, "dfft2du", dfft2dui, dfft2du, true);
  add_complex_3d<float, numera_complex>(cases, "cfft3d", cfft3di, cfft3d);
  add_complex_3d<double, numera_zomplex>(cases, "zfft3d", zfft3di, zfft3d);
  add_real_3d<float>(cases, "sfft3d", sfft3di, sfft3d, false);
  add_real_3d<double>(cases, "dfft3d", dfft3di, dfft3d, false);
  add_real_3d<float>(cases, "sfft3du", sfft3dui, sfft3du, true);
  add_real_3d<double>(cases, "dfft3du", dfft3dui, dfft3du, true);
  add_all_drivers(cases);
  add_rect<float>(cases, "csrectrans_", csrectrans_);
  add_rect<double>(cases, "zdrectrans_", zdrectrans_);
  add_square<float>(cases, "csqrtrans_", csqrtrans_);
  add_square<double>(cases, "zsqrtrans_", zsqrtrans_);
  return cases;
}

TEST(FftCorpusMulti, EveryMultiDimensionalTransformMatchesTheRecordedBits) {
  check_against_corpus(
      all_cases(), corpus_path("fft_corpus_multi.txt"), "NUMERA_FFT_CORPUS_MULTI_RECORD",
      "# Bit-identity corpus of the 2-D/3-D FFTs, drivers and transposes: <FNV-1a 64 hash> <case>.\n"
      "# Checked by fft_corpus_multi_test.cpp; append new cases with NUMERA_FFT_CORPUS_MULTI_RECORD=1.\n");
}

}  // namespace
