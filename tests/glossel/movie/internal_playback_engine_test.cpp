// The playback machinery: set-up starting the main and file-input
// threads, command exchanges (unknown numbers, the loop handlers, two
// senders at once), playback ids, finding and closing, and the teardown
// that stops and joins every thread and removes the arena file.  Cases
// that need a fresh program run in a child process.
#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

#include "glossel/movie/playback/engine_internal.hpp"
#include "movie_fixture.hpp"
#include "platform/arena/arena.hpp"
#include "platform/audio-device/emulator.hpp"
#include "glossel/audio/port_record.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using glossel_playback::command;

extern char **environ;

namespace {

int thread_count() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/task")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.')
        ++n;
    closedir(d);
  }
  return n;
}

int mvlib_files(const std::string &dir) {
  int n = 0;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::strncmp(e->d_name, ".mvlib", 6) == 0)
        ++n;
    closedir(d);
  }
  return n;
}

#define CHECK_OR_EXIT(cond, code)                  \
  do {                                             \
    if (!(cond)) {                                 \
      std::fprintf(stderr, "failed: %s\n", #cond); \
      return code;                                 \
    }                                              \
  } while (0)

// Sets the machinery up once for the cases that share this process.
void set_up() { ASSERT_EQ(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0), 0); }

int case_FreshProgram(const std::string &dir) {
  setenv("TMPDIR", dir.c_str(), 1);
  mvPlayback *pb = nullptr;
  // Before the set-up there is no list to link into, and nobody answers.
  CHECK_OR_EXIT(__mvPB_Create(&pb) == -1 && mvErrno == MV_ERR_BAD_ID && !pb, 2);
  mvPlayback local{};
  CHECK_OR_EXIT(command(10, &local, 1) == -1 && mvErrno == MV_ERR_BAD_ID, 3);
  const int before = thread_count();
  CHECK_OR_EXIT(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0) == 0, 4);
  CHECK_OR_EXIT(thread_count() == before + 2, 5);
  CHECK_OR_EXIT(__mvPB_IsInitialized() == 1 && __mvPB_PlaybackInitialized == 1 && __mvPB_FileIOInitialized == 1, 6);
  CHECK_OR_EXIT(__mvPB_SystemHasRGB() == 1 && __mvPB_SystemHasMoskel() == 0, 7);
  CHECK_OR_EXIT(mvlib_files(dir) == 1, 8);
  // Ids count from 1 in creation order.
  mvPlayback *p[3] = {};
  for (int i = 0; i < 3; ++i) {
    CHECK_OR_EXIT(__mvPB_Create(&p[i]) == 0, 9);
    CHECK_OR_EXIT(__mvPB_ID(p[i]) == i + 1, 10);
  }
  CHECK_OR_EXIT(__mvPB_Destroy(p[2]) == 0, 11);
  mvPlayback *q = nullptr;
  CHECK_OR_EXIT(__mvPB_Create(&q) == 0 && __mvPB_ID(q) == 4, 12);
  // The teardown (the exit handler) stops and joins both threads and
  // removes the arena file.
  __mvPB_DestroyAllPlaybacks();
  CHECK_OR_EXIT(thread_count() == before, 13);
  CHECK_OR_EXIT(mvlib_files(dir) == 0, 14);
  CHECK_OR_EXIT(__mvPB_IsInitialized() == 0 && !__mvPB_PlaybackListInitialized(), 15);
  CHECK_OR_EXIT(command(10, &local, 1) == -1 && mvErrno == MV_ERR_BAD_ID, 16);
  __mvPB_DestroyAllPlaybacks();  // twice is harmless
  return 0;
}

int case_NormalExitRemovesTheFile(const std::string &dir) {
  setenv("TMPDIR", dir.c_str(), 1);
  CHECK_OR_EXIT(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0) == 0, 2);
  mvPlayback *pb = nullptr;
  CHECK_OR_EXIT(__mvPB_Create(&pb) == 0, 3);
  __mvPB_Init(pb, 0, nullptr, 0, nullptr);
  CHECK_OR_EXIT(mvlib_files(dir) == 1, 4);
  return 0;
}

constexpr char kDirVariable[] = "MVPLAYBACK_TEST_DIR";

class PlaybackProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child re-runs this set-up: it takes the parent's directory.
    if (const char *inherited = getenv(kDirVariable)) {
      dir_ = inherited;
    } else {
      char tmpl[] = "/tmp/mvplayback_test.XXXXXX";
      ASSERT_NE(mkdtemp(tmpl), nullptr);
      dir_ = tmpl;
      setenv(kDirVariable, tmpl, 1);
    }
    style_ = GTEST_FLAG_GET(death_test_style);
    // The children re-run the binary: this process has threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override {
    unsetenv(kDirVariable);
    GTEST_FLAG_SET(death_test_style, style_);
    EXPECT_EQ(mvlib_files(dir_), 0);
    if (DIR *d = opendir(dir_.c_str())) {
      while (dirent *e = readdir(d))
        if (e->d_name[0] != '.' || std::strncmp(e->d_name, ".mvlib", 6) == 0)
          unlink((dir_ + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(dir_.c_str());
  }
  std::string dir_, style_;
};

TEST_F(PlaybackProgram, SetUpIdsAndTeardownInAFreshProgram) {
  EXPECT_EXIT(std::exit(case_FreshProgram(dir_)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlaybackProgram, NormalExitRemovesTheArenaFile) {
  // The child exits with the machinery set up: its exit handler tears down.
  EXPECT_EXIT(std::exit(case_NormalExitRemovesTheFile(dir_)), ::testing::ExitedWithCode(0), "");
}

TEST(PlaybackEngine, SecondFileInputStartStartsNothing) {
  set_up();
  const int threads = thread_count();
  const int id = __mvPB_FileIOThreadID;
  EXPECT_GT(id, 0);
  EXPECT_EQ(__mvPB_InitFileIOThread(), 0);
  EXPECT_EQ(__mvPB_FileIOThreadID, id);
  EXPECT_EQ(thread_count(), threads);
  EXPECT_EQ(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0), 0);
  EXPECT_EQ(thread_count(), threads);
  EXPECT_EQ(__mvPB_GetGrabGLStatus(), 0);
}

class UnknownCommand : public ::testing::TestWithParam<int> {};

TEST_P(UnknownCommand, CompletesWithStatusZeroAndChangesNothing) {
  set_up();
  mvPlayback pb{};
  pb.loopMode = 1;
  pb.loopLimit = 2;
  pb.loopCount = 3;
  pb.speed = 1.5;
  mvPlayback copy = pb;
  __mvSetErrno(1234);
  EXPECT_EQ(command(GetParam(), &pb, 7, 8, 9, 10), 0);
  EXPECT_EQ(mvErrno, 0);
  EXPECT_EQ(std::memcmp(&pb, &copy, sizeof pb), 0);
  EXPECT_EQ(__mvPB_NextCmd.number, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UnknownCommand, ::testing::Values(5, 9, 13, 0, 21, -1, 1000));

TEST(PlaybackEngine, LoopCommandsChangeTheRecord) {
  set_up();
  mvPlayback pb{};
  EXPECT_EQ(command(10, &pb, 2), 0);
  EXPECT_EQ(command(11, &pb, 4), 0);
  EXPECT_EQ(command(12, &pb, 3), 0);
  EXPECT_EQ(command(8, &pb, 0), 0);
  EXPECT_EQ(pb.loopMode, 2);
  EXPECT_EQ(pb.loopLimit, 4);
  EXPECT_EQ(pb.loopCount, 3);
  EXPECT_EQ(pb.audioEnabled, 0);
  // Command 20 of a null playback answers 0; a playback never registered
  // leaves every set as it was.
  EXPECT_EQ(command(20, nullptr), 0);
}

TEST(PlaybackEngine, TwoSendersAtOnceEachGetTheirOwnEffect) {
  set_up();
  mvPlayback a{}, b{};
  const int rounds = 300;
  int badA = 0, badB = 0;
  std::thread ta([&] {
    for (int i = 1; i <= rounds; ++i)
      if (command(11, &a, i) != 0 || a.loopLimit != i || b.loopLimit != 0)
        ++badA;
  });
  std::thread tb([&] {
    for (int i = 1; i <= rounds; ++i)
      if (command(12, &b, -i) != 0 || b.loopCount != -i || a.loopCount != 0)
        ++badB;
  });
  ta.join();
  tb.join();
  EXPECT_EQ(badA, 0);
  EXPECT_EQ(badB, 0);
  EXPECT_EQ(a.loopLimit, rounds);
  EXPECT_EQ(b.loopCount, -rounds);
}

TEST(PlaybackInstances, FindUntilDestroyed) {
  set_up();
  mvPlayback *p = nullptr, *q = nullptr;
  ASSERT_EQ(__mvPB_Create(&p), 0);
  __mvPB_Init(p, 881, nullptr, 0, nullptr);
  ASSERT_EQ(__mvPB_Create(&q), 0);
  __mvPB_Init(q, 891, nullptr, 0, nullptr);
  EXPECT_EQ(__mvPB_ID(q), __mvPB_ID(p) + 1);
  EXPECT_EQ(p->displayedFrame, -1);
  EXPECT_EQ(p->speed, 1.0);
  EXPECT_EQ(p->measuredRate, -1.0);
  EXPECT_EQ(p->backgroundRed, 170);
  EXPECT_EQ(p->audioEnabled, 1);
  mvPlayback *found = nullptr;
  EXPECT_EQ(__mvPB_Find(__mvPB_ID(q), &found), 0);
  EXPECT_EQ(found, q);
  EXPECT_EQ(__mvPB_FindByMovieID(881, &found), 0);
  EXPECT_EQ(found, p);
  EXPECT_EQ(__mvPB_FindByMovieID(12345671, &found), -1);
  EXPECT_EQ(found, nullptr);
  const int qid = __mvPB_ID(q);
  EXPECT_EQ(__mvPB_Close(q), 0);
  EXPECT_EQ(__mvPB_Destroy(q), 0);
  EXPECT_EQ(__mvPB_Find(qid, &found), -1);
  EXPECT_EQ(__mvPB_Destroy(q == p ? nullptr : reinterpret_cast<mvPlayback *>(&found)), -1);
  EXPECT_EQ(__mvPB_Close(p), 0);
  EXPECT_EQ(__mvPB_Destroy(p), 0);
}

TEST(PlaybackInstances, ClosingTheMovieClosesItsPlayback) {
  set_up();
  movie_test::Movie m;
  mvPlayback *pb = nullptr;
  ASSERT_EQ(__mvPB_Create(&pb), 0);
  __mvPB_Init(pb, m.id, nullptr, 0, nullptr);
  __mvPB_PrimaryAudio = m.id;
  mvPlayback *found = nullptr;
  ASSERT_EQ(__mvPB_FindByMovieID(m.id, &found), 0);
  EXPECT_EQ(mvClose(m.id), 0);
  EXPECT_EQ(__mvPB_FindByMovieID(m.id, &found), -1);
  EXPECT_EQ(__mvPB_PrimaryAudio, MV_PB_NO_PRIMARY);
  // A movie without playback closes as before.
  movie_test::Movie other;
  EXPECT_EQ(mvClose(other.id), 0);
}

}  // namespace

namespace {

// Waits (wide bound: the machine is loaded) until an event is pending.
bool wait_event(int seconds = 60) {
  int fd = -1;
  if (mvGetEventFD(&fd) < 0)
    return false;
  fd_set s;
  FD_ZERO(&s);
  FD_SET(fd, &s);
  timeval tv{seconds, 0};
  return select(fd + 1, &s, nullptr, nullptr, &tv) == 1;
}

void drain_events() {
  mvEvent e;
  while (mvPendingEvents() > 0)
    mvNextEvent(&e);
}

// A movie of n tiny frames at rate frames per second, with a sound track
// when audioRate is not 0.
struct SmallMovie {
  movie_test::Movie m;
  mvID image = -1, audio = -1;
  SmallMovie(int n, double rate, double audioRate = 0) {
    image = m.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, rate);
    std::vector<unsigned char> frames(static_cast<size_t>(n) * 64);
    for (size_t i = 0; i < frames.size(); ++i)
      frames[i] = static_cast<unsigned char>(i / 64);
    EXPECT_EQ(mvInsertFrames(image, 0, n, 0, frames.data()), 0);
    if (audioRate > 0) {
      audio = m.add_audio(16, audioRate, 1);
      const int samples = static_cast<int>(audioRate / rate) * n + 16;
      std::vector<short> s(static_cast<size_t>(samples), 0);
      EXPECT_EQ(mvInsertFrames(audio, 0, samples, 0, s.data()), 0);
    }
  }
};

mvPlayback *open_playback(mvID movie) {
  mvPlayback *pb = nullptr;
  EXPECT_EQ(__mvPB_Create(&pb), 0);
  __mvPB_Init(pb, movie, nullptr, 0, nullptr);
  EXPECT_EQ(__mvPB_Open(pb), 0) << mvErrno;
  return pb;
}

void close_playback(mvPlayback *pb) {
  EXPECT_EQ(__mvPB_Close(pb), 0);
  EXPECT_EQ(__mvPB_Destroy(pb), 0);
}

TEST(PlaybackControls, WithoutPlaybackTheCommandsFail) {
  set_up();
  const mvID none = 99999991;
  EXPECT_EQ(mvPlay(none), -1);
  EXPECT_EQ(mvErrno, MV_ERR_BAD_ID);
  EXPECT_EQ(mvStop(none), -1);
  EXPECT_EQ(mvSetPlaySpeed(none, 2.0), -1);
  EXPECT_EQ(mvGetCurrentFrame(none), 0);
  EXPECT_EQ(mvGetPlaySpeed(none), 0.0);
  double rate = 42;
  EXPECT_EQ(mvGetActualFrameRate(none, &rate), -1);
  EXPECT_EQ(rate, 42);
  mvSetStartFrame(none, 3);  // nothing happens
}

TEST(PlaybackControls, PlaysToTheEndOnTheTimerWithOneStopEvent) {
  set_up();
  SmallMovie movie(10, 50.0);
  const int threads = thread_count();
  mvPlayback *pb = open_playback(movie.m.id);
  EXPECT_EQ(pb->hasAudio, 0);
  EXPECT_GT(pb->pacingProcess, 0);
  EXPECT_EQ(thread_count(), threads + 1);
  EXPECT_EQ(pb->endFrame, 9);
  drain_events();
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  ASSERT_EQ(mvPlay(movie.m.id), 0);
  double rate = 0;
  EXPECT_EQ(mvGetActualFrameRate(movie.m.id, &rate), -1);
  ASSERT_TRUE(wait_event());
  mvEvent e{};
  mvNextEvent(&e);
  EXPECT_EQ(e.type, MV_EVENT_STOP);
  EXPECT_EQ(e.movie, movie.m.id);
  EXPECT_EQ(e.frame, 9);
  EXPECT_EQ(mvGetCurrentFrame(movie.m.id), 9);
  EXPECT_EQ(mvPendingEvents(), 0);
  // Played again from the start, with frame events too.
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_FRAME);
  ASSERT_EQ(mvSetCurrentFrame(movie.m.id, 0), 0);
  ASSERT_TRUE(wait_event());  // frame 0 prepared
  drain_events();
  ASSERT_EQ(mvPlay(movie.m.id), 0);
  int frames = 0, stops = 0, last = -1;
  while (stops == 0 && wait_event()) {
    mvNextEvent(&e);
    if (e.type == MV_EVENT_FRAME) {
      ++frames;
      EXPECT_GT(e.frame, last);
      last = e.frame;
    } else if (e.type == MV_EVENT_STOP) {
      ++stops;
    }
  }
  EXPECT_EQ(stops, 1);
  EXPECT_GE(frames, 1);
  EXPECT_EQ(last, 9);
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  close_playback(pb);
  EXPECT_EQ(thread_count(), threads);
}

TEST(PlaybackControls, SpeedZeroPausesAndAPlayingMovieCloses) {
  set_up();
  SmallMovie movie(10, 20.0);
  const int threads = thread_count();
  mvPlayback *pb = open_playback(movie.m.id);
  ASSERT_EQ(mvSetPlaySpeed(movie.m.id, 0.0), 0);
  EXPECT_EQ(mvGetPlaySpeed(movie.m.id), 0.0);
  EXPECT_EQ(pb->frameDelay, 0);
  ASSERT_EQ(mvPlay(movie.m.id), 0);
  qelnap(10);
  EXPECT_EQ(mvGetCurrentFrame(movie.m.id), 0);
  ASSERT_EQ(mvSetPlaySpeed(movie.m.id, 1.0), 0);
  EXPECT_EQ(pb->frameDelay, 50000);
  ASSERT_EQ(mvSetPlayLoopMode(movie.m.id, 1), 0);
  // Closing the movie while it plays stops and joins its thread.
  EXPECT_EQ(mvClose(movie.m.id), 0);
  EXPECT_EQ(thread_count(), threads);
  drain_events();
}

TEST(PlaybackControls, StopAndSetFrameAndScrub) {
  set_up();
  SmallMovie movie(10, 5.0);
  mvPlayback *pb = open_playback(movie.m.id);
  ASSERT_EQ(mvPlay(movie.m.id), 0);
  ASSERT_EQ(mvStop(movie.m.id), 0);
  EXPECT_EQ(pb->playing, 0);
  ASSERT_EQ(mvStop(movie.m.id), 0);  // a second stop does nothing
  ASSERT_EQ(mvSetCurrentFrame(movie.m.id, 50), 0);
  EXPECT_EQ(mvGetCurrentFrame(movie.m.id), 9);
  ASSERT_EQ(mvSetCurrentFrame(movie.m.id, -4), 0);
  EXPECT_EQ(mvGetCurrentFrame(movie.m.id), 0);
  ASSERT_EQ(mvScrubCurrentFrame(movie.m.id, 40), 0);  // every frame is a key frame here
  EXPECT_EQ(mvGetCurrentFrame(movie.m.id), 9);
  // Played again after a stop: the gate opens once more.
  ASSERT_EQ(mvSetCurrentFrame(movie.m.id, 8), 0);
  drain_events();
  ASSERT_EQ(mvPlay(movie.m.id), 0);
  ASSERT_TRUE(wait_event());
  mvEvent e{};
  mvNextEvent(&e);
  EXPECT_EQ(e.type, MV_EVENT_STOP);
  close_playback(pb);
}

TEST(PlaybackControls, ViewOffsetFromTheTopAndTheGeometry) {
  set_up();
  movie_test::Movie m;
  const mvID image = m.add_image(320, 240, "Uncompressed Video", DM_PACKING_RGBX, 10.0);
  std::vector<unsigned char> frame(320 * 240 * 4, 0);
  ASSERT_EQ(mvInsertFrames(image, 0, 1, 0, frame.data()), 0);
  mvPlayback *pb = open_playback(m.id);
  pb->windowHeight = 480;
  ASSERT_EQ(mvSetViewOffset(m.id, 0, 0, 0), 0);
  EXPECT_EQ(pb->viewOffsetY, 240);
  int x = -1, y = -1;
  mvGetViewOffset(m.id, &x, &y, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ASSERT_EQ(mvSetViewOffset(m.id, 5, 7, 1), 0);
  ASSERT_EQ(mvSetViewSize(m.id, 700, 500), 0);
  EXPECT_EQ(pb->zoom, 2.0);
  EXPECT_EQ(pb->shownWidth, 640);
  EXPECT_EQ(pb->shownHeight, 480);
  EXPECT_EQ(pb->originX, 5 + 30);
  EXPECT_EQ(pb->originY, 7 + 10);
  ASSERT_EQ(mvSetViewSize(m.id, 100, 50), 0);
  EXPECT_EQ(pb->zoom, 1.0);
  EXPECT_EQ(pb->originX, 5 - 110);
  EXPECT_EQ(pb->originY, 7 - 95);
  int w = 0, h = 0;
  mvQueryViewSize(m.id, 700, 500, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  ASSERT_EQ(mvSetViewBackground(m.id, 0x1234, 0x56, 0xFFFF), 0);
  unsigned short r = 0, g = 0, b = 0;
  mvGetViewBackground(m.id, &r, &g, &b);
  EXPECT_EQ(r, 0x1234);
  EXPECT_EQ(b, 0xFFFF);
  close_playback(pb);
}

TEST(PlaybackControls, HalfAFramePerSecondChecksEveryTwoSeconds) {
  mvPlayback pb{};
  pb.imageRate = 0.5f;
  pb.speed = 1.0;
  __mvPB_InitInstrument(&pb);
  EXPECT_EQ(__mvPB_CheckInterval, 2);
  EXPECT_EQ(pb.measuredRate, -1.0);
  __mvPB_ClearInstrument(&pb);
  EXPECT_EQ(__mvPB_CheckInterval, 1);
}

TEST(PlaybackPacing, EarlyTicksCountAndCarry) {
  long long carry = 0;
  EXPECT_EQ(glossel_playback::pace_frames(95000, 100000, &carry), 1);
  EXPECT_EQ(carry, -5000);
  EXPECT_EQ(glossel_playback::pace_frames(250000, 100000, &carry), 2);
  EXPECT_EQ(carry, 50000);
  EXPECT_EQ(glossel_playback::pace_frames(80000, 100000, &carry), 0);
  EXPECT_EQ(carry, 80000);
  EXPECT_EQ(glossel_playback::pace_frames(80000, 0, &carry), 0);  // a pause
  EXPECT_EQ(carry, 0);
}

struct RateCase {
  double trackRate;
  int deviceRate;
};

class AudioRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(AudioRates, OpeningSetsTheStandardOutputRate) {
  set_up();
  SmallMovie movie(3, 10.0, GetParam().trackRate);
  __mvPB_PrimaryAudio = MV_PB_NO_PRIMARY;
  const int threads = thread_count();
  mvPlayback *pb = open_playback(movie.m.id);
  EXPECT_EQ(pb->hasAudio, 1);
  EXPECT_NE(pb->audioPort, nullptr);
  int params[2] = {ALparamOutputRate, 0};
  ASSERT_EQ(ALgetparams(1, params, 2), 0);
  EXPECT_EQ(params[1], GetParam().deviceRate);
  EXPECT_GT(pb->pacingProcess, 0);
  mvSetPrimaryAudio(movie.m.id);
  EXPECT_EQ(mvGetPrimaryAudio(), movie.m.id);
  // The device's own consumer thread stays; the audio thread goes.
  const int playing = thread_count();
  close_playback(pb);
  EXPECT_EQ(mvGetPrimaryAudio(), MV_PB_NO_PRIMARY);
  EXPECT_EQ(thread_count(), playing - 1);
  EXPECT_GE(thread_count(), threads);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioRates,
                         ::testing::Values(RateCase{22050, 22050}, RateCase{11127, 11025}, RateCase{22254, 22050},
                                           RateCase{48000, 48000}, RateCase{8000, 8000}));

}  // namespace

// Playing with sound: the device's file sink read back by sox, a port the
// device refuses, and the loop modes while the movie actually plays.
namespace {

namespace emu = platform_audio_device;


std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

// A movie of n tiny frames with a 16-bit sound track of the given
// channels whose samples are given.
struct SoundMovie {
  movie_test::Movie m;
  mvID image = -1, audio = -1;
  SoundMovie(int n, double rate, double audioRate, int channels, const std::vector<short> &samples) {
    image = m.add_image(4, 4, "Uncompressed Video", DM_PACKING_RGBX, rate);
    std::vector<unsigned char> frames(static_cast<size_t>(n) * 64, 0x40);
    EXPECT_EQ(mvInsertFrames(image, 0, n, 0, frames.data()), 0);
    audio = m.add_audio(16, audioRate, channels);
    EXPECT_EQ(mvInsertFrames(audio, 0, static_cast<int>(samples.size()) / channels, 0, const_cast<short *>(samples.data())), 0);
  }
};

// Plays the movie to its stop event; the frame events in order.
std::vector<int> play_to_stop(mvID movie, mvEvent *stop) {
  std::vector<int> frames;
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_FRAME | MV_EVENT_MASK_ERROR);
  drain_events();
  EXPECT_EQ(mvPlay(movie), 0);
  mvEvent e{};
  while (wait_event()) {
    mvNextEvent(&e);
    if (e.type == MV_EVENT_FRAME) {
      frames.push_back(e.frame);
    } else {
      *stop = e;
      break;
    }
  }
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  return frames;
}

TEST(PlaybackSound, AtSpeedOneTheFileSinkHoldsTheTracksSamples) {
  int status = -1;
  suite_test::run_capture({"sox", "--version"}, &status);
  if (status != 0)
    GTEST_SKIP() << "sox is not installed";
  set_up();
  char tmpl[] = "/tmp/mvplayback_sound.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, path = dir + "/out.wav";
  // The directory goes whatever assertion ends the test.
  struct Remove {
    std::string dir;
    ~Remove() {
      int s = -1;
      suite_test::run_capture({"rm", "-rf", dir}, &s);
    }
  } remove{dir};
  // Ten frames at 10 fps over 22050 Hz stereo: 2205 sample frames each.
  constexpr int kFrames = 10, kPerFrame = 2205;
  std::vector<short> samples(2 * kFrames * kPerFrame);
  for (size_t i = 0; i < samples.size(); i += 2) {
    samples[i] = static_cast<short>((i * 37) % 65536 - 32768);
    samples[i + 1] = static_cast<short>(-static_cast<int>(i % 20000));
  }
  {
    SoundMovie movie(kFrames, 10.0, 22050, 2, samples);
    __mvPB_PrimaryAudio = MV_PB_NO_PRIMARY;
    // The sink takes the device's output rate when the port is set up,
    // before the playback sets the rate from the track: start at 22050.
    int params[2] = {ALparamOutputRate, 22050};
    ASSERT_EQ(ALsetparams(1, params, 2), 0);
    emu::set_sink(("file:" + path).c_str());
    mvPlayback *pb = open_playback(movie.m.id);
    emu::set_sink(nullptr);
    ASSERT_NE(pb->audioPort, nullptr);
    EXPECT_EQ(pb->samplesPerFrame, 2 * kPerFrame);
    mvEvent stop{};
    play_to_stop(movie.m.id, &stop);
    EXPECT_EQ(stop.type, MV_EVENT_STOP);
    EXPECT_EQ(stop.frame, kFrames - 1);
    // The last frame's sound is still in the ring when the stop comes;
    // closing a port drops what the device has not taken yet.
    // Waits (wide bound) until the device index reaches the library's.
    volatile int *indices = pb->audioPort->mapbase;
    for (int i = 0; i < 6000 && indices[0] != indices[1]; ++i)
      qelnap(1);
    EXPECT_EQ(indices[0], indices[1]) << "the device took the whole ring";
    close_playback(pb);  // closes the port: the file is finished
  }
  EXPECT_EQ(trim(suite_test::run_capture({"sox", "--i", "-c", path}, &status)), "2");
  const std::string rate = trim(suite_test::run_capture({"sox", "--i", "-r", path}, &status));
  EXPECT_EQ(rate, "22050") << "the header rate is the device's output rate at the port's set-up";
  std::string raw = suite_test::run_capture({"sox", path, "-t", "raw", "-e", "signed-integer", "-b", "32", "-L", "-"}, &status);
  EXPECT_EQ(status, 0);
  std::vector<int32_t> back(raw.size() / 4);
  std::memcpy(back.data(), raw.data(), back.size() * 4);
  // A 16-bit sample goes into the 24-bit ring shifted by 8; sox widens
  // it to 32 bits: it comes back shifted by 16.
  EXPECT_EQ(back.size(), samples.size());
  int mismatches = 0, first = -1;
  for (size_t i = 0; i < samples.size() && i < back.size(); ++i)
    if (back[i] != static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(samples[i])) << 16)) {
      if (first < 0)
        first = static_cast<int>(i);
      ++mismatches;
    }
  EXPECT_EQ(mismatches, 0) << "first at " << first;
}

TEST(PlaybackSound, APortTheDeviceRefusesPlaysSilentlyOnTheTimer) {
  set_up();
  std::vector<short> samples(2 * 5 * 400, 100);
  SoundMovie movie(5, 20.0, 8000, 2, samples);
  emu::fail_next_map(ENOMEM);  // the port's ring cannot be mapped
  const int threads = thread_count();
  mvPlayback *pb = open_playback(movie.m.id);
  EXPECT_EQ(pb->hasAudio, 1) << "the movie has sound";
  EXPECT_EQ(pb->audioPort, nullptr) << "the device refused it";
  EXPECT_GT(pb->pacingProcess, 0);
  EXPECT_EQ(thread_count(), threads + 1) << "the timer thread alone";
  mvEvent stop{};
  std::vector<int> frames = play_to_stop(movie.m.id, &stop);
  EXPECT_EQ(stop.type, MV_EVENT_STOP);
  EXPECT_EQ(stop.frame, 4);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back(), 4);
  close_playback(pb);
  EXPECT_EQ(thread_count(), threads);
}

TEST(PlaybackPacing, LoopModeOneWrapsUntilTheLimitWhilePlaying) {
  set_up();
  SmallMovie movie(5, 25.0);
  mvPlayback *pb = open_playback(movie.m.id);
  ASSERT_EQ(mvSetPlayLoopMode(movie.m.id, 1), 0);
  ASSERT_EQ(mvSetPlayLoopLimit(movie.m.id, 3), 0);
  mvEvent stop{};
  std::vector<int> frames = play_to_stop(movie.m.id, &stop);
  EXPECT_EQ(stop.type, MV_EVENT_STOP);
  // The first two wraps play on from the start; the third stops.  The
  // timer thread sets the wrapped frame before it halts itself: a timer
  // step of the main thread that runs in between still shows that start
  // frame, so the play may end on the end frame or on the start frame
  // just after the third wrap, never later.
  // A late timer step advances by more than one frame and may jump over
  // the end frame; without such a jump every pass shows the end frame.
  ASSERT_FALSE(frames.empty());
  int wraps = 0;
  bool jumped = false;
  for (size_t i = 1; i < frames.size(); ++i) {
    if (frames[i] < frames[i - 1])
      ++wraps;
    else if (frames[i] - frames[i - 1] > 1)
      jumped = true;
  }
  SCOPED_TRACE("frames shown: " + ::testing::PrintToString(frames));
  const int last_pass_end = wraps == 3 && frames.size() >= 2 ? frames[frames.size() - 2] : frames.back();
  if (wraps == 3) {
    EXPECT_EQ(frames.back(), 0) << "nothing plays after the third wrap";
  } else {
    EXPECT_EQ(wraps, 2);
  }
  if (!jumped) {
    EXPECT_EQ(last_pass_end, 4) << "the last pass goes to the end frame";
  }
  EXPECT_EQ(stop.frame, frames.back()) << "the stop reports the frame shown";
  EXPECT_EQ(mvGetPlayLoopCount(movie.m.id), 0) << "the count starts again";
  EXPECT_EQ(pb->playing, 0) << "the timer thread has halted before the stop is reported";
  close_playback(pb);
}

TEST(PlaybackPacing, LoopModeTwoSwingsBackAndStopsAtTheStart) {
  set_up();
  SmallMovie movie(5, 25.0);
  mvPlayback *pb = open_playback(movie.m.id);
  ASSERT_EQ(mvSetPlayLoopMode(movie.m.id, 2), 0);
  ASSERT_EQ(mvSetPlayLoopLimit(movie.m.id, 2), 0);
  mvEvent stop{};
  std::vector<int> frames = play_to_stop(movie.m.id, &stop);
  EXPECT_EQ(stop.type, MV_EVENT_STOP);
  EXPECT_EQ(stop.frame, 0) << "stopped at the start on the way back";
  // Forwards up to the end frame, then backwards.
  ASSERT_GE(frames.size(), 2u);
  size_t turn = 0;
  while (turn + 1 < frames.size() && frames[turn + 1] >= frames[turn])
    ++turn;
  EXPECT_EQ(frames[turn], 4) << "the swing turns at the end frame";
  for (size_t i = turn + 1; i < frames.size(); ++i)
    EXPECT_LT(frames[i], frames[i - 1]) << "backwards after the turn, at " << i;
  EXPECT_LT(frames.back(), 4);
  EXPECT_GT(mvGetPlaySpeed(movie.m.id), 0.0) << "negated at each bound";
  close_playback(pb);
}

TEST(PlaybackInstances, ThePrimaryAudioReturnsToSevenWhenItsPlaybackCloses) {
  set_up();
  SmallMovie movie(3, 10.0, 11127);
  __mvPB_PrimaryAudio = MV_PB_NO_PRIMARY;
  mvPlayback *pb = open_playback(movie.m.id);
  int params[2] = {ALparamOutputRate, 0};
  ASSERT_EQ(ALgetparams(1, params, 2), 0);
  EXPECT_EQ(params[1], 11025);
  mvSetPrimaryAudio(movie.m.id);
  close_playback(pb);
  EXPECT_EQ(mvGetPrimaryAudio(), 7);
}

}  // namespace
