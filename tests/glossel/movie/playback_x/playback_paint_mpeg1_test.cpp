// An MPEG-1 movie made by ffmpeg played under a private Xvfb: it plays to
// its end with one stop event, and the window shows ffmpeg's own decode of
// the last picture.
#include <gtest/gtest.h>

#include "glossel/movie/playback/engine_internal.hpp"
#include "tests/glossel/movie/movie_fixture.hpp"
#include "tests/glossel/movie/playback_x/paint_window.hpp"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace mpeg1_paint {

using paint_test::g_threads;
using paint_test::wait_frame_event;
using Window_ = paint_test::Window_;

TEST(PlaybackPaintMpeg1, PlaysToTheEndAndShowsTheLastPicture) {
  ASSERT_NE(g_threads, 0);
  Window_ w(200, 150);
  if (!w.error.empty())
    GTEST_SKIP() << w.error;
  char tmpl[] = "/tmp/mpeg1-paint-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, mpg = dir + "/p.mpg", raw = dir + "/v.raw";
  const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=64x48:rate=25:duration=1 "
                           "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 -c:v mpeg1video -q:v 2 "
                           "-c:a mp2 -b:a 64k -ac 1 -f mpeg " + mpg + " && ffmpeg -nostdin -v error -y -i " + mpg +
                           " -map 0:v -fps_mode passthrough -f rawvideo -pix_fmt rgb24 " + raw;
  if (std::system(make.c_str()) != 0) {
    std::system(("rm -rf " + dir).c_str());
    GTEST_SKIP() << "ffmpeg could not make the stream";
  }
  std::ifstream in(raw, std::ios::binary);
  const std::vector<unsigned char> ref((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(ref.size(), 25u * 64 * 48 * 3);
  ASSERT_EQ(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0), 0);
  const int fd = open(mpg.c_str(), O_RDONLY | O_CLOEXEC);
  movie_test::Params p, ip, ap;
  movie_test::movie_defaults(p, MV_FORMAT_MPEG1);
  mvID movie = -1, image = -1, audio = -1;
  ASSERT_EQ(mvCreateFD(fd, p, nullptr, &movie), 0);
  movie_test::image_params(ip, 64, 48, "MPEG1Video", DM_PACKING_RGBX, 25.0);
  ASSERT_EQ(mvAddTrack(movie, DM_IMAGE, ip, nullptr, &image), 0);
  movie_test::audio_params(ap, 16, 22050, 1);
  dmParamsSetString(ap, DM_AUDIO_COMPRESSION, "MPEG1Audio");
  ASSERT_EQ(mvAddTrack(movie, DM_AUDIO, ap, nullptr, &audio), 0);
  mvPlayback *pb = nullptr;
  ASSERT_EQ(__mvPB_Create(&pb), 0);
  __mvPB_Init(pb, movie, w.dpy, w.win, w.ctx);
  ASSERT_EQ(__mvPB_Open(pb), 0) << mvErrno;
  ASSERT_EQ(mvResizeOpenGLWindow(w.dpy, w.win, w.ctx), 0);
  mvEvent e{};
  while (mvPendingEvents() > 0)
    mvNextEvent(&e);
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  ASSERT_EQ(mvPlay(movie), 0);
  int fdEvents = -1;
  mvGetEventFD(&fdEvents);
  int stops = 0, errors = 0;
  for (;;) {
    fd_set s;
    FD_ZERO(&s);
    FD_SET(fdEvents, &s);
    timeval tv{stops ? 1 : 60, 0};
    if (select(fdEvents + 1, &s, nullptr, nullptr, &tv) != 1)
      break;
    mvNextEvent(&e);
    stops += e.type == MV_EVENT_STOP;
    errors += e.type == MV_EVENT_ERROR;
  }
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(errors, 0);
  const int last = mvGetCurrentFrame(movie);
  EXPECT_EQ(last, 24);
  // The centre of the picture (drawn bottom line first from the window's
  // lower left corner) against ffmpeg's pixel of the last picture.
  const auto got = w.pixel(32, 24);
  const unsigned char *want = &ref[(static_cast<size_t>(24) * 64 * 48 + (47 - 24) * 64 + 32) * 3];
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(got[c], want[c], 12) << c;
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  EXPECT_EQ(__mvPB_Close(pb), 0);
  EXPECT_EQ(__mvPB_Destroy(pb), 0);
  EXPECT_EQ(mvClose(movie), 0);
  close(fd);
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace mpeg1_paint
