// An MPEG-1 movie made by ffmpeg played by the playback engine (no window):
// it plays to its end with one stop event, its bounds applied as frames are
// prepared, and its sound reaches the device's file sink, read by sox.
#include <gtest/gtest.h>

// After gtest: the X headers the engine's name X's None.
#include "glossel/movie/playback/engine_internal.hpp"
#include "movie_fixture.hpp"

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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

bool wait_event(int seconds) {
  int fd = -1;
  if (mvGetEventFD(&fd) < 0)
    return false;
  fd_set s;
  FD_ZERO(&s);
  FD_SET(fd, &s);
  timeval tv{seconds, 0};
  return select(fd + 1, &s, nullptr, nullptr, &tv) == 1;
}

TEST(Mpeg1Playback, PlaysToTheEndWithOneStopAndItsSoundReachesTheSink) {
  char tmpl[] = "/tmp/mpeg1-play-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, mpg = dir + "/p.mpg", wav = dir + "/out.wav";
  const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=64x48:rate=25:duration=1 "
                           "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 -c:v mpeg1video "
                           "-c:a mp2 -b:a 64k -ac 1 -f mpeg " + mpg;
  if (std::system(make.c_str()) != 0) {
    std::system(("rm -rf " + dir).c_str());
    GTEST_SKIP() << "ffmpeg could not make the stream";
  }
  setenv("GLOSSEL_AUDIO_SINK", ("file:" + wav).c_str(), 1);
  ASSERT_EQ(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0), 0);
  const int fd = open(mpg.c_str(), O_RDONLY | O_CLOEXEC);
  movie_test::Params p;
  movie_test::movie_defaults(p, MV_FORMAT_MPEG1);
  mvID movie = -1, image = -1, audio = -1;
  ASSERT_EQ(mvCreateFD(fd, p, nullptr, &movie), 0);
  movie_test::Params ip, ap;
  movie_test::image_params(ip, 64, 48, "MPEG1Video", DM_PACKING_RGBX, 25.0);
  ASSERT_EQ(mvAddTrack(movie, DM_IMAGE, ip, nullptr, &image), 0);
  movie_test::audio_params(ap, 16, 22050, 1);
  dmParamsSetString(ap, DM_AUDIO_COMPRESSION, "MPEG1Audio");
  ASSERT_EQ(mvAddTrack(movie, DM_AUDIO, ap, nullptr, &audio), 0);
  mvPlayback *pb = nullptr;
  ASSERT_EQ(__mvPB_Create(&pb), 0);
  __mvPB_Init(pb, movie, nullptr, 0, nullptr);
  ASSERT_EQ(__mvPB_Open(pb), 0) << mvGetErrno();
  mvEvent e{};
  while (mvPendingEvents() > 0)
    mvNextEvent(&e);
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  ASSERT_EQ(mvPlay(movie), 0);
  int stops = 0, errors = 0;
  // Wide bounds: the machine is loaded.  The stop comes at the stream's end.
  while (stops == 0 && wait_event(60)) {
    mvNextEvent(&e);
    if (e.type == MV_EVENT_STOP)
      ++stops;
    else if (e.type == MV_EVENT_ERROR)
      ++errors;
  }
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_FALSE(wait_event(1));  // no second stop
  EXPECT_GE(mvGetCurrentFrame(movie), 20);
  EXPECT_EQ(mvGetTrackLength(image), 25);
  sleep(1);  // the paced device takes the samples still queued
  EXPECT_EQ(__mvPB_Close(pb), 0);
  EXPECT_EQ(__mvPB_Destroy(pb), 0);
  EXPECT_EQ(mvClose(movie), 0);
  close(fd);
  unsetenv("GLOSSEL_AUDIO_SINK");
  // The file holds the tone: the second's 22050 sample frames (and the
  // frames written ahead of the stop), far from silence.
  const long samples = std::atol(run("soxi -s " + wav + " 2>/dev/null").c_str());
  EXPECT_GE(samples, 22050 * 9 / 10);
  const std::string stat = run("sox " + wav + " -n stat 2>&1");
  const size_t at = stat.find("Maximum amplitude:");
  ASSERT_NE(at, std::string::npos) << stat;
  EXPECT_GT(std::atof(stat.c_str() + at + 18), 0.08) << stat;
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
