// suite_test::GlWindow: an X window with a direct OpenGL context on the
// current DISPLAY, for tests that draw with OpenGL and read the pixels back.
//
// Under Xvfb, Mesa gives direct GLX contexts (llvmpipe) on windows, while
// pbuffers report no pixels and GLX pixmaps need indirect contexts
// (Xvfb +iglx) whose renderer draws nothing; a mapped window is the form
// that works.  The window is override-redirect at the origin of screen 0,
// so on a private Xvfb without other windows every pixel of it is owned
// and glReadPixels returns what was drawn.  Keep one GlWindow at a time
// per display: overlapping windows would hide each other's pixels.
//
//   suite_test::XvfbDisplay x;       // or the XvfbEnvironment
//   suite_test::GlWindow w(200, 200);
//   if (!w.error().empty()) GTEST_SKIP() << w.error();
//   ... draw with OpenGL ...
//   std::vector<unsigned char> rgb = w.readPixels();
#ifndef SUITE_TEST_GL_WINDOW_HPP
#define SUITE_TEST_GL_WINDOW_HPP

#include <string>
#include <vector>

namespace suite_test {

class GlWindow {
public:
  // Opens DISPLAY, makes a width x height window with an RGB visual of 8
  // bits a channel and a depth buffer, maps it and makes a direct context
  // current on it.  On failure error() says why and nothing is current.
  GlWindow(int width, int height);
  // Releases the context and the window.  The connection to the display
  // stays open until the process ends: closing it unloads Mesa's driver,
  // and the leak checker would report the driver's process-wide data as
  // leaks of an unknown module.
  ~GlWindow();
  GlWindow(const GlWindow &) = delete;
  GlWindow &operator=(const GlWindow &) = delete;

  const std::string &error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Makes the context current again (after another context was); false
  // on failure.
  bool makeCurrent();
  // Waits for the drawing to finish and returns the window's pixels, 3
  // bytes (red, green, blue) each, rows from the bottom up.
  std::vector<unsigned char> readPixels();

private:
  struct X;
  X *x_ = nullptr;
  int width_, height_;
  std::string error_;
};

}  // namespace suite_test

#endif
