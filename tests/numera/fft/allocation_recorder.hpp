// Test support of the internal memory tests: a recorder installed as the
// allocation hook of numera_fft::allocate() for its lifetime, which notes
// the size of every request and can make requests fail.
#ifndef TESTS_NUMERA_FFT_ALLOCATION_RECORDER_HPP
#define TESTS_NUMERA_FFT_ALLOCATION_RECORDER_HPP

#include "numera/fft/tables/work_memory.hpp"

#include <cstdlib>
#include <vector>

namespace fft_memory_test {

// Records the size of every request.  Request number fail_at and all after
// it fail, counted from 1 among the requests in `sizes` (so emptying sizes
// starts the count again); fail_at 0: none fails.  One recorder at a time.
class AllocationRecorder {
 public:
  explicit AllocationRecorder(std::size_t fail_from = 0) : fail_at(fail_from) {
    active_ = this;
    numera_fft::set_allocation_hook(record);
  }
  ~AllocationRecorder() {
    numera_fft::set_allocation_hook(nullptr);
    active_ = nullptr;
  }
  AllocationRecorder(const AllocationRecorder &) = delete;
  AllocationRecorder &operator=(const AllocationRecorder &) = delete;

  // The sizes recorded so far; empties the record.
  std::vector<std::size_t> take() {
    std::vector<std::size_t> r;
    r.swap(sizes);
    return r;
  }

  std::vector<std::size_t> sizes;
  std::size_t fail_at;

 private:
  static void *record(std::size_t n) {
    std::vector<std::size_t> &s = active_->sizes;
    s.push_back(n);
    return active_->fail_at && s.size() >= active_->fail_at ? nullptr : std::malloc(n);
  }
  static inline AllocationRecorder *active_ = nullptr;
};

}  // namespace fft_memory_test

#endif
