// The MPEG-1 decoder protocol seen from a scripted decoder behind the
// compression library: the feeding loop's reads and loads, the operations'
// parameters, failures, and the tracks' counting calls.
#include "glossel/movie/movie_objects.h"
#include "glossel/movie/mpeg1_feed.hpp"
#include "platform/compression/compression.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the scripted decoder answers and what it was told.
struct Script {
  int offset = 0, length = 0, first = 0, room = 0;
  int done = 1, end = 0, last = -1;
  int ringSize = 16384;
  int createResult = 0;
  bool failDecompress = false;
  std::function<void(Script &)> onDecompress;  // runs at each decompression
  std::vector<std::pair<int, int>> sets;
  std::vector<int> heads;
  int decompressions = 0;
  unsigned char *ring = nullptr;

  static int get(void *u, int param, int *v) {
    auto *s = static_cast<Script *>(u);
    switch (param) {
    case CL_MPEG1_WANT_OFFSET: *v = s->offset; break;
    case CL_MPEG1_WANT_LENGTH: *v = s->length; break;
    case CL_MPEG1_WANT_FIRST: *v = s->first; break;
    case CL_MPEG1_WANT_SECOND: *v = 0; break;
    case CL_MPEG1_WANT_ROOM: *v = s->room; break;
    case CL_MPEG1_DONE: *v = s->done; break;
    case CL_MPEG1_END: *v = s->end; break;
    case CL_MPEG1_LAST: *v = s->last; break;
    case CL_COMPRESSED_BUFFER_SIZE: *v = s->ringSize; break;
    case CL_AUDIO_CHANNELS: *v = 1; break;
    default: *v = 0; break;
    }
    return 0;
  }
  static int set(void *u, int param, int value) {
    static_cast<Script *>(u)->sets.emplace_back(param, value);
    return 0;
  }
  static int create(void *u, int, int) { return static_cast<Script *>(u)->createResult; }
  static int head(void *u, int amount) {
    static_cast<Script *>(u)->heads.push_back(amount);
    return 0;
  }
  static int decompress(void *u, int, void *ring, void *) {
    auto *s = static_cast<Script *>(u);
    s->ring = static_cast<unsigned char *>(ring);
    ++s->decompressions;
    if (s->failDecompress)
      return -1;
    if (s->onDecompress)
      s->onDecompress(*s);
    return 0;
  }
  void install(const char *message = "scripted decoder failed") {
    CLtestScript cs{};
    cs.user = this;
    cs.maxHeaderSize = 64;
    cs.getParam = get;
    cs.setParam = set;
    cs.createBuf = create;
    cs.updateHead = head;
    cs.decompress = decompress;
    cs.message = message;
    clTestSetScript(&cs);
  }
  // The values set for one parameter, in order.
  std::vector<int> values(int param) const {
    std::vector<int> v;
    for (auto &p : sets)
      if (p.first == param)
        v.push_back(p.second);
    return v;
  }
};

class Protocol : public ::testing::Test {
protected:
  void SetUp() override {
    bytes_.resize(12000);
    for (size_t i = 0; i < bytes_.size(); ++i)
      bytes_[i] = static_cast<unsigned char>(i * 7 + i / 251);
    script_.install();
    ASSERT_EQ(__mvS_CreateWithMem(bytes_.data(), static_cast<int>(bytes_.size()), &stream_), 0);
  }
  void TearDown() override {
    if (codec_)
      __mvCD_Destroy(codec_);
    __mvS_Destroy(stream_);
    clTestSetScript(nullptr);
  }
  void make(const char *name) {
    ASSERT_EQ(__mvCD_Create(name, name[5] == 'V' ? 64 : 0, name[5] == 'V' ? 48 : 0, 24,
                            name[5] == 'V' ? DM_PACKING_RGBX : 0, 0, DM_BOTTOM_TO_TOP, &codec_),
              0);
    int length = 0;
    glossel_movie::mpeg1_read_header(codec_, stream_, name[5] == 'A', &length);
    EXPECT_EQ(length, 12000);
  }
  int feed(bool audio) {
    int end = 0, last = 0;
    return glossel_movie::mpeg1_feed(
        codec_, stream_, 12000, audio,
        [&](int *d, int *e, int *l) {
          return audio ? __mvCD_MPEG1Audio_Decompress(codec_, 10, nullptr, d, e, l)
                       : __mvCD_MPEG1Video_Decompress(codec_, nullptr, d, e, l);
        },
        &end, &last);
  }
  std::vector<unsigned char> bytes_;
  Script script_;
  mvStream *stream_ = nullptr;
  mvCodec *codec_ = nullptr;
};

struct Clamp {
  int offset, length, loaded;
};

class FeedClamp : public Protocol, public ::testing::WithParamInterface<Clamp> {};

TEST_P(FeedClamp, RequestsAreClampedToTheStream) {
  make("MPEG1Audio");
  script_.offset = GetParam().offset;
  script_.length = GetParam().length;
  script_.room = script_.ringSize;
  ASSERT_EQ(feed(true), 0);
  EXPECT_EQ(script_.heads, std::vector<int>{GetParam().loaded});
  EXPECT_EQ(script_.values(CL_MPEG1_LOADED), std::vector<int>{GetParam().loaded});
  if (GetParam().loaded > 0) {
    EXPECT_EQ(std::memcmp(script_.ring, bytes_.data() + GetParam().offset, static_cast<size_t>(GetParam().loaded)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, FeedClamp,
                         ::testing::Values(Clamp{10000, 4096, 2000}, Clamp{12000, 4096, 0}, Clamp{0, 500, 500},
                                           Clamp{13000, 100, -1000}));

TEST_F(Protocol, RequestWrapsAroundTheRingEnd) {
  make("MPEG1Video");
  script_.offset = 1000;
  script_.length = 3000;
  script_.first = script_.ringSize - 1000;
  script_.room = 1000;
  ASSERT_EQ(feed(false), 0);
  EXPECT_EQ(std::memcmp(script_.ring + script_.ringSize - 1000, bytes_.data() + 1000, 1000), 0);
  EXPECT_EQ(std::memcmp(script_.ring, bytes_.data() + 2000, 2000), 0);
  EXPECT_EQ(script_.heads, std::vector<int>{3000});
}

TEST_F(Protocol, LoopRunsUntilDoneOrEnd) {
  make("MPEG1Video");
  script_.done = 0;
  script_.onDecompress = [](Script &s) {
    if (s.decompressions == 3)
      s.end = 1;
  };
  ASSERT_EQ(feed(false), 0);
  EXPECT_EQ(script_.decompressions, 3);
}

TEST_F(Protocol, VideoSetFrameNextSetsOnlyTheNextParameter) {
  make("MPEG1Video");
  script_.sets.clear();
  ASSERT_EQ(__mvCD_MPEG1Video_SetFrame(codec_, 77, 1), 0);
  EXPECT_EQ(script_.sets, (std::vector<std::pair<int, int>>{{CL_MPEG1_NEXT, 1}}));
  script_.sets.clear();
  ASSERT_EQ(__mvCD_MPEG1Video_SetFrame(codec_, 77, 0), 0);
  EXPECT_EQ(script_.sets, (std::vector<std::pair<int, int>>{{CL_MPEG1_FRAME, 77}}));
  script_.sets.clear();
  ASSERT_EQ(__mvCD_MPEG1Audio_SetFrames(codec_, 5, 9), 0);
  EXPECT_EQ(script_.sets, (std::vector<std::pair<int, int>>{{CL_MPEG1_FRAME, 5}, {CL_MPEG1_NEXT, 9}}));
}

TEST_F(Protocol, ReadHeaderResults) {
  script_.createResult = 5;
  ASSERT_EQ(__mvCD_Create("MPEG1Video", 64, 48, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &codec_), 0);
  std::vector<unsigned char> h(64);
  EXPECT_EQ(__mvCD_MPEG1Video_ReadHeader(codec_, 64, h.data()), 5);
  __mvCD_Destroy(codec_);
  codec_ = nullptr;
  ASSERT_EQ(__mvCD_Create("MPEG1Audio", 0, 0, 0, 0, 0, 0, &codec_), 0);
  script_.sets.clear();
  EXPECT_EQ(__mvCD_MPEG1Audio_ReadHeader(codec_, 64, h.data()), 0);
  EXPECT_EQ(script_.values(CL_AUDIO_PLAY_RATE), std::vector<int>{0x42C80000});
  int size = 0;
  EXPECT_EQ(__mvCD_MPEG1Audio_GetHeaderSize(codec_, &size), 0);
  EXPECT_EQ(size, 64);
}

TEST_F(Protocol, FailingDecompressEndsTheLoopWith1022) {
  clTestSetScript(nullptr);
  script_.install("picture 3 is damaged");
  make("MPEG1Video");
  script_.failDecompress = true;
  __mvErrorDetail[0] = '\0';
  EXPECT_EQ(feed(false), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_COMPRESSION_LIBRARY);
  EXPECT_STREQ(__mvErrorDetail, "picture 3 is damaged");
  EXPECT_EQ(script_.decompressions, 1);
}

TEST_F(Protocol, AvgLagIsTheParameterPattern) {
  make("MPEG1Video");
  float lag = -1;
  EXPECT_EQ(__mvCD_MPEG1Video_GetAvgLag(codec_, &lag), 0);
  EXPECT_EQ(lag, 0.0f);
}

// Tracks of an MPEG-1 movie over memory, with the scripted decoders.
class Counting : public ::testing::Test {
protected:
  void SetUp() override {
    bytes_.assign(12000, 0);
    script_.install();
    dmParamList *p = nullptr;
    dmParamsCreate(&p);
    mvSetMovieDefaults(p, MV_FORMAT_MPEG1);
    ASSERT_EQ(mvCreateMem(bytes_.data(), 12000, p, nullptr, &movie_), 0);
    dmParamsDestroy(p);
  }
  void TearDown() override {
    mvClose(movie_);
    clTestSetScript(nullptr);
  }
  mvID add_audio() {
    dmParamList *p = nullptr;
    dmParamsCreate(&p);
    dmSetAudioDefaults(p, 16, 22050, 1);
    dmParamsSetString(p, DM_AUDIO_COMPRESSION, "MPEG1Audio");
    mvID t = -1;
    EXPECT_EQ(mvAddTrack(movie_, DM_AUDIO, p, nullptr, &t), 0);
    dmParamsDestroy(p);
    return t;
  }
  mvID add_image() {
    dmParamList *p = nullptr;
    dmParamsCreate(&p);
    dmSetImageDefaults(p, 64, 48, DM_PACKING_RGBX);
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, "MPEG1Video");
    dmParamsSetFloat(p, DM_IMAGE_RATE, 25.0);
    dmParamsSetEnum(p, DM_IMAGE_INTERLACING, 0);
    dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
    mvID t = -1;
    EXPECT_EQ(mvAddTrack(movie_, DM_IMAGE, p, nullptr, &t), 0) << mvGetErrno() << " " << __mvErrorDetail;
    dmParamsDestroy(p);
    return t;
  }
  std::vector<unsigned char> bytes_;
  Script script_;
  mvID movie_ = -1;
};

struct CountCase {
  int known, firstAsked;
};

class AudioCount : public Counting, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AudioCount, CountsFromTheBlockOfTheKnownLength) {
  const mvID t = add_audio();
  if (GetParam().known > 0) {
    ASSERT_EQ(dmParamsSetInt(mvGetParams(t), MV_TRACK_LENGTH, GetParam().known), 0);
  }
  // The stream ends inside the third range asked for.
  int ranges = 0;
  script_.onDecompress = [&](Script &s) {
    if (++ranges == 3) {
      s.end = 1;
      s.last = s.values(CL_MPEG1_FRAME).back() + 99;
    }
  };
  script_.sets.clear();
  const int n = mvGetTrackTotalLength(t);
  const std::vector<int> firsts = script_.values(CL_MPEG1_FRAME);
  ASSERT_EQ(firsts.size(), 3u);
  EXPECT_EQ(firsts[0], GetParam().firstAsked);
  EXPECT_EQ(firsts[1], GetParam().firstAsked + 1152);
  EXPECT_EQ(script_.values(CL_MPEG1_NEXT), std::vector<int>(3, 1152));
  EXPECT_EQ(n, GetParam().firstAsked + 2 * 1152 + 100);
  EXPECT_EQ(script_.values(CL_MPEG1_SKIP), (std::vector<int>{0, 1}));
  EXPECT_EQ(mvGetTrackLength(t), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Known, AudioCount, ::testing::Values(CountCase{0, 0}, CountCase{5000, 4608},
                                                              CountCase{1152, 0}, CountCase{1153, 1152}));

TEST_F(Counting, ImageCountRestoresTheSkipLevel) {
  const mvID t = add_image();
  int pictures = 0;
  script_.onDecompress = [&](Script &s) {
    if (++pictures == 4)
      s.end = 1;
  };
  script_.sets.clear();
  EXPECT_EQ(mvGetTrackTotalLength(t), 3);
  EXPECT_EQ(script_.values(CL_MPEG1_FRAME), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(script_.values(CL_MPEG1_SKIP), (std::vector<int>{0, 0}));
  EXPECT_EQ(mvGetTrackLength(t), 0);
}

TEST_F(Counting, ImageReadPositionsEachPictureAtLevel3) {
  const mvID t = add_image();
  std::vector<unsigned char> buf(64 * 48 * 4 * 2);
  script_.sets.clear();
  ASSERT_EQ(mvReadFrames(t, 4, 2, static_cast<int>(buf.size()), buf.data()), 0);
  EXPECT_EQ(script_.values(CL_MPEG1_FRAME), (std::vector<int>{4, 5}));
  EXPECT_EQ(script_.values(CL_MPEG1_SKIP), (std::vector<int>{3, 0}));
}

struct PlayCase {
  int everyFrame;
  std::vector<int> skips;
};

class ImagePlayRead : public Counting, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ImagePlayRead, PassesAndTrackLength) {
  const mvID t = add_image();
  script_.onDecompress = [](Script &s) { s.last = 41; };
  std::vector<unsigned char> buf(64 * 48 * 4);
  int eos = -1;
  script_.sets.clear();
  ASSERT_EQ(__mvT_ReadRGBXImagePlay(t, 40, 0, GetParam().everyFrame, static_cast<int>(buf.size()), buf.data(), &eos),
            0);
  EXPECT_EQ(eos, 0);
  EXPECT_EQ(script_.values(CL_MPEG1_SKIP), GetParam().skips);
  EXPECT_EQ(script_.values(CL_MPEG1_FRAME), std::vector<int>{40});
  EXPECT_EQ(script_.values(CL_MPEG1_NEXT).size(), GetParam().everyFrame ? 0u : 1u);
  EXPECT_EQ(mvGetTrackLength(t), 42);
  // At the end of the stream: one pass, the end flag.
  script_.end = 1;
  script_.sets.clear();
  ASSERT_EQ(__mvT_ReadRGBXImagePlay(t, 50, 0, GetParam().everyFrame, static_cast<int>(buf.size()), buf.data(), &eos),
            0);
  EXPECT_EQ(eos, 1);
  EXPECT_EQ(script_.values(CL_MPEG1_SKIP).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, ImagePlayRead,
                         ::testing::Values(PlayCase{0, {0, 1}}, PlayCase{1, {3}}));

TEST_F(Counting, AudioCreationAsksTheChannels) {
  // The scripted stream has one channel: a stereo declaration is refused.
  dmParamList *p = nullptr;
  dmParamsCreate(&p);
  dmSetAudioDefaults(p, 16, 22050, 2);
  dmParamsSetString(p, DM_AUDIO_COMPRESSION, "MPEG1Audio");
  mvID t = -1;
  EXPECT_EQ(mvAddTrack(movie_, DM_AUDIO, p, nullptr, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_AUDIO_PARAMS);
  dmParamsDestroy(p);
}

}  // namespace
