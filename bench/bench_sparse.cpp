// Sparse symmetric solver: Preprocess + Factor + Solve of our engine
// (ordering method 1, analysis shaped for one thread) against CHOLMOD's
// analyse + factorise + solve (AMD ordering, supernodal), on 5-point 2-D
// and 7-point 3-D Laplacians, followed by a table of ratios.
//
// CHOLMOD (libsuitesparse-dev) is loaded by path in child processes, one
// per BLAS: the child is this program re-run with LD_LIBRARY_PATH naming
// the BLAS/LAPACK folder, so CHOLMOD's libblas.so.3 and liblapack.so.3 are
// Debian's reference BLAS/LAPACK, or OpenBLAS (pthreads build, single
// threaded, then with all its threads).  The child's environment has no
// OPENBLAS_CORETYPE/OPENBLAS_L2_SIZE overrides and, but for the threaded
// OpenBLAS run, OMP_NUM_THREADS = OPENBLAS_NUM_THREADS = OMP_THREAD_LIMIT = 1.  Every child
// prints the library its dgemm_ came from.
//
// Usage: bench_sparse [reps [peers]]: best of reps calls per cell (default
// 3, one call for the two largest systems); peers, letters of the CHOLMOD
// runs wanted: r reference BLAS, o OpenBLAS single-threaded, t OpenBLAS
// threaded (default "rot").
#include <numera/sparse/sparse.h>

#include <dlfcn.h>
#include <omp.h>
#include <unistd.h>

#include <suitesparse/cholmod.h>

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

// Matrix holds here the lower triangle only, compressed by column.
Matrix laplacian(int k, int dims) {
    Matrix a;
    const int n = dims == 2 ? k * k : k * k * k;
    a.name = dims == 2 ? "2-D " + std::to_string(k) + "^2" : "3-D " + std::to_string(k) + "^3";
    a.n = n;
    a.p.push_back(0);
    for (int v = 0; v < n; v++) {
        int x = v % k, y = (v / k) % k, z = v / (k * k);
        a.i.push_back(v);
        a.x.push_back(dims == 2 ? 4.0 : 6.0);
        if (x + 1 < k) a.i.push_back(v + 1), a.x.push_back(-1.0);
        if (y + 1 < k) a.i.push_back(v + k), a.x.push_back(-1.0);
        if (dims == 3 && z + 1 < k) a.i.push_back(v + k * k), a.x.push_back(-1.0);
        a.p.push_back(static_cast<int>(a.i.size()));
    }
    return a;
}

std::vector<Matrix> systems() {
    return {laplacian(300, 2), laplacian(1000, 2), laplacian(32, 3), laplacian(48, 3)};
}

double residual(const Matrix &a, const std::vector<double> &x, const std::vector<double> &b) {
    std::vector<double> ax(static_cast<size_t>(a.n), 0.0);
    for (int c = 0; c < a.n; c++)
        for (int k = a.p[c]; k < a.p[c + 1]; k++) {
            int r = a.i[k];
            ax[r] += a.x[k] * x[c];
            if (r != c) ax[c] += a.x[k] * x[r];
        }
    double m = 0, mb = 0;
    for (int r = 0; r < a.n; r++) {
        m = std::max(m, std::fabs(ax[r] - b[r]));
        mb = std::max(mb, std::fabs(b[r]));
    }
    return m / mb;
}

int reps_for(const Matrix &a, int reps) { return a.n > 100000 ? 1 : reps; }

Times run_ours(Matrix &a, int reps) {
    return sparse_peer_bench::run_ours({DEZUVE_Ordering, DEZUVE_Preprocess, DEZUVE_Factor, DEZUVE_Solve, DEZUVE_Destroy},
                                       a, reps_for(a, reps), residual);
}

// ---- CHOLMOD, in the child ----

#define CHOLMOD_FN(name) decltype(&name) p_##name = nullptr
CHOLMOD_FN(cholmod_start);
CHOLMOD_FN(cholmod_finish);
CHOLMOD_FN(cholmod_allocate_sparse);
CHOLMOD_FN(cholmod_free_sparse);
CHOLMOD_FN(cholmod_analyze);
CHOLMOD_FN(cholmod_factorize);
CHOLMOD_FN(cholmod_free_factor);
CHOLMOD_FN(cholmod_allocate_dense);
CHOLMOD_FN(cholmod_free_dense);
CHOLMOD_FN(cholmod_solve);

bool load_cholmod() {
    void *h = dlopen("/usr/lib/x86_64-linux-gnu/libcholmod.so.3", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return false;
#define LOAD(name) p_##name = reinterpret_cast<decltype(p_##name)>(dlsym(h, #name))
    LOAD(cholmod_start);
    LOAD(cholmod_finish);
    LOAD(cholmod_allocate_sparse);
    LOAD(cholmod_free_sparse);
    LOAD(cholmod_analyze);
    LOAD(cholmod_factorize);
    LOAD(cholmod_free_factor);
    LOAD(cholmod_allocate_dense);
    LOAD(cholmod_free_dense);
    LOAD(cholmod_solve);
    return p_cholmod_solve != nullptr;
}

Times run_cholmod(const Matrix &a, int reps) {
    Times t;
    cholmod_common c;
    p_cholmod_start(&c);
    c.nmethods = 1;
    c.method[0].ordering = CHOLMOD_AMD;
    c.postorder = 1;
    c.supernodal = CHOLMOD_SUPERNODAL;
    const int nnz = a.p[a.n];
    cholmod_sparse *A = p_cholmod_allocate_sparse(a.n, a.n, nnz, 1, 1, -1, CHOLMOD_REAL, &c);
    std::memcpy(A->p, a.p.data(), sizeof(int) * (a.n + 1));
    std::memcpy(A->i, a.i.data(), sizeof(int) * nnz);
    std::memcpy(A->x, a.x.data(), sizeof(double) * nnz);
    cholmod_dense *B = p_cholmod_allocate_dense(a.n, 1, a.n, CHOLMOD_REAL, &c);
    std::vector<double> b = rhs(a.n), x(b.size());
    std::memcpy(B->x, b.data(), sizeof(double) * a.n);
    for (int r = 0; r < reps_for(a, reps); r++) {
        double t0 = now();
        cholmod_factor *L = p_cholmod_analyze(A, &c);
        double t1 = now();
        p_cholmod_factorize(A, L, &c);
        double t2 = now();
        cholmod_dense *X = p_cholmod_solve(CHOLMOD_A, L, B, &c);
        double t3 = now();
        t.analyse = std::min(t.analyse, t1 - t0);
        t.factor = std::min(t.factor, t2 - t1);
        t.solve = std::min(t.solve, t3 - t2);
        t.flops = c.fl;
        t.lnz = c.lnz;
        std::memcpy(x.data(), X->x, sizeof(double) * a.n);
        p_cholmod_free_dense(&X, &c);
        p_cholmod_free_factor(&L, &c);
    }
    t.res = residual(a, x, b);
    p_cholmod_free_dense(&B, &c);
    p_cholmod_free_sparse(&A, &c);
    p_cholmod_finish(&c);
    return t;
}

int child_main(int reps) {
    if (!load_cholmod()) {
        printf("no CHOLMOD\n");
        return 1;
    }
    print_blas();
    for (Matrix &a : systems()) {
        Times t = run_cholmod(a, reps);
        printf("cholmod %.6f %.6f %.6f %.0f %.0f %.3g\n", t.analyse, t.factor, t.solve, t.flops, t.lnz, t.res);
        fflush(stdout);
    }
    return 0;
}

// Runs this program as a CHOLMOD child with the given BLAS folder; fills
// one Times per system, or leaves them empty when the child fails.
// CHOLMOD's supernodal code asks OpenMP for threads of its own; without
// OMP_THREAD_LIMIT=1 they spin beside the single BLAS thread.
std::vector<Times> run_child(const char *self, const std::string &libdir, bool threaded, int reps,
                             std::string *blas) {
    std::vector<std::string> add;
    if (!threaded) add = {"OMP_NUM_THREADS=1", "OPENBLAS_NUM_THREADS=1", "OMP_THREAD_LIMIT=1"};
    return sparse_peer_bench::run_child(self, "cholmod", libdir,
                                        {"LD_LIBRARY_PATH=", "OPENBLAS_", "OMP_NUM_THREADS=", "OMP_THREAD_LIMIT="},
                                        add, reps, blas);
}

}  // namespace

int main(int argc, char **argv) {
    int reps = 3;
    if (argc >= 3 && std::strcmp(argv[1], "--cholmod") == 0) return child_main(std::atoi(argv[2]));
    if (argc >= 2) reps = std::max(1, std::atoi(argv[1]));
    const std::string wanted = argc >= 3 ? argv[2] : "rot";
    const char *self = "/proc/self/exe";
    char exe[4096];
    ssize_t len = readlink(self, exe, sizeof exe - 1);
    if (len <= 0) return 1;
    exe[len] = '\0';
    struct Peer {
        char letter;
        const char *label;
        std::string dir;
        bool threaded;
        std::vector<Times> t;
        std::string blas;
    } peers[] = {
        {'r', "reference BLAS", "/usr/lib/x86_64-linux-gnu/blas:/usr/lib/x86_64-linux-gnu/lapack", false, {}, {}},
        {'o', "OpenBLAS, 1 thread", "/usr/lib/x86_64-linux-gnu/openblas-pthread", false, {}, {}},
        {'t', "OpenBLAS, threaded", "/usr/lib/x86_64-linux-gnu/openblas-pthread", true, {}, {}},
    };
    std::vector<Matrix> mats = systems();
    std::vector<Times> ours;
    for (Matrix &a : mats) {
        ours.push_back(run_ours(a, reps));
        const Times &t = ours.back();
        printf("ours %-9s pre %.3fs factor %.3fs solve %.3fs  L %.0f  %.0f Mflops  residual %.1e\n", a.name.c_str(),
               t.analyse, t.factor, t.solve, t.lnz, t.flops / t.factor / 1e6, t.res);
        fflush(stdout);
    }
    for (Peer &p : peers) {
        if (wanted.find(p.letter) == std::string::npos) continue;
        p.t = run_child(exe, p.dir, p.threaded, reps, &p.blas);
        printf("CHOLMOD with %s (%s): %s\n", p.label, p.blas.c_str(), p.t.size() == mats.size() ? "ok" : "failed");
        for (size_t m = 0; m < p.t.size() && m < mats.size(); m++) {
            const Times &t = p.t[m];
            printf("  %-9s analyse %.3fs factor %.3fs solve %.3fs  L %.0f  %.0f Mflops  residual %.1e\n",
                   mats[m].name.c_str(), t.analyse, t.factor, t.solve, t.lnz, t.flops / t.factor / 1e6, t.res);
        }
        fflush(stdout);
    }
    printf("\nTimes in seconds; ratio = ours / CHOLMOD (factor time; total = pre + factor + solve)\n");
    std::vector<PeerColumn> columns;
    for (Peer &p : peers) columns.push_back({p.label, &p.t});
    print_table(mats, ours, columns);
    return 0;
}
