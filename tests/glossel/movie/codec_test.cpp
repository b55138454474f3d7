// The codec layer: choosing the worker by name, buffer sizes, the 8RGB
// table, the Apple codec hooks and JPEG frames read back by libjpeg.
#include "glossel/movie/movie_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

uint32_t load_be32(const unsigned char *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void store_be32(unsigned char *p, uint32_t w) {
  p[0] = static_cast<unsigned char>(w >> 24);
  p[1] = static_cast<unsigned char>(w >> 16);
  p[2] = static_cast<unsigned char>(w >> 8);
  p[3] = static_cast<unsigned char>(w);
}

// Hooks that record their calls.
struct HookLog {
  std::vector<int> keys;
  std::vector<uint32_t> firstWords;
};
HookLog g_log;

void fake_compress(int, int, void *source, void *, void *, int, int keyFrame, int *size) {
  g_log.keys.push_back(keyFrame);
  g_log.firstWords.push_back(load_be32(static_cast<unsigned char *>(source)));
  *size = 4;
}
void fake_rpza_decompress(void *, const void *, int, int, int) {}
void fake_rle_decompress(void *, const void *, int, int, int) {}

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = HookLog{};
    __mvQTRPZACompress = fake_compress;
    __mvQTRPZADecompress = fake_rpza_decompress;
    __mvQTRLECompress = fake_compress;
    __mvQTRLEDecompress = fake_rle_decompress;
  }
  void TearDown() override {
    __mvQTRPZACompress = nullptr;
    __mvQTRPZADecompress = nullptr;
    __mvQTRLECompress = nullptr;
    __mvQTRLEDecompress = nullptr;
  }
};

TEST_F(Hooks, AppleCodecNeedsBothHooks) {
  __mvQTRPZADecompress = nullptr;
  mvCodec *c = nullptr;
  EXPECT_EQ(__mvCD_Create("Apple Video", 320, 240, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_NO_CODEC_HOOKS);
  __mvQTRLECompress = nullptr;
  EXPECT_EQ(__mvCD_Create("Apple Animation", 320, 240, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_NO_CODEC_HOOKS);
}

class UnknownName : public ::testing::TestWithParam<const char *> {};

TEST_P(UnknownName, FailsWithBadCompression) {
  mvCodec *c = nullptr;
  EXPECT_EQ(__mvCD_Create(GetParam(), 320, 240, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_COMPRESSION);
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownName, ::testing::Values("MVC1", "MVC2", "RLE", "RTR", "HDCC", "jpeg", ""));

struct SizeCase {
  const char *name;
  int size;
};

class BufferSize : public Hooks, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BufferSize, For320x240) {
  mvCodec *c = nullptr;
  ASSERT_EQ(__mvCD_Create(GetParam().name, 320, 240, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), 0);
  int size = 0;
  ASSERT_EQ(__mvCD_BufferSize(c, &size), 0);
  EXPECT_EQ(size, GetParam().size);
  EXPECT_EQ(__mvCD_Destroy(c), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BufferSize,
                         ::testing::Values(SizeCase{"Apple Video", 308224}, SizeCase{"Apple Animation", 308224},
                                           SizeCase{"8RGB", 76800}));

struct PackingCase {
  const char *name;
  int packing;
  int ok;
};

class Packing : public Hooks, public ::testing::WithParamInterface<PackingCase> {};

TEST_P(Packing, OwnCodecsTakeFourBytePixelsOnly) {
  mvCodec *c = nullptr;
  const int rc = __mvCD_Create(GetParam().name, 32, 16, 24, GetParam().packing, 0, DM_BOTTOM_TO_TOP, &c);
  if (GetParam().ok) {
    ASSERT_EQ(rc, 0);
    __mvCD_Destroy(c);
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_IMAGE_PARAMS);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Packing,
                         ::testing::Values(PackingCase{"Apple Video", DM_PACKING_GRAYSCALE, 0},
                                           PackingCase{"Apple Animation", DM_PACKING_16BIT, 0},
                                           PackingCase{"8RGB", DM_PACKING_GRAYSCALE, 0},
                                           PackingCase{"8RGB", DM_PACKING_16BIT, 0},
                                           PackingCase{"8RGB", DM_PACKING_XRGB, 1},
                                           PackingCase{"Apple Video", DM_PACKING_RGBX, 1}));

TEST(EightBit, TableAndEncoding) {
  // Reference colours, independent of the table's formula.
  const struct {
    unsigned char byte;
    uint32_t word;
  } cases[] = {{0xE0, 0x000000FF}, {0x07, 0x0000FF00}, {0x18, 0x00FF0000}, {0x00, 0}, {0xFF, 0x00FFFFFF}};
  for (const auto &k : cases) {
    unsigned char out[4];
    __mvCD_8RGBDecompress(&k.byte, out, 1, 1);
    EXPECT_EQ(load_be32(out), k.word) << int(k.byte);
    // Bytes in memory: unused, blue, green, red.
    EXPECT_EQ(out[3], k.word & 0xFF);
  }
  unsigned char word[4];
  store_be32(word, 0x00FF00FF);
  unsigned char b = 0;
  __mvCD_8RGBCompress(word, &b, 1, 1);
  EXPECT_EQ(b, 0xF8);
  // Every byte survives a round trip.
  std::vector<unsigned char> all(256), words(1024), back(256);
  for (int i = 0; i < 256; ++i)
    all[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  __mvCD_8RGBDecompress(all.data(), words.data(), 16, 16);
  __mvCD_8RGBCompress(words.data(), back.data(), 16, 16);
  EXPECT_EQ(back, all);
}

TEST_F(Hooks, AppleCompressionFlipsTheFrameAndMakesKeyFramesEveryFifth) {
  const int w = 8, h = 5;
  mvCodec *c = nullptr;
  ASSERT_EQ(__mvCD_Create("Apple Video", w, h, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), 0);
  g_log = HookLog{};
  std::vector<unsigned char> frame(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      store_be32(&frame[static_cast<size_t>((y * w + x) * 4)], static_cast<uint32_t>(y * 100 + x));
  std::vector<unsigned char> out(4096);
  int size = 0, key = -1;
  std::vector<int> keys;
  for (int i = 0; i < 11; ++i) {
    ASSERT_EQ(__mvCD_Compress(c, &size, &key, frame.data(), 4096, out.data()), 0);
    keys.push_back(key);
    if (i == 0) {
      // Line 0 now holds what was the last line; the middle line stays.
      EXPECT_EQ(load_be32(&frame[0]), 400u);
      EXPECT_EQ(load_be32(&frame[static_cast<size_t>((4 * w) * 4)]), 0u);
      EXPECT_EQ(load_be32(&frame[static_cast<size_t>((2 * w + 3) * 4)]), 203u);
      EXPECT_EQ(g_log.firstWords[0], 400u);
    }
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(g_log.keys, keys);
  // The previous-frame buffer holds the last frame as the hook saw it.
  EXPECT_EQ(std::memcmp(c->previous, frame.data(), frame.size()), 0);
  __mvCD_Destroy(c);
}

// A 320 x 240 picture: smooth colour ramps, a red top half marker row band
// and a blue bottom band, so that orientation shows.
std::vector<unsigned char> picture(int w, int h) {
  std::vector<unsigned char> f(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char *p = &f[static_cast<size_t>((y * w + x) * 4)];
      p[0] = 0;
      p[1] = static_cast<unsigned char>(40 + (x * 160) / w);         // blue
      p[2] = static_cast<unsigned char>(60 + (y * 120) / h);         // green
      p[3] = static_cast<unsigned char>(200 - ((x + y) * 100) / (w + h));  // red
    }
  return f;
}

double psnr(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
  double se = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 0)
      continue;
    const double d = double(a[i]) - double(b[i]);
    se += d * d;
    ++n;
  }
  return 10 * std::log10(255.0 * 255.0 / (se / double(n)));
}

// Decodes a JPEG with libjpeg into RGB lines, top line first.
std::vector<unsigned char> libjpeg_decode(const unsigned char *data, size_t size, int *w, int *h) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  *w = static_cast<int>(cinfo.output_width);
  *h = static_cast<int>(cinfo.output_height);
  std::vector<unsigned char> rgb(static_cast<size_t>(*w * *h * 3));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(*w * 3)];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

TEST(Jpeg, RoundTripKeepsThePictureAndLibjpegSeesItUpright) {
  const int w = 320, h = 240;
  mvCodec *c = nullptr;
  ASSERT_EQ(__mvCD_Create("JPEG", w, h, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), 0);
  int cap = 0;
  ASSERT_EQ(__mvCD_BufferSize(c, &cap), 0);
  ASSERT_GT(cap, 0);
  std::vector<unsigned char> src = picture(w, h), keep = src, data(static_cast<size_t>(cap));
  int size = 0, key = -1;
  ASSERT_EQ(__mvCD_Compress(c, &size, &key, src.data(), cap, data.data()), 0);
  EXPECT_EQ(src, keep);
  EXPECT_EQ(key, 0);
  ASSERT_GT(size, 0);
  std::vector<unsigned char> back(src.size());
  ASSERT_EQ(__mvCD_Decompress(c, size, data.data(), back.data()), 0);
  EXPECT_GT(psnr(src, back), 30.0);

  // The frame is stored bottom line first: the JPEG's top line is the
  // frame's last.
  int jw = 0, jh = 0;
  std::vector<unsigned char> rgb = libjpeg_decode(data.data(), static_cast<size_t>(size), &jw, &jh);
  ASSERT_EQ(jw, w);
  ASSERT_EQ(jh, h);
  double err = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char *p = &src[static_cast<size_t>(((h - 1 - y) * w + x) * 4)];
      const unsigned char *q = &rgb[static_cast<size_t>((y * w + x) * 3)];
      err += std::abs(p[3] - q[0]) + std::abs(p[2] - q[1]) + std::abs(p[1] - q[2]);
    }
  EXPECT_LT(err / (w * h * 3), 3.0);

  // Too small a buffer is the library's failure.
  EXPECT_EQ(__mvCD_Compress(c, &size, &key, src.data(), 100, data.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  EXPECT_NE(__mvErrorDetail[0], '\0');
  // Damaged data too.
  std::vector<unsigned char> junk(64, 0x55);
  EXPECT_EQ(__mvCD_Decompress(c, 64, junk.data(), back.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  EXPECT_EQ(__mvCD_Destroy(c), 0);
}

struct FormatCase {
  int packing;
  int interlacing;
  int orientation;
};

class JpegFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(JpegFormats, RoundTrip) {
  const int w = 64, h = 48;
  const FormatCase k = GetParam();
  mvCodec *c = nullptr;
  ASSERT_EQ(__mvCD_Create("JPEG", w, h, 24, k.packing, k.interlacing, k.orientation, &c), 0);
  const size_t bpp = k.packing == DM_PACKING_GRAYSCALE ? 1 : k.packing == DM_PACKING_16BIT ? 2 : 4;
  std::vector<unsigned char> src(static_cast<size_t>(w * h) * bpp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (size_t b = 0; b < bpp; ++b)
        // 16-bit: one colour (red 16, green 8, blue 20 of 31) in the
        // middle of its 5-bit steps, which must come back exactly.
        src[(static_cast<size_t>(y * w + x)) * bpp + b] =
            static_cast<unsigned char>(k.packing == DM_PACKING_16BIT ? (b ? 0x14 : 0x41)
                                                                     : 60 + x + y + 20 * static_cast<int>(b));
  int cap = 0;
  ASSERT_EQ(__mvCD_BufferSize(c, &cap), 0);
  std::vector<unsigned char> data(static_cast<size_t>(cap)), back(src.size());
  int size = 0, key = 0;
  ASSERT_EQ(__mvCD_Compress(c, &size, &key, src.data(), cap, data.data()), 0);
  ASSERT_EQ(__mvCD_Decompress(c, size, data.data(), back.data()), 0);
  double total = 0;
  for (size_t i = 0; i < src.size(); ++i)
    if (bpp != 4 || i % 4 != 0)
      total += std::abs(int(src[i]) - int(back[i]));
  if (k.packing == DM_PACKING_16BIT)
    EXPECT_EQ(back, src);
  else
    EXPECT_LT(total / double(src.size()), 3.0);
  if (k.interlacing) {
    // Two images back to back, each of half the height.
    int jw = 0, jh = 0;
    libjpeg_decode(data.data(), static_cast<size_t>(size), &jw, &jh);
    EXPECT_EQ(jh, h / 2);
  }
  __mvCD_Destroy(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegFormats,
                         ::testing::Values(FormatCase{DM_PACKING_RGBX, 0, DM_TOP_TO_BOTTOM},
                                           FormatCase{DM_PACKING_RGBX, 1, DM_BOTTOM_TO_TOP},
                                           FormatCase{DM_PACKING_GRAYSCALE, 0, DM_BOTTOM_TO_TOP},
                                           FormatCase{DM_PACKING_XRGB, 2, DM_TOP_TO_BOTTOM},
                                           FormatCase{DM_PACKING_16BIT, 0, DM_BOTTOM_TO_TOP}));

}  // namespace
