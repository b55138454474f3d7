// Block done flags of the parallel LU: a spin wait, a release store and an
// acquire load of one 32-bit flag.
#include <numera/lu/lu.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

}  // namespace

extern "C" {

int numbank_mem_int_(const int *address) { return __atomic_load_n(address, __ATOMIC_ACQUIRE); }

void numbank_post_(int *flag, const int *value) {
  __atomic_store_n(flag, *value, __ATOMIC_RELEASE);
}

// Spins without sleeping or yielding: the flag's owner runs in a thread of
// its own and needs nothing from the waiter.
void numbank_wait_(int *flag, const int *value) {
  const int want = *value;
  while (numbank_mem_int_(flag) < want) cpu_relax();
}

}  // extern "C"
