// Byte order of audio samples between the stream and host order.
#include "glossel/movie/tracks/sample_order.hpp"

#include <algorithm>

namespace glossel_movie {

bool samples_need_swap(int sampleBytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  (void)sampleBytes;
  return false;
#else
  return sampleBytes >= 2;
#endif
}

void swap_samples(void *data, size_t bytes, int sampleBytes) {
  auto *p = static_cast<unsigned char *>(data);
  const size_t step = static_cast<size_t>(sampleBytes);
  if (sampleBytes == 2) {
    for (size_t i = 0; i + 2 <= bytes; i += 2)
      std::swap(p[i], p[i + 1]);
    return;
  }
  for (size_t i = 0; i + step <= bytes; i += step)
    std::reverse(p + i, p + i + step);
}

}  // namespace glossel_movie
