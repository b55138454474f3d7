// Profile-form test matrices for the skyline solver and a child-process
// runner that captures a call's standard output, standard error and exit.
#ifndef TESTS_NUMERA_SKYLINE_SKYLINE_SUPPORT_HPP
#define TESTS_NUMERA_SKYLINE_SKYLINE_SUPPORT_HPP

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace skyline_test {

// A symmetric matrix by its upper-triangle profile: first[j-1] = f(j) and
// the entries value(i, j), f(j) <= i <= j.
struct Matrix {
  int n = 0;
  std::vector<int> first;
  std::vector<std::vector<double>> cols;  // cols[j-1][i - f(j)]
  double value(int i, int j) const {
    if (i > j) std::swap(i, j);
    const int f = first[j - 1];
    return i < f ? 0.0 : cols[j - 1][i - f];
  }
};

// 2-D Laplacian of a grid `width` points wide, numbered row by row (n
// points, the last grid row possibly partial); its profile is the band.
inline Matrix laplacian(int n, int width) {
  Matrix m;
  m.n = n;
  for (int j = 1; j <= n; ++j) {
    const int f = std::max(1, j - width);
    m.first.push_back(f);
    std::vector<double> c(j - f + 1, 0.0);
    c[j - f] = 4.0;
    if (j > 1 && (j - 1) % width != 0) c[j - 1 - f] = -1.0;
    if (j - width >= 1) c[j - width - f] = -1.0;
    m.cols.push_back(c);
  }
  return m;
}

// A symmetric positive definite matrix with random column heights up to
// maxh and random entries, made diagonally dominant.
inline Matrix random_profile(int n, int maxh, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> h(1, maxh);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix m;
  m.n = n;
  std::vector<double> rowsum(n + 1, 0.0);
  for (int j = 1; j <= n; ++j) {
    const int f = std::max(1, j - h(g) + 1);
    m.first.push_back(f);
    std::vector<double> c(j - f + 1);
    for (int i = f; i < j; ++i) {
      c[i - f] = u(g);
      rowsum[i] += std::fabs(c[i - f]);
      rowsum[j] += std::fabs(c[i - f]);
    }
    m.cols.push_back(c);
  }
  for (int j = 1; j <= n; ++j) m.cols[j - 1][j - m.first[j - 1]] = rowsum[j] + 1.0 + u(g);
  return m;
}

// The matrix in one of the two profile forms.
struct Profile {
  std::vector<double> a;
  std::vector<int> idiag;
};

inline Profile plain_form(const Matrix &m) {
  Profile p;
  for (int j = 1; j <= m.n; ++j) {
    for (int i = m.first[j - 1]; i <= j; ++i) p.a.push_back(m.value(i, j));
    p.idiag.push_back(static_cast<int>(p.a.size()));
  }
  return p;
}

inline Profile reversed_form(const Matrix &m) {
  Profile p;
  for (int j = 1; j <= m.n; ++j) {
    p.idiag.push_back(static_cast<int>(p.a.size()) + 1);
    for (int i = j; i >= m.first[j - 1]; --i) p.a.push_back(m.value(i, j));
  }
  p.idiag.push_back(static_cast<int>(p.a.size()) + 1);
  return p;
}

// Entry (i, j) of a profile array (0 outside the profile).
inline double at(const Profile &p, bool reversed, const Matrix &m, int i, int j) {
  if (i < m.first[j - 1] || i > j) return 0.0;
  return reversed ? p.a[p.idiag[j - 1] + (j - i) - 1] : p.a[p.idiag[j - 1] - (j - i) - 1];
}

// y = A*x over the profile.
inline std::vector<double> multiply(const Matrix &m, const std::vector<double> &x) {
  std::vector<double> y(m.n, 0.0);
  for (int j = 1; j <= m.n; ++j) {
    for (int i = m.first[j - 1]; i <= j; ++i) {
      const double v = m.cols[j - 1][i - m.first[j - 1]];
      y[i - 1] += v * x[j - 1];
      if (i != j) y[j - 1] += v * x[i - 1];
    }
  }
  return y;
}

// ||A x - b||_inf / (||A||_inf ||x||_inf + ||b||_inf).
inline double relative_residual(const Matrix &m, const std::vector<double> &x,
                                const std::vector<double> &b) {
  const std::vector<double> ax = multiply(m, x);
  std::vector<double> rows(m.n, 0.0);
  for (int j = 1; j <= m.n; ++j)
    for (int i = m.first[j - 1]; i <= j; ++i) {
      const double v = std::fabs(m.cols[j - 1][i - m.first[j - 1]]);
      rows[i - 1] += v;
      if (i != j) rows[j - 1] += v;
    }
  double r = 0, an = 0, xn = 0, bn = 0;
  for (int i = 0; i < m.n; ++i) {
    r = std::max(r, std::fabs(ax[i] - b[i]));
    an = std::max(an, rows[i]);
    xn = std::max(xn, std::fabs(x[i]));
    bn = std::max(bn, std::fabs(b[i]));
  }
  return r / (an * xn + bn);
}

// What a child process wrote and how it ended.
struct ChildResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs body in a forked child with standard output and error captured.
inline ChildResult run_child(const std::function<void()> &body) {
  std::fflush(stdout);
  std::fflush(stderr);
  char out_name[] = "/tmp/skyline_outXXXXXX", err_name[] = "/tmp/skyline_errXXXXXX";
  const int out_fd = mkstemp(out_name), err_fd = mkstemp(err_name);
  unlink(out_name);
  unlink(err_name);
  ChildResult r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  auto slurp = [](int fd) {
    std::string s;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t k; (k = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(k));
    close(fd);
    return s;
  };
  r.out = slurp(out_fd);
  r.err = slurp(err_fd);
  return r;
}

}  // namespace skyline_test

#endif
