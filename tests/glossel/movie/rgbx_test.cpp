// RGBX frame reading: the three pixel conversions against hand-computed
// words, the line orders and field weaving of stored RGBX frames, the
// destination size checks and the packings without an RGBX reading.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <endian.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace movie_test;

namespace {

struct PixelCase {
  const char *name;
  int packing;
  unsigned int stored;
  unsigned int expected;
};

class PixelConversion : public ::testing::TestWithParam<PixelCase> {};

// One pixel through the conversion of its packing, then through a 1 x 1
// track of that packing.  Words are big-endian in memory on both sides.
TEST_P(PixelConversion, DirectAndThroughATrack) {
  const PixelCase &c = GetParam();
  unsigned int out = 0xDEADBEEF;
  std::vector<unsigned char> stored(4, 0);
  if (c.packing == DM_PACKING_GRAYSCALE) {
    const unsigned char v = static_cast<unsigned char>(c.stored);
    __mvIT_GrayToRGBX(1, 1, &v, &out);
    stored[0] = v;
  } else if (c.packing == DM_PACKING_16BIT) {
    const unsigned short v = htobe16(static_cast<unsigned short>(c.stored));
    __mvIT_XRGB1555ToRGBX(1, 1, &v, &out);
    std::memcpy(stored.data(), &v, 2);
  } else {
    const unsigned int v = htobe32(c.stored);
    __mvIT_XRGBToRGBX(1, 1, &v, &out);
    std::memcpy(stored.data(), &v, 4);
  }
  EXPECT_EQ(be32toh(out), c.expected);

  Movie m;
  const mvID t = m.add_image(1, 1, "Uncompressed Video", c.packing);
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 0, stored.data()), 0);
  unsigned int read = 0xDEADBEEF;
  int end = 7;
  ASSERT_EQ(__mvT_ReadRGBXImagePlay(t, 0, 0, 0, 4, &read, &end), 0);
  EXPECT_EQ(be32toh(read), c.expected);
  EXPECT_EQ(end, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PixelConversion,
    ::testing::Values(PixelCase{"Gray80", DM_PACKING_GRAYSCALE, 0x80, 0x00808080},
                      PixelCase{"Gray00", DM_PACKING_GRAYSCALE, 0x00, 0x00000000},
                      PixelCase{"GrayFF", DM_PACKING_GRAYSCALE, 0xFF, 0x00FFFFFF},
                      PixelCase{"White1555", DM_PACKING_16BIT, 0x7FFF, 0x00FFFFFF},
                      PixelCase{"Ones1555", DM_PACKING_16BIT, 0x0421, 0x00080808},
                      // Bit 15 is ignored; red 16 -> 132, green 0, blue 31 -> 255.
                      PixelCase{"TopBit1555", DM_PACKING_16BIT, 0x801F | (16u << 10), 0x00FF0084},
                      PixelCase{"Xrgb", DM_PACKING_XRGB, 0xFF112233, 0x00332211},
                      PixelCase{"XrgbGreen", DM_PACKING_XRGB, 0x0000FF00, 0x0000FF00}),
    [](const auto &info) { return std::string(info.param.name); });

// The five-bit widening replicates the top bits: (v * 33) >> 2 in each channel.
TEST(PixelConversion, EveryFiveBitValueWidensByBitReplication) {
  for (unsigned int v = 0; v < 32; ++v) {
    const unsigned short p = htobe16(static_cast<unsigned short>(v << 10 | v << 5 | v));
    unsigned int out = 0;
    __mvIT_XRGB1555ToRGBX(1, 1, &p, &out);
    const unsigned int w = (v * 33) >> 2;
    EXPECT_EQ(be32toh(out), w | w << 8 | w << 16) << v;
  }
}

TEST(PixelConversion, EmptyFramesWriteNothing) {
  unsigned int out = 0xDEADBEEF;
  const unsigned char g = 1;
  const unsigned short s = 1;
  const unsigned int x = 1;
  __mvIT_GrayToRGBX(0, 5, &g, &out);
  __mvIT_XRGB1555ToRGBX(5, 0, &s, &out);
  __mvIT_XRGBToRGBX(-1, 5, &x, &out);
  EXPECT_EQ(out, 0xDEADBEEFu);
}

struct OrderCase {
  const char *name;
  int height;
  int interlacing;
  int orientation;
  std::vector<unsigned int> expected;  // stored line index of each painted line, bottom first
};

class LineOrder : public ::testing::TestWithParam<OrderCase> {};

// Stored lines are words 0, 1, 2, ... (one pixel a line); the painted
// frame lists which stored line each output line holds.
TEST_P(LineOrder, StoredRgbxFramesComeOutBottomFirstAndWoven) {
  const OrderCase &c = GetParam();
  Movie m;
  Params p;
  image_params(p, 1, c.height, "Uncompressed Video", DM_PACKING_RGBX, 15.0, c.orientation);
  dmParamsSetEnum(p, DM_IMAGE_INTERLACING, c.interlacing);
  mvID t = -1;
  ASSERT_EQ(mvAddTrack(m.id, DM_IMAGE, p, nullptr, &t), 0) << mvGetErrno();
  std::vector<unsigned int> frame(c.height);
  for (int i = 0; i < c.height; ++i)
    frame[i] = static_cast<unsigned int>(i);
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 0, frame.data()), 0);
  std::vector<unsigned int> out(c.height + 1, 0xEEEEEEEE);
  ASSERT_EQ(__mvT_ReadRGBXImage(t, 0, c.height * 4, out.data()), 0);
  EXPECT_EQ(std::vector<unsigned int>(out.begin(), out.begin() + c.height), c.expected);
  EXPECT_EQ(out[c.height], 0xEEEEEEEEu);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineOrder,
    ::testing::Values(
        OrderCase{"AsStored", 4, 0, DM_BOTTOM_TO_TOP, {0, 1, 2, 3}},
        OrderCase{"TopFirst", 4, 0, DM_TOP_TO_BOTTOM, {3, 2, 1, 0}},
        // a, b | c, d
        OrderCase{"Fields1", 4, 1, DM_BOTTOM_TO_TOP, {0, 2, 1, 3}},
        OrderCase{"Fields2", 4, 2, DM_BOTTOM_TO_TOP, {2, 0, 3, 1}},
        OrderCase{"Fields1TopFirst", 4, 1, DM_TOP_TO_BOTTOM, {3, 1, 2, 0}},
        // Odd heights: the line no field fills repeats the last stored line.
        OrderCase{"OddFields1", 3, 1, DM_BOTTOM_TO_TOP, {0, 1, 2}},
        OrderCase{"OddFields2", 5, 2, DM_BOTTOM_TO_TOP, {2, 0, 3, 1, 4}},
        OrderCase{"OddFields1TopFirst", 3, 1, DM_TOP_TO_BOTTOM, {2, 1, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RgbxRead, GrayscaleStoredTopFirstIsConvertedNotFlipped) {
  Movie m;
  const mvID t = m.add_image(2, 2, "Uncompressed Video", DM_PACKING_GRAYSCALE, 15.0, DM_TOP_TO_BOTTOM);
  const unsigned char frame[4] = {0x10, 0x20, 0x30, 0x40};
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 0, const_cast<unsigned char *>(frame)), 0);
  unsigned int out[4] = {};
  ASSERT_EQ(__mvT_ReadRGBXImage(t, 0, sizeof out, out), 0);
  EXPECT_EQ(be32toh(out[0]), 0x00101010u);
  EXPECT_EQ(be32toh(out[1]), 0x00202020u);
  EXPECT_EQ(be32toh(out[2]), 0x00303030u);
  EXPECT_EQ(be32toh(out[3]), 0x00404040u);
}

struct ShortCase {
  const char *name;
  int packing;
  int interlacing;
  int orientation;
};

class ShortBuffer : public ::testing::TestWithParam<ShortCase> {};

// Every path wants width x height x 4 bytes and writes nothing otherwise.
TEST_P(ShortBuffer, IsRefusedBeforeWriting) {
  const ShortCase &c = GetParam();
  Movie m;
  Params p;
  image_params(p, 3, 2, "Uncompressed Video", c.packing, 15.0, c.orientation);
  dmParamsSetEnum(p, DM_IMAGE_INTERLACING, c.interlacing);
  mvID t = -1;
  ASSERT_EQ(mvAddTrack(m.id, DM_IMAGE, p, nullptr, &t), 0);
  std::vector<unsigned char> frame(3 * 2 * 4, 0x33);
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 0, frame.data()), 0);
  std::vector<unsigned char> out(24, 0xA5);
  EXPECT_EQ(__mvT_ReadRGBXImage(t, 0, 23, out.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  int end = 0;
  EXPECT_EQ(__mvT_ReadRGBXImagePlay(t, 0, 0, 1, 23, out.data(), &end), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_EQ(__mvT_ReadRGBXImage(t, 0, 24, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char b) { return b == 0xA5; }));
  EXPECT_EQ(__mvT_ReadRGBXImage(t, 0, 24, out.data()), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortBuffer,
                         ::testing::Values(ShortCase{"Rgbx", DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP},
                                           ShortCase{"RgbxTopFirst", DM_PACKING_RGBX, 0, DM_TOP_TO_BOTTOM},
                                           ShortCase{"RgbxFields", DM_PACKING_RGBX, 1, DM_BOTTOM_TO_TOP},
                                           ShortCase{"Gray", DM_PACKING_GRAYSCALE, 0, DM_BOTTOM_TO_TOP},
                                           ShortCase{"Xrgb", DM_PACKING_XRGB, 0, DM_BOTTOM_TO_TOP},
                                           ShortCase{"Sixteen", DM_PACKING_16BIT, 0, DM_BOTTOM_TO_TOP}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RgbxRead, OtherPackingsHaveNoRgbxReading) {
  Movie m;
  const mvID t = m.add_image(2, 2, "Uncompressed Video", DM_PACKING_GRAYSCALE);
  const unsigned char frame[4] = {1, 2, 3, 4};
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 0, const_cast<unsigned char *>(frame)), 0);
  mvImageTrack *record = nullptr;
  ASSERT_EQ(__mvIT_Find(t, &record), 0);
  // Tracks refuse such packings at creation: only a changed record has one.
  record->packing = 1002;
  unsigned int out[4] = {};
  EXPECT_EQ(__mvIT_ReadRGBXImage(record, 0, sizeof out, out), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_NO_RGBX);
  record->packing = DM_PACKING_GRAYSCALE;
}

TEST(RgbxRead, OnlyImageTracksAreRead) {
  Movie m;
  const mvID a = m.add_audio(16, 8000.0, 1);
  unsigned int out[4] = {};
  int end = 5;
  EXPECT_EQ(__mvT_ReadRGBXImage(a, 0, sizeof out, out), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(__mvT_ReadRGBXImagePlay(a, 0, 0, 0, sizeof out, out, &end), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(RgbxRead, MpegPlayReadOfNoTrack) {
  int end = 5;
  unsigned int out[1] = {};
  EXPECT_EQ(__mvIT_MPEG1ReadRGBXImagePlay(nullptr, 0, 0, 0, 4, out, &end), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(end, 5);
}

}  // namespace
