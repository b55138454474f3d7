// The y pass of the 2-D transforms over columns that lie side by side in
// the array (internal).  The columns are cut into narrow sub-blocks; each
// worker takes one sub-block at a time, all in one parallel loop.  Columns
// up to 1024 long go through the batched-lines engine (lanes across
// adjacent columns), in place or on a row-by-row copy in the worker's own
// part of the work block; longer ones (and lengths the engine refuses) are
// gathered with the tile transposes into that part, transformed vector by
// vector while they are still in cache, and scattered back.  The
// real zero-frequency and Nyquist columns of the packed forms go with the
// first and the last sub-block, in the same loop.  Every vector is
// transformed by the same 1-D kernel (or by the engine, which gives the
// kernel's bits) on the same values wherever and by whichever thread it is
// handled, so the bits of the result depend neither on the thread count
// nor on the block sizes.
#ifndef NUMERA_FFT_FFT2D_COLUMNS_HPP
#define NUMERA_FFT_FFT2D_COLUMNS_HPP

#include <cstddef>

namespace numera_fft {

template <typename R> struct ColumnPass {
  int job;            // -1 forward, otherwise backward
  int ny;             // length of every column
  R *first;           // element y = 0 of complex column 0
  std::ptrdiff_t ld;  // reals from element y to y + 1 of a column, with its sign
  long columns;       // complex columns, one complex element (2 reals) apart
  const R *table;     // complex table for ny
  R *block;           // room for block_columns gathered columns of 2*ny reals
  long block_columns;
  R *scratch;  // `slices` kernel scratch slices of 2*ny reals
  long slices;
  // Real columns along y (packed forms), 0, 1 or 2 of them: `real_first`
  // is transformed with `real_buffer` (2*ny reals) as its room, the other
  // one in the scratch slice of the worker that takes it.
  R *real_first = nullptr;
  R *real_last = nullptr;
  R *real_buffer = nullptr;
  const R *real_table = nullptr;
};

void column_pass(const ColumnPass<float> &c);
void column_pass(const ColumnPass<double> &c);

// The rows job (many_vector_drivers.hpp) and the column pass in one team
// started once (or, when no team can be had, as two loops): the rows
// first when rows_first, else the columns first.  The rows' work slices
// and the column pass's block may overlap: the two never run at once.
template <typename R> struct RowsJob;
void column_pass_with_rows(const ColumnPass<float> &c, RowsJob<float> &rows, bool rows_first);
void column_pass_with_rows(const ColumnPass<double> &c, RowsJob<double> &rows, bool rows_first);

// The y pass of a square n x n complex array in place, with no room but
// `slices` kernel scratch slices of 2n reals at `scratch`: the in-place
// transpose, the 1-D kernel over the (now contiguous) columns and the
// transpose back, fused stripe by stripe (16 columns) in one parallel
// loop (fft2d_square.cpp); small squares gather their columns a cache
// line's width at a time into a stack block instead.  ld counts reals.
template <typename R> struct SquarePass {
  int job;
  int n;
  R *a;
  std::ptrdiff_t ld;
  const R *table;
  R *scratch;
  long slices;
};

void square_pass(const SquarePass<float> &c);
void square_pass(const SquarePass<double> &c);

// The rows job, then the square y pass, in one team started once (or,
// when no team can be had, as two loops).
void square_pass_after_rows(const SquarePass<float> &c, RowsJob<float> &rows);
void square_pass_after_rows(const SquarePass<double> &c, RowsJob<double> &rows);

}  // namespace numera_fft

#endif
