// Image tracks: creation checks, frames in and out, key frames of the
// Apple codecs and the decoding that prepares a frame from earlier ones.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace movie_test;

namespace {

class AppleHooks : public ::testing::Test {
 protected:
  void SetUp() override { install_apple_hooks(); }
  void TearDown() override { remove_apple_hooks(); }
};

struct CreateCase {
  const char *name;
  const char *compression;
  int width, height;
  double rate;
  int fileFormat;
  int expected;
};

class ImageCreate : public AppleHooks, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(ImageCreate, ParameterChecks) {
  const CreateCase &c = GetParam();
  Movie m(c.fileFormat);
  Params p;
  image_params(p, c.width, c.height, c.compression, DM_PACKING_RGBX, c.rate);
  mvID t = -1;
  const int rc = mvAddTrack(m.id, DM_IMAGE, p, nullptr, &t);
  if (c.expected == 0) {
    EXPECT_EQ(rc, 0) << mvGetErrno();
    EXPECT_EQ(mvGetTrackLength(t), 0);
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mvGetErrno(), c.expected);
    EXPECT_EQ(t, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageCreate,
    ::testing::Values(CreateCase{"apple_video_322", "Apple Video", 322, 240, 15.0, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"apple_video_320", "Apple Video", 320, 240, 15.0, 2, 0},
                      CreateCase{"apple_video_height_242", "Apple Video", 320, 242, 15.0, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"mvc2_3x100", "MVC2", 3, 100, 15.0, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"unknown_scheme", "No Such Video", 8, 8, 15.0, 2, MV_ERR_BAD_COMPRESSION},
                      CreateCase{"rate_0_25", "Uncompressed Video", 8, 8, 0.25, 2, 0},
                      CreateCase{"rate_100", "Uncompressed Video", 8, 8, 100.0, 2, 0},
                      CreateCase{"rate_0_2", "Uncompressed Video", 8, 8, 0.2, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"rate_100_5", "Uncompressed Video", 8, 8, 100.5, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"width_0", "Uncompressed Video", 0, 8, 15.0, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"rtr", "RTR", 8, 8, 15.0, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"hdcc", "HDCC", 8, 8, 15.0, 2, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"qt_mvc2", "MVC2", 8, 8, 15.0, 3, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"qt_8rgb", "8RGB", 8, 8, 15.0, 3, MV_ERR_IMAGE_PARAMS},
                      CreateCase{"qt_jpeg", "JPEG", 16, 16, 15.0, 3, 0},
                      CreateCase{"own_8rgb", "8RGB", 8, 8, 15.0, 2, 0}),
    [](const ::testing::TestParamInfo<CreateCase> &i) { return i.param.name; });

class ImageMissing : public ::testing::TestWithParam<const char *> {};

TEST_P(ImageMissing, EveryFormatParameterIsNeeded) {
  Movie m;
  Params full, p;
  image_params(full, 8, 8, "Uncompressed Video");
  for (int i = 0; i < dmParamsGetNumElems(full); ++i)
    if (std::strcmp(dmParamsGetElem(full, i), GetParam()) != 0)
      dmParamsCopyElem(full, dmParamsGetElem(full, i), p);
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(m.id, DM_IMAGE, p, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IMAGE_PARAMS);
}

INSTANTIATE_TEST_SUITE_P(Table, ImageMissing,
                         ::testing::Values(DM_IMAGE_WIDTH, DM_IMAGE_HEIGHT, DM_IMAGE_RATE, DM_IMAGE_COMPRESSION,
                                           DM_IMAGE_INTERLACING, DM_IMAGE_PACKING, DM_IMAGE_ORIENTATION));

TEST(ImageTrack, CompressionGivenAsANumberIsRefused) {
  Movie m;
  Params p;
  image_params(p, 8, 8, "Uncompressed Video");
  dmParamsSetInt(p, DM_IMAGE_COMPRESSION, 3);
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(m.id, DM_IMAGE, p, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IMAGE_PARAMS);
}

TEST(ImageTrack, UncompressedFramesRoundTripWithTheirFormat) {
  Movie m;
  const mvID t = m.add_image(5, 3, "Uncompressed Video", DM_PACKING_16BIT);
  std::vector<unsigned char> frames(4 * 5 * 3 * 2);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = static_cast<unsigned char>(i * 7 + 1);
  ASSERT_EQ(mvInsertFrames(t, 0, 4, 0, frames.data()), 0);
  EXPECT_EQ(mvGetTrackLength(t), 4);
  EXPECT_EQ(mvGetCompressedImageSize(t, 2), 30);
  std::vector<unsigned char> back(frames.size());
  ASSERT_EQ(mvReadFrames(t, 0, 4, static_cast<int>(back.size()), back.data()), 0);
  EXPECT_EQ(back, frames);
  // Stored as given: the stream holds frame 1's bytes unchanged.
  EXPECT_EQ(m.bytes(__mvFrameOffsetInFile(t, 1), 30), std::vector<unsigned char>(frames.begin() + 30, frames.begin() + 60));
  dmParamList *virt = __mvT_GetVirtualFormat(t);
  EXPECT_STREQ(dmParamsGetString(virt, DM_IMAGE_COMPRESSION), "Uncompressed Video");
  EXPECT_EQ(dmParamsGetEnum(virt, DM_IMAGE_PACKING), DM_PACKING_16BIT);
  EXPECT_EQ(__mvT_IsKeyFrame(t, 1), 1);
}

TEST(ImageTrack, ShortBuffersAreRefusedBeforeWriting) {
  Movie m;
  const mvID t = m.add_image(4, 4, "Uncompressed Video");
  std::vector<unsigned char> frame(64, 9);
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 0, frame.data()), 0);
  std::vector<unsigned char> buffer(64 + 16, 0xA5);
  EXPECT_EQ(mvReadFrames(t, 0, 1, 63, buffer.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_EQ(mvReadCompressedImage(t, 0, 63, buffer.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned char c) { return c == 0xA5; }));
  ASSERT_EQ(mvReadFrames(t, 0, 1, 64, buffer.data()), 0);
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), buffer.begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + 64, buffer.end(), [](unsigned char c) { return c == 0xA5; }));
}

TEST(ImageTrack, OutsideTheTrack) {
  Movie m;
  const mvID t = m.add_image(4, 4, "Uncompressed Video");
  std::vector<unsigned char> frame(64, 1);
  ASSERT_EQ(mvInsertFrames(t, 0, 1, 64, frame.data()), 0);
  EXPECT_EQ(mvGetCompressedImageSize(t, 1), 0);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(__mvGetFrameParams(t, 1), nullptr);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(__mvFrameOffsetInFile(t, 1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(mvReadFrames(t, 1, 1, 64, frame.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(mvInsertFrames(t, 3, 1, 64, frame.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  const mvID audio = m.add_audio(8, 8000.0, 1);
  EXPECT_EQ(mvGetCompressedImageSize(audio, 0), 0);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(mvReadCompressedImage(audio, 0, 64, frame.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(__mvGetFrameParams(audio, 0), nullptr);
  EXPECT_EQ(__mvSetFrameParams(audio, 0, nullptr, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(ImageTrack, DeletingFramesShortensTheDirectory) {
  Movie m;
  const mvID t = m.add_image(2, 2, "Uncompressed Video", DM_PACKING_GRAYSCALE);
  std::vector<unsigned char> frames(40);
  for (int i = 0; i < 40; ++i)
    frames[static_cast<size_t>(i)] = static_cast<unsigned char>(i / 4);
  ASSERT_EQ(mvInsertFrames(t, 0, 10, 40, frames.data()), 0);
  ASSERT_EQ(mvDeleteFrames(t, 2, 3), 0);
  int n = 0;
  mvImageTrack *rec = nullptr;
  ASSERT_EQ(__mvIT_Find(t, &rec), 0);
  ASSERT_EQ(__mvIT_DirCount(rec, &n), 0);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(mvGetTrackLength(t), 7);
  std::vector<unsigned char> back(28);
  ASSERT_EQ(mvReadFrames(t, 0, 7, 28, back.data()), 0);
  const int left[7] = {0, 1, 5, 6, 7, 8, 9};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(back[4 * static_cast<size_t>(i)], left[i]) << i;
}

TEST(ImageTrack, QuickTimeTakesOnlyBottomFirstFrames) {
  Movie m(MV_FORMAT_QT);
  const mvID top = m.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, 15.0, DM_TOP_TO_BOTTOM);
  const mvID bottom = m.add_image(4, 4, "Uncompressed Video");
  std::vector<unsigned char> frame(64, 3);
  EXPECT_EQ(mvInsertFrames(top, 0, 1, 64, frame.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_UNSUPPORTED);
  EXPECT_EQ(mvInsertFrames(bottom, 0, 1, 64, frame.data()), 0);
}

TEST_F(AppleHooks, AnimationGetsItsDefaultDepth) {
  Movie m;
  const mvID t = m.add_image(8, 8, "Apple Animation");
  EXPECT_EQ(dmParamsGetInt(mvGetParams(t), MV_IMAGE_CSIZE), 24);
  Params p;
  image_params(p, 8, 8, "Apple Animation");
  dmParamsSetInt(p, MV_IMAGE_CSIZE, 8);
  mvID u = -1;
  ASSERT_EQ(mvAddTrack(m.id, DM_IMAGE, p, nullptr, &u), 0);
  EXPECT_EQ(dmParamsGetInt(mvGetParams(u), MV_IMAGE_CSIZE), 8);
}

TEST_F(AppleHooks, VideoMarksEveryFifthFrameKey) {
  Movie m;
  const mvID t = m.add_image(8, 8, "Apple Video");
  std::vector<unsigned char> frames(7 * 256);
  for (int i = 0; i < 7; ++i)
    put_be32(&frames[256 * static_cast<size_t>(i)], 100 + i);
  std::vector<unsigned char> caller = frames;
  ASSERT_EQ(mvInsertFrames(t, 0, 7, 0, caller.data()), 0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(dmParamsGetInt(__mvGetFrameParams(t, i), MV_KEY_FRAME), i == 0 || i == 5 ? 1 : 0) << i;
    EXPECT_EQ(__mvT_IsKeyFrame(t, i), i == 0 || i == 5 ? 1 : 0) << i;
  }
  // The codec turns the caller's frames upside down before compressing.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(be32(&caller[256 * static_cast<size_t>(i) + 7 * 32]), static_cast<uint32_t>(100 + i));
}

// An Apple Animation track of n stored frames tagged 0 .. n - 1, with key
// frames where asked.
mvID tagged_track(Movie &m, int n, std::vector<int> keys) {
  const mvID t = m.add_image(4, 4, "Apple Animation");
  for (int i = 0; i < n; ++i) {
    unsigned char tag[4];
    put_be32(tag, static_cast<uint32_t>(i));
    EXPECT_EQ(mvInsertCompressedImage(t, i, 4, tag), 0);
  }
  for (int k : keys) {
    Params p;
    dmParamsSetInt(p, MV_KEY_FRAME, 1);
    EXPECT_EQ(__mvSetFrameParams(t, k, p, nullptr), 0);
  }
  g_codec_log.decoded.clear();
  return t;
}

// Reads one frame; the tags the codec decoded for it.
std::vector<uint32_t> read_one(mvID t, int frame) {
  g_codec_log.decoded.clear();
  unsigned char out[64] = {};
  EXPECT_EQ(mvReadFrames(t, frame, 1, sizeof out, out), 0) << frame;
  EXPECT_EQ(be32(out), static_cast<uint32_t>(frame));
  return g_codec_log.decoded;
}

using Tags = std::vector<uint32_t>;

TEST_F(AppleHooks, ReadsDecodeFromTheNearestKeyFrame) {
  Movie m;
  const mvID t = tagged_track(m, 20, {0, 5, 10});
  EXPECT_EQ(read_one(t, 3), Tags({0, 1, 2, 3}));
  EXPECT_EQ(read_one(t, 12), Tags({10, 11, 12}));
  EXPECT_EQ(read_one(t, 13), Tags({13}));
  EXPECT_EQ(read_one(t, 5), Tags({5}));  // a key frame needs nothing before it
}

TEST_F(AppleHooks, ReadsWithoutKeyFramesWalkBack) {
  Movie m;
  const mvID t = tagged_track(m, 50, {});
  Tags upTo25;
  for (uint32_t i = 0; i <= 25; ++i)
    upTo25.push_back(i);
  EXPECT_EQ(read_one(t, 25), upTo25);
  read_one(t, 40);
  EXPECT_EQ(read_one(t, 25), Tags({15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(read_one(t, 7), Tags({0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(AppleHooks, FailedReadForgetsTheLastPicture) {
  Movie m;
  const mvID t = tagged_track(m, 10, {0});
  EXPECT_EQ(read_one(t, 2), Tags({0, 1, 2}));
  __mvQTRLEDecompress = nullptr;
  unsigned char out[64];
  EXPECT_EQ(mvReadFrames(t, 3, 1, sizeof out, out), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_NO_CODEC_HOOKS);
  install_apple_hooks();
  // Frame 3 never reached the picture: frame 4 is rebuilt from frame 0.
  EXPECT_EQ(read_one(t, 4), Tags({0, 1, 2, 3, 4}));
}

TEST_F(AppleHooks, EditsRestartTheDecoding) {
  Movie m;
  const mvID t = tagged_track(m, 10, {0});
  EXPECT_EQ(read_one(t, 2), Tags({0, 1, 2}));
  ASSERT_EQ(mvDeleteFrames(t, 9, 1), 0);
  EXPECT_EQ(read_one(t, 3), Tags({0, 1, 2, 3}));
}

}  // namespace
