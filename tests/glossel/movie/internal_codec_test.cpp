// The codec layer's failures from the compression library, through the
// stand-in's test schemes (hidden in the library, hence the static archive).
#include "glossel/movie/movie_codec.h"
#include "platform/compression/compression.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class FailingScheme : public ::testing::TestWithParam<size_t> {};

TEST_P(FailingScheme, MessageGoesIntoTheDetailCutTo127) {
  const std::string message(GetParam(), 'm');
  clTestSetFailureMessage((message + "!").c_str());
  mvCodec *c = nullptr;
  ASSERT_EQ(__mvCD_Create("Failing", 16, 16, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), 0);
  std::vector<unsigned char> frame(16 * 16 * 4), out(8192);
  int size = 0, key = 0;
  __mvErrorDetail[0] = '\0';
  EXPECT_EQ(__mvCD_Compress(c, &size, &key, frame.data(), 8192, out.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  const std::string full = message + "!";
  EXPECT_EQ(std::string(__mvErrorDetail), full.substr(0, 127));
  EXPECT_EQ(__mvCD_Decompress(c, 10, out.data(), frame.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  EXPECT_EQ(__mvCD_Destroy(c), 0);
  // The layer's handler is gone again after each call.
  EXPECT_EQ(clSetErrorHandler(nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FailingScheme, ::testing::Values(4, 126, 300));

TEST(IdentityScheme, FramesPassUnchanged) {
  mvCodec *c = nullptr;
  ASSERT_EQ(__mvCD_Create("Identity", 8, 6, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c), 0);
  int cap = 0;
  ASSERT_EQ(__mvCD_BufferSize(c, &cap), 0);
  EXPECT_GE(cap, 8 * 6 * 4);
  std::vector<unsigned char> frame(8 * 6 * 4), out(static_cast<size_t>(cap)), back(frame.size());
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<unsigned char>(i);
  int size = 0, key = 1;
  ASSERT_EQ(__mvCD_Compress(c, &size, &key, frame.data(), cap, out.data()), 0);
  EXPECT_EQ(size, 8 * 6 * 4);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(__mvCD_Decompress(c, size, out.data(), back.data()), 0);
  EXPECT_EQ(back, frame);
  EXPECT_EQ(__mvCD_Compress(c, &size, &key, frame.data(), 10, out.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  EXPECT_EQ(__mvCD_Decompress(c, size - 1, out.data(), back.data()), -1);
  __mvCD_Destroy(c);
}

}  // namespace
