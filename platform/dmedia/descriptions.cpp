// Image and audio descriptions: dmSetImageDefaults, dmSetAudioDefaults,
// dmImageFrameSize, dmAudioFrameSize.
#include "glossel/movie/dmedia.h"

#include <cstdint>
#include <limits>

extern "C" int dmSetImageDefaults(dmParamList *list, int width, int height, int packing) {
  if (dmParamsSetInt(list, DM_IMAGE_WIDTH, width) != DM_SUCCESS ||
      dmParamsSetInt(list, DM_IMAGE_HEIGHT, height) != DM_SUCCESS ||
      dmParamsSetEnum(list, DM_IMAGE_PACKING, packing) != DM_SUCCESS ||
      dmParamsSetEnum(list, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED) != DM_SUCCESS ||
      dmParamsSetEnum(list, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP) != DM_SUCCESS)
    return DM_FAILURE;
  return DM_SUCCESS;
}

extern "C" int dmSetAudioDefaults(dmParamList *list, int width, double rate, int channels) {
  if (dmParamsSetInt(list, DM_AUDIO_WIDTH, width) != DM_SUCCESS ||
      dmParamsSetFloat(list, DM_AUDIO_RATE, rate) != DM_SUCCESS ||
      dmParamsSetInt(list, DM_AUDIO_CHANNELS, channels) != DM_SUCCESS ||
      dmParamsSetEnum(list, DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT) != DM_SUCCESS ||
      dmParamsSetString(list, DM_AUDIO_COMPRESSION, DM_AUDIO_UNCOMPRESSED) != DM_SUCCESS)
    return DM_FAILURE;
  return DM_SUCCESS;
}

extern "C" size_t dmImageFrameSize(const dmParamList *list) {
  int width = dmParamsGetInt(list, DM_IMAGE_WIDTH);
  int height = dmParamsGetInt(list, DM_IMAGE_HEIGHT);
  if (width <= 0 || height <= 0)
    return 0;
  size_t bytes_per_pixel;
  switch (dmParamsGetEnum(list, DM_IMAGE_PACKING)) {
    case DM_PACKING_RGBX:
    case DM_PACKING_XRGB:
      bytes_per_pixel = 4;
      break;
    case DM_PACKING_GRAYSCALE:
      bytes_per_pixel = 1;
      break;
    case DM_PACKING_16BIT:
      bytes_per_pixel = 2;
      break;
    default:
      return 0;
  }
  // At most (2^31)^2 x 4 = 2^64: checked so it cannot wrap.
  uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (pixels > std::numeric_limits<size_t>::max() / bytes_per_pixel)
    return 0;
  return static_cast<size_t>(pixels) * bytes_per_pixel;
}

extern "C" size_t dmAudioFrameSize(const dmParamList *list) {
  int width = dmParamsGetInt(list, DM_AUDIO_WIDTH);
  int channels = dmParamsGetInt(list, DM_AUDIO_CHANNELS);
  if (width <= 0 || channels <= 0)
    return 0;
  return static_cast<size_t>(channels) * ((static_cast<size_t>(width) + 7) / 8);
}
