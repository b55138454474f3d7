// The skyline solver under ThreadSanitizer: its sources are built again
// with -fsanitize=thread into this program, which factors profile matrices
// in both forms at one and at several processes.  Any data race between
// the caller and its helpers is reported and fails the run, and every
// process count must give the factor of one process to the bit.
#include <numera/sparse/skyline/skyline.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "skyline/skyline_support.hpp"

namespace {

struct Factor {
  std::vector<double> a, dinv;
};

Factor factor(const skyline_test::Matrix &m, bool reversed, int nproc) {
  skyline_test::Profile p = reversed ? skyline_test::reversed_form(m) : skyline_test::plain_form(m);
  Factor f{p.a, std::vector<double>(m.n)};
  const int jstart = 1;
  if (reversed)
    dskyrj_(f.a.data(), p.idiag.data(), f.dinv.data(), &nproc, &m.n, &jstart);
  else
    dskyj_(f.a.data(), p.idiag.data(), f.dinv.data(), &nproc, &m.n, &jstart);
  return f;
}

bool same_bits(const std::vector<double> &x, const std::vector<double> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

}  // namespace

int main() {
  struct Case {
    const char *name;
    skyline_test::Matrix m;
  };
  // Many blocks of 96 columns, a last block cut short, and uneven column
  // heights (restarts of the band inside blocks).
  const Case cases[] = {{"laplacian 3001 x 150", skyline_test::laplacian(3001, 150)},
                        {"random heights 1000 up to 300", skyline_test::random_profile(1000, 300, 7)}};
  int failures = 0;
  for (const Case &c : cases)
    for (bool reversed : {false, true}) {
      const Factor one = factor(c.m, reversed, 1);
      for (int nproc : {3, 8, 8}) {  // the second call at 8 starts fresh helpers
        const Factor many = factor(c.m, reversed, nproc);
        if (!same_bits(one.a, many.a) || !same_bits(one.dinv, many.dinv)) {
          std::printf("%s, %s form: the factor at %d processes differs from one process's\n", c.name,
                      reversed ? "reversed" : "plain", nproc);
          ++failures;
        }
      }
    }
  std::printf("%d of the factors differ\n", failures);
  return failures == 0 ? 0 : 1;
}
