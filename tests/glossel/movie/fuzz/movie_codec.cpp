// Fuzz target: a stored frame decompressed by the codec layer, as a JPEG
// frame of a 64 x 48 track (progressive and interlaced) and as 8RGB.
#include "glossel/movie/movie_codec.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20))
    return 0;
  static mvCodec *progressive = nullptr, *interlaced = nullptr, *eight = nullptr;
  if (!progressive) {
    __mvCD_Create("JPEG", 64, 48, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &progressive);
    __mvCD_Create("JPEG", 64, 48, 24, DM_PACKING_GRAYSCALE, 1, DM_TOP_TO_BOTTOM, &interlaced);
    __mvCD_Create("8RGB", 64, 48, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &eight);
  }
  std::vector<unsigned char> frame(64 * 48 * 4);
  std::vector<unsigned char> copy(data, data + size);
  if (progressive)
    __mvCD_Decompress(progressive, static_cast<int>(size), copy.data(), frame.data());
  if (interlaced)
    __mvCD_Decompress(interlaced, static_cast<int>(size), copy.data(), frame.data());
  if (eight && size >= 64 * 48)
    __mvCD_Decompress(eight, static_cast<int>(size), copy.data(), frame.data());
  return 0;
}
