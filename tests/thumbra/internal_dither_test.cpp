// internal_dither_test.cpp: the ordered-dither table, ordered levels, the
// error shares of error diffusion, the automatic mode and the plain
// mappings, each against a direct computation.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "thumbra/dither.hpp"

using namespace thumbra_dither;

namespace {

ColorCubeAndAdditionalColors cube(unsigned rm, unsigned gm, unsigned bm, int rmul, int gmul,
                                  int bmul, int base = 0, int bits = 32) {
  return ColorCubeAndAdditionalColors{rm, gm, bm, rmul, gmul, bmul, base, 0, nullptr, 0, nullptr,
                                      bits};
}

TEST(OrderedDither, TableIsAPermutation) {
  std::set<int> seen;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      seen.insert(dithertable()[i][j]);
      EXPECT_EQ(numerators_times_255()[i][j], dithertable()[i][j] * 510 + 255);
    }
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 255);
  EXPECT_EQ(reverse_and_spread(0x8), 0x1);
  EXPECT_EQ(reverse_and_spread(0x1), 0x40);
}

TEST(OrderedDither, HalfGrayOnTwoLevelsSetsHalfThePositions) {
  auto c = cube(1, 1, 1, 1, 2, 4);
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t p = 0; p < 256; ++p) rgb[p * 3] = 128, rgb[p * 3 + 1] = 255, rgb[p * 3 + 2] = 0;
  std::vector<uint32_t> out(256);
  ordered_dither_uchar(rgb.data(), 16, 16, 0, 0, out.data(), &c);
  int ones = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      uint32_t v = out[size_t(15 - i) * 16 + j];  // source row i is output row 15 - i
      int red = v & 1;
      EXPECT_EQ(red, dithertable()[i][j] >= 127 ? 1 : 0);
      ones += red;
      EXPECT_EQ((v >> 1) & 1, 1u);  // 255: top level everywhere
      EXPECT_EQ((v >> 2) & 1, 0u);  // 0: level 0 everywhere
    }
  EXPECT_EQ(ones, 129);
}

TEST(OrderedDither, ExtremesOnAnyLevelCount) {
  for (unsigned m : {1u, 3u, 4u, 7u, 255u}) {
    auto c = cube(m, m, m, 1, 256, 65536);
    std::vector<uint8_t> rgb(16 * 16 * 3);
    for (size_t p = 0; p < 256; ++p) rgb[p * 3] = 255, rgb[p * 3 + 1] = 0, rgb[p * 3 + 2] = 255;
    std::vector<uint32_t> out(256);
    ordered_dither_uchar(rgb.data(), 16, 16, 0, 0, out.data(), &c);
    for (uint32_t v : out) EXPECT_EQ(v, m + m * 65536) << m;
  }
}

TEST(ErrorDiffusion, SharesAddUpToTheError) {
  for (int e = -300; e <= 300; ++e) {
    int r, bl, b, br;
    splitError(e, &r, &bl, &b, &br);
    EXPECT_EQ(r + bl + b + br, e);
    if (e >= 0) {
      EXPECT_GE(r, 0);
      EXPECT_GE(bl, 0);
    }
  }
}

// A one-row diffusion against a direct loop: the error carried right is
// 7/16 of each pixel's error.
TEST(ErrorDiffusion, OneRowCarriesSevenSixteenths) {
  auto c = cube(1, 1, 1, 1, 2, 4, 0, 8);
  const int w = 9;
  std::vector<uint8_t> rgb;
  for (int j = 0; j < w; ++j) rgb.insert(rgb.end(), {uint8_t(20 * j + 40), 100, 200});
  std::vector<uint8_t> out(w);
  error_diffuse_uchar(rgb.data(), w, 1, out.data(), &c);
  int carry[3] = {0, 0, 0};
  for (int j = 0; j < w; ++j) {
    int idx = 0;
    for (int k = 0; k < 3; ++k) {
      int v = rgb[size_t(j) * 3 + k] + carry[k];
      int cl = v < 0 ? 0 : v > 255 ? 255 : v;
      int level = (cl * 2 + 255) / 510;
      idx |= level << k;
      int err = v - level * 255;
      carry[k] = 7 * err / 16;
    }
    EXPECT_EQ(out[size_t(j)], idx) << j;
  }
}

TEST(Modes, AutomaticByColourCount) {
  auto shared = cube(1, 1, 1, 1, 2, 4);
  shared.extraCount = 8;
  EXPECT_EQ(chooseMode(0, &shared), kErrorDiffusion);  // U = 16
  auto c200 = cube(4, 7, 4, 8, 1, 40, 56);
  EXPECT_EQ(chooseMode(0, &c200), kOrdered);  // U = 200
  auto tc = cube(255, 255, 255, 0x10000, 0x100, 1);
  EXPECT_EQ(chooseMode(0, &tc), kNone);
  for (int bad : {-1, 4, 99}) EXPECT_EQ(chooseMode(bad, &c200), kOrdered);
  EXPECT_EQ(chooseMode(3, &tc), kErrorDiffusion);
}

TEST(Plain, TrueColourIndexIsThePixel) {
  auto tc = cube(255, 255, 255, 0x10000, 0x100, 1);
  std::vector<uint8_t> rgb = {1, 2, 3, 250, 128, 0};
  std::vector<uint32_t> out(2);
  mapPixels(0, rgb.data(), 2, 1, out.data(), &tc);
  EXPECT_EQ(out[0], 0x010203u);
  EXPECT_EQ(out[1], 0xFA8000u);
}

TEST(Plain, NearestColourPrefersCloserExtraColour) {
  unsigned char extra[1][3] = {{0x55, 0x55, 0x55}};
  auto c = cube(1, 1, 1, 1, 2, 4, 0, 8);
  c.extraCount = 1, c.extraColors = extra, c.extraBase = 8;
  uint8_t out;
  int R, G, B;
  get_closest_color_in_nice_colormap(90, 80, 85, &out, &R, &G, &B, &c);
  EXPECT_EQ(out, 8);
  EXPECT_EQ(R, 0x55);
  get_closest_color_in_nice_colormap(250, 10, 0, &out, &R, &G, &B, &c);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(R, 255);
  EXPECT_EQ(G, 0);
}

}  // namespace
