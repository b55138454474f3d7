// The painting tests' window: an override-redirect window of a private
// Xvfb with an RGB GLX context, its pixels read back under the engine's
// OpenGL lock, and a wait for a given frame event.
#ifndef TESTS_GLOSSEL_MOVIE_PLAYBACK_X_PAINT_WINDOW_HPP
#define TESTS_GLOSSEL_MOVIE_PLAYBACK_X_PAINT_WINDOW_HPP

#include "glossel/movie/playback/engine_internal.hpp"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <array>
#include <string>

namespace paint_test {

// The engine's threads use Xlib: threads are enabled before any display
// is opened.
inline const int g_threads = XInitThreads();

struct Window_ {
  Display *dpy = nullptr;
  Window win = 0;
  GLXContext ctx = nullptr;
  std::string error;
  Window_(int w, int h) {
    dpy = XOpenDisplay(nullptr);
    if (!dpy) {
      error = "no display";
      return;
    }
    int attrs[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo *vi = glXChooseVisual(dpy, DefaultScreen(dpy), attrs);
    if (!vi) {
      error = "no visual";
      return;
    }
    XSetWindowAttributes swa{};
    swa.colormap = XCreateColormap(dpy, RootWindow(dpy, vi->screen), vi->visual, AllocNone);
    swa.override_redirect = True;
    swa.event_mask = StructureNotifyMask;
    win = XCreateWindow(dpy, RootWindow(dpy, vi->screen), 0, 0, w, h, 0, vi->depth, InputOutput, vi->visual,
                        CWColormap | CWOverrideRedirect | CWEventMask, &swa);
    XMapWindow(dpy, win);
    XEvent e;
    do
      XNextEvent(dpy, &e);
    while (e.type != MapNotify);
    ctx = glXCreateContext(dpy, vi, nullptr, True);
    XFree(vi);
    if (!ctx)
      error = "no context";
  }
  ~Window_() {
    if (ctx)
      glXDestroyContext(dpy, ctx);
    if (win)
      XDestroyWindow(dpy, win);
    if (dpy)
      XSync(dpy, False);
  }
  // The pixel at (x, y), under the engine's OpenGL lock.
  std::array<unsigned char, 3> pixel(int x, int y) {
    std::array<unsigned char, 3> p{};
    mvGrabKelvoGL();
    glXMakeCurrent(dpy, win, ctx);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    glXMakeCurrent(dpy, 0, nullptr);
    mvReleaseKelvoGL();
    return p;
  }
};

inline bool wait_frame_event(int frame) {
  int fd = -1;
  mvGetEventFD(&fd);
  for (;;) {
    fd_set s;
    FD_ZERO(&s);
    FD_SET(fd, &s);
    timeval tv{60, 0};
    if (select(fd + 1, &s, nullptr, nullptr, &tv) != 1)
      return false;
    mvEvent e{};
    mvNextEvent(&e);
    if (e.type == MV_EVENT_FRAME && e.frame == frame)
      return true;
  }
}

}  // namespace paint_test

#endif
