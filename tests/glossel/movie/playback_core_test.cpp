// The playback engine's pieces that need no window: the sample-rate
// converters against a direct linear-interpolation formula, the event
// queue, the OpenGL lock, the loop bounds and scrubbing to key frames.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash
// with its names.
#include <gtest/gtest.h>

#include "glossel/movie/playback/playback_engine.h"
#include "movie_fixture.hpp"

#include <sys/select.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace movie_test;

namespace {

// The event queue makes the shared arena, whose file only the playback
// teardown removes: run it when the tests end.
class ArenaFileRemoval : public ::testing::Environment {
 public:
  void TearDown() override { __mvPB_DestroyPlaybackGlobals(); }
};
const auto *const g_removal = ::testing::AddGlobalTestEnvironment(new ArenaFileRemoval);

// ---- rate converters ----

TEST(Resample, DecimationAtTwoTakesEveryOtherSample) {
  const short in[4] = {0, 100, 200, 300};
  short out[2] = {-1, -1};
  mvPBResampleState st{};
  ASSERT_EQ(__mvDecimate16Poly1(in, out, 4, 2, 1, &st, 2.0f), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 200);
  EXPECT_EQ(st.last[0], 300);
}

TEST(Resample, InterpolationStartsFromTheStateSample) {
  const short in[2] = {100, 200};
  short out[4] = {-1, -1, -1, -1};
  mvPBResampleState st{};
  ASSERT_EQ(__mvInterpolate16Poly1(in, out, 2, 4, 1, &st, 0.5f), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 50);
  EXPECT_EQ(out[2], 100);
  EXPECT_EQ(out[3], 150);
  EXPECT_EQ(st.last[0], 200);
}

TEST(Resample, EightBitStereoAtHalfSpeedDoublesEachChannel) {
  // Left 10, 20, 30; right -10, -20, -30; the state holds 0 and 0.
  const signed char in[6] = {10, -10, 20, -20, 30, -30};
  signed char out[12];
  std::memset(out, 99, sizeof out);
  mvPBResampleState st{};
  ASSERT_EQ(__mvInterpolate8Poly1(in, out, 3, 6, 2, &st, 0.5f), 0);
  const signed char expected[12] = {0, 0, 5, -5, 10, -10, 15, -15, 20, -20, 25, -25};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(st.last[0], 30);
  EXPECT_EQ(st.last[1], -30);
}

// The value at input position x of channel c: input frames held at both
// ends, the state's sample before frame 0.
double reference_at(const std::vector<int> &in, int channels, int c, int frames, int before, double x) {
  auto s = [&](long k) -> double {
    if (k < 0)
      return before;
    if (k >= frames)
      k = frames - 1;
    return in[static_cast<size_t>(k) * channels + c];
  };
  const long k = static_cast<long>(std::floor(x));
  const double f = x - static_cast<double>(k);
  return s(k) + std::trunc(f * (s(k + 1) - s(k)));
}

struct RateCase {
  const char *name;
  float step;
  int channels;
  bool eightBit;
};

class ResampleReference : public ::testing::TestWithParam<RateCase> {};

// 97 input frames of a ramp with a wiggle, converted to the length the
// speed gives (and to one frame more, which must hold the last sample),
// compared with the formula: interpolated output j lies at input position
// j * step - 1, decimated output j at j * step.
TEST_P(ResampleReference, MatchesDirectLinearInterpolation) {
  const RateCase &c = GetParam();
  const int frames = 97;
  std::vector<int> in(static_cast<size_t>(frames) * c.channels);
  for (int k = 0; k < frames; ++k)
    for (int ch = 0; ch < c.channels; ++ch)
      in[static_cast<size_t>(k) * c.channels + ch] =
          (c.eightBit ? 1 : 200) * (((k * 7 + ch * 13) % 41) - 20) + (ch == 0 ? k % 3 : -(k % 5));
  const bool up = c.step < 1.0f;
  const int outFrames = static_cast<int>(frames / c.step) + 1;
  std::vector<int> before(c.channels);
  mvPBResampleState st{};
  for (int ch = 0; ch < c.channels; ++ch)
    st.last[ch] = before[ch] = (c.eightBit ? 3 : 300) * (ch + 1);
  std::vector<int> out(static_cast<size_t>(outFrames) * c.channels);
  if (c.eightBit) {
    // Exactly sized buffers: a read past the input would show under ASan.
    std::vector<signed char> i8(in.begin(), in.end()), o8(out.size());
    const int rc = up ? __mvInterpolate8Poly1(i8.data(), o8.data(), frames, outFrames, c.channels, &st, c.step)
                      : __mvDecimate8Poly1(i8.data(), o8.data(), frames, outFrames, c.channels, &st, c.step);
    ASSERT_EQ(rc, 0);
    out.assign(o8.begin(), o8.end());
  } else {
    std::vector<short> i16(in.begin(), in.end()), o16(out.size());
    const int rc = up ? __mvInterpolate16Poly1(i16.data(), o16.data(), frames, outFrames, c.channels, &st, c.step)
                      : __mvDecimate16Poly1(i16.data(), o16.data(), frames, outFrames, c.channels, &st, c.step);
    ASSERT_EQ(rc, 0);
    out.assign(o16.begin(), o16.end());
  }
  for (int j = 0; j < outFrames; ++j)
    for (int ch = 0; ch < c.channels; ++ch) {
      const double x = up ? j * static_cast<double>(c.step) - 1.0 : j * static_cast<double>(c.step);
      EXPECT_EQ(out[static_cast<size_t>(j) * c.channels + ch],
                static_cast<int>(reference_at(in, c.channels, ch, frames, before[ch], x)))
          << "frame " << j << " channel " << ch;
    }
  for (int ch = 0; ch < c.channels; ++ch)
    EXPECT_EQ(st.last[ch], in[static_cast<size_t>(frames - 1) * c.channels + ch]);
}

INSTANTIATE_TEST_SUITE_P(Table, ResampleReference,
                         ::testing::Values(RateCase{"Up16Half", 0.5f, 1, false}, RateCase{"Up16Quarter", 0.25f, 2, false},
                                           RateCase{"Up8ThreeQuarters", 0.75f, 2, true},
                                           RateCase{"Up8FiveEighths", 0.625f, 3, true},
                                           RateCase{"Down16Two", 2.0f, 1, false},
                                           RateCase{"Down16OneAndAHalf", 1.5f, 2, false},
                                           RateCase{"Down8OneAndAQuarter", 1.25f, 2, true},
                                           RateCase{"Down8Three", 3.0f, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Resample, BadCallsWriteNothing) {
  const short in[2] = {1, 2};
  short out[2] = {7, 7};
  mvPBResampleState st{};
  EXPECT_EQ(__mvDecimate16Poly1(in, out, 2, 1, 0, &st, 2.0f), -1);
  EXPECT_EQ(__mvDecimate16Poly1(in, out, 2, 1, MV_PB_MAX_CHANNELS + 1, &st, 2.0f), -1);
  EXPECT_EQ(__mvInterpolate16Poly1(in, out, -1, 2, 1, &st, 0.5f), -1);
  EXPECT_EQ(__mvInterpolate16Poly1(in, out, 2, 2, 1, &st, NAN), -1);
  EXPECT_EQ(__mvInterpolate16Poly1(in, out, 2, 2, 1, &st, 0.0f), -1);
  EXPECT_EQ(__mvInterpolate16Poly1(in, out, 2, 2, 1, nullptr, 0.5f), -1);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 7);
}

// ---- the event queue ----

void drain() {
  mvEvent e;
  while (mvPendingEvents() > 0)
    mvNextEvent(&e);
}

bool readable(int fd) {
  fd_set s;
  FD_ZERO(&s);
  FD_SET(fd, &s);
  timeval zero{0, 0};
  return select(fd + 1, &s, nullptr, nullptr, &zero) == 1;
}

TEST(Events, DefaultMaskIsStopAndError) { EXPECT_EQ(mvGetSelectEvents(), 12u); }

TEST(Events, EmptyQueueLeavesTheRecordUntouched) {
  drain();
  mvEvent e{77, 78, 79, 80, 81};
  mvNextEvent(&e);
  EXPECT_EQ(e.type, 77);
  EXPECT_EQ(e.detail, 81);
  mvPeekEvent(&e);
  EXPECT_EQ(e.type, 77);
  EXPECT_EQ(mvPendingEvents(), 0);
}

TEST(Events, MaskedKindsAreNotQueuedAndTheDescriptorFollowsThePending) {
  int fd = -1;
  ASSERT_EQ(mvGetEventFD(&fd), 0);
  drain();
  EXPECT_FALSE(readable(fd));
  mvPlayback pb{};
  pb.movie = 41;
  pb.displayedFrame = 6;
  pb.pendingError = 1008;
  EXPECT_EQ(__mvEV_SendEvent(&pb, MV_EVENT_MASK_FRAME), 0);  // not in the mask
  EXPECT_EQ(mvPendingEvents(), 0);
  ASSERT_EQ(__mvEV_SendEvent(&pb, MV_EVENT_MASK_ERROR), 0);
  ASSERT_EQ(__mvEV_SendEvent(&pb, MV_EVENT_MASK_STOP), 0);
  EXPECT_EQ(mvPendingEvents(), 2);
  EXPECT_TRUE(readable(fd));
  mvEvent e{};
  mvPeekEvent(&e);
  EXPECT_EQ(e.type, MV_EVENT_ERROR);
  EXPECT_EQ(mvPendingEvents(), 2);
  mvNextEvent(&e);
  EXPECT_EQ(e.type, MV_EVENT_ERROR);
  EXPECT_EQ(e.movie, 41);
  EXPECT_EQ(e.frame, 6);
  EXPECT_EQ(e.detail, 1008);
  EXPECT_TRUE(readable(fd));
  mvNextEvent(&e);
  EXPECT_EQ(e.type, MV_EVENT_STOP);
  EXPECT_FALSE(readable(fd));
  mvSetSelectEvents(MV_EVENT_MASK_SLOW);
  ASSERT_EQ(__mvEV_SendEvent(&pb, MV_EVENT_MASK_SLOW), 0);
  mvNextEvent(&e);
  EXPECT_EQ(e.type, MV_EVENT_SLOW);
  EXPECT_EQ(e.detail, 0);
  mvSetSelectEvents(12);
}

TEST(Events, ManyEventsComeOutInOrder) {
  int fd = -1;
  ASSERT_EQ(mvGetEventFD(&fd), 0);
  drain();
  mvPlayback pb{};
  // Three rounds: the ring grows and wraps between them.
  for (int round = 0; round < 3; ++round) {
    const int n = 11 + 9 * round;
    for (int i = 0; i < n; ++i) {
      pb.displayedFrame = 1000 * round + i;
      ASSERT_EQ(__mvEV_SendEvent(&pb, MV_EVENT_MASK_STOP), 0);
    }
    EXPECT_EQ(mvPendingEvents(), n);
    for (int i = 0; i < n; ++i) {
      mvEvent e{};
      mvNextEvent(&e);
      EXPECT_EQ(e.frame, 1000 * round + i);
    }
    EXPECT_EQ(mvPendingEvents(), 0);
    EXPECT_FALSE(readable(fd));
  }
}

// ---- the OpenGL lock ----

TEST(GlLock, GrabAndReleaseAndAFixedStatus) {
  EXPECT_EQ(__mvPB_GetGrabGLStatus(), 0);
  EXPECT_EQ(mvGrabKelvoGL(), 1);
  EXPECT_EQ(__mvPB_GetGrabGLStatus(), 0);
  EXPECT_EQ(mvReleaseKelvoGL(), 0);
  EXPECT_EQ(mvGrabKelvoGL(), 1);
  EXPECT_EQ(mvReleaseKelvoGL(), 0);
}

// ---- bounds ----

struct BoundsCase {
  const char *name;
  int mode, limit, count;
  int frame;  // frame tried
  int answer, frameAfter, countAfter;
  double speedAfter;
};

class Bounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(Bounds, PlayRangeAndLoopMode) {
  const BoundsCase &c = GetParam();
  mvPlayback pb{};
  pb.startFrame = 2;
  pb.endFrame = 8;
  pb.loopMode = c.mode;
  pb.loopLimit = c.limit;
  pb.loopCount = c.count;
  pb.speed = 1.0;
  int f = c.frame;
  EXPECT_EQ(__mvPB_CheckBounds(&pb, &f), c.answer);
  EXPECT_EQ(f, c.frameAfter);
  EXPECT_EQ(pb.loopCount, c.countAfter);
  EXPECT_EQ(pb.speed, c.speedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Bounds,
    ::testing::Values(BoundsCase{"Inside", 0, 0, 0, 5, 0, 5, 0, 1.0},
                      BoundsCase{"OnceEnd", 0, 0, 0, 9, -1, 8, 0, 1.0},
                      BoundsCase{"OnceStart", 0, 0, 0, 1, -1, 2, 0, 1.0},
                      // Loop mode 0 with limit 2: the first pass counts 1, the second
                      // reaches the limit and the count goes back to 0.
                      BoundsCase{"OnceLimitFirst", 0, 2, 0, 9, -1, 8, 1, 1.0},
                      BoundsCase{"OnceLimitSecond", 0, 2, 1, 9, -1, 8, 0, 1.0},
                      BoundsCase{"LoopEnd", 1, 0, 0, 9, 0, 2, 0, 1.0},
                      BoundsCase{"LoopStart", 1, 0, 0, 1, 0, 8, 0, 1.0},
                      // Loop mode 1 with limit 3: wraps one and two go on, three stops.
                      BoundsCase{"LoopLimitFirst", 1, 3, 0, 9, 0, 2, 1, 1.0},
                      BoundsCase{"LoopLimitSecond", 1, 3, 1, 9, 0, 2, 2, 1.0},
                      BoundsCase{"LoopLimitThird", 1, 3, 2, 9, -1, 2, 0, 1.0},
                      BoundsCase{"SwingEnd", 2, 0, 0, 9, 0, 8, 0, -1.0},
                      BoundsCase{"SwingStart", 2, 0, 0, 1, 0, 2, 0, -1.0},
                      BoundsCase{"OtherMode", 5, 0, 0, 12, 0, 12, 0, 1.0},
                      BoundsCase{"PastTheLimit", 1, 2, 6, 9, -1, 2, 0, 1.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Bounds, SwingReversesTwice) {
  mvPlayback pb{};
  pb.startFrame = 0;
  pb.endFrame = 4;
  pb.loopMode = 2;
  pb.speed = 2.0;
  int f = 5;
  EXPECT_EQ(__mvPB_CheckBounds(&pb, &f), 0);
  EXPECT_EQ(pb.speed, -2.0);
  f = -1;
  EXPECT_EQ(__mvPB_CheckBounds(&pb, &f), 0);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(pb.speed, 2.0);
}

TEST(Bounds, SamplesFromSpeed) {
  mvPlayback pb{};
  pb.speed = -2.0;
  EXPECT_EQ(__mvPB_CalcSamplesFromSpeed(&pb, 735), 367);
  pb.speed = 0.5;
  EXPECT_EQ(__mvPB_CalcSamplesFromSpeed(&pb, 735), 1470);
  pb.speed = 0.0;  // a pause: nothing, and no division by 0
  EXPECT_EQ(__mvPB_CalcSamplesFromSpeed(&pb, 735), 0);
}

// ---- scrubbing to key frames ----

class Scrub : public ::testing::Test {
 protected:
  void SetUp() override { install_apple_hooks(); }
  void TearDown() override { remove_apple_hooks(); }
  // An Apple Animation track of n frames with key frames where asked.
  mvID track(Movie &m, int n, std::vector<int> keys) {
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
    return t;
  }
};

struct ScrubCase {
  std::vector<int> keys;
  int frame, expected;
};

TEST_F(Scrub, NearestKeyFrameWithinThirtyFrames) {
  const ScrubCase cases[] = {{{30, 45}, 40, 45}, {{35, 45}, 40, 45}, {{0, 80}, 40, 40},
                             {{32}, 40, 32},     {{70}, 40, 70},     {{71}, 40, 40},
                             {{5}, 20, 5},       {{88}, 85, 88}};
  for (const ScrubCase &c : cases) {
    Movie m;
    mvPlayback pb{};
    pb.imageTrack = track(m, 90, c.keys);
    pb.frameCount = 90;
    EXPECT_EQ(__mvPBmain_NearestKeyFrame(&pb, c.frame), c.expected) << c.frame << " with " << c.keys[0];
  }
}

}  // namespace
