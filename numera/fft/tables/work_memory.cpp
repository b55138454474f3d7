// Allocation of work blocks and save tables, with a hook for tests.
#include "numera/fft/tables/work_memory.hpp"

#include <atomic>
#include <cstdlib>

namespace numera_fft {
namespace {
std::atomic<AllocationHook> g_hook{nullptr};
}

void *allocate(std::size_t bytes) {
  const AllocationHook hook = g_hook.load(std::memory_order_relaxed);
  return hook ? hook(bytes) : std::malloc(bytes);
}

void set_allocation_hook(AllocationHook hook) { g_hook.store(hook, std::memory_order_relaxed); }

}  // namespace numera_fft
