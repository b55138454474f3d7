// Body of the vector levels of the many-target update, included by
// isa/block_update_<level>.cpp inside its level namespace after it has
// defined Vec (vector type `type` of W doubles: load, store, set1, fnmadd
// = c - a * b fused) and the tile: kRowVectors vectors of rows by kTargets
// target columns held in registers while the source columns stream.
//
// Passes: the source columns in parts of kSourcePart, the rows in chunks of
// kRowChunk, the targets in blocks of kTargets with their coefficients
// d_q * X_q[j] formed once per block and chunk.  When more than one block
// runs over a chunk, the chunk's source rows are first copied tile by tile
// into one contiguous stream (q by q, the tile's rows together), so that
// the tiles read the source in order from the level-2 cache rather than
// from a column each.  The rows of a lower update where only some targets
// of a block start are done one value at a time; rows off the chunk's tile
// grid in single vectors and then one value at a time, from the columns.
namespace {

using numera_sparse::BlockUpdate;
using numera_sparse::packed_column;

constexpr int kSourcePart = 128;
constexpr int kRowChunk = 96;
constexpr int kTileRows = kRowVectors * Vec::W;
static_assert(kRowChunk % kTileRows == 0, "row chunks hold whole tiles");

inline int smaller(int a, int b) { return a < b ? a : b; }
inline int larger(int a, int b) { return a > b ? a : b; }

// What one block of targets needs: the part's source columns (row 0 of
// each), the block's coefficients [q * kTargets + t], its targets (row 0
// each) and the update's row count.
struct Pass {
    int qn;
    const double *const *col;
    const double *cf;
    double *const *dst;
    int m;
};

static_assert(kTargets <= Vec::W, "a block's starting rows fit one vector");

// Rows i .. i + R*W - 1 of TN targets.
template <int R, int TN>
inline void tile(const Pass &p, int i) {
    constexpr int W = Vec::W;
    typename Vec::type acc[R][TN];
    for (int t = 0; t < TN; t++)
        for (int r = 0; r < R; r++) acc[r][t] = Vec::load(p.dst[t] + i + r * W);
    const double *cf = p.cf;
    for (int q = 0; q < p.qn; q++, cf += kTargets) {
        const double *a = p.col[q] + i;
        typename Vec::type av[R];
        for (int r = 0; r < R; r++) av[r] = Vec::load(a + r * W);
        for (int t = 0; t < TN; t++) {
            const typename Vec::type b = Vec::set1(cf[t]);
            for (int r = 0; r < R; r++) acc[r][t] = Vec::fnmadd(av[r], b, acc[r][t]);
        }
    }
    for (int t = 0; t < TN; t++)
        for (int r = 0; r < R; r++) Vec::store(p.dst[t] + i + r * W, acc[r][t]);
}

// Rows i .. i + kTileRows - 1 of TN targets from the packed copy of the
// tile's source rows (kTileRows values per source column, in order).
template <int TN>
inline void packed_tile(const Pass &p, const double *pk, int i) {
    constexpr int W = Vec::W, R = kRowVectors;
    typename Vec::type acc[R][TN];
    for (int t = 0; t < TN; t++)
        for (int r = 0; r < R; r++) acc[r][t] = Vec::load(p.dst[t] + i + r * W);
    const double *cf = p.cf;
    for (int q = 0; q < p.qn; q++, cf += kTargets, pk += kTileRows) {
        typename Vec::type av[R];
        for (int r = 0; r < R; r++) av[r] = Vec::load(pk + r * W);
        for (int t = 0; t < TN; t++) {
            const typename Vec::type b = Vec::set1(cf[t]);
            for (int r = 0; r < R; r++) acc[r][t] = Vec::fnmadd(av[r], b, acc[r][t]);
        }
    }
    for (int t = 0; t < TN; t++)
        for (int r = 0; r < R; r++) Vec::store(p.dst[t] + i + r * W, acc[r][t]);
}

// Row i of target t alone.
inline void element(const Pass &p, int i, int t) {
    double v = p.dst[t][i];
    const double *cf = p.cf + t;
    for (int q = 0; q < p.qn; q++, cf += kTargets) v = v - p.col[q][i] * *cf;
    p.dst[t][i] = v;
}

// Rows [lo, hi) of TN targets, fewer than a vector, and of those only the
// rows i >= first + t of target t: computed on the vector of source rows
// from w0 (0 <= w0 <= lo, hi <= w0 + W <= m, so every row read is one of
// the update's) in a copy of the targets holding zero in the rows not
// theirs, of which only their own rows are written back.  Without a whole
// vector of rows (m < W), one value at a time.
template <int TN>
void window(const Pass &p, int lo, int hi, int first) {
    constexpr int W = Vec::W;
    if (p.m < W) {
        for (int i = lo; i < hi; i++)
            for (int t = 0; t < TN && t <= i - first; t++) element(p, i, t);
        return;
    }
    const int w0 = lo + W <= p.m ? lo : p.m - W;
    alignas(64) double copy[TN][W];
    for (int t = 0; t < TN; t++)
        for (int r = 0; r < W; r++) {
            const int i = w0 + r;
            copy[t][r] = i >= lo && i < hi && i - t >= first ? p.dst[t][i] : 0.0;
        }
    typename Vec::type acc[TN];
    for (int t = 0; t < TN; t++) acc[t] = Vec::load(copy[t]);
    const double *cf = p.cf;
    for (int q = 0; q < p.qn; q++, cf += kTargets) {
        const typename Vec::type a = Vec::load(p.col[q] + w0);
        for (int t = 0; t < TN; t++) acc[t] = Vec::fnmadd(a, Vec::set1(cf[t]), acc[t]);
    }
    for (int t = 0; t < TN; t++) Vec::store(copy[t], acc[t]);
    for (int t = 0; t < TN; t++)
        for (int r = 0; r < W; r++) {
            const int i = w0 + r;
            if (i >= lo && i < hi && i - t >= first) p.dst[t][i] = copy[t][r];
        }
}

// Rows [i, end) of TN targets, all theirs: single vectors, then the rest
// in one window.
template <int TN>
void narrow_rows(const Pass &p, int i, int end) {
    for (; i + Vec::W <= end; i += Vec::W) tile<1, TN>(p, i);
    if (i < end) window<TN>(p, i, end, i - kTargets);
}

// Rows [i, end) of TN targets on the chunk's tile grid (end - i a
// multiple of kTileRows), from the packed copy (pk: the copy of the tile
// at i) or, without one, from the columns.
template <int TN>
void grid_rows(const Pass &p, const double *pk, int i, int end) {
    if (pk != nullptr) {
        for (; i < end; i += kTileRows, pk += kTileRows * p.qn) packed_tile<TN>(p, pk, i);
    } else {
        for (; i < end; i += kTileRows) tile<kRowVectors, TN>(p, i);
    }
}

// Runs F<TN>(p, i, ...) for the block's target count tn (1 .. kTargets).
#if NUMERA_BLOCK_TARGETS > 4
#define NUMERA_BLOCK_SWITCH(F, ...)                    \
    switch (tn) {                                      \
    case 1: F<1>(__VA_ARGS__); break;                  \
    case 2: F<2>(__VA_ARGS__); break;                  \
    case 3: F<3>(__VA_ARGS__); break;                  \
    case 4: F<4>(__VA_ARGS__); break;                  \
    case 5: F<5>(__VA_ARGS__); break;                  \
    case 6: F<6>(__VA_ARGS__); break;                  \
    case 7: F<7>(__VA_ARGS__); break;                  \
    default: F<8>(__VA_ARGS__); break;                 \
    }
#else
#define NUMERA_BLOCK_SWITCH(F, ...)                    \
    switch (tn) {                                      \
    case 1: F<1>(__VA_ARGS__); break;                  \
    case 2: F<2>(__VA_ARGS__); break;                  \
    case 3: F<3>(__VA_ARGS__); break;                  \
    default: F<4>(__VA_ARGS__); break;                 \
    }
#endif

void narrow_rows_of(const Pass &p, int tn, int i, int end) { NUMERA_BLOCK_SWITCH(narrow_rows, p, i, end) }
void window_of(const Pass &p, int tn, int lo, int hi, int first) { NUMERA_BLOCK_SWITCH(window, p, lo, hi, first) }
void grid_rows_of(const Pass &p, int tn, const double *pk, int i, int end) {
    NUMERA_BLOCK_SWITCH(grid_rows, p, pk, i, end)
}

#undef NUMERA_BLOCK_SWITCH

}  // namespace

void block_update(const BlockUpdate &u) {
    if (u.m <= 0 || u.nt <= 0 || u.nq <= 0) return;
    const double *col[kSourcePart];
    alignas(64) double cf[kSourcePart * kTargets];
    alignas(64) double pack[kRowChunk * kSourcePart];
    double *dst[kTargets];
    const bool packing = u.nt > kTargets;
    for (int q0 = 0; q0 < u.nq; q0 += kSourcePart) {
        const int qn = smaller(kSourcePart, u.nq - q0);
        for (int q = 0; q < qn; q++) col[q] = u.A + packed_column(q0 + q, u.lda);
        const Pass p{qn, col, cf, dst, u.m};
        for (int i0 = 0; i0 < u.m; i0 += kRowChunk) {
            const int i1 = smaller(u.m, i0 + kRowChunk);
            // The chunk's tile grid: whole tiles from i0.
            const int grid_end = i0 + (i1 - i0) / kTileRows * kTileRows;
            const double *pk = nullptr;
            if (packing && grid_end > i0) {
                double *w = pack;
                for (int i = i0; i < grid_end; i += kTileRows)
                    for (int q = 0; q < qn; q++, w += kTileRows) {
                        const double *a = col[q] + i;
                        for (int r = 0; r < kTileRows; r += Vec::W) Vec::store(w + r, Vec::load(a + r));
                    }
                pk = pack;
            }
            for (int j0 = 0; j0 < u.nt; j0 += kTargets) {
                if (u.lower && j0 >= i1) break;  // no row of these targets in this chunk
                const int tn = smaller(kTargets, u.nt - j0);
                for (int q = 0; q < qn; q++) {
                    const std::ptrdiff_t o = packed_column(q0 + q, u.lda);
                    const double d = u.P[o + q0 + q];
                    const double *x = u.X + o + j0;
                    for (int t = 0; t < tn; t++) cf[q * kTargets + t] = d * x[t];
                }
                for (int t = 0; t < tn; t++) {
                    const std::ptrdiff_t j = j0 + t;
                    dst[t] = u.D + (u.packed ? packed_column(j, u.ldd) : j * u.ldd);
                }
                int full = i0;
                if (u.lower) {
                    // Rows j0 .. j0 + tn - 1: target t starts at row j0 + t.
                    const int top = larger(i0, j0), top_end = smaller(i1, j0 + tn);
                    if (top < top_end) window_of(p, tn, top, top_end, j0);
                    full = larger(i0, j0 + tn);
                }
                // Off the grid before it, on it, off it after it.
                int grid = i0 + (full - i0 + kTileRows - 1) / kTileRows * kTileRows;
                if (grid > grid_end) grid = grid_end;
                if (full < grid) narrow_rows_of(p, tn, full, grid);
                const int from = larger(grid, full);
                if (from < grid_end)
                    grid_rows_of(p, tn, pk != nullptr ? pk + static_cast<std::ptrdiff_t>(from - i0) * qn : nullptr,
                                 from, grid_end);
                const int tail = larger(grid_end, full);
                if (tail < i1) narrow_rows_of(p, tn, tail, i1);
            }
        }
    }
}
