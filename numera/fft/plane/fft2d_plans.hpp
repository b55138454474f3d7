// How the 2-D transforms use their work memory: the strategy, the bytes
// allocated and the block width, from the sizes, the thread count T and
// the budget.  Byte counts are 64-bit, so sizes whose needs exceed the int
// range simply do not fit a budget.
#ifndef NUMERA_FFT_FFT2D_PLANS_HPP
#define NUMERA_FFT_FFT2D_PLANS_HPP

namespace numera_fft {

enum class ComplexStrategy { square_in_place, transposed_copy, column_blocks, minimal_column_blocks };

// Offsets count complex elements of the work block.
struct ComplexPlan {
  ComplexStrategy strategy;
  long long bytes;   // work block size
  long block;        // columns per block (column strategies)
  long long copy;    // number of elements before the drivers' scratch
};

// element: bytes per complex element (8 or 16).
ComplexPlan plan_complex_2d(int nx, int ny, int threads, int budget, int element);

// Offsets count reals of the work block.
struct RealPlan {
  bool one_buffer;     // the whole transposed copy fits the budget
  long long bytes;     // work block size
  long block;          // complex columns per block
  long columns;        // complex columns in all: (nx-1)/2 packed, nx/2+1 unpacked
  long long x_work;    // the x pass's scratch
  long long y_work;    // the y pass's scratch (the block copy is at 0)
};

// real: bytes per real (4 or 8).
RealPlan plan_real_2d(bool unpacked, int nx, int ny, int threads, int budget, int real);

}  // namespace numera_fft

#endif
