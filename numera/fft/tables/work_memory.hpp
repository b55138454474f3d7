// Allocation of the transforms' work blocks and of the save tables that
// the initialisers hand out.  Everything goes through allocate() so that
// tests can observe the sizes and simulate a failed malloc.
#ifndef NUMERA_FFT_WORK_MEMORY_HPP
#define NUMERA_FFT_WORK_MEMORY_HPP

#include <cstddef>

namespace numera_fft {

// malloc(bytes), or the test hook when one is set.  Blocks are released
// with free(), also the ones a hook returns.
void *allocate(std::size_t bytes);

// Test hook: replaces malloc in allocate(); nullptr restores malloc.
using AllocationHook = void *(*)(std::size_t bytes);
void set_allocation_hook(AllocationHook hook);

}  // namespace numera_fft

#endif
