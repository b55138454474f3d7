// Editing: adding and removing tracks, pastes as stored and decoded, frame
// mapping between tracks and mvOptimize.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace movie_test;

namespace {

// A 320 x 240 RGBX picture: a gradient that moves with seed.
std::vector<unsigned char> picture(int seed, int width = 320, int height = 240) {
  std::vector<unsigned char> f(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char *p = &f[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = 0;
      p[1] = static_cast<unsigned char>(x + seed * 8);
      p[2] = static_cast<unsigned char>(y * 2 + seed);
      p[3] = static_cast<unsigned char>((x + y) / 3);
    }
  return f;
}

std::vector<unsigned char> stored(mvID t, int frame) {
  std::vector<unsigned char> b(static_cast<size_t>(mvGetCompressedImageSize(t, frame)));
  EXPECT_EQ(mvReadCompressedImage(t, frame, static_cast<int>(b.size()), b.data()), 0);
  return b;
}

void set_key(mvID t, int frame, int value) {
  Params p;
  dmParamsSetInt(p, MV_KEY_FRAME, value);
  ASSERT_EQ(__mvSetFrameParams(t, frame, p, nullptr), 0);
}

TEST(TrackEditing, AlikeJPEGTracksPasteAsStored) {
  Movie a, b;
  const mvID src = a.add_image(320, 240, "JPEG");
  const mvID dst = b.add_image(320, 240, "JPEG");
  for (int i = 0; i < 3; ++i) {
    std::vector<unsigned char> f = picture(i);
    ASSERT_EQ(mvInsertFrames(src, i, 1, 0, f.data()), 0);
  }
  set_key(src, 0, 1);
  set_key(src, 2, 1);
  ASSERT_EQ(OKForCompressedPaste(src, dst), 1);
  ASSERT_EQ(mvPasteFrames(src, 0, 3, dst, 0), 0);
  ASSERT_EQ(mvGetTrackLength(dst), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stored(dst, i), stored(src, i)) << i;
    EXPECT_EQ(dmParamsGetInt(__mvGetFrameParams(dst, i), MV_KEY_FRAME), i == 1 ? 0 : 1) << i;
  }
  EXPECT_EQ(mvGetOptimized(b.id), 0);
  EXPECT_EQ(b.record()->dirty, 1);
}

struct UnlikeCase {
  const char *name;
  const char *compression;
  int width, height, packing, orientation;
};

class CompressedPasteRule : public ::testing::TestWithParam<UnlikeCase> {};

TEST_P(CompressedPasteRule, AnyDifferenceDecodes) {
  Movie m;
  const mvID src = m.add_image(16, 16, "JPEG");
  const UnlikeCase &c = GetParam();
  const mvID dst = m.add_image(c.width, c.height, c.compression, c.packing, 15.0, c.orientation);
  EXPECT_EQ(OKForCompressedPaste(src, dst), 0);
  EXPECT_EQ(OKForCompressedPaste(src, src), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompressedPasteRule,
    ::testing::Values(UnlikeCase{"compression", "Uncompressed Video", 16, 16, DM_PACKING_RGBX, DM_BOTTOM_TO_TOP},
                      UnlikeCase{"width", "JPEG", 24, 16, DM_PACKING_RGBX, DM_BOTTOM_TO_TOP},
                      UnlikeCase{"height", "JPEG", 16, 24, DM_PACKING_RGBX, DM_BOTTOM_TO_TOP},
                      UnlikeCase{"packing", "JPEG", 16, 16, DM_PACKING_XRGB, DM_BOTTOM_TO_TOP},
                      UnlikeCase{"orientation", "JPEG", 16, 16, DM_PACKING_RGBX, DM_TOP_TO_BOTTOM}),
    [](const ::testing::TestParamInfo<UnlikeCase> &i) { return i.param.name; });

TEST(TrackEditing, DifferentCompressionsPasteDecoded) {
  Movie m;
  const mvID src = m.add_image(320, 240, "JPEG");
  const mvID dst = m.add_image(320, 240, "Uncompressed Video");
  for (int i = 0; i < 2; ++i) {
    std::vector<unsigned char> f = picture(i);
    ASSERT_EQ(mvInsertFrames(src, i, 1, 0, f.data()), 0);
  }
  ASSERT_EQ(mvPasteFrames(src, 0, 2, dst, 0), 0);
  std::vector<unsigned char> decoded(307200), pasted(307200);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(mvReadFrames(src, i, 1, 307200, decoded.data()), 0);
    EXPECT_EQ(stored(dst, i), decoded) << i;
  }
  ASSERT_EQ(mvReadFrames(dst, 1, 1, 307200, pasted.data()), 0);
  EXPECT_EQ(pasted, decoded);
}

TEST(TrackEditing, LargeFramesPasteOneAChunkWithTheirParameters) {
  ASSERT_EQ(goodChunkSize, 100000);
  ASSERT_EQ(mvAddUserParam("EDIT_TEST_FRAME_NOTE"), 0);
  Movie m;
  const mvID src = m.add_image(320, 240, "Uncompressed Video");
  const mvID dst = m.add_image(320, 240, "Uncompressed Video", DM_PACKING_RGBX, 15.0, DM_TOP_TO_BOTTOM);
  for (int i = 0; i < 3; ++i) {
    std::vector<unsigned char> f = picture(i + 4);
    ASSERT_EQ(mvInsertFrames(src, i, 1, 0, f.data()), 0);
    Params p;
    dmParamsSetInt(p, MV_KEY_FRAME, i % 2);
    dmParamsSetString(p, "EDIT_TEST_FRAME_NOTE", i == 0 ? "zero" : i == 1 ? "one" : "two");
    ASSERT_EQ(__mvSetFrameParams(src, i, p, nullptr), 0);
  }
  ASSERT_EQ(OKForCompressedPaste(src, dst), 0);
  ASSERT_EQ(mvPasteFrames(src, 0, 3, dst, 0), 0);
  const char *notes[3] = {"zero", "one", "two"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stored(dst, i), picture(i + 4)) << i;
    dmParamList *fp = __mvGetFrameParams(dst, i);
    EXPECT_EQ(dmParamsGetInt(fp, MV_KEY_FRAME), i % 2) << i;
    EXPECT_STREQ(dmParamsGetString(fp, "EDIT_TEST_FRAME_NOTE"), notes[i]) << i;
  }
}

TEST(TrackEditing, DecodedPastesMoveChunksOfGoodChunkSize) {
  Movie m;
  const mvID src = m.add_audio(16, 8000.0, 2);
  const mvID dst = m.add_audio(16, 8000.0, 2);
  std::vector<int16_t> samples(50);
  for (int i = 0; i < 50; ++i)
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(i * 1000 - 20000);
  ASSERT_EQ(mvInsertFrames(src, 0, 25, 100, samples.data()), 0);
  const int saved = goodChunkSize;
  goodChunkSize = 40;  // ten 4-byte frames
  const int rc = mvPasteFrames(src, 0, 25, dst, 0);
  goodChunkSize = saved;
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(run_lengths(dst), std::vector<int>({10, 10, 5}));
  std::vector<int16_t> back(50);
  ASSERT_EQ(mvReadFrames(dst, 0, 25, 100, back.data()), 0);
  EXPECT_EQ(back, samples);
  // The stored bytes move unchanged.
  std::vector<unsigned char> from = m.bytes(__mvFrameOffsetInFile(src, 0), 100), to;
  for (int first : {0, 10, 20}) {
    std::vector<unsigned char> run = m.bytes(__mvFrameOffsetInFile(dst, first), first == 20 ? 20 : 40);
    to.insert(to.end(), run.begin(), run.end());
  }
  EXPECT_EQ(to, from);
}

TEST(TrackEditing, PasteNeedsEqualFrameSizes) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  const mvID audio = m.add_audio(16, 8000.0, 2);
  std::vector<unsigned char> frame(64, 1);
  ASSERT_EQ(mvInsertFrames(image, 0, 1, 64, frame.data()), 0);
  EXPECT_EQ(mvPasteFrames(image, 0, 1, audio, 0), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_CANNOT_PASTE);
  EXPECT_EQ(mvGetTrackLength(audio), 0);
  // 64-byte sample frames: 16 channels of 32 bits.
  const mvID wide = m.add_audio(32, 8000.0, 16, DM_AUDIO_UNSIGNED);
  ASSERT_EQ(mvPasteFrames(image, 0, 1, wide, 0), 0);
  EXPECT_EQ(mvGetTrackLength(wide), 1);
}

TEST(TrackEditing, PastesNeedTracksAtBothEnds) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  EXPECT_EQ(mvPasteFrames(image, 0, 1, m.id, 0), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(mvPasteFrames(12345, 0, 1, image, 0), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(OKForCompressedPaste(image, 12345), 0);
}

// An 8-bit mono audio track of n frames at rate.
mvID audio_of(Movie &m, double rate, int n) {
  const mvID t = m.add_audio(8, rate, 1);
  std::vector<unsigned char> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    s[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  EXPECT_EQ(mvInsertFrames(t, 0, n, n, s.data()), 0);
  return t;
}

TEST(FrameMapping, DividesFirstThenScales) {
  Movie m;
  const mvID ten = m.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, 10.0);
  const mvID fifteen = m.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, 15.0);
  const mvID a11 = audio_of(m, 11025.0, 16000);
  const mvID a22 = audio_of(m, 22050.0, 3000);
  int g = -1;
  ASSERT_EQ(mvMapBetweenTracks(ten, a11, 14, &g), 0);
  EXPECT_EQ(g, 15434);  // 14 / 10 x 11025 lies just below 15435
  ASSERT_EQ(mvMapBetweenTracks(fifteen, a22, 1, &g), 0);
  EXPECT_EQ(g, 1470);
  ASSERT_EQ(mvMapBetweenTracks(a22, fifteen, 1470, &g), -1);  // the image track holds no frames
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(g, 0);
  int first = -1, count = -1;
  ASSERT_EQ(__mvAudioForImageFrame(fifteen, a22, 0, &first, &count), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 1470);
  // Near the end the clamping shortens the run: frame 2 maps to 2940, 3 past 3000.
  ASSERT_EQ(__mvAudioForImageFrame(fifteen, a22, 2, &first, &count), 0);
  EXPECT_EQ(first, 2940);
  EXPECT_EQ(count, 60);
}

TEST(FrameMapping, PastTheEndGivesTheLength) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, 10.0);
  const mvID audio = audio_of(m, 8000.0, 1000);
  int g = -1;
  EXPECT_EQ(mvMapBetweenTracks(image, audio, 2, &g), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(g, 1000);
  ASSERT_EQ(mvMapBetweenTracks(image, audio, 1, &g), 0);
  EXPECT_EQ(g, 800);
  // The end position itself is accepted.
  ASSERT_EQ(mvMapBetweenTracks(audio, audio, 1000, &g), 0);
  EXPECT_EQ(g, 1000);
}

TEST(TrackEditing, InsertIgnoresTheBufferSize) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  const mvID audio = m.add_audio(16, 8000.0, 1);
  std::vector<unsigned char> frame(64, 5);
  EXPECT_EQ(mvInsertFrames(image, 0, 1, 0, frame.data()), 0);
  EXPECT_EQ(mvInsertFrames(audio, 0, 32, 0, frame.data()), 0);
  EXPECT_EQ(mvGetTrackLength(image), 1);
  EXPECT_EQ(mvGetTrackLength(audio), 32);
}

TEST(TrackEditing, RemovingAnotherMoviesTrackChangesNothing) {
  Movie a, b;
  const mvID t = audio_of(a, 8000.0, 100);
  EXPECT_EQ(mvRemoveTrack(b.id, t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(mvGetTrackLength(t), 100);
  EXPECT_EQ(mvRemoveTrack(t, t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  ASSERT_EQ(mvRemoveTrack(a.id, t), 0);
  EXPECT_EQ(mvGetParams(t), nullptr);
  EXPECT_EQ(__mvIS_Size(a.record()->tracks), 0);
}

TEST(TrackEditing, RemovingATrackFreesItsFileSpace) {
  Movie m;
  const mvID t = audio_of(m, 8000.0, 100);
  const int offset = __mvFrameOffsetInFile(t, 0);
  ASSERT_EQ(mvRemoveTrack(m.id, t), 0);
  const mvID u = audio_of(m, 8000.0, 100);
  EXPECT_EQ(__mvFrameOffsetInFile(u, 0), offset);  // the freed block is used again
}

TEST(TrackEditing, ZeroSizeRunsAreIgnored) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  EXPECT_EQ(__mvT_InitDirEntry(image, 4, 0, nullptr), 0);
  EXPECT_EQ(mvGetTrackLength(image), 0);
  EXPECT_EQ(__mvT_InitDirEntry(m.id, 4, 0, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(TrackEditing, TracksBeyondTheTenthAreRefused) {
  Movie m;
  mvID last = -1;
  for (int i = 0; i < 10; ++i)
    last = m.add_audio(8, 8000.0, 1);
  ASSERT_EQ(__mvIS_Size(m.record()->tracks), 10);
  Params p;
  audio_params(p, 8, 8000.0, 1);
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(m.id, DM_AUDIO, p, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_CANNOT_ADD_TRACK);
  EXPECT_EQ(t, -1);
  // The track made for the call was issued the next id and is gone again.
  EXPECT_EQ(mvGetParams(last + 10), nullptr);
  EXPECT_EQ(__mvIS_Size(m.record()->tracks), 10);
  Params other;
  EXPECT_EQ(mvAddTrack(m.id, 202, other, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_CANNOT_ADD_TRACK);
}

// A source movie: n 4 x 4 frames at 10 per second, and 8-bit sound at 100
// frames a second with extra frames after the last picture.
struct Source {
  Movie movie;
  mvID image = -1, audio = -1;
  Source(int n, int extraAudio) {
    image = movie.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, 10.0);
    std::vector<unsigned char> frames(64 * static_cast<size_t>(n));
    for (size_t i = 0; i < frames.size(); ++i)
      frames[i] = static_cast<unsigned char>(i / 64 + 1);
    EXPECT_EQ(mvInsertFrames(image, 0, n, 0, frames.data()), 0);
    audio = audio_of(movie, 100.0, 10 * n + extraAudio);
  }
};

TEST(Optimize, InterleavesTheSoundBeforeEachPicture) {
  Source src(10, 5);
  ASSERT_EQ(mvSetTitle(src.movie.id, "optimized"), 0);
  Movie dst;
  ASSERT_EQ(mvOptimize(src.movie.id, dst.id), 0);
  mvID image = -1, audio = -1;
  ASSERT_EQ(mvFindTrackByMedium(dst.id, DM_IMAGE, &image), 0);
  ASSERT_EQ(mvFindTrackByMedium(dst.id, DM_AUDIO, &audio), 0);
  EXPECT_EQ(mvGetOptimized(dst.id), 1);
  EXPECT_STREQ(mvGetTitle(dst.id), "optimized");
  EXPECT_EQ(mvGetTrackLength(image), 10);
  EXPECT_EQ(mvGetTrackLength(audio), 105);
  for (int i = 0; i < 10; ++i) {
    const int sound = __mvFrameOffsetInFile(audio, 10 * i);
    const int pictureAt = __mvFrameOffsetInFile(image, i);
    EXPECT_LT(sound, pictureAt) << i;
    if (i > 0) {
      EXPECT_LT(__mvFrameOffsetInFile(image, i - 1), sound) << i;
    }
  }
  EXPECT_LT(__mvFrameOffsetInFile(image, 9), __mvFrameOffsetInFile(audio, 100));
  std::vector<unsigned char> a(105), b(105);
  ASSERT_EQ(mvReadFrames(src.audio, 0, 105, 105, a.data()), 0);
  ASSERT_EQ(mvReadFrames(audio, 0, 105, 105, b.data()), 0);
  EXPECT_EQ(a, b);
  std::vector<unsigned char> fa(640), fb(640);
  ASSERT_EQ(mvReadFrames(src.image, 0, 10, 640, fa.data()), 0);
  ASSERT_EQ(mvReadFrames(image, 0, 10, 640, fb.data()), 0);
  EXPECT_EQ(fa, fb);
  // A later change of frames makes the movie no longer optimized.
  ASSERT_EQ(mvDeleteFrames(audio, 0, 1), 0);
  EXPECT_EQ(mvGetOptimized(dst.id), 0);
}

TEST(Optimize, DestinationWithTracksIsRefusedUnchanged) {
  Source src(2, 0);
  Movie dst;
  const mvID held = audio_of(dst, 8000.0, 3);
  ASSERT_EQ(mvSetLoopMode(dst.id, 1), 0);
  EXPECT_EQ(mvOptimize(src.movie.id, dst.id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_CANNOT_OPTIMIZE);
  EXPECT_EQ(__mvIS_Size(dst.record()->tracks), 1);
  EXPECT_EQ(mvGetLoopMode(dst.id), 1);
  EXPECT_EQ(mvGetTrackLength(held), 3);
  EXPECT_EQ(mvOptimize(12345, dst.id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  Movie mpeg(MV_FORMAT_MPEG1), empty;
  __mvSetErrno(0);
  EXPECT_EQ(mvOptimize(mpeg.id, empty.id), -1);  // refused without an error number
  EXPECT_EQ(mvGetErrno(), 0);
}

TEST(Optimize, SoundOnlyMovieIsCopiedWhole) {
  Movie src, dst;
  const mvID audio = audio_of(src, 8000.0, 77);
  ASSERT_EQ(mvOptimize(src.id, dst.id), 0);
  mvID copy = -1, none = -1;
  ASSERT_EQ(mvFindTrackByMedium(dst.id, DM_AUDIO, &copy), 0);
  EXPECT_EQ(mvFindTrackByMedium(dst.id, DM_IMAGE, &none), -1);
  std::vector<unsigned char> a(77), b(77);
  ASSERT_EQ(mvReadFrames(audio, 0, 77, 77, a.data()), 0);
  ASSERT_EQ(mvReadFrames(copy, 0, 77, 77, b.data()), 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(mvGetOptimized(dst.id), 1);
}

}  // namespace
