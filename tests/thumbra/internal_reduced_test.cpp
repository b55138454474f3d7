// internal_reduced_test.cpp: thumbnails of large JPEG files, which the image
// reader decodes at a reduced DCT scale.  Each icon is compared with the
// test's own area average over a full libjpeg decode of the same file, and
// the reduction the reader chose is checked: 1/8, 1/4, 1/2, none, a crop,
// partial blocks at the right and bottom edges, a one-channel file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image/oximage.hpp"
#include "tests/thumbra/thumbra_fixtures.hpp"
#include "thumbra/imageicon.h"

using namespace thumbra_test;

namespace {

// Smooth waves steep enough (up to about 4 levels per pixel) that a
// reduced pixel put half a block off its place shows.
Rgb waves(int w, int h) {
  Rgb im{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
  const double k = 2 * M_PI;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *p = im.at(x, y);
      p[0] = uint8_t(std::lround(128 + 100 * std::sin(k * x / 150) * std::cos(k * y / 170)));
      p[1] = uint8_t(std::lround(128 + 100 * std::sin(k * (x + y) / 210)));
      p[2] = uint8_t(std::lround(128 + 100 * std::cos(k * x / 260 + k * y / 400)));
    }
  return im;
}

// The whole file decoded by libjpeg at full size, as RGB rows top-down.
Rgb decode_full(const std::string &path) {
  Rgb im;
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return im;
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  im.w = int(d.output_width);
  im.h = int(d.output_height);
  im.px.resize(size_t(im.w) * im.h * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = &im.px[size_t(d.output_scanline) * im.w * 3];
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  fclose(f);
  return im;
}

// Per axis: the fraction of output pixel k (of n over a source of size)
// that source pixel s covers, the output pixel spanning [k * size / n,
// (k + 1) * size / n).
struct Coverage {
  std::vector<std::vector<std::pair<int, double>>> parts;
  Coverage(int size, int n) : parts(size_t(n)) {
    for (int k = 0; k < n; ++k) {
      const double lo = double(k) * size / n, hi = double(k + 1) * size / n;
      for (int s = int(std::floor(lo)); s < size && s < hi; ++s) {
        const double part = std::min(hi, s + 1.0) - std::max(lo, double(s));
        if (part > 0) parts[size_t(k)].push_back({s, part / (hi - lo)});
      }
    }
  }
};

struct ReducedCase {
  const char *name;
  int w, h;
  bool gray;
  int boxW, boxH, crop;
  int zoomedW, zoomedH;  // the picture zoomed to the box
  int cachedW, cachedH;  // what the icon keeps (the centre when cropped)
  int scale;             // the reduction the reader decodes at
};
void PrintTo(const ReducedCase &c, std::ostream *os) { *os << c.name; }

class ReducedJpeg : public ::testing::TestWithParam<ReducedCase> {};

TEST_P(ReducedJpeg, IconIsTheAreaAverageOfTheFullDecode) {
  const ReducedCase c = GetParam();
  TempDir dir;
  const std::string path = dir.file("big.jpg");
  Rgb im = waves(c.w, c.h);
  ASSERT_TRUE(write_jpeg(path, im, c.gray));

  // The reduction chosen for the zoom the icon makes.
  oxFileImg *file = oxOpenImgFile(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  const double z = imageIconP::calczoom(c.w, c.h, c.boxW, c.boxH, c.crop);
  {
    oxRotZoomImg zoom(file, 0, z, z, 0, 2);
    ASSERT_EQ(zoom.getXsize(), c.zoomedW);
    ASSERT_EQ(zoom.getYsize(), c.zoomedH);
    std::vector<uint16_t> one(size_t(file->getCsize()));
    ASSERT_TRUE(zoom.getTile(0, 0, 1, 1, one.data()));
    EXPECT_EQ(file->getReducedScale(), c.scale);
  }
  delete file;

  imageIcon *icon = imageIconCreate(path.c_str());
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, c.boxW, c.boxH, c.crop), 1);
  int w = 0, h = 0;
  unsigned char *gl = imageIconGetGLIcon(icon, c.cachedW, c.cachedH, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  ASSERT_EQ(w, c.cachedW);
  ASSERT_EQ(h, c.cachedH);

  // Reference: the full decode (rows made bottom-up, as the icon's are),
  // area-averaged to the zoomed size, its centre cut out.
  Rgb full = decode_full(path);
  ASSERT_EQ(full.w, c.w);
  ASSERT_EQ(full.h, c.h);
  const Coverage cx(c.w, c.zoomedW), cy(c.h, c.zoomedH);
  const int offX = (c.zoomedW - c.cachedW) / 2, offY = (c.zoomedH - c.cachedH) / 2;
  double worst = 0, sum = 0;
  for (int r = 0; r < c.cachedH; ++r)
    for (int col = 0; col < c.cachedW; ++col) {
      double ref[3] = {0, 0, 0};
      for (auto &py : cy.parts[size_t(r + offY)])
        for (auto &px : cx.parts[size_t(col + offX)]) {
          const uint8_t *s = full.at(px.first, c.h - 1 - py.first);
          for (int k = 0; k < 3; ++k) ref[k] += py.second * px.second * s[k];
        }
      // GL pixels are A, B, G, R; GL row r is the icon's bottom-up row r.
      const unsigned char *p = gl + (size_t(r) * w + col) * 4;
      const double got[3] = {double(p[3]), double(p[2]), double(p[1])};
      for (int k = 0; k < 3; ++k) {
        const double d = std::fabs(got[k] - ref[k]);
        worst = std::max(worst, d);
        sum += d;
      }
    }
  const double mean = sum / (3.0 * c.cachedW * c.cachedH);
  EXPECT_LE(worst, 6.0) << c.name;
  EXPECT_LE(mean, 1.0) << c.name;
  free(gl);
  imageIconDelete(icon);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReducedJpeg,
    ::testing::Values(
        ReducedCase{"eighth", 1600, 1200, false, 200, 200, 0, 200, 150, 200, 150, 8},
        ReducedCase{"quarter", 800, 600, false, 200, 200, 0, 200, 150, 200, 150, 4},
        ReducedCase{"half", 400, 300, false, 200, 200, 0, 200, 150, 200, 150, 2},
        ReducedCase{"full", 300, 200, false, 200, 200, 0, 200, 133, 200, 133, 1},
        ReducedCase{"crop", 1600, 900, false, 100, 100, 1, 177, 100, 100, 100, 8},
        ReducedCase{"partial_blocks", 1001, 803, false, 100, 100, 0, 100, 80, 100, 80, 8},
        ReducedCase{"one_channel", 640, 480, true, 100, 100, 0, 100, 75, 100, 75, 4}),
    [](const ::testing::TestParamInfo<ReducedCase> &i) { return std::string(i.param.name); });

}  // namespace
