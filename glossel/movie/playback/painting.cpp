// Painting a playback into its window with OpenGL: __mvPBmain_PaintBackground,
// __mvPBmain_PaintFrame, __mvPBmain_Paint, __mvPBmain_ResizeWindow.
//
// Frames are RGBX words stored most significant byte first (unused, blue,
// green, red): drawn as GL_ABGR_EXT where the extension exists, else
// through a copy with each pixel's bytes reversed, drawn as GL_RGBA.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_force_copy{false};

bool make_current(mvPlayback *pb) {
  return pb->display && pb->context && glXMakeCurrent(pb->display, pb->window, pb->context);
}

void release(mvPlayback *pb) { glXMakeCurrent(pb->display, 0, nullptr); }

bool has_abgr() {
  if (g_force_copy.load())
    return false;
  const char *ext = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
  return ext && std::strstr(ext, "GL_EXT_abgr") != nullptr;
}

}  // namespace

namespace glossel_playback {

void force_copy_path(bool on) { g_force_copy.store(on); }

}  // namespace glossel_playback

extern "C" {

void __mvPBmain_PaintBackground(mvPlayback *pb) {
  if (!make_current(pb))
    return;
  glClearColor(0, 0, 0, 0);
  glColor3ub(static_cast<GLubyte>(pb->backgroundRed), static_cast<GLubyte>(pb->backgroundGreen),
             static_cast<GLubyte>(pb->backgroundBlue));
  const int x0 = pb->viewOffsetX, y0 = pb->viewOffsetY;
  const int x1 = x0 + pb->viewWidth - 1, y1 = y0 + pb->viewHeight - 1;
  const int left = pb->originX, bottom = pb->originY;
  const int right = left + pb->shownWidth - 1, top = bottom + pb->shownHeight - 1;
  auto fill = [](int ax, int ay, int bx, int by) {
    if (bx - ax > 0 && by - ay > 0)
      glRecti(ax, ay, bx, by);
  };
  fill(x0, y0, left, y1);
  fill(right, y0, x1, y1);
  fill(x0, top, x1, y1);
  fill(x0, y0, x1, bottom);
  glFlush();
  release(pb);
}

void __mvPBmain_PaintFrame(mvPlayback *pb) {
  if (!__mvPB_FrameDisplayFlag || !pb->videoBuffer)
    return;
  uspsema(__mvPB_GLSem);
  if (make_current(pb)) {
    const float z = static_cast<float>(pb->zoom);
    glPixelZoom(z, z);
    glRasterPos2f(-0.5f, -0.5f);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(pb->originX), static_cast<GLfloat>(pb->originY), nullptr);
    const int w = pb->imageWidth, h = pb->imageHeight;
    if (has_abgr()) {
      glDrawPixels(w, h, GL_ABGR_EXT, GL_UNSIGNED_BYTE, pb->videoBuffer);
    } else {
      const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
      auto *copy = static_cast<unsigned char *>(std::malloc(n * 4));
      if (copy) {
        const auto *src = static_cast<const unsigned char *>(pb->videoBuffer);
        for (size_t i = 0; i < n; ++i) {
          copy[4 * i] = src[4 * i + 3];
          copy[4 * i + 1] = src[4 * i + 2];
          copy[4 * i + 2] = src[4 * i + 1];
          copy[4 * i + 3] = src[4 * i];
        }
        glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, copy);
        std::free(copy);
      }
    }
    glFlush();
    release(pb);
  }
  usvsema(__mvPB_GLSem);
}

void __mvPBmain_Paint(mvPlayback *pb) {
  __mvPBmain_PaintBackground(pb);
  if (!(pb->playing && __mvPB_FrameDisplayFlag)) {
    const int saved = __mvPB_FrameDisplayFlag;
    __mvPB_FrameDisplayFlag = 1;
    __mvPBmain_PaintFrame(pb);
    __mvPB_FrameDisplayFlag = saved;
  }
}

int __mvPBmain_ResizeWindow(mvPBCommand *cmd) {
  // The record carries the display, window and context in place of a
  // playback: args[0] and args[1] hold the window, the playback field
  // points at a record whose display and context fields are set.
  mvPlayback *carrier = cmd->playback;
  if (!carrier || !carrier->display)
    return 0;
  XWindowAttributes a;
  if (!XGetWindowAttributes(carrier->display, carrier->window, &a))
    return 0;
  const int w = a.width, h = a.height;
  if (make_current(carrier)) {
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, w - 0.5, -0.5, h - 0.5, -1.0, 1.0);
    glFlush();
    release(carrier);
  }
  mvPlayback *head = glossel_playback::list_head();
  for (mvPlayback *pb = head ? head->next : nullptr; pb; pb = pb->next)
    if (pb->display == carrier->display && pb->window == carrier->window) {
      __mvPBmain_PaintBackground(pb);
      pb->windowWidth = static_cast<unsigned short>(w);
      pb->windowHeight = static_cast<unsigned short>(h);
    }
  return 0;
}

}  // extern "C"
