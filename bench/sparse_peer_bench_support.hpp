// Pieces shared by the sparse solver benchmarks that time a peer library in
// a child process (bench_sparse, bench_sparse_lu): the matrix and timing
// records, the clock, the right-hand side, the timed runs of our engine,
// the child's report of where its
// dgemm_ came from, the relaunch of this program as a child with its own
// LD_LIBRARY_PATH, and the closing table of ratios.
#ifndef NUMERA_BENCH_SPARSE_PEER_BENCH_SUPPORT_HPP
#define NUMERA_BENCH_SPARSE_PEER_BENCH_SUPPORT_HPP

#include <dlfcn.h>
#include <omp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char **environ;

namespace sparse_peer_bench {

// A matrix compressed by column, rows ascending in each column.
struct Matrix {
    std::string name;
    int n = 0;
    std::vector<int> p, i;
    std::vector<double> x;
};

// Best times of analysis, factor and solve, with the factor's flops and
// entries and the solution's scaled residual.
struct Times {
    double analyse = 1e300, factor = 1e300, solve = 1e300, flops = 0, lnz = 0, res = 0;
};

// Seconds on the steady clock.
inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The right-hand side b[r] = 1 + (r mod 7) / 4.
inline std::vector<double> rhs(int n) {
    std::vector<double> b(static_cast<size_t>(n));
    for (int r = 0; r < n; r++) b[r] = 1.0 + (r % 7) * 0.25;
    return b;
}

// The entries of one of our engines (DEZUVE_ or ZUZEV_) that run_ours calls.
struct EngineCalls {
    void (*ordering)(int, int);
    void (*preprocess)(int, int, int *, int *, int *, double *);
    void (*factor)(int, int, int *, int *, double *);
    void (*solve)(int, double *, double *);
    void (*destroy)(int);
};

// reps runs, one thread, ordering method 1, of Preprocess, Factor and
// Solve of a (each timed, the best kept) on the right-hand side rhs; the
// residual of the last solution by residual.
inline Times run_ours(const EngineCalls &e, Matrix &a, int reps,
                      double (*residual)(const Matrix &, const std::vector<double> &, const std::vector<double> &)) {
    Times t;
    std::vector<double> b = rhs(a.n), x(b.size());
    for (int r = 0; r < reps; r++) {
        omp_set_num_threads(1);
        e.ordering(1, 1);
        int nz;
        double ops;
        double t0 = now();
        e.preprocess(1, a.n, a.p.data(), a.i.data(), &nz, &ops);
        double t1 = now();
        e.factor(1, a.n, a.p.data(), a.i.data(), a.x.data());
        double t2 = now();
        e.solve(1, x.data(), b.data());
        double t3 = now();
        t.analyse = std::min(t.analyse, t1 - t0);
        t.factor = std::min(t.factor, t2 - t1);
        t.solve = std::min(t.solve, t3 - t2);
        t.flops = ops;
        t.lnz = nz;
        e.destroy(1);
    }
    t.res = residual(a, x, b);
    return t;
}

// In the child: prints "blas <file>", the library dgemm_ resolves to.
inline void print_blas() {
    Dl_info info;
    void *gemm = dlsym(RTLD_DEFAULT, "dgemm_");
    printf("blas %s\n", gemm != nullptr && dladdr(gemm, &info) ? info.dli_fname : "?");
}

// Runs self as a child "self --<tag> <reps>" whose environment is this
// one's without the variables starting with any of drop, plus
// LD_LIBRARY_PATH=libdir and the entries of add.  Reads the child's lines
// "blas <file>" into *blas and "<tag> <six numbers>" into one Times each;
// returns none when the child cannot start.
inline std::vector<Times> run_child(const char *self, const std::string &tag, const std::string &libdir,
                                    const std::vector<std::string> &drop, const std::vector<std::string> &add,
                                    int reps, std::string *blas) {
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; e++) {
        std::string v = *e;
        bool dropped = false;
        for (const std::string &d : drop) dropped = dropped || v.rfind(d, 0) == 0;
        if (dropped) continue;
        env.push_back(v);
    }
    env.push_back("LD_LIBRARY_PATH=" + libdir);
    for (const std::string &v : add) env.push_back(v);
    std::vector<char *> envp;
    for (auto &v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string r = std::to_string(reps);
    std::string flag = "--" + tag;
    std::vector<char *> argv = {const_cast<char *>(self), flag.data(), r.data(), nullptr};
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid;
    int rc = posix_spawn(&pid, self, &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::vector<Times> out;
    if (rc != 0) {
        close(fds[0]);
        return out;
    }
    const std::string format = tag + " %lf %lf %lf %lf %lf %lf";
    FILE *f = fdopen(fds[0], "r");
    char line[4096];
    while (fgets(line, sizeof line, f) != nullptr) {
        Times t;
        char path[4000];
        if (sscanf(line, "blas %3999s", path) == 1)
            *blas = path;
        else if (sscanf(line, format.c_str(), &t.analyse, &t.factor, &t.solve, &t.flops, &t.lnz, &t.res) == 6)
            out.push_back(t);
    }
    fclose(f);
    int st;
    waitpid(pid, &st, 0);
    return out;
}

// One peer's column of the closing table.
struct PeerColumn {
    const char *label;
    const std::vector<Times> *t;
};

// Prints the markdown table of totals, factor times and ratios ours / peer,
// one row per matrix, "-" where a peer has no result.
inline void print_table(const std::vector<Matrix> &mats, const std::vector<Times> &ours,
                        const std::vector<PeerColumn> &peers) {
    printf("| system | ours total | ours factor |");
    for (const PeerColumn &p : peers) printf(" %s: total, factor | ratio factor, total |", p.label);
    printf("\n|---|---:|---:|");
    for (size_t k = 0; k < peers.size(); k++) printf("---:|---:|");
    printf("\n");
    for (size_t m = 0; m < mats.size(); m++) {
        const Times &o = ours[m];
        const double ot = o.analyse + o.factor + o.solve;
        printf("| %s | %.3f | %.3f |", mats[m].name.c_str(), ot, o.factor);
        for (const PeerColumn &p : peers) {
            if (m >= p.t->size()) {
                printf(" - | - |");
                continue;
            }
            const Times &c = (*p.t)[m];
            const double ct = c.analyse + c.factor + c.solve;
            printf(" %.3f, %.3f | %.2f, %.2f |", ct, c.factor, o.factor / c.factor, ot / ct);
        }
        printf("\n");
    }
}

}  // namespace sparse_peer_bench

#endif  // NUMERA_BENCH_SPARSE_PEER_BENCH_SUPPORT_HPP
