// suite_test::GlWindow (see gl_window.hpp).
#include "tests/support/gl_window.hpp"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace suite_test {

struct GlWindow::X {
  Display *display = nullptr;
  XVisualInfo *visual = nullptr;
  Colormap colormap = 0;
  Window window = 0;
  GLXContext context = nullptr;
};

namespace {

std::vector<Display *> &displaysKeptOpen() {
  static std::vector<Display *> *kept = new std::vector<Display *>;
  return *kept;
}

Bool isMapNotify(Display *, XEvent *e, XPointer w) {
  return e->type == MapNotify && e->xmap.window == *reinterpret_cast<Window *>(w);
}

}  // namespace

GlWindow::GlWindow(int width, int height) : x_(new X), width_(width), height_(height) {
  X &x = *x_;
  x.display = XOpenDisplay(nullptr);
  if (!x.display) {
    error_ = "cannot open the X display (DISPLAY unset or no server)";
    return;
  }
  int glxError = 0, glxEvent = 0;
  if (!glXQueryExtension(x.display, &glxError, &glxEvent)) {
    error_ = "the X server has no GLX extension";
    return;
  }
  int attributes[] = {GLX_RGBA,      GLX_RED_SIZE,   8, GLX_GREEN_SIZE, 8,
                      GLX_BLUE_SIZE, 8,              GLX_DEPTH_SIZE, 16, None};
  const int screen = DefaultScreen(x.display);
  x.visual = glXChooseVisual(x.display, screen, attributes);
  if (!x.visual) {
    error_ = "no GLX visual with 8-bit RGB and a depth buffer";
    return;
  }
  const Window root = RootWindow(x.display, x.visual->screen);
  x.colormap = XCreateColormap(x.display, root, x.visual->visual, AllocNone);
  XSetWindowAttributes wa{};
  wa.colormap = x.colormap;
  wa.event_mask = StructureNotifyMask;
  wa.override_redirect = True;
  wa.border_pixel = 0;
  x.window = XCreateWindow(x.display, root, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, x.visual->depth, InputOutput,
                           x.visual->visual, CWColormap | CWEventMask | CWOverrideRedirect | CWBorderPixel,
                           &wa);
  XMapRaised(x.display, x.window);
  XEvent e;
  XIfEvent(x.display, &e, isMapNotify, reinterpret_cast<XPointer>(&x.window));
  x.context = glXCreateContext(x.display, x.visual, nullptr, True);
  if (!x.context) {
    error_ = "glXCreateContext failed";
    return;
  }
  if (!glXMakeCurrent(x.display, x.window, x.context)) {
    error_ = "glXMakeCurrent failed";
    return;
  }
  glViewport(0, 0, width, height);
}

GlWindow::~GlWindow() {
  X &x = *x_;
  if (x.display) {
    if (x.context) {
      glXMakeCurrent(x.display, None, nullptr);
      glXDestroyContext(x.display, x.context);
    }
    if (x.window) XDestroyWindow(x.display, x.window);
    if (x.colormap) XFreeColormap(x.display, x.colormap);
    if (x.visual) XFree(x.visual);
    // The connection stays open: closing it unloads Mesa's driver, whose
    // process-wide allocations the leak checker would then report as
    // leaks of an unknown module.
    displaysKeptOpen().push_back(x.display);
  }
  delete x_;
}

bool GlWindow::makeCurrent() {
  if (!error_.empty()) return false;
  return glXMakeCurrent(x_->display, x_->window, x_->context) == True;
}

std::vector<unsigned char> GlWindow::readPixels() {
  std::vector<unsigned char> rgb(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
  if (!error_.empty()) return rgb;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_FRONT);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

}  // namespace suite_test
