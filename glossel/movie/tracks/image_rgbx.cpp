// Image frames read as RGBX pixels, bottom line first, one progressive
// picture a frame: __mvIT_ReadRGBXImage, __mvIT_ReadRGBXImagePlay,
// __mvIT_MPEG1ReadRGBXImagePlay, the pixel conversions __mvIT_GrayToRGBX,
// __mvIT_XRGB1555ToRGBX, __mvIT_XRGBToRGBX, __mvIT_InitGrayTable, the line
// reordering __mvIT_ReorderLines, and the track layer's
// __mvT_ReadRGBXImage and __mvT_ReadRGBXImagePlay.
//
// Pixels are big-endian words in memory, as the codec layer's RGBX frames
// are: the bytes unused, blue, green, red.  XRGB and 16-bit sources are
// big-endian words too.
//
// Every path checks that the destination holds width x height x 4 bytes
// before it writes (1008 otherwise), the stored RGBX path through
// __mvIT_ReadFrames, the others here.
#include "glossel/movie/movies/object_maps.hpp"
#include "glossel/movie/mpeg1_feed.hpp"

#include <endian.h>

#include <atomic>
#include <cstdint>
#include <cstring>

using glossel_movie::fail;

namespace {

unsigned int g_gray[256];
std::atomic<int> g_gray_filled{0};

int track_width(mvImageTrack *t) { return dmParamsGetInt(t->params, DM_IMAGE_WIDTH); }
int track_height(mvImageTrack *t) { return dmParamsGetInt(t->params, DM_IMAGE_HEIGHT); }

// The pixels of one frame (0 for a degenerate size).
size_t pixel_count(int width, int height) {
  if (width <= 0 || height <= 0)
    return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// 0 when buffer holds the frame's RGBX words, else -1 with 1008.
int check_destination(mvImageTrack *t, int bufferSize, const void *buffer) {
  const int64_t need = static_cast<int64_t>(pixel_count(track_width(t), track_height(t))) * 4;
  if (!buffer || bufferSize < 0 || static_cast<int64_t>(bufferSize) < need)
    return fail(MV_ERR_IO);
  return 0;
}

}  // namespace

extern "C" {

void __mvIT_InitGrayTable(void) {
  for (unsigned int v = 0; v < 256; ++v)
    g_gray[v] = htobe32(v | v << 8 | v << 16);
  g_gray_filled.store(1, std::memory_order_release);
}

void __mvIT_GrayToRGBX(int width, int height, const unsigned char *src, unsigned int *dst) {
  const size_t n = pixel_count(width, height);
  if (n == 0)
    return;
  if (!g_gray_filled.load(std::memory_order_acquire))
    __mvIT_InitGrayTable();
  for (size_t i = 0; i < n; ++i)
    dst[i] = g_gray[src[i]];
}

void __mvIT_XRGB1555ToRGBX(int width, int height, const unsigned short *src, unsigned int *dst) {
  const size_t n = pixel_count(width, height);
  if (n == 0)
    return;
  // The five-bit widening, 0 -> 0 and 31 -> 255; made afresh on each call
  // so that no two conversions share a table being written.
  unsigned int t[32];
  for (unsigned int v = 0; v < 32; ++v)
    t[v] = (v << 3) | (v >> 2);
  for (size_t i = 0; i < n; ++i) {
    const unsigned int p = be16toh(src[i]);
    dst[i] = htobe32(t[(p >> 10) & 31] | t[(p >> 5) & 31] << 8 | t[p & 31] << 16);
  }
}

void __mvIT_XRGBToRGBX(int width, int height, const unsigned int *src, unsigned int *dst) {
  const size_t n = pixel_count(width, height);
  for (size_t i = 0; i < n; ++i) {
    const unsigned int v = be32toh(src[i]);
    dst[i] = htobe32((v >> 16 & 0xff) | (v & 0xff00) | (v & 0xff) << 16);
  }
}

void __mvIT_ReorderLines(mvImageTrack *t, const void *src, void *dst) {
  const int width = track_width(t), height = track_height(t);
  if (pixel_count(width, height) == 0)
    return;
  size_t lineBytes = static_cast<size_t>(width);
  if (t->packing == DM_PACKING_RGBX || t->packing == DM_PACKING_XRGB)
    lineBytes *= 4;
  else if (t->packing == DM_PACKING_16BIT)
    lineBytes *= 2;
  const bool flip = t->orientation != DM_BOTTOM_TO_TOP;
  const auto *s = static_cast<const unsigned char *>(src);
  auto *d = static_cast<unsigned char *>(dst);
  auto copy = [&](int from, int to) {
    if (flip)
      to = height - 1 - to;
    std::memcpy(d + static_cast<size_t>(to) * lineBytes, s + static_cast<size_t>(from) * lineBytes, lineBytes);
  };
  if (t->interlacing != DM_IMAGE_INTERLACED_ODD && t->interlacing != DM_IMAGE_INTERLACED_EVEN) {
    for (int r = 0; r < height; ++r)
      copy(r, r);
    return;
  }
  const int h = height / 2;
  const int p = t->interlacing == DM_IMAGE_INTERLACED_ODD ? 0 : 1;
  for (int i = 0; i < h; ++i)
    copy(i, 2 * i + p);
  for (int i = 0; i < h; ++i)
    copy(h + i, 2 * i + (1 - p));
  // An odd height leaves the last line (the first when flipped) without a
  // field line: it repeats the frame's last stored line.
  if (height % 2 != 0)
    copy(height - 1, height - 1);
}

int __mvIT_ReadRGBXImage(mvImageTrack *t, int frame, int bufferSize, void *buffer) {
  if (!t)
    return fail(MV_ERR_BAD_ID);
  const int width = track_width(t), height = track_height(t);
  if (t->packing == DM_PACKING_RGBX) {
    if (t->interlacing == DM_IMAGE_NONINTERLACED && t->orientation == DM_BOTTOM_TO_TOP)
      return __mvIT_ReadFrames(t, frame, 1, bufferSize, buffer);
    if (check_destination(t, bufferSize, buffer) < 0 ||
        __mvIT_EnsureBuffer(t->frameSize, &t->reorderCapacity, &t->reorder) < 0 ||
        __mvIT_ReadFrames(t, frame, 1, t->frameSize, t->reorder) < 0)
      return -1;
    __mvIT_ReorderLines(t, t->reorder, buffer);
    return 0;
  }
  const bool converted =
      t->packing == DM_PACKING_GRAYSCALE || t->packing == DM_PACKING_XRGB || t->packing == DM_PACKING_16BIT;
  if (converted && check_destination(t, bufferSize, buffer) < 0)
    return -1;
  if (__mvIT_EnsureBuffer(t->frameSize, &t->conversionCapacity, &t->conversion) < 0 ||
      __mvIT_ReadFrames(t, frame, 1, t->conversionCapacity, t->conversion) < 0)
    return -1;
  auto *out = static_cast<unsigned int *>(buffer);
  switch (t->packing) {
    case DM_PACKING_GRAYSCALE:
      __mvIT_GrayToRGBX(width, height, static_cast<const unsigned char *>(t->conversion), out);
      return 0;
    case DM_PACKING_XRGB:
      __mvIT_XRGBToRGBX(width, height, static_cast<const unsigned int *>(t->conversion), out);
      return 0;
    case DM_PACKING_16BIT:
      __mvIT_XRGB1555ToRGBX(width, height, static_cast<const unsigned short *>(t->conversion), out);
      return 0;
    default:
      return fail(MV_ERR_NO_RGBX);
  }
}

int __mvIT_MPEG1ReadRGBXImagePlay(mvImageTrack *t, int frame, int, int everyFrame, int bufferSize, void *buffer,
                                  int *endOfStream) {
  // The decoder writes the picture straight into buffer, in the painting
  // layout.  Not every frame shown: a fast positioning pass at level 0,
  // then the picture decoded at level 1 with the read cache off.
  if (!t)
    return fail(MV_ERR_BAD_ID);
  if (check_destination(t, bufferSize, buffer) < 0)
    return -1;
  const int level = everyFrame ? 3 : 0;
  int end = 0, last = -1;
  if (__mvCD_MPEG1Video_SetSkip(t->codec, level) < 0 || __mvCD_MPEG1Video_SetFrame(t->codec, frame, 0) < 0 ||
      glossel_movie::mpeg1_decode_picture(t, buffer, &end, &last) < 0)
    return -1;
  if (endOfStream)
    *endOfStream = end ? 1 : 0;
  if (!end && level == 0) {
    __mvS_CacheFile(t->stream, 0);
    int second = 0;
    const int rc = __mvCD_MPEG1Video_SetSkip(t->codec, 1) < 0 || __mvCD_MPEG1Video_SetFrame(t->codec, frame, 1) < 0 ||
                           glossel_movie::mpeg1_decode_picture(t, buffer, &second, &last) < 0
                       ? -1
                       : 0;
    __mvS_CacheFile(t->stream, 1);
    if (rc < 0)
      return -1;
  }
  if (dmParamsGetInt(t->params, MV_TRACK_LENGTH) < last + 1)
    dmParamsSetInt(t->params, MV_TRACK_LENGTH, last + 1);
  return 0;
}

int __mvIT_ReadRGBXImagePlay(mvImageTrack *t, int frame, int level, int everyFrame, int bufferSize, void *buffer,
                             int *endOfStream) {
  if (!t)
    return fail(MV_ERR_BAD_ID);
  if (t->mpeg1)
    return __mvIT_MPEG1ReadRGBXImagePlay(t, frame, level, everyFrame, bufferSize, buffer, endOfStream);
  if (endOfStream)
    *endOfStream = 0;
  return __mvIT_ReadRGBXImage(t, frame, bufferSize, buffer);
}

int __mvT_ReadRGBXImage(mvID id, int frame, int bufferSize, void *buffer) {
  mvImageTrack *t = nullptr;
  if (__mvIT_Find(id, &t) < 0)
    return fail(MV_ERR_BAD_ID);
  return __mvIT_ReadRGBXImage(t, frame, bufferSize, buffer);
}

int __mvT_ReadRGBXImagePlay(mvID id, int frame, int level, int everyFrame, int bufferSize, void *buffer,
                            int *endOfStream) {
  mvImageTrack *t = nullptr;
  if (__mvIT_Find(id, &t) < 0)
    return fail(MV_ERR_BAD_ID);
  return __mvIT_ReadRGBXImagePlay(t, frame, level, everyFrame, bufferSize, buffer, endOfStream);
}

}  // extern "C"
