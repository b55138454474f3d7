// Bit-identity corpus of the transforms.  Every case runs one transform on
// deterministic integer-generated data and hashes the whole buffer (64-bit
// FNV-1a over its bytes, the untouched stride gaps included).  The hashes
// of the recorded build are kept in fft_corpus.txt next to this file; the
// test fails on any case whose hash differs, so changes to the kernels'
// scheduling (SIMD, loop order, blocking) must leave every result bit
// unchanged.
//
// Recording: run the test with NUMERA_FFT_CORPUS_RECORD=1 to append the
// cases that are missing from the file (recorded ones are never
// rewritten).  A new family is added to the corpus by adding its cases
// below and recording them once with the code it should be held to.
#include <numera/fft/fft.h>

#include "corpus_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fft_corpus;

// 1-D lengths: every radix alone (2, 3, 4, 5, general 7, 11, 13, 97), all
// short lengths, and mixed ones including a general stage with L > 2m
// (3136), lengths whose stages leave short inner runs, and one factor 7,
// 11 or 13 next to radix-4 stages (112 ... 7168) or with three others
// (3003).
std::vector<int> lengths_1d() {
  std::vector<int> n;
  for (int i = 1; i <= 40; ++i) n.push_back(i);
  for (int v : {48, 49, 60, 64, 77, 97, 120, 121, 128, 143, 169, 243, 250, 256, 360, 512, 625, 720, 1000, 1024,
                2048, 2310, 3125, 3136, 4096, 6561, 8192, 1009, 32768, 65536, 100000, 112, 208, 3003, 3328, 5632,
                7168})
    n.push_back(v);
  return n;
}

std::string key1(const char *family, int n, int inc, int job, int off = -1) {
  std::ostringstream k;
  k << family << " n=" << n << " inc=" << inc;
  if (off >= 0) k << " off=" << off;
  k << " job=" << job;
  return k.str();
}

// ---- 1-D complex, C forms -----------------------------------------------

template <typename R> struct Complex1d;
template <> struct Complex1d<float> {
  using C = numera_complex;
  static constexpr const char *name = "cfft1d";
  static constexpr const char *split_name = "csfft1d";
  static C *init(int n) { return cfft1di(n, nullptr); }
  static int run(int job, int n, C *a, int inc, const C *s) { return cfft1d(job, n, a, inc, s); }
  static int split(int job, int n, float *a, int off, int inc, const C *s) { return csfft1d(job, n, a, off, inc, s); }
};
template <> struct Complex1d<double> {
  using C = numera_zomplex;
  static constexpr const char *name = "zfft1d";
  static constexpr const char *split_name = "zdfft1d";
  static C *init(int n) { return zfft1di(n, nullptr); }
  static int run(int job, int n, C *a, int inc, const C *s) { return zfft1d(job, n, a, inc, s); }
  static int split(int job, int n, double *a, int off, int inc, const C *s) {
    return zdfft1d(job, n, a, off, inc, s);
  }
};

template <typename R> void add_complex_1d(std::vector<Case> &cases) {
  using K = Complex1d<R>;
  for (int n : lengths_1d())
    for (int inc : {1, 3})
      for (int job : {-1, 1}) {
        const std::string key = key1(K::name, n, inc, job);
        cases.push_back({key, [=] {
                           auto v = values<R>(2 * static_cast<std::size_t>(n) * inc, seed_of(key));
                           auto *save = K::init(n);
                           EXPECT_EQ(K::run(job, n, reinterpret_cast<typename K::C *>(v.data()), inc, save), 0);
                           std::free(save);
                           return hash_of(v);
                         }});
        // Split layout: real parts at j*inc, imaginary parts off further.
        const int off = inc == 1 ? n : 1;
        const std::string skey = key1(K::split_name, n, inc, job, off);
        cases.push_back({skey, [=] {
                           const std::size_t len = static_cast<std::size_t>(n) * inc + (inc == 1 ? n : 2);
                           auto v = values<R>(len, seed_of(skey));
                           auto *save = K::init(n);
                           EXPECT_EQ(K::split(job, n, v.data(), off, inc, save), 0);
                           std::free(save);
                           return hash_of(v);
                         }});
      }
}

// ---- 1-D real, C forms --------------------------------------------------

template <typename R> struct Real1d;
template <> struct Real1d<float> {
  static constexpr const char *name = "sfft1d";
  static constexpr const char *uname = "sfft1du";
  static float *init(int n) { return sfft1di(n, nullptr); }
  static int run(int job, int n, float *a, int inc, float *s) { return sfft1d(job, n, a, inc, s); }
  static int runu(int job, int n, float *a, int inc, float *s) { return sfft1du(job, n, a, inc, s); }
};
template <> struct Real1d<double> {
  static constexpr const char *name = "dfft1d";
  static constexpr const char *uname = "dfft1du";
  static double *init(int n) { return dfft1di(n, nullptr); }
  static int run(int job, int n, double *a, int inc, double *s) { return dfft1d(job, n, a, inc, s); }
  static int runu(int job, int n, double *a, int inc, double *s) { return dfft1du(job, n, a, inc, s); }
};

template <typename R> void add_real_1d(std::vector<Case> &cases) {
  using K = Real1d<R>;
  for (int n : lengths_1d())
    for (int inc : {1, 3})
      for (int job : {-1, 1}) {
        const std::string key = key1(K::name, n, inc, job);
        cases.push_back({key, [=] {
                           auto v = values<R>(static_cast<std::size_t>(n) * inc, seed_of(key));
                           R *save = K::init(n);
                           EXPECT_EQ(K::run(job, n, v.data(), inc, save), 0);
                           std::free(save);
                           return hash_of(v);
                         }});
        const std::string ukey = key1(K::uname, n, inc, job);
        cases.push_back({ukey, [=] {
                           const std::size_t u = 2 * (static_cast<std::size_t>(n) / 2 + 1);
                           auto v = values<R>(u * inc, seed_of(ukey));
                           R *save = K::init(n);
                           EXPECT_EQ(K::runu(job, n, v.data(), inc, save), 0);
                           std::free(save);
                           return hash_of(v);
                         }});
      }
}

// ---- 1-D kernels, called directly with a work array full of data --------

template <typename R>
void add_kernels(std::vector<Case> &cases, const char *name, void (*init)(const int *, R *),
                 void (*kernel)(const int *, R *, const R *, R *), bool complex, bool unpacked) {
  for (int n : lengths_1d()) {
    const std::string key = std::string(name) + " n=" + std::to_string(n);
    cases.push_back({key, [=] {
                       const std::size_t ns = static_cast<std::size_t>(n);
                       const std::size_t len = complex ? 2 * ns : unpacked ? 2 * (ns / 2 + 1) : ns;
                       const std::size_t tab = complex ? 2 * (ns + 15) : ns + 15;
                       auto data = values<R>(len, seed_of(key));
                       auto work = values<R>(complex ? 2 * ns : ns + 2, seed_of(key) + 1);
                       std::vector<R> save(tab, R(0));
                       init(&n, save.data());
                       kernel(&n, data.data(), save.data(), work.data());
                       return hash_of(data);
                     }});
  }
}

void add_all_kernels(std::vector<Case> &cases) {
  add_kernels<float>(cases, "cfftf_", cffti_, cfftf_, true, false);
  add_kernels<float>(cases, "cfftb_", cffti_, cfftb_, true, false);
  add_kernels<double>(cases, "zfftf_", zffti_, zfftf_, true, false);
  add_kernels<double>(cases, "zfftb_", zffti_, zfftb_, true, false);
  add_kernels<float>(cases, "sfftf_", sffti_, sfftf_, false, false);
  add_kernels<float>(cases, "sfftb_", sffti_, sfftb_, false, false);
  add_kernels<double>(cases, "dfftf_", dffti_, dfftf_, false, false);
  add_kernels<double>(cases, "dfftb_", dffti_, dfftb_, false, false);
  add_kernels<float>(cases, "sfftfu_", sffti_, sfftfu_, false, true);
  add_kernels<float>(cases, "sfftbu_", sffti_, sfftbu_, false, true);
  add_kernels<double>(cases, "dfftfu_", dffti_, dfftfu_, false, true);
  add_kernels<double>(cases, "dfftbu_", dffti_, dfftbu_, false, true);
}

// ---- 2-D transforms at 1, 4 and 8 threads, default and minimal budget ---

const Grid2 kGrid2d{{{1, 1}, {2, 7}, {16, 12}, {60, 45}, {97, 8}, {7, 100}, {128, 128}, {360, 33}, {256, 250}},
                    {1, 4, 8},
                    {nullptr, "1"}};

void add_all_2d(std::vector<Case> &cases) {
  add_complex_2d<float, numera_complex>(cases, kGrid2d, {3}, "cfft2d", cfft2di, cfft2d);
  add_complex_2d<double, numera_zomplex>(cases, kGrid2d, {3}, "zfft2d", zfft2di, zfft2d);
  add_real_2d<float>(cases, kGrid2d, {2}, "sfft2d", sfft2di, sfft2d, false);
  add_real_2d<double>(cases, kGrid2d, {2}, "dfft2d", dfft2di, dfft2d, false);
  add_real_2d<float>(cases, kGrid2d, {2}, "sfft2du", sfft2dui, sfft2du, true);
  add_real_2d<double>(cases, kGrid2d, {2}, "dfft2du", dfft2dui, dfft2du, true);
}

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  add_complex_1d<float>(cases);
  add_complex_1d<double>(cases);
  add_real_1d<float>(cases);
  add_real_1d<double>(cases);
  add_all_kernels(cases);
  add_all_2d(cases);
  return cases;
}

TEST(FftCorpus, EveryTransformMatchesTheRecordedBits) {
  check_against_corpus(all_cases(), corpus_path("fft_corpus.txt"), "NUMERA_FFT_CORPUS_RECORD", nullptr);
}

}  // namespace
