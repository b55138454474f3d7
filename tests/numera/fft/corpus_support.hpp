// Shared pieces of the bit-identity corpus tests: the deterministic data,
// the 64-bit FNV-1a hash, the corpus files (lines "<hex hash> <case key>"
// next to this header), the thread and budget environment of a case, the
// 2-D case generators both corpora use, and the comparison of every case
// with its recorded hash.
#ifndef NUMERA_TESTS_FFT_CORPUS_SUPPORT_HPP
#define NUMERA_TESTS_FFT_CORPUS_SUPPORT_HPP

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fft_corpus {

// The corpus file `name` in the folder of this header.
inline std::string corpus_path(const char *name) {
  std::string here = __FILE__;
  const auto slash = here.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : here.substr(0, slash)) + "/" + name;
}

inline std::uint64_t fnv1a(const void *p, std::size_t bytes) {
  const unsigned char *b = static_cast<const unsigned char *>(p);
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < bytes; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Deterministic data: a 64-bit LCG per case; each value is a multiple of
// 2^-23 in [-1, 1), exact in both precisions.
template <typename R> std::vector<R> values(std::size_t count, std::uint64_t seed) {
  std::uint64_t s = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  std::vector<R> v(count);
  for (auto &x : v) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const std::int32_t k = static_cast<std::int32_t>(s >> 40) - (1 << 23);
    x = static_cast<R>(static_cast<double>(k) / 8388608.0);
  }
  return v;
}

inline std::uint64_t seed_of(const std::string &key) { return fnv1a(key.data(), key.size()); }

template <typename R> std::uint64_t hash_of(const std::vector<R> &v) { return fnv1a(v.data(), v.size() * sizeof(R)); }

struct Case {
  std::string key;
  std::function<std::uint64_t()> run;
};

// Runs fn with the thread count and FFT_MAXMEM of the case (null: unset).
template <typename F> void with_environment(int threads, const char *budget, F fn) {
  if (budget)
    setenv("FFT_MAXMEM", budget, 1);
  else
    unsetenv("FFT_MAXMEM");
  omp_set_num_threads(threads);
  fn();
  unsetenv("FFT_MAXMEM");
  omp_set_num_threads(1);
}

inline const char *budget_name(const char *b) { return b ? b : "default"; }

// ---- 2-D transforms -------------------------------------------------------

struct Shape2 {
  int nx, ny;
};

// What a corpus runs its 2-D transforms on: every shape, thread count and
// budget (null: FFT_MAXMEM unset), with each padding of the leading
// dimension the generator is given.
struct Grid2 {
  std::vector<Shape2> shapes;
  std::vector<int> threads;
  std::vector<const char *> budgets;
};

inline std::string key2(const char *family, Shape2 s, int lda, int job, int threads, const char *budget) {
  std::ostringstream k;
  k << family << " nx=" << s.nx << " ny=" << s.ny << " lda=" << lda << " job=" << job << " threads=" << threads
    << " budget=" << budget_name(budget);
  return k.str();
}

template <typename R, typename C, typename Init, typename Run>
void add_complex_2d(std::vector<Case> &cases, const Grid2 &g, std::initializer_list<int> pads, const char *family,
                    Init init, Run run) {
  for (Shape2 s : g.shapes)
    for (int pad : pads)
      for (int job : {-1, 1})
        for (int threads : g.threads)
          for (const char *budget : g.budgets) {
            const int lda = s.nx + pad;
            const std::string key = key2(family, s, lda, job, threads, budget);
            cases.push_back({key, [=] {
                               auto v = values<R>(2 * static_cast<std::size_t>(lda) * s.ny, seed_of(key));
                               C *save = init(s.nx, s.ny, nullptr);
                               with_environment(threads, budget, [&] {
                                 EXPECT_EQ(run(job, s.nx, s.ny, reinterpret_cast<C *>(v.data()), lda, save), 0);
                               });
                               std::free(save);
                               return hash_of(v);
                             }});
          }
}

// Real rows hold nx reals packed, 2*(nx/2 + 1) unpacked, before the pad.
template <typename R, typename Init, typename Run>
void add_real_2d(std::vector<Case> &cases, const Grid2 &g, std::initializer_list<int> pads, const char *family,
                 Init init, Run run, bool unpacked) {
  for (Shape2 s : g.shapes)
    for (int pad : pads)
      for (int job : {-1, 1})
        for (int threads : g.threads)
          for (const char *budget : g.budgets) {
            const int lda = (unpacked ? 2 * (s.nx / 2 + 1) : s.nx) + pad;
            const std::string key = key2(family, s, lda, job, threads, budget);
            cases.push_back({key, [=] {
                               auto v = values<R>(static_cast<std::size_t>(lda) * s.ny, seed_of(key));
                               R *save = init(s.nx, s.ny, nullptr);
                               with_environment(threads, budget,
                                                [&] { EXPECT_EQ(run(job, s.nx, s.ny, v.data(), lda, save), 0); });
                               std::free(save);
                               return hash_of(v);
                             }});
          }
}

// ---- the comparison -------------------------------------------------------

// The recorded corpus: key -> hash.
inline std::map<std::string, std::uint64_t> read_corpus(const std::string &path) {
  std::map<std::string, std::uint64_t> m;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto sp = line.find(' ');
    if (sp == std::string::npos) continue;
    m[line.substr(sp + 1)] = std::strtoull(line.substr(0, sp).c_str(), nullptr, 16);
  }
  return m;
}

// Runs every case and compares its hash with the corpus file at path.
// With the environment variable record_variable set, the cases missing
// from the file are appended instead (recorded ones are never rewritten);
// a file started that way begins with fresh_header when one is given.
inline void check_against_corpus(const std::vector<Case> &cases, const std::string &path,
                                 const char *record_variable, const char *fresh_header) {
  const bool record = std::getenv(record_variable) != nullptr;
  const auto recorded = read_corpus(path);
  std::ofstream append;
  if (record) {
    const bool fresh = recorded.empty();
    append.open(path, std::ios::app);
    ASSERT_TRUE(append.good()) << "cannot write " << path;
    if (fresh && fresh_header) append << fresh_header;
  }
  int missing = 0, added = 0, differing = 0;
  for (const Case &c : cases) {
    const std::uint64_t h = c.run();
    const auto it = recorded.find(c.key);
    if (it == recorded.end()) {
      if (record) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        append << hex << ' ' << c.key << '\n';
        ++added;
      } else if (++missing <= 5) {
        ADD_FAILURE() << "not in the corpus: " << c.key;
      }
    } else if (it->second != h) {
      if (++differing <= 20) ADD_FAILURE() << "result bits changed: " << c.key;
    }
  }
  EXPECT_EQ(missing, 0) << "cases missing from " << path << " (record them with " << record_variable << "=1)";
  EXPECT_EQ(differing, 0) << "cases whose results differ from the corpus";
  if (record) std::printf("recorded %d new cases in %s\n", added, path.c_str());
}

}  // namespace fft_corpus

#endif
