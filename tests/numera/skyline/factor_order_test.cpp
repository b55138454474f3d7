// The factor bit for bit against a plain transcription of the blocked
// algorithm: one column, one entry and one product at a time, in the order
// the factorisation fixes for every entry (diagonal-block dot products in
// storage order, forward solves by increasing rows in the plain form and
// nearer rows first in the reversed one, each update's 96 products from the
// block's last row up).  Whatever the kernels vectorise and however the
// processes share the work, every entry must come out the same.
#include <numera/sparse/skyline/skyline.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "skyline/skyline_support.hpp"

namespace {

using skyline_test::Matrix;

struct Reference {
  const Matrix &m;
  bool reversed;
  std::vector<std::vector<double>> cols;
  std::vector<double> dinv;

  Reference(const Matrix &mat, bool rev) : m(mat), reversed(rev), cols(mat.cols), dinv(mat.n) {}

  int f(int j) const { return m.first[j - 1]; }
  double &at(int i, int j) { return cols[j - 1][i - f(j)]; }
  // U(s, r) of the factored diagonal block, 0 above column r's first row.
  double u(int s, int r) { return s < f(r) ? 0.0 : at(s, r); }

  void diagonal(int jb, int jend) {
    int start = jb;
    if (!reversed && jb == 1) {
      dinv[0] = 1.0 / at(1, 1);
      start = 2;
    }
    for (int j = start; j <= jend; ++j) {
      const int r0 = std::max(f(j), jb);
      for (int i = std::max(jb, 2); i < j; ++i) {
        const int l = std::min(i - r0, i - f(i));
        if (l <= 0) continue;
        double s = 0.0;
        if (!reversed)
          for (int k = i - l; k <= i - 1; ++k) s = s + at(k, i) * at(k, j);
        else
          for (int k = i - 1; k >= i - l; --k) s = s + at(k, i) * at(k, j);
        at(i, j) = at(i, j) - s;
      }
      double s = 0.0;
      for (int k = j - 1; k >= r0; --k) {
        const double t = at(k, j) * dinv[k - 1];
        s = s + t * at(k, j);
        at(k, j) = t;
      }
      at(j, j) = at(j, j) - s;
      dinv[j - 1] = 1.0 / at(j, j);
    }
  }

  void factor() {
    const int n = m.n, nb = 96, nblocks = (n + nb - 1) / nb;
    diagonal(1, std::min(nb, n));
    for (int b = 1; b < nblocks; ++b) {
      const int jb = 1 + (b - 1) * nb, jend = jb + nb - 1;
      std::vector<int> list;
      for (int j = jend + 1; j <= n; ++j)
        if (f(j) <= jend) list.push_back(j);
      const int count = static_cast<int>(list.size());
      // Band vectors: entry k for row jend - k, zero above the column.
      std::vector<std::vector<double>> unscaled(count, std::vector<double>(nb, 0.0));
      std::vector<std::vector<double>> scaled = unscaled;
      for (int c = 0; c < count; ++c) {
        const int j = list[c], r0 = std::max(f(j), jb);
        for (int r = r0 + 1; r <= jend; ++r) {
          double v = at(r, j);
          if (!reversed)
            for (int s = r0; s < r; ++s) v = v - u(s, r) * at(s, j);
          else
            for (int s = r - 1; s >= r0; --s) v = v - u(s, r) * at(s, j);
          at(r, j) = v;
        }
        for (int r = r0; r <= jend; ++r) {
          unscaled[c][jend - r] = at(r, j);
          at(r, j) = at(r, j) * dinv[r - 1];
          scaled[c][jend - r] = at(r, j);
        }
      }
      for (int c = 0; c < count; ++c)
        for (int c2 = 0; c2 <= c; ++c2) {
          double &e = at(list[c2], list[c]);
          double v = e;
          for (int k = 0; k < nb; ++k) v = v - unscaled[c2][k] * scaled[c][k];
          e = v;
        }
      diagonal(jend + 1, std::min(jend + nb, n));
    }
  }
};

struct OrderCase {
  const char *name;
  Matrix (*make)();
};

class FactorOrder : public ::testing::TestWithParam<OrderCase> {};

// Both forms at several process counts, every entry and pivot bit for bit.
TEST_P(FactorOrder, EveryEntryAsTranscribed) {
  const Matrix m = GetParam().make();
  for (bool reversed : {false, true}) {
    Reference ref(m, reversed);
    ref.factor();
    for (int nproc : {1, 2, 3, 8}) {
      skyline_test::Profile p = reversed ? skyline_test::reversed_form(m) : skyline_test::plain_form(m);
      std::vector<double> dinv(m.n, 0.0);
      const int jstart = 1;
      (reversed ? dskyrj_ : dskyj_)(p.a.data(), p.idiag.data(), dinv.data(), &nproc, &m.n, &jstart);
      int wrong = 0;
      for (int j = 1; j <= m.n && wrong < 5; ++j) {
        for (int i = m.first[j - 1]; i <= j; ++i) {
          const double got = skyline_test::at(p, reversed, m, i, j), want = ref.at(i, j);
          if (std::memcmp(&got, &want, sizeof got) != 0 && ++wrong <= 5)
            ADD_FAILURE() << "entry (" << i << ", " << j << ") " << got << " want " << want
                          << " nproc " << nproc << " reversed " << reversed;
        }
        if (std::memcmp(&dinv[j - 1], &ref.dinv[j - 1], sizeof(double)) != 0 && ++wrong <= 5)
          ADD_FAILURE() << "dinv(" << j << ") nproc " << nproc << " reversed " << reversed;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, FactorOrder,
    ::testing::Values(
        OrderCase{"OneBlockOddSize", [] { return skyline_test::laplacian(93, 41); }},
        OrderCase{"LaplacianFullBand", [] { return skyline_test::laplacian(1000, 150); }},
        OrderCase{"LaplacianWideOddSize", [] { return skyline_test::laplacian(777, 230); }},
        OrderCase{"LaplacianNarrow", [] { return skyline_test::laplacian(611, 37); }},
        OrderCase{"RandomHeights", [] { return skyline_test::random_profile(1201, 260, 3u); }},
        OrderCase{"RandomTallColumns", [] { return skyline_test::random_profile(501, 333, 5u); }},
        OrderCase{"RandomShortColumns", [] { return skyline_test::random_profile(403, 12, 11u); }}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

}  // namespace
