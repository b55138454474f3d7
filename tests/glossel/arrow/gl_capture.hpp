// A record of the immediate-mode OpenGL calls a drawing makes: this test
// program defines glBegin, glEnd, glNormal3f(v) and glVertex3f(v) itself
// (it exports them, so libglossel's calls land here) and passes every call
// on to the real OpenGL; between start() and stop() each call is also
// recorded.
#ifndef TESTS_GLOSSEL_ARROW_GL_CAPTURE_HPP
#define TESTS_GLOSSEL_ARROW_GL_CAPTURE_HPP

#include <Inventor/SbLinear.h>
#include <vector>

namespace glossel_arrow_test {

struct CapturedVertex {
  SbVec3f point, normal;  // normal: the current normal when it was sent
};
struct CapturedPrimitive {
  unsigned mode;  // GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES ...
  std::vector<CapturedVertex> vertices;
};

void startCapture();
std::vector<CapturedPrimitive> stopCapture();

}  // namespace glossel_arrow_test

#endif
