// Audio tracks: creation checks, runs after insertions and deletions,
// reads, byte order in the stream, the two's-complement reader and runs a
// reader hands in.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace movie_test;

namespace {

// Frame i of a 16-bit stereo track in the tests: two samples made from i.
void stereo_frame(int i, int16_t *out) {
  out[0] = static_cast<int16_t>(i * 257 - 30000);
  out[1] = static_cast<int16_t>(-i * 131 + 1234);
}

std::vector<int16_t> stereo_frames(int first, int count) {
  std::vector<int16_t> v(2 * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    stereo_frame(first + i, &v[2 * static_cast<size_t>(i)]);
  return v;
}

struct CreateCase {
  const char *name;
  int format, width, expected;
};

class AudioCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(AudioCreate, FormatAndWidthChecks) {
  Movie m;
  Params p;
  audio_params(p, GetParam().width, 8000.0, 1, GetParam().format);
  mvID t = -1;
  const int rc = mvAddTrack(m.id, DM_AUDIO, p, nullptr, &t);
  if (GetParam().expected == 0) {
    EXPECT_EQ(rc, 0);
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mvGetErrno(), GetParam().expected);
    EXPECT_EQ(t, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AudioCreate,
                         ::testing::Values(CreateCase{"twos_8", 401, 8, 0}, CreateCase{"twos_16", 401, 16, 0},
                                           CreateCase{"twos_24", 401, 24, MV_ERR_AUDIO_PARAMS},
                                           CreateCase{"twos_12", 401, 12, MV_ERR_AUDIO_PARAMS},
                                           CreateCase{"unsigned_24", 402, 24, 0},
                                           CreateCase{"format_400", 400, 16, MV_ERR_AUDIO_PARAMS}),
                         [](const ::testing::TestParamInfo<CreateCase> &i) { return i.param.name; });

TEST(AudioTrack, UnknownCompressionIsRefused) {
  Movie m;
  Params p;
  audio_params(p, 16, 8000.0, 1);
  dmParamsSetString(p, DM_AUDIO_COMPRESSION, "No Such Audio");
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(m.id, DM_AUDIO, p, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_COMPRESSION);
}

TEST(AudioTrack, UnsignedWidth24ReadsButDoesNotConvert) {
  Movie m;
  const mvID t = m.add_audio(24, 8000.0, 1, DM_AUDIO_UNSIGNED);
  const unsigned char in[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(mvInsertFrames(t, 0, 2, 6, const_cast<unsigned char *>(in)), 0);
  unsigned char out[6] = {};
  __mvSetErrno(0);
  EXPECT_EQ(__mvT_Read2scompAudio(t, 0, 2, 6, out), -1);
  EXPECT_EQ(mvGetErrno(), 0);
  EXPECT_EQ(std::memcmp(in, out, 6), 0);
}

TEST(AudioTrack, InsertSplitsTheRunAndDeleteJoinsTheCuts) {
  Movie m;
  const mvID t = m.add_audio(16, 22050.0, 2);
  std::vector<int16_t> base = stereo_frames(0, 50);
  ASSERT_EQ(mvInsertFrames(t, 0, 50, 200, base.data()), 0);
  EXPECT_EQ(run_lengths(t), std::vector<int>({50}));
  std::vector<int16_t> extra = stereo_frames(1000, 100);
  ASSERT_EQ(mvInsertFrames(t, 30, 100, 400, extra.data()), 0);
  EXPECT_EQ(run_lengths(t), std::vector<int>({30, 100, 20}));
  EXPECT_EQ(mvGetTrackLength(t), 150);
  // The independent model: the frames in order.
  std::vector<int16_t> model(base.begin(), base.begin() + 60);
  model.insert(model.end(), extra.begin(), extra.end());
  model.insert(model.end(), base.begin() + 60, base.end());
  std::vector<int16_t> got(300);
  ASSERT_EQ(mvReadFrames(t, 0, 150, 600, got.data()), 0);
  EXPECT_EQ(got, model);

  ASSERT_EQ(mvDeleteFrames(t, 10, 130), 0);
  EXPECT_EQ(run_lengths(t), std::vector<int>({10, 10}));
  EXPECT_EQ(mvGetTrackLength(t), 20);
  model.erase(model.begin() + 20, model.begin() + 280);
  got.assign(40, 0);
  ASSERT_EQ(mvReadFrames(t, 0, 20, 80, got.data()), 0);
  EXPECT_EQ(got, model);

  EXPECT_EQ(mvInsertFrames(t, 5, 0, 0, nullptr), 0);
  EXPECT_EQ(mvDeleteFrames(t, 5, 0), 0);
  EXPECT_EQ(run_lengths(t), std::vector<int>({5, 5, 10}));  // the cut stays, nothing visible changes
  EXPECT_EQ(mvGetTrackLength(t), 20);
  EXPECT_EQ(mvDeleteFrames(t, 15, 10), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(mvInsertFrames(t, 21, 1, 4, got.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
}

TEST(AudioTrack, ReadPastTheEndCopiesWhatThereIs) {
  Movie m;
  const mvID t = m.add_audio(16, 22050.0, 2);
  std::vector<int16_t> base = stereo_frames(0, 50);
  ASSERT_EQ(mvInsertFrames(t, 0, 50, 200, base.data()), 0);
  std::vector<int16_t> got(40, 0x5555);
  EXPECT_EQ(mvReadFrames(t, 40, 20, 80, got.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 20, base.begin() + 80));
  EXPECT_TRUE(std::all_of(got.begin() + 20, got.end(), [](int16_t v) { return v == 0x5555; }));
}

TEST(AudioTrack, ShortBufferIsRefusedBeforeWriting) {
  Movie m;
  const mvID t = m.add_audio(16, 22050.0, 2);
  std::vector<int16_t> base = stereo_frames(0, 10);
  ASSERT_EQ(mvInsertFrames(t, 0, 10, 40, base.data()), 0);
  std::vector<unsigned char> buffer(40 + 16, 0xA5);
  EXPECT_EQ(mvReadFrames(t, 0, 10, 39, buffer.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_EQ(__mvT_Read2scompAudio(t, 0, 10, 39, buffer.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned char c) { return c == 0xA5; }));
  EXPECT_EQ(mvReadFrames(t, 0, 10, 40, buffer.data()), 0);
  EXPECT_TRUE(std::all_of(buffer.begin() + 40, buffer.end(), [](unsigned char c) { return c == 0xA5; }));
}

TEST(AudioTrack, SamplesLieBigEndianInTheStream) {
  Movie m;
  const mvID t = m.add_audio(16, 22050.0, 2);
  std::vector<int16_t> base = stereo_frames(3, 8);
  ASSERT_EQ(mvInsertFrames(t, 0, 8, 32, base.data()), 0);
  const int offset = __mvFrameOffsetInFile(t, 0);
  ASSERT_GE(offset, 0);
  std::vector<unsigned char> stored = m.bytes(offset, 32);
  for (size_t i = 0; i < base.size(); ++i) {
    const auto v = static_cast<uint16_t>(base[i]);
    EXPECT_EQ(stored[2 * i], v >> 8) << i;
    EXPECT_EQ(stored[2 * i + 1], v & 0xFF) << i;
  }
  std::vector<int16_t> back(16);
  ASSERT_EQ(mvReadFrames(t, 0, 8, 32, back.data()), 0);
  EXPECT_EQ(back, base);
}

TEST(AudioTrack, UnsignedSamplesReadAsTwosComplement) {
  Movie m;
  const mvID u = m.add_audio(16, 22050.0, 2, DM_AUDIO_UNSIGNED);
  const mvID s = m.add_audio(16, 22050.0, 2);
  const mvID u8 = m.add_audio(8, 22050.0, 1, DM_AUDIO_UNSIGNED);
  std::vector<uint16_t> in = {0, 0x8000, 0xFFFF, 0x1234, 0x7FFF, 0x8001};
  ASSERT_EQ(mvInsertFrames(u, 0, 3, 12, in.data()), 0);
  ASSERT_EQ(mvInsertFrames(s, 0, 3, 12, in.data()), 0);
  std::vector<uint16_t> out(6);
  ASSERT_EQ(__mvT_Read2scompAudio(u, 0, 3, 12, out.data()), 0);
  for (size_t i = 0; i < in.size(); ++i)
    EXPECT_EQ(out[i], in[i] ^ 0x8000u) << i;
  ASSERT_EQ(__mvT_Read2scompAudio(s, 0, 3, 12, out.data()), 0);
  EXPECT_EQ(out, in);
  unsigned char bytes[4] = {0, 0x80, 0xFF, 0x7F};
  ASSERT_EQ(mvInsertFrames(u8, 0, 4, 4, bytes), 0);
  unsigned char got[4] = {};
  int end = 7;
  ASSERT_EQ(__mvT_Read2scompAudioPlay(u8, 0, 4, 4, got, &end), 0);
  EXPECT_EQ(end, 0);
  const unsigned char want[4] = {0x80, 0x00, 0x7F, 0xFF};
  EXPECT_EQ(std::memcmp(got, want, 4), 0);
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  EXPECT_EQ(__mvT_Read2scompAudio(image, 0, 1, 64, got), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(AudioTrack, ReaderRunsCountWholeFrames) {
  // A movie built as a reader builds it: stored bytes first, then runs.
  int fd = memfd_create("reader", MFD_CLOEXEC);
  std::vector<unsigned char> file(4 + 1001 + 40, 0);
  for (int i = 0; i < 10; ++i) {  // a second run: 10 stereo 16-bit frames, big-endian
    file[1005 + 4 * i] = 0x01;
    file[1005 + 4 * i + 1] = static_cast<unsigned char>(i);
    file[1005 + 4 * i + 2] = 0xFF;
    file[1005 + 4 * i + 3] = static_cast<unsigned char>(0xF0 + i);
  }
  ASSERT_EQ(write(fd, file.data(), file.size()), static_cast<ssize_t>(file.size()));
  mvStream *s = nullptr;
  lseek(fd, 0, SEEK_SET);
  ASSERT_EQ(__mvS_CreateWithFD(fd, 0, &s), 0);
  Params p;
  movie_defaults(p);
  mvMovie *m = nullptr;
  ASSERT_EQ(__mvMV_Create(s, p, nullptr, &m), 0);
  Params a;
  audio_params(a, 16, 8000.0, 2);
  mvID t = -1;
  ASSERT_EQ(__mvMV_AddTrack(m, DM_AUDIO, a, nullptr, &t), 0);
  ASSERT_EQ(__mvT_InitDirEntry(t, 4, 1001, nullptr), 0);
  EXPECT_EQ(mvGetTrackLength(t), 250);
  ASSERT_EQ(__mvT_InitDirEntry(t, 1005, 0, nullptr), 0);  // nothing
  EXPECT_EQ(run_lengths(t), std::vector<int>({250}));
  ASSERT_EQ(__mvT_InitDirEntry(t, 1005, 40, nullptr), 0);
  EXPECT_EQ(run_lengths(t), std::vector<int>({250, 10}));
  ASSERT_EQ(__mvMV_InitDone(m), 0);
  EXPECT_EQ(m->dirty, 0);
  int16_t got[20];
  ASSERT_EQ(mvReadFrames(t, 250, 10, sizeof got, got), 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(got[2 * i], static_cast<int16_t>(0x0100 + i));
    EXPECT_EQ(got[2 * i + 1], static_cast<int16_t>(0xFFF0 + i));
  }
  EXPECT_EQ(__mvFrameOffsetInFile(t, 0), 4);
  EXPECT_EQ(__mvFrameOffsetInFile(t, 255), 1005);
  EXPECT_EQ(__mvFrameOffsetInFile(t, 260), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  EXPECT_EQ(mvClose(m->id), 0);
  close(fd);
}

TEST(AudioTrack, TrackWithoutChannelsTakesNoFrames) {
  Movie m;
  const mvID t = m.add_audio(16, 8000.0, 0);
  ASSERT_GT(t, 0);
  EXPECT_EQ(__mvT_InitDirEntry(t, 4, 100, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_AUDIO_PARAMS);
  unsigned char b[4] = {};
  EXPECT_EQ(mvInsertFrames(t, 0, 1, 4, b), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_AUDIO_PARAMS);
  EXPECT_EQ(mvGetTrackLength(t), 0);
}

TEST(AudioTrack, MPEG1MoviesTakeNoTracksYet) {
  Movie m(MV_FORMAT_MPEG1);
  Params a, i;
  audio_params(a, 16, 44100.0, 2);
  image_params(i, 16, 16, "Uncompressed Video");
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(m.id, DM_AUDIO, a, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_AUDIO_PARAMS);
  EXPECT_EQ(mvAddTrack(m.id, DM_IMAGE, i, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IMAGE_PARAMS);
  EXPECT_EQ(t, -1);
}

}  // namespace
