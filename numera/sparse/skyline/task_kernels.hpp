// Kernel entry points of the shared-task factorisation (internal).  The
// parallel driver hands out the band and update work of a block as tasks
// that any process may take; these run one task.  They compute exactly what
// trsj_, trs4j_ and factj_ compute for the same columns: a task never changes
// an entry's sequence of operations, only which thread carries it out.
#ifndef NUMERA_SPARSE_SKYLINE_TASK_KERNELS_HPP
#define NUMERA_SPARSE_SKYLINE_TASK_KERNELS_HPP

namespace numera_skyline {

// Band values of listed column j into the band vectors wb (scaled) and w2v
// (unscaled), as trsj_ / trsrj_.  With wb null the scaled values go only
// into the profile (where update_task_profile reads them).
void band_task_one(bool reversed, double *a, const int *idiag, double *wb, double *w2v, int jb,
                   int jend, int j, const int *ifirst, int nb, const double *dinv,
                   const double *w, int flag);

// Band values of four full-height listed columns cols[0 .. 3] into the
// band vectors w2 + (lpos[q]-1)*nb and wbig + (lcnt[q]-1)*nb, as trs4j_ /
// trs4rj_.  With wbig null the scaled values go only into the profile.
void band_task_four(bool reversed, double *a, const int *idiag, double *wbig, double *w2, int jb,
                    int jend, int nb, const double *dinv, const double *w, const int *cols,
                    const int *lpos, const int *lcnt, int flag);

// Columns the update kernel takes at once on this processor (4 or 8).
int update_task_width();

// Update of the listed columns at positions first .. first+count-1
// (count <= update_task_width()) in the rows at list positions row_from ..
// row_to: entry (list[c'-1], list[c-1]) for every c' <= c in that range
// loses its products w2 column c' times the column's scaled band vector
// wbpos + (c-1)*nb, in the order factj_ subtracts them.  Every entry is
// computed whole by the task that holds its row, so cutting a group's rows
// into ranges changes no bit.  list holds the columns (positive), w2 the
// unscaled band vectors by list position.
void update_task(bool reversed, const int *idiag, const double *w2, const double *wbpos,
                 double *a, const int *list, int nb, int first, int count, int row_from,
                 int row_to);

// As update_task, with the group's scaled band vectors taken from the
// profile itself: the band step of block jb .. jb+nb-1 has just stored them
// there (rows jb .. jb+nb-1 of each column, the scaled band vector slot k
// holding row jb+nb-1-k; rows above a column's first row count as zeros).
// The same bits as update_task on the copies the band kernels write when
// given them, without writing or keeping those copies.
//
// A group's vectors are gathered into an interleaved copy before its
// kernel runs.  With a PackedGroup (one per process) the copy is kept: the
// next task of the same group in the same block (another range of its
// rows, taken by the same process) reuses it instead of gathering again;
// the block is known by its first row jb (0: none yet).
struct PackedGroup {
  int jb = 0, first = 0, count = 0, width = 0;
  int cols[8] = {}, cpos[8] = {};
  alignas(64) double wt[8 * 96];
};
void update_task_profile(bool reversed, const int *idiag, const double *w2, double *a,
                         const int *list, int nb, int jb, int first, int count, int row_from,
                         int row_to, PackedGroup *kept = nullptr);
void update_task_profile_variant(int variant, bool reversed, const int *idiag, const double *w2,
                                 double *a, const int *list, int nb, int jb, int first,
                                 int count, int row_from, int row_to,
                                 PackedGroup *kept = nullptr);

// The update kernels one by one, for tests: variants 0 .. count-1, each
// with its width (0 when this processor cannot run it; the call then does
// nothing).  Every variant gives the same bits as update_task.
int update_task_variants();
int update_task_variant_width(int variant);
void update_task_variant(int variant, bool reversed, const int *idiag, const double *w2,
                         const double *wbpos, double *a, const int *list, int nb, int first,
                         int count, int row_from, int row_to);

// The diagonal block (blkj_ / blkrj_) in the processor's widest vectors
// (wide) or in the portable ones; both give the same bits.  For tests.
void diagonal_block_variant(bool wide, bool reversed, double *w, int nb, double *a,
                            const int *idiag, int jb, int jend, double *dinv, int jstart);

}  // namespace numera_skyline

#endif
