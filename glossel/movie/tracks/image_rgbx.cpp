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

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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


// Whether two byte ranges share no byte.
bool disjoint(const void *a, size_t aBytes, const void *b, size_t bBytes) {
  const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x + aBytes <= y || y + bBytes <= x;
}

// The five-bit widening, 0 -> 0 and 31 -> 255.
inline unsigned int widen5(unsigned int v) { return (v << 3) | (v >> 2); }

// One big-endian 0RRRRRGGGGGBBBBB word to the painting layout: bytes 0,
// blue, green, red.
inline unsigned int pixel_1555(unsigned short stored) {
  const unsigned int p = be16toh(stored);
  return htobe32(widen5(p >> 10 & 31) | widen5(p >> 5 & 31) << 8 | widen5(p & 31) << 16);
}

// One big-endian XRGB word to the painting layout.
inline unsigned int pixel_xrgb(unsigned int stored) {
#if __BYTE_ORDER == __LITTLE_ENDIAN
  // Stored bytes x, r, g, b are the word b << 24 | g << 16 | r << 8 | x;
  // the result's bytes 0, b, g, r the word r << 24 | g << 16 | b << 8.
  return (stored << 16 & 0xff000000u) | (stored & 0x00ff0000u) | (stored >> 16 & 0x0000ff00u);
#else
  const unsigned int v = be32toh(stored);
  return htobe32((v >> 16 & 0xff) | (v & 0xff00) | (v & 0xff) << 16);
#endif
}

// The conversions over ranges that do not overlap (so that the compiler
// may convert several pixels at once), and over ranges that may.
void convert_1555(size_t n, const unsigned short *__restrict src, unsigned int *__restrict dst) {
  size_t i = 0;
#if defined(__SSE2__) && __BYTE_ORDER == __LITTLE_ENDIAN
  // Eight pixels at a time: each 16-bit lane byte-swapped, its fields
  // widened, then the low halves (blue << 8) and the high halves (green,
  // red << 8) of the result words interleaved.
  const __m128i five = _mm_set1_epi16(31);
  for (; i + 8 <= n; i += 8) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
    const __m128i p = _mm_or_si128(_mm_slli_epi16(s, 8), _mm_srli_epi16(s, 8));
    const __m128i r = _mm_and_si128(_mm_srli_epi16(p, 10), five);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), five);
    const __m128i b = _mm_and_si128(p, five);
    const __m128i wr = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
    const __m128i wg = _mm_or_si128(_mm_slli_epi16(g, 3), _mm_srli_epi16(g, 2));
    const __m128i wb = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
    const __m128i low = _mm_slli_epi16(wb, 8);
    const __m128i high = _mm_or_si128(wg, _mm_slli_epi16(wr, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 4), _mm_unpackhi_epi16(low, high));
  }
#endif
  for (; i < n; ++i)
    dst[i] = pixel_1555(src[i]);
}
void convert_1555_overlapping(size_t n, const unsigned short *src, unsigned int *dst) {
  // Each pixel is read before any word of the destination that may hold
  // it is written: from the end when the destination starts at or after
  // the source.
  if (reinterpret_cast<uintptr_t>(dst) >= reinterpret_cast<uintptr_t>(src))
    for (size_t i = n; i-- > 0;)
      dst[i] = pixel_1555(src[i]);
  else
    for (size_t i = 0; i < n; ++i)
      dst[i] = pixel_1555(src[i]);
}
#if defined(__x86_64__) && __BYTE_ORDER == __LITTLE_ENDIAN
// Eight pixels at a time with one byte shuffle: stored bytes x, r, g, b
// become 0, b, g, r (a shuffle index with its high bit set gives 0).
__attribute__((target("avx2"))) size_t convert_xrgb_avx2(size_t n, const unsigned int *__restrict src,
                                                          unsigned int *__restrict dst) {
  const __m256i order = _mm256_setr_epi8(-128, 3, 2, 1, -128, 7, 6, 5, -128, 11, 10, 9, -128, 15, 14, 13, -128, 3, 2,
                                         1, -128, 7, 6, 5, -128, 11, 10, 9, -128, 15, 14, 13);
  size_t i = 0;
  // Four vectors a step keep more loads in flight; the rest one at a time.
  for (; i + 32 <= n; i += 32) {
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 8));
    const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 16));
    const __m256i v3 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_shuffle_epi8(v0, order));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8), _mm256_shuffle_epi8(v1, order));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 16), _mm256_shuffle_epi8(v2, order));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 24), _mm256_shuffle_epi8(v3, order));
  }
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_shuffle_epi8(v, order));
  }
  return i;
}
#endif

void convert_xrgb(size_t n, const unsigned int *__restrict src, unsigned int *__restrict dst) {
  size_t i = 0;
#if defined(__x86_64__) && __BYTE_ORDER == __LITTLE_ENDIAN
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    i = convert_xrgb_avx2(n, src, dst);
#endif
#if defined(__SSE2__) && __BYTE_ORDER == __LITTLE_ENDIAN
  // Four pixels at a time, the same shifts and masks as pixel_xrgb.
  const __m128i red = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i green = _mm_set1_epi32(0x00ff0000);
  const __m128i blue = _mm_set1_epi32(0x0000ff00);
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi32(v, 16), red), _mm_and_si128(v, green)),
                                     _mm_and_si128(_mm_srli_epi32(v, 16), blue));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), out);
  }
#endif
  for (; i < n; ++i)
    dst[i] = pixel_xrgb(src[i]);
}

// Sixteen gray pixels at a time: each byte g becomes the bytes 0, g, g, g;
// the count converted.
size_t convert_gray(size_t n, const unsigned char *__restrict src, unsigned int *__restrict dst) {
  size_t i = 0;
#if defined(__SSE2__) && __BYTE_ORDER == __LITTLE_ENDIAN
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
    const __m128i lowHalves[2] = {_mm_unpacklo_epi8(zero, x), _mm_unpackhi_epi8(zero, x)};  // 0, g
    const __m128i highHalves[2] = {_mm_unpacklo_epi8(x, x), _mm_unpackhi_epi8(x, x)};       // g, g
    for (int k = 0; k < 2; ++k) {
      _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 8 * k), _mm_unpacklo_epi16(lowHalves[k], highHalves[k]));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 8 * k + 4),
                       _mm_unpackhi_epi16(lowHalves[k], highHalves[k]));
    }
  }
#endif
  (void)src;
  (void)dst;
  return i;
}
void convert_xrgb_overlapping(size_t n, const unsigned int *src, unsigned int *dst) {
  for (size_t i = 0; i < n; ++i)
    dst[i] = pixel_xrgb(src[i]);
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
  size_t i = 0;
  if (disjoint(src, n, dst, n * sizeof *dst))
    i = convert_gray(n, src, dst);
  for (; i < n; ++i)
    dst[i] = g_gray[src[i]];
}

void __mvIT_XRGB1555ToRGBX(int width, int height, const unsigned short *src, unsigned int *dst) {
  const size_t n = pixel_count(width, height);
  if (n == 0)
    return;
  if (disjoint(src, n * sizeof *src, dst, n * sizeof *dst))
    convert_1555(n, src, dst);
  else
    convert_1555_overlapping(n, src, dst);
}

void __mvIT_XRGBToRGBX(int width, int height, const unsigned int *src, unsigned int *dst) {
  const size_t n = pixel_count(width, height);
  if (n == 0)
    return;
  if (disjoint(src, n * sizeof *src, dst, n * sizeof *dst))
    convert_xrgb(n, src, dst);
  else
    convert_xrgb_overlapping(n, src, dst);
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
