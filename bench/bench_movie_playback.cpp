// The playback engine's pixel conversions to the painting layout (RGBX
// words stored big-endian: bytes 0, blue, green, red) on 640 x 480 frames
// against libswscale converting the same frames to AV_PIX_FMT_0BGR, and
// frames painted per second through each paint path (GL_ABGR_EXT and the
// copy fallback) into a 640 x 480 window of a private Xvfb, on Mesa.
//
// A painted frame is one whole round of the engine: the current frame set,
// the frame read and converted by the file-input thread, painted by the
// main thread and its frame event taken by the application.
#include <benchmark/benchmark.h>

#include "glossel/movie/movie_objects.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#ifdef HAVE_LIBSWSCALE
extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#endif

#ifdef HAVE_SUITE_XVFB
// Before any X header: Xlib's macros (None, Bool) would break GoogleTest's.
#include "tests/support/xvfb_display.hpp"

#include "glossel/movie/playback/engine_internal.hpp"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <unistd.h>
#endif

namespace {

constexpr int kWidth = 640, kHeight = 480, kPixels = kWidth * kHeight;

std::vector<unsigned char> noise(size_t bytes) {
  std::vector<unsigned char> v(bytes);
  uint32_t x = 2463534242u;
  for (auto &b : v) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<unsigned char>(x);
  }
  return v;
}

void rate(benchmark::State &state) {
  state.SetItemsProcessed(state.iterations() * kPixels);
  state.counters["frames/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GrayToRGBX(benchmark::State &state) {
  auto src = noise(kPixels);
  std::vector<unsigned int> dst(kPixels);
  for (auto _ : state) {
    __mvIT_GrayToRGBX(kWidth, kHeight, src.data(), dst.data());
    benchmark::DoNotOptimize(dst.data());
  }
  rate(state);
}

void BM_XRGB1555ToRGBX(benchmark::State &state) {
  auto src = noise(kPixels * 2);
  std::vector<unsigned int> dst(kPixels);
  for (auto _ : state) {
    __mvIT_XRGB1555ToRGBX(kWidth, kHeight, reinterpret_cast<const unsigned short *>(src.data()), dst.data());
    benchmark::DoNotOptimize(dst.data());
  }
  rate(state);
}

void BM_XRGBToRGBX(benchmark::State &state) {
  auto src = noise(kPixels * 4);
  std::vector<unsigned int> dst(kPixels);
  for (auto _ : state) {
    __mvIT_XRGBToRGBX(kWidth, kHeight, reinterpret_cast<const unsigned int *>(src.data()), dst.data());
    benchmark::DoNotOptimize(dst.data());
  }
  rate(state);
}

BENCHMARK(BM_GrayToRGBX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XRGB1555ToRGBX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XRGBToRGBX)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_LIBSWSCALE
// The same frames through an swscale context of the same size (no
// scaling), the source format as the movie stores it.
void swscale(benchmark::State &state, AVPixelFormat from, int bytesPerPixel) {
  auto src = noise(static_cast<size_t>(kPixels) * bytesPerPixel);
  std::vector<unsigned int> dst(kPixels);
  SwsContext *c = sws_getContext(kWidth, kHeight, from, kWidth, kHeight, AV_PIX_FMT_0BGR, SWS_POINT, nullptr,
                                 nullptr, nullptr);
  if (!c) {
    state.SkipWithError("no swscale context");
    return;
  }
  const uint8_t *in[4] = {src.data(), nullptr, nullptr, nullptr};
  const int inStride[4] = {kWidth * bytesPerPixel, 0, 0, 0};
  uint8_t *out[4] = {reinterpret_cast<uint8_t *>(dst.data()), nullptr, nullptr, nullptr};
  const int outStride[4] = {kWidth * 4, 0, 0, 0};
  for (auto _ : state) {
    sws_scale(c, in, inStride, 0, kHeight, out, outStride);
    benchmark::DoNotOptimize(dst.data());
  }
  sws_freeContext(c);
  rate(state);
}

void BM_swscale_Gray8To0BGR(benchmark::State &state) { swscale(state, AV_PIX_FMT_GRAY8, 1); }
void BM_swscale_RGB555BETo0BGR(benchmark::State &state) { swscale(state, AV_PIX_FMT_RGB555BE, 2); }
void BM_swscale_0RGBTo0BGR(benchmark::State &state) { swscale(state, AV_PIX_FMT_0RGB, 4); }
BENCHMARK(BM_swscale_Gray8To0BGR)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_swscale_RGB555BETo0BGR)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_swscale_0RGBTo0BGR)->Unit(benchmark::kMicrosecond);
#endif

#ifdef HAVE_SUITE_XVFB
suite_test::XvfbDisplay *g_server = nullptr;

// A 640 x 480 window with a GLX context that is current nowhere (the
// engine makes it current in its own thread).
struct PaintWindow {
  Display *dpy = nullptr;
  Window win = 0;
  GLXContext ctx = nullptr;
  bool ok = false;
  PaintWindow() {
    dpy = XOpenDisplay(nullptr);
    if (!dpy)
      return;
    int attrs[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo *vi = glXChooseVisual(dpy, DefaultScreen(dpy), attrs);
    if (!vi)
      return;
    XSetWindowAttributes swa{};
    swa.colormap = XCreateColormap(dpy, RootWindow(dpy, vi->screen), vi->visual, AllocNone);
    swa.override_redirect = True;
    swa.event_mask = StructureNotifyMask;
    win = XCreateWindow(dpy, RootWindow(dpy, vi->screen), 0, 0, kWidth, kHeight, 0, vi->depth, InputOutput,
                        vi->visual, CWColormap | CWOverrideRedirect | CWEventMask, &swa);
    XMapWindow(dpy, win);
    XEvent e;
    do
      XNextEvent(dpy, &e);
    while (e.type != MapNotify);
    ctx = glXCreateContext(dpy, vi, nullptr, True);
    XFree(vi);
    ok = ctx != nullptr;
  }
  ~PaintWindow() {
    if (ctx)
      glXDestroyContext(dpy, ctx);
    if (win)
      XDestroyWindow(dpy, win);
    if (dpy)
      XSync(dpy, False);
  }
};

bool wait_frame(int fd, int frame) {
  for (;;) {
    fd_set s;
    FD_ZERO(&s);
    FD_SET(fd, &s);
    timeval tv{30, 0};
    if (select(fd + 1, &s, nullptr, nullptr, &tv) != 1)
      return false;
    mvEvent e{};
    mvNextEvent(&e);
    if (e.type == MV_EVENT_FRAME && e.frame == frame)
      return true;
  }
}

void paint(benchmark::State &state, bool copyPath) {
  if (!g_server) {
    g_server = new suite_test::XvfbDisplay("1280x1024x24");
    if (g_server->error().empty())
      setenv("DISPLAY", g_server->display().c_str(), 1);
  }
  if (!g_server->error().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  PaintWindow w;
  if (!w.ok) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  if (__mvPB_InitOpenGLPlaybackGlobals(0, 0, 0) != 0) {
    state.SkipWithError("no playback engine");
    return;
  }
  // A movie of two frames on an anonymous file.
  const int fd = memfd_create("bench_movie_playback", MFD_CLOEXEC);
  dmParamList *params = nullptr;
  dmParamsCreate(&params);
  mvSetMovieDefaults(params, MV_FORMAT_MOVI3);
  mvID movie = 0, image = 0;
  if (fd < 0 || mvCreateFD(fd, params, nullptr, &movie) < 0) {
    state.SkipWithError("no movie");
    return;
  }
  dmParamsDestroy(params);
  dmParamsCreate(&params);
  dmSetImageDefaults(params, kWidth, kHeight, DM_PACKING_RGBX);
  dmParamsSetFloat(params, DM_IMAGE_RATE, 30.0);
  dmParamsSetString(params, DM_IMAGE_COMPRESSION, "Uncompressed Video");
  dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
  mvAddTrack(movie, DM_IMAGE, params, nullptr, &image);
  dmParamsDestroy(params);
  auto frames = noise(2 * kPixels * 4);
  mvInsertFrames(image, 0, 2, 0, frames.data());
  mvPlayback *pb = nullptr;
  __mvPB_Create(&pb);
  __mvPB_Init(pb, movie, w.dpy, w.win, w.ctx);
  if (__mvPB_Open(pb) != 0) {
    state.SkipWithError("no playback");
    return;
  }
  glossel_playback::force_copy_path(copyPath);
  mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  int efd = -1;
  mvGetEventFD(&efd);
  int next = 1;
  for (auto _ : state) {
    mvSetCurrentFrame(movie, next);
    if (!wait_frame(efd, next)) {
      state.SkipWithError("no frame event");
      break;
    }
    next ^= 1;
  }
  state.counters["frames/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  glossel_playback::force_copy_path(false);
  mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
  __mvPB_Close(pb);
  __mvPB_Destroy(pb);
  mvClose(movie);
  close(fd);
}

void BM_paint_ABGR(benchmark::State &state) { paint(state, false); }
void BM_paint_CopyFallback(benchmark::State &state) { paint(state, true); }
BENCHMARK(BM_paint_ABGR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_paint_CopyFallback)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char **argv) {
#ifdef HAVE_SUITE_XVFB
  XInitThreads();
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
#ifdef HAVE_SUITE_XVFB
  __mvPB_DestroyAllPlaybacks();
  delete g_server;
#endif
  return 0;
}
