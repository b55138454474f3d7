// The compression library: handles, parameters, the per-thread error
// handler and the schemes (JPEG through libjpeg-turbo, two test schemes;
// the MPEG-1 decompressors are in mpeg1_*.cpp).
#include "platform/compression/compression.hpp"
#include "platform/compression/mpeg1_decoders.hpp"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <csetjmp>
// jpeglib.h needs size_t and FILE first.
#include <jerror.h>
#include <jpeglib.h>

struct CLinstance {
  int scheme;
  bool compressor;
  int width;
  int height;
  int format;
  int bits;
  int rate;
  int capacity;
  int orientation;
  int quality;
  cl_mpeg1::Decoder *mpeg;  // MPEG-1 decompressors only
};

namespace {

thread_local CLerrorHandlerFuncPtr t_handler = nullptr;

std::mutex failure_mutex;
std::string failure_message = "failure requested";
bool script_set = false;
CLtestScript script;

// Error codes handed to the handler.
enum { kBadScheme = 1, kBadHandle, kBadParam, kBadArgument, kNoMemory, kBufferTooSmall, kCodecError, kRequested };

int report(CLhandle h, int code, const char *format, ...) __attribute__((format(printf, 3, 4)));
int report(CLhandle h, int code, const char *format, ...) {
  CLerrorHandlerFuncPtr handler = t_handler;
  if (handler) {
    // The whole message, however long: the handler cuts it as it needs.
    va_list ap, again;
    va_start(ap, format);
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
      std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    handler(h, code, "%s", text.c_str());
  }
  return -1;
}

int bytes_per_pixel(int format) {
  switch (format) {
  case CL_FORMAT_RGBX:
  case CL_FORMAT_XRGB:
    return 4;
  case CL_FORMAT_GRAYSCALE:
    return 1;
  case CL_FORMAT_RGB555:
    return 2;
  default:
    return 0;
  }
}

// Bytes of one uncompressed image, or -1 when the size is unusable.
int64_t image_bytes(const CLinstance *h) {
  const int bpp = bytes_per_pixel(h->format);
  if (h->width <= 0 || h->height <= 0 || bpp == 0)
    return -1;
  const int64_t n = static_cast<int64_t>(h->width) * h->height * bpp;
  return n > (INT32_MAX / 2) ? -1 : n;
}

// A compressed size that one image never exceeds: 6 bytes a pixel of the
// 16-pixel-aligned picture (the worst case of a 4:4:4 baseline JPEG of
// incompressible data) and room for the headers.
int64_t jpeg_bound(const CLinstance *h) {
  const int64_t w = (static_cast<int64_t>(h->width) + 15) & ~15;
  const int64_t ht = (static_cast<int64_t>(h->height) + 15) & ~15;
  return w * ht * 6 + 2048;
}

int64_t safe_size(const CLinstance *h, int frames) {
  if (image_bytes(h) < 0)
    return -1;
  int64_t one = h->scheme == CL_SCHEME_JPEG ? jpeg_bound(h) : image_bytes(h);
  int64_t n = one * frames;
  return n > INT32_MAX ? -1 : n;
}

bool valid(CLhandle h, bool compressor) { return h && h->compressor == compressor; }

bool mpeg_scheme(int scheme) { return scheme == CL_SCHEME_MPEG1_VIDEO || scheme == CL_SCHEME_MPEG1_AUDIO; }

int open_handle(int scheme, CLhandle *out, bool compressor) {
  if (!out)
    return report(nullptr, kBadArgument, "no handle pointer");
  if (scheme != CL_SCHEME_JPEG && scheme != CL_SCHEME_IDENTITY && scheme != CL_SCHEME_FAILING &&
      !mpeg_scheme(scheme))
    return report(nullptr, kBadScheme, "unknown scheme %d", scheme);
  if (mpeg_scheme(scheme) && compressor)
    return report(nullptr, kBadScheme, "scheme %d decodes only", scheme);
  auto *h = static_cast<CLinstance *>(std::calloc(1, sizeof(CLinstance)));
  if (!h)
    return report(nullptr, kNoMemory, "out of memory");
  if (mpeg_scheme(scheme)) {
    {
      std::lock_guard<std::mutex> lock(failure_mutex);
      if (script_set)
        h->mpeg = cl_mpeg1::make_scripted(script);
    }
    if (!h->mpeg)
      h->mpeg = scheme == CL_SCHEME_MPEG1_VIDEO ? cl_mpeg1::make_video() : cl_mpeg1::make_audio();
    h->orientation = 1;
  }
  h->scheme = scheme;
  h->compressor = compressor;
  h->format = CL_FORMAT_RGBX;
  h->bits = 8;
  h->rate = 30;
  h->quality = 85;
  *out = h;
  return 0;
}

// ---- JPEG ----

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void jpeg_error_exit(j_common_ptr cinfo) {
  auto *err = reinterpret_cast<JpegError *>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void jpeg_silent(j_common_ptr, int) {}

// Compressed data go into the caller's buffer; running out of it is an
// error (the buffer is never grown).
struct FixedDest {
  jpeg_destination_mgr mgr;
  unsigned char *start;
  size_t capacity;
};

void dest_init(j_compress_ptr) {}
boolean dest_empty(j_compress_ptr cinfo) {
  ERREXIT(cinfo, JERR_BUFFER_SIZE);
  return FALSE;
}
void dest_term(j_compress_ptr) {}

J_COLOR_SPACE input_space(int format, int *components) {
  switch (format) {
  case CL_FORMAT_RGBX:
    *components = 4;
    return JCS_EXT_XBGR;
  case CL_FORMAT_XRGB:
    *components = 4;
    return JCS_EXT_XRGB;
  case CL_FORMAT_GRAYSCALE:
    *components = 1;
    return JCS_GRAYSCALE;
  default:  // CL_FORMAT_RGB555: converted to RGB lines first
    *components = 3;
    return JCS_RGB;
  }
}

void rgb555_to_rgb(const unsigned char *src, unsigned char *dst, int width) {
  for (int x = 0; x < width; ++x) {
    const unsigned v = (static_cast<unsigned>(src[2 * x]) << 8) | src[2 * x + 1];
    const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    dst[3 * x] = static_cast<unsigned char>((r << 3) | (r >> 2));
    dst[3 * x + 1] = static_cast<unsigned char>((g << 3) | (g >> 2));
    dst[3 * x + 2] = static_cast<unsigned char>((b << 3) | (b >> 2));
  }
}

void rgb_to_rgb555(const unsigned char *src, unsigned char *dst, int width) {
  for (int x = 0; x < width; ++x) {
    const unsigned v = ((src[3 * x] >> 3u) << 10) | ((src[3 * x + 1] >> 3u) << 5) | (src[3 * x + 2] >> 3u);
    dst[2 * x] = static_cast<unsigned char>(v >> 8);
    dst[2 * x + 1] = static_cast<unsigned char>(v);
  }
}

// One image of h's size from `image` into out[0, capacity); the size
// written goes to *written.  0, or -1 after reporting.
int jpeg_compress_one(CLhandle h, const unsigned char *image, unsigned char *out, size_t capacity, size_t *written) {
  jpeg_compress_struct cinfo;
  JpegError err;
  FixedDest dest;
  unsigned char *volatile line = nullptr;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_error_exit;
  err.mgr.emit_message = jpeg_silent;
  if (setjmp(err.jump)) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&cinfo), text);
    const bool full = err.mgr.msg_code == JERR_BUFFER_SIZE;
    jpeg_destroy_compress(&cinfo);
    std::free(line);
    if (full)
      return report(h, kBufferTooSmall, "compressed frame does not fit in %zu bytes", capacity);
    return report(h, kCodecError, "JPEG compression: %s", text);
  }
  jpeg_create_compress(&cinfo);
  dest.mgr.init_destination = dest_init;
  dest.mgr.empty_output_buffer = dest_empty;
  dest.mgr.term_destination = dest_term;
  dest.mgr.next_output_byte = out;
  dest.mgr.free_in_buffer = capacity;
  dest.start = out;
  dest.capacity = capacity;
  cinfo.dest = &dest.mgr;
  int components = 0;
  cinfo.image_width = static_cast<JDIMENSION>(h->width);
  cinfo.image_height = static_cast<JDIMENSION>(h->height);
  cinfo.in_color_space = input_space(h->format, &components);
  cinfo.input_components = components;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, h->quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(h->width) * static_cast<size_t>(bytes_per_pixel(h->format));
  if (h->format == CL_FORMAT_RGB555) {
    line = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(h->width) * 3));
    if (!line)
      ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    // Bottom-first frames are turned so that the JPEG holds the picture
    // top line first.
    const JDIMENSION y = h->orientation ? cinfo.image_height - 1 - cinfo.next_scanline : cinfo.next_scanline;
    const unsigned char *src = image + stride * y;
    JSAMPROW row = const_cast<JSAMPROW>(src);
    if (line) {
      rgb555_to_rgb(src, line, h->width);
      row = line;
    }
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  *written = capacity - dest.mgr.free_in_buffer;
  jpeg_destroy_compress(&cinfo);
  std::free(line);
  return 0;
}

// One image from data[0, size) into `image`; *consumed gets the bytes the
// image took.  0, or -1 after reporting.
int jpeg_decompress_one(CLhandle h, const unsigned char *data, size_t size, unsigned char *image, size_t *consumed) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  unsigned char *volatile line = nullptr;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_error_exit;
  err.mgr.emit_message = jpeg_silent;
  if (setjmp(err.jump)) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&cinfo), text);
    jpeg_destroy_decompress(&cinfo);
    std::free(line);
    return report(h, kCodecError, "JPEG decompression: %s", text);
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width != static_cast<JDIMENSION>(h->width) ||
      cinfo.image_height != static_cast<JDIMENSION>(h->height)) {
    const unsigned w = cinfo.image_width, ht = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return report(h, kCodecError, "JPEG image is %ux%u, expected %dx%d", w, ht, h->width, h->height);
  }
  int components = 0;
  cinfo.out_color_space = input_space(h->format, &components);
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(h->width) * static_cast<size_t>(bytes_per_pixel(h->format));
  if (h->format == CL_FORMAT_RGB555) {
    line = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(h->width) * 3));
    if (!line)
      ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    const JDIMENSION y = h->orientation ? cinfo.output_height - 1 - cinfo.output_scanline : cinfo.output_scanline;
    unsigned char *dst = image + stride * y;
    JSAMPROW row = line ? line : dst;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (line)
      rgb_to_rgb555(line, dst, h->width);
  }
  jpeg_finish_decompress(&cinfo);
  *consumed = size - cinfo.src->bytes_in_buffer;
  jpeg_destroy_decompress(&cinfo);
  std::free(line);
  return 0;
}

}  // namespace

extern "C" {

CLerrorHandlerFuncPtr clSetErrorHandler(CLerrorHandlerFuncPtr handler) {
  CLerrorHandlerFuncPtr old = t_handler;
  t_handler = handler;
  return old;
}

int clQuerySchemeFromName(int type, const char *name) {
  if (type != CL_VIDEO && type != CL_AUDIO)
    return -1;
  if (!name)
    return -1;
  if (type == CL_AUDIO)
    return std::strcmp(name, "MPEG1Audio") == 0 ? CL_SCHEME_MPEG1_AUDIO : -1;
  if (std::strcmp(name, "MPEG1Video") == 0)
    return CL_SCHEME_MPEG1_VIDEO;
  if (std::strcmp(name, "JPEG") == 0)
    return CL_SCHEME_JPEG;
  if (std::strcmp(name, "Identity") == 0)
    return CL_SCHEME_IDENTITY;
  if (std::strcmp(name, "Failing") == 0)
    return CL_SCHEME_FAILING;
  return -1;
}

int clOpenCompressor(int scheme, CLhandle *handle) { return open_handle(scheme, handle, true); }
int clOpenDecompressor(int scheme, CLhandle *handle) { return open_handle(scheme, handle, false); }

int clCloseCompressor(CLhandle handle) {
  if (!valid(handle, true))
    return report(handle, kBadHandle, "not a compressor");
  std::free(handle);
  return 0;
}

int clCloseDecompressor(CLhandle handle) {
  if (!valid(handle, false))
    return report(handle, kBadHandle, "not a decompressor");
  delete handle->mpeg;
  std::free(handle);
  return 0;
}

int clSetParams(CLhandle h, int *pairs, int n) {
  if (!h)
    return report(h, kBadHandle, "no handle");
  if (n < 0 || (n > 0 && !pairs))
    return report(h, kBadArgument, "bad parameter buffer");
  for (int i = 0; i + 1 < n; i += 2) {
    const int v = pairs[i + 1];
    if (h->mpeg) {
      std::string error;
      const int rc = h->mpeg->set(pairs[i], v, &error);
      if (rc < 0)
        return report(h, kCodecError, "%s", error.c_str());
      if (rc == 0)
        continue;
    }
    switch (pairs[i]) {
    case CL_IMAGE_WIDTH: h->width = v; break;
    case CL_IMAGE_HEIGHT: h->height = v; break;
    case CL_ORIGINAL_FORMAT:
      if (bytes_per_pixel(v) == 0)
        return report(h, kBadParam, "unknown frame format %d", v);
      h->format = v;
      break;
    case CL_BITS_PER_COMPONENT:
      if (v != 8)
        return report(h, kBadParam, "%d bits per component not supported", v);
      h->bits = v;
      break;
    case CL_FRAME_RATE: h->rate = v; break;
    case CL_COMPRESSED_BUFFER_SIZE: h->capacity = v; break;
    case CL_ORIENTATION: h->orientation = v ? 1 : 0; break;
    case CL_QUALITY:
      if (v < 1 || v > 100)
        return report(h, kBadParam, "quality %d outside 1 .. 100", v);
      h->quality = v;
      break;
    default:
      return report(h, kBadParam, "unknown parameter %d", pairs[i]);
    }
  }
  return 0;
}

int clGetParams(CLhandle h, int *pairs, int n) {
  if (!h)
    return report(h, kBadHandle, "no handle");
  if (n < 0 || (n > 0 && !pairs))
    return report(h, kBadArgument, "bad parameter buffer");
  for (int i = 0; i + 1 < n; i += 2) {
    if (h->mpeg) {
      std::string error;
      const int rc = h->mpeg->get(pairs[i], &pairs[i + 1], &error);
      if (rc < 0)
        return report(h, kCodecError, "%s", error.c_str());
      if (rc == 0)
        continue;
    }
    switch (pairs[i]) {
    case CL_IMAGE_WIDTH: pairs[i + 1] = h->width; break;
    case CL_IMAGE_HEIGHT: pairs[i + 1] = h->height; break;
    case CL_ORIGINAL_FORMAT: pairs[i + 1] = h->format; break;
    case CL_BITS_PER_COMPONENT: pairs[i + 1] = h->bits; break;
    case CL_FRAME_RATE: pairs[i + 1] = h->rate; break;
    case CL_COMPRESSED_BUFFER_SIZE: {
      // Two images for a frame of two fields.
      const int64_t size = safe_size(h, 2);
      if (size < 0)
        return report(h, kBadParam, "no frame size set");
      pairs[i + 1] = static_cast<int>(size);
      break;
    }
    case CL_ORIENTATION: pairs[i + 1] = h->orientation; break;
    case CL_QUALITY: pairs[i + 1] = h->quality; break;
    default:
      return report(h, kBadParam, "unknown parameter %d", pairs[i]);
    }
  }
  return 0;
}

int clCompress(CLhandle h, int frameCount, void *frameBuffer, int *compressedSize, void *compressedData) {
  if (!valid(h, true))
    return report(h, kBadHandle, "not a compressor");
  if (frameCount < 1 || frameCount > 2 || !frameBuffer || !compressedSize || !compressedData)
    return report(h, kBadArgument, "bad compression arguments");
  if (h->scheme == CL_SCHEME_FAILING) {
    std::lock_guard<std::mutex> lock(failure_mutex);
    return report(h, kRequested, "%s", failure_message.c_str());
  }
  const int64_t image = image_bytes(h);
  if (image < 0)
    return report(h, kBadParam, "frame size %dx%d not usable", h->width, h->height);
  const auto *src = static_cast<const unsigned char *>(frameBuffer);
  auto *out = static_cast<unsigned char *>(compressedData);
  const size_t capacity = h->capacity > 0 ? static_cast<size_t>(h->capacity) : 0;
  size_t total = 0;
  for (int f = 0; f < frameCount; ++f) {
    const unsigned char *picture = src + image * f;
    if (h->scheme == CL_SCHEME_IDENTITY) {
      if (total + static_cast<size_t>(image) > capacity)
        return report(h, kBufferTooSmall, "compressed frame does not fit in %zu bytes", capacity);
      std::memcpy(out + total, picture, static_cast<size_t>(image));
      total += static_cast<size_t>(image);
    } else {
      size_t written = 0;
      if (jpeg_compress_one(h, picture, out + total, capacity - total, &written) < 0)
        return -1;
      total += written;
    }
  }
  *compressedSize = static_cast<int>(total);
  return 0;
}

int clDecompress(CLhandle h, int frameCount, int compressedSize, void *compressedData, void *frameBuffer) {
  if (!valid(h, false))
    return report(h, kBadHandle, "not a decompressor");
  if (h->mpeg) {
    // The data come through the ring buffer; frameBuffer may be null.
    cl_mpeg1::Geometry g;
    g.width = h->width;
    g.height = h->height;
    g.orientation = h->orientation;
    std::string error;
    if (h->mpeg->decompress(frameCount, frameBuffer, g, &error) < 0)
      return report(h, kCodecError, "%s", error.c_str());
    return 0;
  }
  if (frameCount < 1 || frameCount > 2 || compressedSize < 0 || !compressedData || !frameBuffer)
    return report(h, kBadArgument, "bad decompression arguments");
  if (h->scheme == CL_SCHEME_FAILING) {
    std::lock_guard<std::mutex> lock(failure_mutex);
    return report(h, kRequested, "%s", failure_message.c_str());
  }
  const int64_t image = image_bytes(h);
  if (image < 0)
    return report(h, kBadParam, "frame size %dx%d not usable", h->width, h->height);
  const auto *data = static_cast<const unsigned char *>(compressedData);
  auto *out = static_cast<unsigned char *>(frameBuffer);
  size_t at = 0;
  const size_t size = static_cast<size_t>(compressedSize);
  if (h->scheme == CL_SCHEME_IDENTITY) {
    if (size != static_cast<size_t>(image) * static_cast<size_t>(frameCount))
      return report(h, kCodecError, "frame of %d bytes, expected %lld", compressedSize,
                    static_cast<long long>(image * frameCount));
    std::memcpy(out, data, size);
    return 0;
  }
  for (int f = 0; f < frameCount; ++f) {
    if (at >= size)
      return report(h, kCodecError, "JPEG data end before image %d", f + 1);
    size_t consumed = 0;
    if (jpeg_decompress_one(h, data + at, size - at, out + image * f, &consumed) < 0)
      return -1;
    at += consumed;
  }
  return 0;
}

int clQueryMaxHeaderSize(int scheme) {
  if (mpeg_scheme(scheme)) {
    std::lock_guard<std::mutex> lock(failure_mutex);
    return script_set ? script.maxHeaderSize : cl_mpeg1::kHeaderSize;
  }
  return 0;
}

int clReadHeader(CLhandle h, int size, void *header) {
  if (!valid(h, false) || !h->mpeg)
    return report(h, kBadHandle, "not an MPEG-1 decompressor");
  std::string error;
  if (h->mpeg->read_header(size, header, &error) < 0)
    return report(h, kCodecError, "%s", error.c_str());
  return 0;
}

int clGetParam(CLhandle h, int param) {
  int pairs[2] = {param, 0};
  if (clGetParams(h, pairs, 2) < 0)
    return 0;
  return pairs[1];
}

int clSetParam(CLhandle h, int param, int value) {
  const int old = clGetParam(h, param);
  int pairs[2] = {param, value};
  clSetParams(h, pairs, 2);
  return old;
}

int clCreateBuf(CLhandle h, int bufferType, int blocks, int blockSize, void **buffer) {
  if (!valid(h, false) || !h->mpeg)
    return report(h, kBadHandle, "not an MPEG-1 decompressor");
  if (bufferType != CL_DATA)
    return report(h, kBadArgument, "unknown buffer type %d", bufferType);
  std::string error;
  const int rc = h->mpeg->create_buf(blocks, blockSize, buffer, &error);
  if (rc < 0)
    return report(h, kCodecError, "%s", error.c_str());
  return rc;
}

CLbufferHdl clQueryBufferHdl(CLhandle h, int bufferType, void **) {
  if (!valid(h, false) || !h->mpeg || bufferType != CL_DATA || !h->mpeg->ring.data) {
    report(h, kBadHandle, "no ring buffer");
    return nullptr;
  }
  return reinterpret_cast<CLbufferHdl>(h);
}

int clUpdateHead(CLbufferHdl buffer, int amount) {
  auto *h = reinterpret_cast<CLhandle>(buffer);
  if (!h || !h->mpeg)
    return report(h, kBadHandle, "no ring buffer");
  std::string error;
  if (h->mpeg->update_head(amount, &error) < 0)
    return report(h, kCodecError, "%s", error.c_str());
  return 0;
}

void clTestSetScript(const CLtestScript *s) {
  std::lock_guard<std::mutex> lock(failure_mutex);
  script_set = s != nullptr;
  if (s)
    script = *s;
}

void clTestSetFailureMessage(const char *message) {
  std::lock_guard<std::mutex> lock(failure_mutex);
  failure_message = message ? message : "";
}

}  // extern "C"
