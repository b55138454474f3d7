// Body of the vector levels of the many-target update, included by
// isa/block_update_<level>.cpp inside its level namespace after it has
// defined Vec (vector type `type` of W doubles: load, store, set1, fnmadd
// = c - a * b fused) and the tile: kRowVectors vectors of rows by kTargets
// target columns held in registers while the source columns stream.
//
// Passes: the source columns in parts of kSourcePart, the rows in chunks of
// kRowChunk (a part's chunk stays in the level-2 cache while every block of
// targets runs over it), the targets in blocks of kTargets with their
// coefficients d_q * X_q[j] formed once per block.  The rows of a lower
// update where only some targets of a block start are done one value at a
// time, as are the last rows short of a vector.
namespace {

using numera_sparse::BlockUpdate;
using numera_sparse::packed_column;

constexpr int kSourcePart = 128;
constexpr int kRowChunk = 192;
static_assert(kRowChunk % (kRowVectors * Vec::W) == 0, "row chunks hold whole tiles");

inline int smaller(int a, int b) { return a < b ? a : b; }
inline int larger(int a, int b) { return a > b ? a : b; }

// What a target block's passes share: the part's source columns (row 0 of
// each), its coefficients [q * kTargets + t] and the targets (row 0 each).
struct Pass {
    int qn;
    const double *const *col;
    const double *cf;
    double *const *dst;
};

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

// Row i of target t alone.
inline void element(const Pass &p, int i, int t) {
    double v = p.dst[t][i];
    const double *cf = p.cf + t;
    for (int q = 0; q < p.qn; q++, cf += kTargets) v = v - p.col[q][i] * *cf;
    p.dst[t][i] = v;
}

// Rows [i, end) of all TN targets of the block.
template <int TN>
void rows(const Pass &p, int i, int end) {
    constexpr int W = Vec::W;
    for (; i + kRowVectors * W <= end; i += kRowVectors * W) tile<kRowVectors, TN>(p, i);
    for (; i + W <= end; i += W) tile<1, TN>(p, i);
    for (; i < end; i++)
        for (int t = 0; t < TN; t++) element(p, i, t);
}

void rows_of(const Pass &p, int tn, int i, int end) {
    switch (tn) {
    case 1: rows<1>(p, i, end); break;
    case 2: rows<2>(p, i, end); break;
    case 3: rows<3>(p, i, end); break;
    case 4: rows<4>(p, i, end); break;
#if NUMERA_BLOCK_TARGETS > 4
    case 5: rows<5>(p, i, end); break;
    case 6: rows<6>(p, i, end); break;
    case 7: rows<7>(p, i, end); break;
    case 8: rows<8>(p, i, end); break;
#endif
    default: break;
    }
}

}  // namespace

void block_update(const BlockUpdate &u) {
    if (u.m <= 0 || u.nt <= 0 || u.nq <= 0) return;
    const double *col[kSourcePart];
    alignas(64) double cf[kSourcePart * kTargets];
    double *dst[kTargets];
    for (int q0 = 0; q0 < u.nq; q0 += kSourcePart) {
        const int qn = smaller(kSourcePart, u.nq - q0);
        for (int q = 0; q < qn; q++) col[q] = u.A + packed_column(q0 + q, u.lda);
        const Pass p{qn, col, cf, dst};
        for (int i0 = 0; i0 < u.m; i0 += kRowChunk) {
            const int i1 = smaller(u.m, i0 + kRowChunk);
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
                    const int top_end = smaller(i1, j0 + tn);
                    for (int i = larger(i0, j0); i < top_end; i++)
                        for (int t = 0; t <= i - j0; t++) element(p, i, t);
                    full = larger(i0, j0 + tn);
                }
                if (full < i1) rows_of(p, tn, full, i1);
            }
        }
    }
}
