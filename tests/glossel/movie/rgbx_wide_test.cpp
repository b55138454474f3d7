// The pixel conversions over whole frames, where they convert several
// pixels at once: every gray level and every 16-bit word, and XRGB words,
// at lengths that leave every remainder of the wide steps, against the
// one-pixel formulas; in place too.
#include "glossel/movie/movie_objects.h"

#include <gtest/gtest.h>

#include <endian.h>

#include <cstdint>
#include <vector>

namespace {

unsigned int gray(unsigned char v) { return htobe32(v | v << 8 | v << 16); }

unsigned int widen5(unsigned int v) { return (v << 3) | (v >> 2); }

unsigned int from1555(unsigned short stored) {
  const unsigned int p = be16toh(stored);
  return htobe32(widen5(p >> 10 & 31) | widen5(p >> 5 & 31) << 8 | widen5(p & 31) << 16);
}

unsigned int fromXRGB(unsigned int stored) {
  const unsigned int v = be32toh(stored);
  return htobe32((v >> 16 & 0xff) | (v & 0xff00) | (v & 0xff) << 16);
}

uint32_t next(uint32_t &x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

TEST(RgbxWide, EveryGrayLevelAtEveryRemainder) {
  for (int width = 256; width < 256 + 17; ++width) {
    std::vector<unsigned char> src(static_cast<size_t>(width) * 3);
    for (size_t i = 0; i < src.size(); ++i)
      src[i] = static_cast<unsigned char>(i * 7 + i / 256);
    std::vector<unsigned int> dst(src.size(), 0xdeadbeef);
    __mvIT_GrayToRGBX(width, 3, src.data(), dst.data());
    int wrong = 0;
    for (size_t i = 0; i < src.size(); ++i)
      wrong += dst[i] != gray(src[i]);
    EXPECT_EQ(wrong, 0) << "width " << width;
  }
}

TEST(RgbxWide, EverySixteenBitWordAtEveryRemainder) {
  std::vector<unsigned short> all(65536);
  for (unsigned int v = 0; v < 65536; ++v)
    all[v] = static_cast<unsigned short>(v);
  std::vector<unsigned int> dst(all.size());
  __mvIT_XRGB1555ToRGBX(256, 256, all.data(), dst.data());
  int wrong = 0;
  for (unsigned int v = 0; v < 65536; ++v)
    wrong += dst[v] != from1555(all[v]);
  EXPECT_EQ(wrong, 0);
  for (int width = 1; width < 18; ++width) {
    std::vector<unsigned int> part(static_cast<size_t>(width) + 1, 0xdeadbeef);
    __mvIT_XRGB1555ToRGBX(width, 1, all.data() + 1000, part.data());
    for (int i = 0; i < width; ++i)
      EXPECT_EQ(part[i], from1555(all[1000 + i])) << width;
    EXPECT_EQ(part[width], 0xdeadbeefu) << "nothing past the frame";
  }
}

TEST(RgbxWide, XrgbWordsAtEveryRemainderAndInPlace) {
  uint32_t seed = 2463534242u;
  for (int width = 1; width < 40; ++width) {
    std::vector<unsigned int> src(static_cast<size_t>(width) * 5);
    for (auto &w : src)
      w = next(seed);
    std::vector<unsigned int> dst(src.size() + 1, 0xdeadbeef);
    __mvIT_XRGBToRGBX(width, 5, src.data(), dst.data());
    int wrong = 0;
    for (size_t i = 0; i < src.size(); ++i)
      wrong += dst[i] != fromXRGB(src[i]);
    EXPECT_EQ(wrong, 0) << "width " << width;
    EXPECT_EQ(dst.back(), 0xdeadbeefu);
    // In place: the same words.
    std::vector<unsigned int> same = src;
    __mvIT_XRGBToRGBX(width, 5, same.data(), same.data());
    EXPECT_EQ(std::vector<unsigned int>(dst.begin(), dst.end() - 1), same);
  }
}

TEST(RgbxWide, SixteenBitWordsWidenInPlaceOverlapping) {
  // The 16-bit source at the front of the destination's own words.
  std::vector<unsigned int> buffer(40);
  auto *half = reinterpret_cast<unsigned short *>(buffer.data());
  std::vector<unsigned short> words(40);
  for (int i = 0; i < 40; ++i)
    words[i] = half[i] = static_cast<unsigned short>(i * 1637);
  __mvIT_XRGB1555ToRGBX(40, 1, half, buffer.data());
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(buffer[i], from1555(words[i])) << i;
}

}  // namespace
