// Internals of the sparse engine shared by its units (hidden).
#ifndef NUMERA_SPARSE_ENGINE_ENGINE_HPP
#define NUMERA_SPARSE_ENGINE_ENGINE_HPP

#include <cstddef>

#include "numera/sparse/sparse.h"
#include "platform/isa/isa.hpp"

namespace numera_sparse {

// The engine's own record: the public one first (All_Systems points at it),
// then what the engine keeps for itself.  Records are always allocated as
// this type.
struct EngineSystem {
    DEZUVE_System pub;
    // Order of the matrix the stored perm/invp belong to, -1 when they hold
    // no ordering.  Lets method 10 refuse an ordering of another order.
    int perm_n;
};

inline EngineSystem *engine_of(DEZUVE_System *s) { return reinterpret_cast<EngineSystem *>(s); }

// Prints the line (printf format) on standard output and exits with status 1.
[[noreturn]] void fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Returns v when it fits a signed 32-bit int; otherwise an error exit naming
// the quantity ("DEZUVE Error: <what> too large (<v>)").
int fit_int(const char *what, long long v);

// smalloc of count elements of T, count computed without int overflow.
template <class T>
T *alloc(std::size_t count) {
    return static_cast<T *>(smalloc(count * sizeof(T)));
}

// The structure check.  Stops at the first failure with its message:
// pointers[0] != 0, a decreasing pointer, a row outside 0 .. n-1, with
// `lower` a row above the diagonal, with `row_order` a row not greater than the
// one before it in its column.  n < 0 is refused first.
void Check_A_Structure(int n, const int *pointers, const int *indices, bool lower, bool row_order);

// Dense trailing-block decision for a last supernode of width s holding
// part of `ops`, at p threads.
void dense_window(int s, double ops, int p, bool nodense, int *use_dense, int *dense_block);

// Panel block size for a modelled ops, critical path and thread count;
// the excess concurrency through *excess.
int block_size_rule(double ops, int critical_path, int nthreads, double *excess);

// Cache chunks of the supernodes (snode) with value layout lcolptr: at
// the first column of each chunk its number of columns, -1 elsewhere.
void find_fit(int n, const int *snode, const int *lcolptr, int cache_size, int *chunk);

// The orderings' pseudo-random stream: non-negative 31-bit values, one
// stream per process, never reseeded, independent of the C library's
// random().
int order_random();

// Tests: when set, DEZUVE_NodeSep calls it once the partition of each
// level k (its graph of n nodes, node weights w, side and part weights pw)
// has been refined, from the coarsest level down to 0.
extern void (*nodesep_level_check)(int k, int n, const int *pointers, const int *indices,
                                   const int *w, const int *side, const int *pw);

// Minimum vertex cover of a bipartite graph (left nodes 0 .. nl-1, right
// nodes nl .. nl+nr-1, the left nodes' lists in bpointers/bindices): the
// cover's nodes in cover[0 .. *count-1], as many as a maximum matching has
// edges.  Returns 0, or 1 when memory ran short.
int BipartiteSeparator(int nl, int nr, const int *bpointers, const int *bindices, int *count,
                       int *cover);

// The thread count of the multiprocessing runtime (at least 1).
int numthreads();

// Cache rule: a cache of `bytes` bytes in 8-byte values, three quarters of
// that above 131072 values.
int cache_rule(unsigned long long bytes);
// Level-2 data cache size in bytes reported by this machine, 0 when none.
unsigned long long probe_l2_bytes();

// Unload file: writes all bytes of buf to fd, looping over partial writes
// and EINTR; false on any failure.
bool write_all(int fd, const void *buf, std::size_t bytes);
// Reads exactly `bytes` from fd into buf, looping over partial reads and
// EINTR; false on failure or early end of file.
bool read_exact(int fd, void *buf, std::size_t bytes);
// Reads an unload file: exactly lnz values (twice that when lu) into fresh
// arrays *lvalues and (lu) *uvalues.  Returns 0 on success, 1 when the file
// cannot be opened, 2 when its size or a read is wrong (nothing allocated).
int read_unload_file(const char *path, int lnz, int lu, double **lvalues, double **uvalues);

// The condition estimate behind the exported Condition, called by Factor
// directly so that a caller's own function of that common name cannot take
// its place.
void condition_estimate(DEZUVE_System *s);

// The instruction-set level of the update kernels, chosen once from the
// processor's features: scalar, or avx2 or avx512 when FMA is there too.
platform_isa::Level kernel_level();
// Tests: runs the kernels at `level` (scalar, avx2 or avx512) from now on;
// false, with nothing changed, when the processor cannot run it.
bool kernels_force(platform_isa::Level level);
// Tests: back to the processor's choice at the next call.
void kernels_reset();

}  // namespace numera_sparse

#endif
