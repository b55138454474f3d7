// Helpers of the sparse engine tests: running a call in a child process with
// its standard output captured, small compressed sparse column matrices,
// and the analysis, right-hand sides and residuals of the factor tests.
#ifndef TESTS_NUMERA_SPARSE_SPARSE_SUPPORT_HPP
#define TESTS_NUMERA_SPARSE_SPARSE_SUPPORT_HPP

#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "numera/sparse/sparse.h"

namespace sparse_test {

// What a child printed on standard output and how it ended: its exit
// status, or 128 + the signal that killed it.
struct ChildResult {
    int status;
    std::string out;
};

// Runs body in a forked child whose standard output is a pipe; the child
// exits 0 when body returns.
inline ChildResult RunInChild(const std::function<void()> &body) {
    fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        body();
        fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t r;
    while ((r = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(r));
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    int status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return {status, out};
}

// The output with every run of digits on the preprocessing times line
// replaced by "N", so the line compares as
// "DEZUVE_Preprocess() times: N.Ns to order, N.Ns overall".
inline std::string MaskTimes(std::string out) {
    const std::string key = "DEZUVE_Preprocess() times: ";
    size_t at = out.find(key);
    if (at == std::string::npos) return out;
    size_t i = at + key.size();
    std::string masked = out.substr(0, i);
    while (i < out.size() && out[i] != '\n') {
        if (out[i] >= '0' && out[i] <= '9') {
            while (i < out.size() && out[i] >= '0' && out[i] <= '9') i++;
            masked += 'N';
        } else {
            masked += out[i++];
        }
    }
    return masked + out.substr(i);
}

// A square matrix in compressed sparse column form.
struct Csc {
    int n = 0;
    std::vector<int> pointers{0};
    std::vector<int> indices;
    std::vector<double> values;
};

// Builds a Csc from per-column row lists.
inline Csc FromColumns(const std::vector<std::vector<int>> &cols) {
    Csc a;
    a.n = static_cast<int>(cols.size());
    for (const auto &c : cols) {
        for (int r : c) {
            a.indices.push_back(r);
            a.values.push_back(1.0 + static_cast<double>(a.values.size()));
        }
        a.pointers.push_back(static_cast<int>(a.indices.size()));
    }
    return a;
}

// Lower triangle (diagonal included) of a symmetric pattern given by its
// off-diagonal edges.
inline Csc LowerFromEdges(int n, const std::set<std::pair<int, int>> &edges) {
    std::vector<std::vector<int>> cols(static_cast<size_t>(n));
    for (int j = 0; j < n; j++) cols[static_cast<size_t>(j)].push_back(j);
    for (auto [a, b] : edges) {
        int hi = a > b ? a : b, lo = a > b ? b : a;
        if (hi != lo) cols[static_cast<size_t>(lo)].push_back(hi);
    }
    return FromColumns(cols);
}

inline Csc Tridiagonal(int n) {
    std::set<std::pair<int, int>> e;
    for (int j = 0; j + 1 < n; j++) e.insert({j, j + 1});
    return LowerFromEdges(n, e);
}

inline Csc Diagonal(int n) { return LowerFromEdges(n, {}); }

inline Csc Full(int n) {
    std::set<std::pair<int, int>> e;
    for (int j = 0; j < n; j++)
        for (int i = j + 1; i < n; i++) e.insert({j, i});
    return LowerFromEdges(n, e);
}

inline std::set<std::pair<int, int>> RandomEdges(std::mt19937 &rng, int n, double density) {
    std::set<std::pair<int, int>> e;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int j = 0; j < n; j++)
        for (int i = j + 1; i < n; i++)
            if (u(rng) < density) e.insert({j, i});
    return e;
}

// The Csc of order n holding entries, keyed (column, row).
inline Csc CscFromEntries(int n, const std::map<std::pair<int, int>, double> &entries) {
    Csc a;
    a.n = n;
    a.pointers.assign(1, 0);
    int col = 0;
    for (auto &[key, v] : entries) {
        while (col < key.first) {
            a.pointers.push_back(static_cast<int>(a.indices.size()));
            col++;
        }
        a.indices.push_back(key.second);
        a.values.push_back(v);
    }
    while (col < n) {
        a.pointers.push_back(static_cast<int>(a.indices.size()));
        col++;
    }
    return a;
}

// n values uniform in (-1, 1) from a generator seeded with seed.
inline std::vector<double> RandomVector(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> b(static_cast<size_t>(n));
    for (auto &v : b) v = u(rng);
    return b;
}

// max |a x - b| / max |b|, for any matrix type with times(x) = a x.
template <class Matrix>
double RelResidual(const Matrix &a, const std::vector<double> &x, const std::vector<double> &b) {
    std::vector<double> ax = a.times(x);
    double r = 0, nb = 0;
    for (size_t i = 0; i < b.size(); i++) {
        r = std::max(r, std::fabs(ax[i] - b[i]));
        nb = std::max(nb, std::fabs(b[i]));
    }
    return r / nb;
}

// The calls of one engine (DEZUVE_ or ZUZEV_) that AnalyseWith makes.
struct EngineCalls {
    void (*destroy)(int);
    void (*ordering)(int, int);
    void (*preprocess)(int, int, int *, int *, int *, double *);
};

// Orders system t (method 10: the caller's order perm(n)), preprocesses it
// for `threads` threads, with or without amalgamation, and sets the OpenMP
// threads back to 1; c must outlive the calls.
inline void AnalyseWith(const EngineCalls &e, std::vector<int> (*perm)(int), int t, Csc &c, int method, int threads,
                        bool amalgamate) {
    omp_set_num_threads(threads);
    if (WhichSystem(t) != nullptr) e.destroy(t);
    if (method == 10) {
        std::vector<int> p = perm(c.n);
        DEZUVE_Backdoor_Ordering(t, c.n, p.data());
    } else {
        e.ordering(t, method);
    }
    WhichSystem(t)->nthreads = threads;
    WhichSystem(t)->amalgamate = amalgamate ? 1 : 0;
    int nz;
    double ops;
    e.preprocess(t, c.n, c.pointers.data(), c.indices.data(), &nz, &ops);
    omp_set_num_threads(1);
}

}  // namespace sparse_test

#endif
