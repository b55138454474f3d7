// The codec layer: compression-library schemes, the Apple codec hooks and
// the 8RGB table behind one mvCodec per track.
#include "glossel/movie/movie_codec.h"
#include "platform/compression/compression.hpp"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" {
mvQTCompressFunc __mvQTRPZACompress = nullptr;
mvQTRPZADecompressFunc __mvQTRPZADecompress = nullptr;
mvQTCompressFunc __mvQTRLECompress = nullptr;
mvQTRLEDecompressFunc __mvQTRLEDecompress = nullptr;
}

namespace {

// The scheme the blank-frame test is skipped for.
constexpr int kNoBlankTestScheme = 0x8002;
constexpr int kKeyFrameInterval = 5;

uint32_t g_8rgb[256];
std::once_flag g_8rgb_once;

int fail(int code) {
  __mvSetErrno(code);
  return -1;
}

void format_detail(const char *format, va_list ap) {
  char text[sizeof __mvErrorDetail];
  if (!format) {
    text[0] = '\0';
  } else if (std::vsnprintf(text, sizeof text, format, ap) < 0) {
    text[0] = '\0';
  }
  std::memcpy(__mvErrorDetail, text, sizeof text);
  __mvErrorDetail[sizeof __mvErrorDetail - 1] = '\0';
}

void library_handler(CLhandle, int, const char *format, ...) __attribute__((format(printf, 3, 4)));
void library_handler(CLhandle, int, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  format_detail(format, ap);
  va_end(ap);
}

// Runs one compression-library call under the layer's error handler; a
// negative result becomes MV_ERR_COMPRESSION_LIBRARY.
template <typename Call>
int guarded(Call call) {
  CLerrorHandlerFuncPtr old = clSetErrorHandler(library_handler);
  const int rc = call();
  clSetErrorHandler(old);
  if (rc < 0)
    return fail(MV_ERR_COMPRESSION_LIBRARY);
  return 0;
}

CLhandle handle(void *p) { return static_cast<CLhandle>(p); }

uint32_t load_be32(const unsigned char *p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void store_be32(unsigned char *p, uint32_t w) {
  p[0] = static_cast<unsigned char>(w >> 24);
  p[1] = static_cast<unsigned char>(w >> 16);
  p[2] = static_cast<unsigned char>(w >> 8);
  p[3] = static_cast<unsigned char>(w);
}

int source_format(int packing) {
  switch (packing) {
  case DM_PACKING_GRAYSCALE:
    return CL_FORMAT_GRAYSCALE;
  case DM_PACKING_XRGB:
    return CL_FORMAT_XRGB;
  case DM_PACKING_16BIT:
    return CL_FORMAT_RGB555;
  default:
    return CL_FORMAT_RGBX;
  }
}

bool rgbx_packing(int packing) { return packing == DM_PACKING_RGBX || packing == DM_PACKING_XRGB; }

int set_six(mvCodec *c, void *h) {
  int pairs[12] = {CL_IMAGE_WIDTH,
                   c->width,
                   CL_IMAGE_HEIGHT,
                   c->interlacing ? c->height / 2 : c->height,
                   CL_ORIGINAL_FORMAT,
                   source_format(c->packing),
                   CL_BITS_PER_COMPONENT,
                   8,
                   CL_FRAME_RATE,
                   30,
                   CL_ORIENTATION,
                   c->orientation == DM_BOTTOM_TO_TOP ? 1 : 0};
  return guarded([&] { return clSetParams(handle(h), pairs, 12); });
}

void free_codec(mvCodec *c) {
  std::free(c->name);
  std::free(c->previous);
  std::free(c);
}

}  // namespace

extern "C" {

void __mvCD_ErrorHandler(void *, int, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  format_detail(format, ap);
  va_end(ap);
}

void __mvInit8Bit(void) {
  std::call_once(g_8rgb_once, [] {
    auto e3 = [](uint32_t v) { return (v << 5) | (v << 2) | (v >> 1); };
    auto e2 = [](uint32_t v) { return (v << 6) | (v << 4) | (v << 2) | v; };
    for (uint32_t b = 0; b < 256; ++b) {
      const uint32_t r = b >> 5, l = (b >> 3) & 3, g = b & 7;
      g_8rgb[b] = e3(r) | e3(g) << 8 | e2(l) << 16;
    }
  });
}

void __mvCD_8RGBDecompress(const void *source, void *destination, int width, int height) {
  __mvInit8Bit();
  const auto *src = static_cast<const unsigned char *>(source);
  auto *dst = static_cast<unsigned char *>(destination);
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < n; ++i)
    store_be32(dst + 4 * i, g_8rgb[src[i]]);
}

void __mvCD_8RGBCompress(const void *source, void *destination, int width, int height) {
  const auto *src = static_cast<const unsigned char *>(source);
  auto *dst = static_cast<unsigned char *>(destination);
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t w = load_be32(src + 4 * i);
    dst[i] = static_cast<unsigned char>((w & 0xE0) | ((w >> 13) & 0x07) | ((w >> 19) & 0x18));
  }
}

void __mvCD_FlipImage(void *frame, int width, int height) {
  auto *p = static_cast<unsigned char *>(frame);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int i = 0; i < height / 2; ++i) {
    unsigned char *a = p + stride * static_cast<size_t>(i);
    unsigned char *b = p + stride * static_cast<size_t>(height - 1 - i);
    for (size_t k = 0; k < stride; ++k) {
      const unsigned char t = a[k];
      a[k] = b[k];
      b[k] = t;
    }
  }
}

int __mvCD_OpenScheme(mvCodec *c) {
  CLhandle h = nullptr;
  if (guarded([&] { return clOpenDecompressor(c->scheme, &h); }) < 0)
    return -1;
  c->decompressor = h;
  if (std::strcmp(c->name, "MPEG1Audio") != 0 && set_six(c, c->decompressor) < 0)
    return -1;
  if (!c->mpeg1) {
    h = nullptr;
    if (guarded([&] { return clOpenCompressor(c->scheme, &h); }) < 0)
      return -1;
    c->compressor = h;
    if (set_six(c, c->compressor) < 0)
      return -1;
  }
  return 0;
}

int __mvCD_BufferSize(mvCodec *c, int *size) {
  switch (c->kind) {
  case MV_CODEC_LIBRARY: {
    if (c->mpeg1) {
      *size = 0;
      return 0;
    }
    int pairs[2] = {CL_COMPRESSED_BUFFER_SIZE, 0};
    if (guarded([&] { return clGetParams(handle(c->compressor), pairs, 2); }) < 0)
      return -1;
    *size = pairs[1];
    return 0;
  }
  case MV_CODEC_APPLE_VIDEO:
  case MV_CODEC_APPLE_ANIMATION:
    if (c->frameBytes > INT_MAX - 1024)
      return fail(MV_ERR_IMAGE_PARAMS);
    *size = c->frameBytes + 1024;
    return 0;
  case MV_CODEC_8RGB:
    *size = c->frameBytes / 4;
    return 0;
  default:
    return fail(MV_ERR_BAD_COMPRESSION);
  }
}

int __mvCD_Compress(mvCodec *c, int *size, int *keyFrame, void *source, int capacity, void *destination) {
  switch (c->kind) {
  case MV_CODEC_LIBRARY: {
    int pairs[2] = {CL_COMPRESSED_BUFFER_SIZE, capacity};
    if (guarded([&] { return clSetParams(handle(c->compressor), pairs, 2); }) < 0)
      return -1;
    const int frames = c->interlacing ? 2 : 1;
    if (guarded([&] { return clCompress(handle(c->compressor), frames, source, size, destination); }) < 0)
      return -1;
    *keyFrame = 0;
    return 0;
  }
  case MV_CODEC_APPLE_VIDEO:
  case MV_CODEC_APPLE_ANIMATION: {
    __mvCD_FlipImage(source, c->width, c->height);
    if (!c->previous) {
      c->previous = static_cast<unsigned char *>(std::calloc(1, static_cast<size_t>(c->frameBytes) + 1));
      if (!c->previous)
        return fail(MV_ERR_NO_MEMORY);
    }
    const int k = c->keyCountdown <= 0 ? 1 : 0;
    mvQTCompressFunc hook = c->kind == MV_CODEC_APPLE_VIDEO ? __mvQTRPZACompress : __mvQTRLECompress;
    if (!hook)
      return fail(MV_ERR_NO_CODEC_HOOKS);
    hook(c->width, c->height, source, c->previous, destination, capacity, k, size);
    *keyFrame = k;
    if (c->kind == MV_CODEC_APPLE_VIDEO)
      std::memcpy(c->previous, source, static_cast<size_t>(c->frameBytes));
    if (c->keyCountdown <= 0)
      c->keyCountdown = kKeyFrameInterval;
    --c->keyCountdown;
    return 0;
  }
  case MV_CODEC_8RGB:
    __mvCD_8RGBCompress(source, destination, c->width, c->height);
    *size = c->frameBytes / 4;
    *keyFrame = 0;
    return 0;
  default:
    return fail(MV_ERR_BAD_COMPRESSION);
  }
}

int __mvCD_Decompress(mvCodec *c, int size, const void *source, void *destination) {
  switch (c->kind) {
  case MV_CODEC_LIBRARY: {
    const int frames = c->interlacing ? 2 : 1;
    return guarded([&] {
      return clDecompress(handle(c->decompressor), frames, size, const_cast<void *>(source), destination);
    });
  }
  case MV_CODEC_APPLE_VIDEO:
    if (!__mvQTRPZADecompress)
      return fail(MV_ERR_NO_CODEC_HOOKS);
    __mvQTRPZADecompress(destination, source, c->width / 4, c->height / 4, c->width);
    return 0;
  case MV_CODEC_APPLE_ANIMATION:
    if (!__mvQTRLEDecompress)
      return fail(MV_ERR_NO_CODEC_HOOKS);
    __mvQTRLEDecompress(destination, source, c->width, c->height, c->depth);
    return 0;
  case MV_CODEC_8RGB:
    __mvCD_8RGBDecompress(source, destination, c->width, c->height);
    return 0;
  default:
    return fail(MV_ERR_BAD_COMPRESSION);
  }
}

int __mvCD_BlankFrameTest(mvCodec *c) {
  if (c->kind == MV_CODEC_APPLE_ANIMATION || c->mpeg1)
    return 0;
  int n = 0;
  if (__mvCD_BufferSize(c, &n) < 0)
    return -1;
  void *frame = std::calloc(1, static_cast<size_t>(c->frameBytes) + 1);
  void *buffer = std::calloc(1, static_cast<size_t>(n) + 1);
  if (!frame || !buffer) {
    std::free(frame);
    std::free(buffer);
    return fail(MV_ERR_NO_MEMORY);
  }
  int size = 0, key = 0;
  if (__mvCD_Compress(c, &size, &key, frame, n, buffer) == 0)
    __mvCD_Decompress(c, size, buffer, frame);
  std::free(frame);
  std::free(buffer);
  return 0;
}

int __mvCD_Create(const char *name, int width, int height, int depth, int packing, int interlacing,
                  int orientation, mvCodec **out) {
  if (!name || !out)
    return fail(MV_ERR_BAD_COMPRESSION);
  if (width < 0 || height < 0 || static_cast<int64_t>(width) * height * 4 > INT_MAX)
    return fail(MV_ERR_IMAGE_PARAMS);
  auto *c = static_cast<mvCodec *>(std::calloc(1, sizeof(mvCodec)));
  if (!c)
    return fail(MV_ERR_NO_MEMORY);
  c->width = width;
  c->height = height;
  c->frameBytes = width * height * 4;
  c->packing = packing;
  c->depth = depth;
  c->interlacing = interlacing;
  c->orientation = orientation;
  c->name = strdup(name);
  if (!c->name) {
    std::free(c);
    return fail(MV_ERR_NO_MEMORY);
  }
  c->mpeg1 = std::strcmp(name, "MPEG1Video") == 0 || std::strcmp(name, "MPEG1Audio") == 0;
  int v = -1, a = -1;
  {
    // Not finding a scheme is no error here.
    CLerrorHandlerFuncPtr old = clSetErrorHandler(library_handler);
    v = clQuerySchemeFromName(CL_VIDEO, name);
    a = clQuerySchemeFromName(CL_AUDIO, name);
    clSetErrorHandler(old);
  }
  int code = 0;
  if (v >= 0 || a >= 0) {
    c->kind = MV_CODEC_LIBRARY;
    c->scheme = v >= 0 ? v : a;
  } else if (std::strcmp(name, "Apple Video") == 0) {
    c->kind = MV_CODEC_APPLE_VIDEO;
    if (!__mvQTRPZACompress || !__mvQTRPZADecompress)
      code = MV_ERR_NO_CODEC_HOOKS;
  } else if (std::strcmp(name, "Apple Animation") == 0) {
    c->kind = MV_CODEC_APPLE_ANIMATION;
    if (!__mvQTRLECompress || !__mvQTRLEDecompress)
      code = MV_ERR_NO_CODEC_HOOKS;
  } else if (std::strcmp(name, "8RGB") == 0) {
    c->kind = MV_CODEC_8RGB;
  } else {
    code = MV_ERR_BAD_COMPRESSION;
  }
  // The Apple codecs and 8RGB work on 4-byte pixels only: any other packing
  // would have them run past the frame.
  if (code == 0 && c->kind != MV_CODEC_LIBRARY && !rgbx_packing(packing))
    code = MV_ERR_IMAGE_PARAMS;
  if (code != 0) {
    free_codec(c);
    return fail(code);
  }
  if (c->kind == MV_CODEC_LIBRARY && __mvCD_OpenScheme(c) < 0) {
    const int e = mvGetErrno();
    __mvCD_Destroy(c);
    return fail(e);
  }
  if (!(c->kind == MV_CODEC_LIBRARY && c->scheme == kNoBlankTestScheme) && __mvCD_BlankFrameTest(c) < 0) {
    const int e = mvGetErrno();
    __mvCD_Destroy(c);
    return fail(e);
  }
  c->keyCountdown = 0;
  *out = c;
  return 0;
}

int __mvCD_Destroy(mvCodec *c) {
  if (!c)
    return 0;
  if (c->kind == MV_CODEC_LIBRARY) {
    if (!c->mpeg1 && c->compressor) {
      if (guarded([&] { return clCloseCompressor(handle(c->compressor)); }) < 0)
        return -1;
      c->compressor = nullptr;
    }
    if (c->decompressor) {
      if (guarded([&] { return clCloseDecompressor(handle(c->decompressor)); }) < 0)
        return -1;
      c->decompressor = nullptr;
    }
  }
  free_codec(c);
  return 0;
}

}  // extern "C"
