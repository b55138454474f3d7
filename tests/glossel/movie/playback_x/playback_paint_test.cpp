// Painting under a private Xvfb: frames drawn into a window through
// GL_ABGR_EXT and through the copy, read back with glReadPixels at the
// image centre, the background strips around a zoomed view, and frame
// display switched off.
#include <gtest/gtest.h>

#include "glossel/movie/playback/engine_internal.hpp"
#include "tests/glossel/movie/movie_fixture.hpp"
#include "tests/glossel/movie/playback_x/paint_window.hpp"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sched.h>
#include <sys/select.h>

#include <array>
#include <vector>

namespace {

using paint_test::g_threads;
using paint_test::wait_frame_event;
using Window_ = paint_test::Window_;

const std::array<unsigned char, 3> kColours[3] = {{200, 30, 10}, {20, 180, 90}, {40, 60, 250}};

// A 320 x 240 image track at 10 frames a second holding three frames of
// solid kColours; mvInsertFrames's result.
int add_solid_frames(movie_test::Movie &m) {
  const mvID image = m.add_image(320, 240, "Uncompressed Video", DM_PACKING_RGBX, 10.0);
  std::vector<unsigned char> frames(3 * 320 * 240 * 4);
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 320 * 240; ++i) {
      unsigned char *p = &frames[(static_cast<size_t>(f) * 320 * 240 + i) * 4];
      // Bytes unused, blue, green, red.
      p[0] = 0;
      p[1] = kColours[f][2];
      p[2] = kColours[f][1];
      p[3] = kColours[f][0];
    }
  return mvInsertFrames(image, 0, 3, 0, frames.data());
}

TEST(PlaybackPaint, FramesAppearThroughBothPathsAndTheBackgroundAroundAZoomedView) {
  ASSERT_NE(g_threads, 0);
  Window_ w(700, 500);
  if (!w.error.empty())
    GTEST_SKIP() << w.error;
  ASSERT_EQ(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0), 0);
  movie_test::Movie m;
  ASSERT_EQ(add_solid_frames(m), 0);
  mvPlayback *pb = nullptr;
  ASSERT_EQ(__mvPB_Create(&pb), 0);
  __mvPB_Init(pb, m.id, w.dpy, w.win, w.ctx);
  EXPECT_EQ(pb->windowWidth, 700);
  EXPECT_EQ(pb->windowHeight, 500);
  ASSERT_EQ(__mvPB_Open(pb), 0) << mvErrno;
  ASSERT_EQ(mvResizeOpenGLWindow(w.dpy, w.win, w.ctx), 0);
  mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  ASSERT_EQ(mvSetCurrentFrame(m.id, 1), 0);
  ASSERT_TRUE(wait_frame_event(1));
  EXPECT_EQ(w.pixel(160, 120), kColours[1]);
  glossel_playback::force_copy_path(true);
  ASSERT_EQ(mvSetCurrentFrame(m.id, 2), 0);
  ASSERT_TRUE(wait_frame_event(2));
  EXPECT_EQ(w.pixel(160, 120), kColours[2]);
  glossel_playback::force_copy_path(false);
  // A 700 x 500 view: zoom 2, the image at (30, 10), strips around it.
  ASSERT_EQ(mvSetViewSize(m.id, 700, 500), 0);
  EXPECT_EQ(pb->zoom, 2.0);
  EXPECT_EQ(w.pixel(350, 250), kColours[2]);
  EXPECT_EQ(w.pixel(35, 15), kColours[2]);
  const std::array<unsigned char, 3> grey{170, 170, 170};
  EXPECT_EQ(w.pixel(10, 250), grey);
  EXPECT_EQ(w.pixel(690, 250), grey);
  EXPECT_EQ(w.pixel(350, 5), grey);
  EXPECT_EQ(w.pixel(350, 495), grey);
  // Frame display off: the frame event comes, nothing is drawn; a
  // show-frame still draws the frame once.
  mvSetFrameDisplay(0);
  ASSERT_EQ(mvSetCurrentFrame(m.id, 0), 0);
  ASSERT_TRUE(wait_frame_event(0));
  EXPECT_EQ(w.pixel(350, 250), kColours[2]);
  ASSERT_EQ(mvShowCurrentFrame(m.id), 0);
  EXPECT_EQ(w.pixel(350, 250), kColours[0]);
  EXPECT_EQ(mvGetFrameDisplay(), 0);
  mvSetFrameDisplay(1);
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  EXPECT_EQ(__mvPB_Close(pb), 0);
  EXPECT_EQ(__mvPB_Destroy(pb), 0);
}

TEST(PlaybackPaint, AStopBeforeTheFirstFrameIsPreparedComesAfterItIsPainted) {
  ASSERT_NE(g_threads, 0);
  Window_ w(320, 240);
  if (!w.error.empty())
    GTEST_SKIP() << w.error;
  ASSERT_EQ(__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0), 0);
  movie_test::Movie m;
  ASSERT_EQ(add_solid_frames(m), 0);
  mvPlayback *pb = nullptr;
  ASSERT_EQ(__mvPB_Create(&pb), 0);
  __mvPB_Init(pb, m.id, w.dpy, w.win, w.ctx);
  ASSERT_EQ(__mvPB_Open(pb), 0) << mvErrno;
  mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  ASSERT_EQ(mvSetCurrentFrame(m.id, 2), 0);
  ASSERT_TRUE(wait_frame_event(2));
  ASSERT_EQ(mvSetCurrentFrame(m.id, 0), 0);
  ASSERT_TRUE(wait_frame_event(0));
  EXPECT_EQ(w.pixel(160, 120), kColours[0]);
  // Played, and stopped as soon as the main thread has asked the
  // file-input thread for the first frame of the play: that frame is being
  // prepared when the stop arrives (or, on a loaded machine, painted
  // already), and the stop waits for it to be painted.
  ASSERT_EQ(mvPlay(m.id), 0);
  volatile int *requested = &pb->requestOutstanding, *displayed = &pb->displayedFrame;
  for (long i = 0; i < 2000000000L && !*requested && *displayed == 0; ++i)
    sched_yield();
  ASSERT_TRUE(*requested || *displayed != 0);
  ASSERT_EQ(mvStop(m.id), 0);
  int fd = -1;
  mvGetEventFD(&fd);
  std::vector<mvEvent> seen;
  for (;;) {
    fd_set s;
    FD_ZERO(&s);
    FD_SET(fd, &s);
    timeval tv{60, 0};
    ASSERT_EQ(select(fd + 1, &s, nullptr, nullptr, &tv), 1) << "no stop event";
    mvEvent e{};
    mvNextEvent(&e);
    seen.push_back(e);
    if (e.type == MV_EVENT_STOP)
      break;
  }
  ASSERT_GE(seen.size(), 2u) << "a painted frame comes before the stop";
  const mvEvent &painted = seen[seen.size() - 2];
  EXPECT_EQ(painted.type, MV_EVENT_FRAME);
  EXPECT_EQ(seen.back().frame, painted.frame) << "the stop reports the frame shown";
  ASSERT_GE(painted.frame, 0);
  ASSERT_LE(painted.frame, 2);
  EXPECT_EQ(w.pixel(160, 120), kColours[painted.frame]);
  EXPECT_EQ(pb->playing, 0);
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  EXPECT_EQ(__mvPB_Close(pb), 0);
  EXPECT_EQ(__mvPB_Destroy(pb), 0);
}

}  // namespace
