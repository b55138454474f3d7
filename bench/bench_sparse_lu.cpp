// Sparse unsymmetric solver: ZUZEV Preprocess + Factor + Solve of our engine
// (ordering method 1, analysis shaped for one thread) against UMFPACK's
// symbolic + numeric + solve (default strategy and ordering), on 2-D and
// 3-D convection-diffusion matrices (unsymmetric values on a symmetric
// pattern, diagonally dominant), followed by a table of ratios.
//
// UMFPACK (libsuitesparse-dev) is loaded by path in child processes, one
// per BLAS: the child is this program re-run with LD_LIBRARY_PATH naming
// the BLAS/LAPACK folder, so that UMFPACK's libblas.so.3 is Debian's
// reference BLAS or OpenBLAS, single-threaded (OMP_NUM_THREADS =
// OPENBLAS_NUM_THREADS = 1).  Every child prints the library its dgemm_
// came from.  Without UMFPACK the benchmark runs ours alone.
//
// Usage: bench_sparse_lu [reps [peers]]: best of reps calls per cell
// (default 3); peers, letters of the UMFPACK runs wanted: r reference
// BLAS, o OpenBLAS single-threaded (default "ro").
#include <numera/sparse/sparse.h>

#include <dlfcn.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sparse_peer_bench_support.hpp"

namespace {

using namespace sparse_peer_bench;

// Matrix holds here the whole matrix, compressed by column, rows ascending.
Matrix convection_diffusion(int k, int dims) {
    Matrix a;
    const int n = dims == 2 ? k * k : k * k * k;
    a.name = dims == 2 ? "2-D " + std::to_string(k) + "^2" : "3-D " + std::to_string(k) + "^3";
    a.n = n;
    const int stride[3] = {1, k, k * k};
    const double beta[3] = {0.6, -0.35, 0.2};
    a.p.push_back(0);
    for (int v = 0; v < n; v++) {
        const int coord[3] = {v % k, (v / k) % k, v / (k * k)};
        // Column v: rows v - stride (descending strides), v, v + stride.
        for (int d = dims - 1; d >= 0; d--)
            if (coord[d] > 0) a.i.push_back(v - stride[d]), a.x.push_back(-1.0 + beta[d]);
        a.i.push_back(v), a.x.push_back(2.0 * dims + 0.1);
        for (int d = 0; d < dims; d++)
            if (coord[d] + 1 < k) a.i.push_back(v + stride[d]), a.x.push_back(-1.0 - beta[d]);
        a.p.push_back(static_cast<int>(a.i.size()));
    }
    return a;
}

std::vector<Matrix> systems() {
    return {convection_diffusion(300, 2), convection_diffusion(700, 2), convection_diffusion(24, 3),
            convection_diffusion(36, 3)};
}

double residual(const Matrix &a, const std::vector<double> &x, const std::vector<double> &b) {
    std::vector<double> ax(static_cast<size_t>(a.n), 0.0);
    for (int c = 0; c < a.n; c++)
        for (int k = a.p[c]; k < a.p[c + 1]; k++) ax[a.i[k]] += a.x[k] * x[c];
    double m = 0, mb = 0;
    for (int r = 0; r < a.n; r++) {
        m = std::max(m, std::fabs(ax[r] - b[r]));
        mb = std::max(mb, std::fabs(b[r]));
    }
    return m / mb;
}

Times run_ours(Matrix &a, int reps) {
    return sparse_peer_bench::run_ours({ZUZEV_Ordering, ZUZEV_Preprocess, ZUZEV_Factor, ZUZEV_Solve, ZUZEV_Destroy}, a,
                                       reps, residual);
}

// ---- UMFPACK, in the child ----

// The entries used, as UMFPACK declares them (int indices, real values).
constexpr int kControl = 20, kInfo = 90, kFlops = 42, kLnz = 43, kUnz = 44;
using defaults_fn = void (*)(double *);
using symbolic_fn = int (*)(int, int, const int *, const int *, const double *, void **, const double *, double *);
using numeric_fn = int (*)(const int *, const int *, const double *, void *, void **, const double *, double *);
using solve_fn = int (*)(int, const int *, const int *, const double *, double *, const double *, void *,
                         const double *, double *);
using free_fn = void (*)(void **);
defaults_fn p_defaults;
symbolic_fn p_symbolic;
numeric_fn p_numeric;
solve_fn p_solve;
free_fn p_free_symbolic, p_free_numeric;

bool load_umfpack() {
    void *h = dlopen("/usr/lib/x86_64-linux-gnu/libumfpack.so.5", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return false;
    p_defaults = reinterpret_cast<defaults_fn>(dlsym(h, "umfpack_di_defaults"));
    p_symbolic = reinterpret_cast<symbolic_fn>(dlsym(h, "umfpack_di_symbolic"));
    p_numeric = reinterpret_cast<numeric_fn>(dlsym(h, "umfpack_di_numeric"));
    p_solve = reinterpret_cast<solve_fn>(dlsym(h, "umfpack_di_solve"));
    p_free_symbolic = reinterpret_cast<free_fn>(dlsym(h, "umfpack_di_free_symbolic"));
    p_free_numeric = reinterpret_cast<free_fn>(dlsym(h, "umfpack_di_free_numeric"));
    return p_defaults && p_symbolic && p_numeric && p_solve && p_free_symbolic && p_free_numeric;
}

Times run_umfpack(const Matrix &a, int reps) {
    Times t;
    double control[kControl], info[kInfo];
    p_defaults(control);
    std::vector<double> b = rhs(a.n), x(b.size());
    for (int r = 0; r < reps; r++) {
        void *sym = nullptr, *num = nullptr;
        double t0 = now();
        p_symbolic(a.n, a.n, a.p.data(), a.i.data(), a.x.data(), &sym, control, info);
        double t1 = now();
        p_numeric(a.p.data(), a.i.data(), a.x.data(), sym, &num, control, info);
        double t2 = now();
        p_solve(0, a.p.data(), a.i.data(), a.x.data(), x.data(), b.data(), num, control, info);
        double t3 = now();
        t.analyse = std::min(t.analyse, t1 - t0);
        t.factor = std::min(t.factor, t2 - t1);
        t.solve = std::min(t.solve, t3 - t2);
        t.flops = info[kFlops];
        t.lnz = info[kLnz] + info[kUnz];
        p_free_numeric(&num);
        p_free_symbolic(&sym);
    }
    t.res = residual(a, x, b);
    return t;
}

int child_main(int reps) {
    if (!load_umfpack()) {
        printf("no UMFPACK\n");
        return 1;
    }
    print_blas();
    for (Matrix &a : systems()) {
        Times t = run_umfpack(a, reps);
        printf("umfpack %.6f %.6f %.6f %.0f %.0f %.3g\n", t.analyse, t.factor, t.solve, t.flops, t.lnz, t.res);
        fflush(stdout);
    }
    return 0;
}

// Runs this program as a UMFPACK child with the given BLAS folder, single
// threaded; one Times per system, or none when the child fails.
std::vector<Times> run_child(const char *self, const std::string &libdir, int reps, std::string *blas) {
    return sparse_peer_bench::run_child(self, "umfpack", libdir, {"LD_LIBRARY_PATH=", "OPENBLAS_", "OMP_NUM_THREADS="},
                                        {"OMP_NUM_THREADS=1", "OPENBLAS_NUM_THREADS=1"}, reps, blas);
}

}  // namespace

int main(int argc, char **argv) {
    int reps = 3;
    if (argc >= 3 && std::strcmp(argv[1], "--umfpack") == 0) return child_main(std::atoi(argv[2]));
    if (argc >= 2) reps = std::max(1, std::atoi(argv[1]));
    const std::string wanted = argc >= 3 ? argv[2] : "ro";
    char exe[4096];
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len <= 0) return 1;
    exe[len] = '\0';
    struct Peer {
        char letter;
        const char *label;
        std::string dir;
        std::vector<Times> t;
        std::string blas;
    } peers[] = {
        {'r', "reference BLAS", "/usr/lib/x86_64-linux-gnu/blas:/usr/lib/x86_64-linux-gnu/lapack", {}, {}},
        {'o', "OpenBLAS, 1 thread", "/usr/lib/x86_64-linux-gnu/openblas-pthread", {}, {}},
    };
    std::vector<Matrix> mats = systems();
    std::vector<Times> ours;
    for (Matrix &a : mats) {
        ours.push_back(run_ours(a, reps));
        const Times &t = ours.back();
        printf("ours %-9s pre %.3fs factor %.3fs solve %.3fs  L+U %.0f  %.0f Mflops  residual %.1e\n",
               a.name.c_str(), t.analyse, t.factor, t.solve, t.lnz, t.flops / t.factor / 1e6, t.res);
        fflush(stdout);
    }
    for (Peer &p : peers) {
        if (wanted.find(p.letter) == std::string::npos) continue;
        p.t = run_child(exe, p.dir, reps, &p.blas);
        printf("UMFPACK with %s (%s): %s\n", p.label, p.blas.c_str(),
               p.t.size() == mats.size() ? "ok" : "failed or not installed");
        for (size_t m = 0; m < p.t.size() && m < mats.size(); m++) {
            const Times &t = p.t[m];
            printf("  %-9s symbolic %.3fs numeric %.3fs solve %.3fs  L+U %.0f  %.0f Mflops  residual %.1e\n",
                   mats[m].name.c_str(), t.analyse, t.factor, t.solve, t.lnz, t.flops / t.factor / 1e6, t.res);
        }
        fflush(stdout);
    }
    printf("\nTimes in seconds; ratio = ours / UMFPACK (factor time; total = analysis + factor + solve)\n");
    std::vector<PeerColumn> columns;
    for (Peer &p : peers) columns.push_back({p.label, &p.t});
    print_table(mats, ours, columns);
    return 0;
}
