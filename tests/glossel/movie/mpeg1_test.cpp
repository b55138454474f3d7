// MPEG-1 movies over real streams made by ffmpeg: track lengths against
// ffprobe, pictures and samples against ffmpeg's own decode, play reads,
// editing refusals, pastes into a MOVI movie and bad input.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace movie_test;

namespace {

constexpr int kW = 64, kH = 48, kFrames = 25, kRate = 22050;

std::vector<unsigned char> slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string run(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p)
    return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p))
    out += buf;
  pclose(p);
  return out;
}

// A private directory with the streams of the tests, made once.
struct Streams {
  std::string dir;
  std::string mpg;  // system stream: 64 x 48, 25 frames at 25 fps, 1 s of 22050 Hz mono layer II
  std::vector<unsigned char> rgba;  // ffmpeg's pictures, RGBA top line first
  std::vector<int16_t> pcm;         // ffmpeg's samples
  int probeFrames = -1, probeAudioFrames = -1;
  bool ok = false;

  Streams() {
    char tmpl[] = "/tmp/mpeg1-test-XXXXXX";
    if (!mkdtemp(tmpl))
      return;
    dir = tmpl;
    mpg = dir + "/a.mpg";
    const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=64x48:rate=25:duration=1 "
                             "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 -c:v mpeg1video -q:v 2 "
                             "-c:a mp2 -b:a 64k -ac 1 -f mpeg " + mpg;
    if (std::system(make.c_str()) != 0)
      return;
    const std::string dec = "ffmpeg -nostdin -v error -y -i " + mpg + " -map 0:v -fps_mode passthrough -f rawvideo -pix_fmt rgba " + dir +
                            "/v.raw -map 0:a -f s16le -ac 1 " + dir + "/a.raw";
    if (std::system(dec.c_str()) != 0)
      return;
    rgba = slurp(dir + "/v.raw");
    const auto a = slurp(dir + "/a.raw");
    pcm.resize(a.size() / 2);
    std::memcpy(pcm.data(), a.data(), pcm.size() * 2);
    probeFrames = std::atoi(run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames -of csv=p=0 " + mpg).c_str());
    probeAudioFrames = std::atoi(run("ffprobe -v error -count_frames -select_streams a:0 -show_entries "
                                     "stream=nb_read_frames -of csv=p=0 " + mpg).c_str());
    ok = !rgba.empty() && !pcm.empty();
  }
  ~Streams() {
    if (!dir.empty())
      std::system(("rm -rf " + dir).c_str());
  }
};

Streams &streams() {
  static Streams s;
  return s;
}

// An MPEG-1 movie over a descriptor of the stream, with its two tracks.
struct Mpeg1Movie {
  int fd = -1;
  mvID id = -1, image = -1, audio = -1;
  explicit Mpeg1Movie(const std::string &path, int width = kW, int height = kH, bool withAudio = true) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Params p;
    movie_defaults(p, MV_FORMAT_MPEG1);
    if (mvCreateFD(fd, p, nullptr, &id) < 0) {
      ADD_FAILURE() << "mvCreateFD " << mvGetErrno();
      return;
    }
    Params ip;
    image_params(ip, width, height, "MPEG1Video", DM_PACKING_RGBX, 25.0);
    if (mvAddTrack(id, DM_IMAGE, ip, nullptr, &image) < 0)
      image = -1;
    if (withAudio) {
      Params ap;
      audio_params(ap, 16, kRate, 1);
      dmParamsSetString(ap, DM_AUDIO_COMPRESSION, "MPEG1Audio");
      if (mvAddTrack(id, DM_AUDIO, ap, nullptr, &audio) < 0)
        audio = -1;
    }
  }
  ~Mpeg1Movie() {
    if (id >= 0)
      mvClose(id);
    if (fd >= 0)
      close(fd);
  }
};

double psnr_frame(const std::vector<unsigned char> &rgbx, const unsigned char *rgba) {
  double se = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Ours: bottom line first, bytes unused, blue, green, red.
      const unsigned char *o = &rgbx[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
      const unsigned char *r = rgba + (static_cast<size_t>(y) * kW + x) * 4;
      const double d[3] = {double(o[3]) - r[0], double(o[2]) - r[1], double(o[1]) - r[2]};
      se += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    }
  const double mse = se / (kW * kH * 3.0);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

class Mpeg1Stream : public ::testing::Test {
protected:
  void SetUp() override {
    if (!streams().ok)
      GTEST_SKIP() << "ffmpeg could not make the test stream";
  }
};

TEST_F(Mpeg1Stream, TrackLengthsAreWhatFfprobeCounts) {
  Mpeg1Movie m(streams().mpg);
  ASSERT_GE(m.image, 0);
  ASSERT_GE(m.audio, 0);
  EXPECT_EQ(streams().probeFrames, kFrames);
  EXPECT_EQ(mvGetTrackTotalLength(m.image), streams().probeFrames);
  EXPECT_EQ(mvGetTrackTotalLength(m.audio), streams().probeAudioFrames * 1152);
  EXPECT_EQ(static_cast<size_t>(mvGetTrackTotalLength(m.audio)), streams().pcm.size());
  // The counts are not stored.
  EXPECT_EQ(mvGetTrackLength(m.image), 0);
  EXPECT_EQ(mvGetTrackLength(m.audio), 0);
}

// Frames read in several orders all match ffmpeg's decode.
class Mpeg1Pictures : public Mpeg1Stream, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(Mpeg1Pictures, FramesMatchFfmpegDecode) {
  Mpeg1Movie m(streams().mpg);
  ASSERT_GE(m.image, 0);
  std::vector<unsigned char> buf(kW * kH * 4);
  for (int f : GetParam()) {
    ASSERT_EQ(mvReadFrames(m.image, f, 1, static_cast<int>(buf.size()), buf.data()), 0) << f;
    EXPECT_GT(psnr_frame(buf, &streams().rgba[static_cast<size_t>(f) * kW * kH * 4]), 35.0) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, Mpeg1Pictures,
                         ::testing::Values(std::vector<int>{10}, std::vector<int>{0, 1, 2, 3},
                                           std::vector<int>{24, 3, 10, 9, 0}));

TEST_F(Mpeg1Stream, SeveralFramesInOneRead) {
  Mpeg1Movie m(streams().mpg);
  std::vector<unsigned char> buf(kW * kH * 4 * 5);
  ASSERT_EQ(mvReadFrames(m.image, 5, 5, static_cast<int>(buf.size()), buf.data()), 0);
  for (int i = 0; i < 5; ++i) {
    std::vector<unsigned char> one(buf.begin() + i * kW * kH * 4, buf.begin() + (i + 1) * kW * kH * 4);
    EXPECT_GT(psnr_frame(one, &streams().rgba[static_cast<size_t>(5 + i) * kW * kH * 4]), 35.0);
  }
}

TEST_F(Mpeg1Stream, SamplesMatchFfmpegDecode) {
  Mpeg1Movie m(streams().mpg);
  ASSERT_GE(m.audio, 0);
  const auto &ref = streams().pcm;
  std::vector<int16_t> got(ref.size());
  ASSERT_EQ(mvReadFrames(m.audio, 0, static_cast<int>(got.size()), static_cast<int>(got.size() * 2), got.data()), 0);
  int worst = 0;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    worst = std::max(worst, std::abs(got[i] - ref[i]));
    sxy += double(got[i]) * ref[i];
    sxx += double(got[i]) * got[i];
    syy += double(ref[i]) * ref[i];
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.999);
  // A range read later, and one read again backwards, give the same.
  std::vector<int16_t> part(3000);
  ASSERT_EQ(mvReadFrames(m.audio, 5000, 3000, 6000, part.data()), 0);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), got.begin() + 5000));
  ASSERT_EQ(mvReadFrames(m.audio, 100, 3000, 6000, part.data()), 0);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), got.begin() + 100));
}

TEST_F(Mpeg1Stream, AudioPlayReads) {
  Mpeg1Movie m(streams().mpg);
  const int n = static_cast<int>(streams().pcm.size());
  std::vector<int16_t> buf(1000, 7);
  int eos = -1;
  // Before the start: silence and the end flag.
  ASSERT_EQ(__mvT_Read2scompAudioPlay(m.audio, -5, 1000, 2000, buf.data(), &eos), 0);
  EXPECT_EQ(eos, 1);
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](int16_t v) { return v == 0; }));
  // Inside: the samples, no end, TRACK_LENGTH grown.
  ASSERT_EQ(__mvT_Read2scompAudioPlay(m.audio, 2000, 1000, 2000, buf.data(), &eos), 0);
  EXPECT_EQ(eos, 0);
  for (int i = 0; i < 1000; ++i)
    ASSERT_LE(std::abs(buf[i] - streams().pcm[2000 + i]), 2) << i;
  EXPECT_EQ(mvGetTrackLength(m.audio), 3000);
  // Meeting the end: zeroed, the end flag, TRACK_LENGTH the last frame + 1.
  std::fill(buf.begin(), buf.end(), 7);
  ASSERT_EQ(__mvT_Read2scompAudioPlay(m.audio, n - 400, 1000, 2000, buf.data(), &eos), 0);
  EXPECT_EQ(eos, 1);
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](int16_t v) { return v == 0; }));
  EXPECT_EQ(mvGetTrackLength(m.audio), n);
}

class Mpeg1PicturePlay : public Mpeg1Stream, public ::testing::WithParamInterface<int> {};

TEST_P(Mpeg1PicturePlay, PlayReadsGiveTheFrame) {
  Mpeg1Movie m(streams().mpg);
  std::vector<unsigned char> buf(kW * kH * 4);
  int eos = -1;
  for (int f : {3, 4, 5, 12}) {
    ASSERT_EQ(__mvT_ReadRGBXImagePlay(m.image, f, 0, GetParam(), static_cast<int>(buf.size()), buf.data(), &eos), 0);
    EXPECT_EQ(eos, 0);
    EXPECT_GT(psnr_frame(buf, &streams().rgba[static_cast<size_t>(f) * kW * kH * 4]), 35.0) << f;
    EXPECT_EQ(mvGetTrackLength(m.image), f + 1);
  }
  ASSERT_EQ(__mvT_ReadRGBXImagePlay(m.image, kFrames, 0, GetParam(), static_cast<int>(buf.size()), buf.data(), &eos),
            0);
  EXPECT_EQ(eos, 1);
  EXPECT_EQ(mvGetTrackLength(m.image), kFrames);
  // Stopped playback reads the plain way.
  ASSERT_EQ(__mvT_ReadRGBXImage(m.image, 7, static_cast<int>(buf.size()), buf.data()), 0);
  EXPECT_GT(psnr_frame(buf, &streams().rgba[static_cast<size_t>(7) * kW * kH * 4]), 35.0);
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, Mpeg1PicturePlay, ::testing::Values(0, 1));

TEST_F(Mpeg1Stream, EditingIsRefused) {
  Mpeg1Movie m(streams().mpg);
  std::vector<unsigned char> buf(kW * kH * 4);
  Movie dest;
  // Each refusal returns -1 and leaves mvErrno as it was.
  auto refused = [](int rc) {
    const int e = mvGetErrno();
    __mvSetErrno(0);
    return rc == -1 && e == 0;
  };
  __mvSetErrno(0);
  EXPECT_TRUE(refused(mvInsertFrames(m.image, 0, 1, static_cast<int>(buf.size()), buf.data())));
  EXPECT_TRUE(refused(mvInsertFrames(m.audio, 0, 1, 2, buf.data())));
  EXPECT_TRUE(refused(mvDeleteFrames(m.image, 0, 1)));
  EXPECT_TRUE(refused(mvDeleteFrames(m.audio, 0, 1)));
  EXPECT_TRUE(refused(mvInsertCompressedImage(m.image, 0, 10, buf.data())));
  EXPECT_TRUE(refused(mvReadCompressedImage(m.image, 0, static_cast<int>(buf.size()), buf.data())));
  EXPECT_TRUE(refused(mvRemoveTrack(m.id, m.image)));
  EXPECT_TRUE(refused(mvOptimize(m.id, dest.id)));
  EXPECT_EQ(mvGetCompressedImageSize(m.image, 0), 0);
  // Nothing is written and the movie is clean afterwards.
  struct stat before {}, after {};
  fstat(m.fd, &before);
  EXPECT_EQ(mvWrite(m.id), 0);
  mvMovie *rec = nullptr;
  ASSERT_EQ(__mvMV_Find(m.id, &rec), 0);
  EXPECT_EQ(rec->dirty, 0);
  fstat(m.fd, &after);
  EXPECT_EQ(before.st_size, after.st_size);
}

TEST_F(Mpeg1Stream, PasteIntoMoviGoesUncompressed) {
  Mpeg1Movie m(streams().mpg, kW, kH, false);
  Movie dest;
  const mvID to = dest.add_image(kW, kH, "Uncompressed Video", DM_PACKING_RGBX, 25.0);
  EXPECT_EQ(OKForCompressedPaste(m.image, to), 0);
  ASSERT_EQ(mvPasteFrames(m.image, 8, 3, to, 0), 0);
  EXPECT_EQ(mvGetTrackLength(to), 3);
  std::vector<unsigned char> buf(kW * kH * 4);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(mvReadFrames(to, i, 1, static_cast<int>(buf.size()), buf.data()), 0);
    EXPECT_GT(psnr_frame(buf, &streams().rgba[static_cast<size_t>(8 + i) * kW * kH * 4]), 35.0);
  }
}

TEST_F(Mpeg1Stream, TrackDeclaredSmallerThanItsStreamFails) {
  Mpeg1Movie m(streams().mpg, 32, 24, false);
  ASSERT_GE(m.image, 0);
  // Room for exactly the declared picture: the decoder must not write more.
  std::vector<unsigned char> buf(32 * 24 * 4);
  __mvSetErrno(0);
  EXPECT_EQ(mvReadFrames(m.image, 0, 1, static_cast<int>(buf.size()), buf.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  EXPECT_NE(std::strstr(__mvErrorDetail, "64x48"), nullptr) << __mvErrorDetail;
}

// Creation refusals of MPEG-1 movies' tracks.
struct Refusal {
  const char *name;
  int medium;
  const char *compression;
  int width, channels, packing;
  int error;
};

class Mpeg1Refusals : public Mpeg1Stream, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Mpeg1Refusals, TrackIsRefused) {
  const Refusal &r = GetParam();
  Mpeg1Movie m(streams().mpg, kW, kH, false);
  Params p;
  if (r.medium == DM_IMAGE) {
    image_params(p, kW, kH, r.compression, r.packing, 25.0);
  } else {
    audio_params(p, r.width, kRate, r.channels);
    dmParamsSetString(p, DM_AUDIO_COMPRESSION, r.compression);
  }
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(m.id, r.medium, p, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), r.error);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, Mpeg1Refusals,
    ::testing::Values(Refusal{"UncompressedVideo", DM_IMAGE, "Uncompressed Video", 0, 0, DM_PACKING_RGBX, 1019},
                      Refusal{"GrayscalePacking", DM_IMAGE, "MPEG1Video", 0, 0, DM_PACKING_GRAYSCALE, 1019},
                      Refusal{"UncompressedAudio", DM_AUDIO, "Uncompressed Audio", 16, 1, 0, 1018},
                      Refusal{"StereoDeclared", DM_AUDIO, "MPEG1Audio", 16, 2, 0, 1018},
                      Refusal{"EightBit", DM_AUDIO, "MPEG1Audio", 8, 1, 0, 1018}),
    [](const ::testing::TestParamInfo<Refusal> &i) { return std::string(i.param.name); });

// Bad streams: reads fail with 1022 (1018 for sound whose header cannot be
// read), in bounded time.
struct BadStream {
  const char *name;
  int kind;  // 0 empty, 1 truncated to 3000 bytes, 2 random bytes, 3 truncated to 100 bytes
};

class Mpeg1BadInput : public Mpeg1Stream, public ::testing::WithParamInterface<BadStream> {};

TEST_P(Mpeg1BadInput, ReadsFailCleanly) {
  const std::string path = streams().dir + "/bad-" + GetParam().name + ".mpg";
  std::vector<unsigned char> bytes = slurp(streams().mpg);
  switch (GetParam().kind) {
  case 0: bytes.clear(); break;
  case 1: bytes.resize(3000); break;
  case 2: {
    std::mt19937 rng(7);
    for (auto &b : bytes)
      b = static_cast<unsigned char>(rng());
    break;
  }
  default: bytes.resize(100); break;
  }
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Mpeg1Movie m(path, kW, kH, false);
  ASSERT_GE(m.image, 0);
  std::vector<unsigned char> buf(kW * kH * 4);
  for (int f : {0, 10}) {
    const int rc = mvReadFrames(m.image, f, 1, static_cast<int>(buf.size()), buf.data());
    if (rc < 0) {
      EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
    }
  }
  EXPECT_LE(mvGetTrackTotalLength(m.image), kFrames);
  Params ap;
  audio_params(ap, 16, kRate, 1);
  dmParamsSetString(ap, DM_AUDIO_COMPRESSION, "MPEG1Audio");
  mvID a = -1;
  if (mvAddTrack(m.id, DM_AUDIO, ap, nullptr, &a) < 0) {
    EXPECT_EQ(mvGetErrno(), MV_ERR_AUDIO_PARAMS);
  } else {
    std::vector<int16_t> s(2000);
    if (mvReadFrames(a, 0, 2000, 4000, s.data()) < 0) {
      EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
    }
    EXPECT_LE(mvGetTrackTotalLength(a), kRate + 1152);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, Mpeg1BadInput,
                         ::testing::Values(BadStream{"Empty", 0}, BadStream{"Truncated", 1},
                                           BadStream{"Random", 2}, BadStream{"Tiny", 3}),
                         [](const ::testing::TestParamInfo<BadStream> &i) { return std::string(i.param.name); });

TEST_F(Mpeg1Stream, EmptyStreamReadFailsWithDecoderError) {
  const std::string path = streams().dir + "/empty.mpg";
  { std::ofstream out(path, std::ios::binary); }
  Mpeg1Movie m(path, kW, kH, false);
  std::vector<unsigned char> buf(kW * kH * 4);
  EXPECT_EQ(mvReadFrames(m.image, 0, 1, static_cast<int>(buf.size()), buf.data()), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
}

}  // namespace
