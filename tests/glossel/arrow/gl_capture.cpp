// The recording OpenGL entry points of the arrow tests (see gl_capture.hpp).
#include "gl_capture.hpp"

#include <GL/gl.h>
#include <dlfcn.h>

namespace glossel_arrow_test {
namespace {
bool capturing = false;
std::vector<CapturedPrimitive> captured;
SbVec3f currentNormal(0.0f, 0.0f, 1.0f);

template <class F>
F real(const char *name) {
  static_assert(sizeof(F) == sizeof(void *), "function pointer");
  void *p = dlsym(RTLD_NEXT, name);
  F f;
  __builtin_memcpy(&f, &p, sizeof f);
  return f;
}

void addVertex(const SbVec3f &p) {
  if (capturing && !captured.empty()) captured.back().vertices.push_back({p, currentNormal});
}
}  // namespace

void startCapture() {
  captured.clear();
  capturing = true;
}

std::vector<CapturedPrimitive> stopCapture() {
  capturing = false;
  std::vector<CapturedPrimitive> out;
  out.swap(captured);
  return out;
}

}  // namespace glossel_arrow_test

using glossel_arrow_test::addVertex;
using glossel_arrow_test::capturing;
using glossel_arrow_test::captured;
using glossel_arrow_test::currentNormal;
using glossel_arrow_test::real;

extern "C" {

void glBegin(GLenum mode) {
  static auto f = real<void (*)(GLenum)>("glBegin");
  if (capturing) captured.push_back({mode, {}});
  f(mode);
}

void glEnd(void) {
  static auto f = real<void (*)(void)>("glEnd");
  f();
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  static auto f = real<void (*)(GLfloat, GLfloat, GLfloat)>("glNormal3f");
  currentNormal.setValue(x, y, z);
  f(x, y, z);
}

void glNormal3fv(const GLfloat *v) {
  static auto f = real<void (*)(const GLfloat *)>("glNormal3fv");
  currentNormal.setValue(v[0], v[1], v[2]);
  f(v);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  static auto f = real<void (*)(GLfloat, GLfloat, GLfloat)>("glVertex3f");
  addVertex(SbVec3f(x, y, z));
  f(x, y, z);
}

void glVertex3fv(const GLfloat *v) {
  static auto f = real<void (*)(const GLfloat *)>("glVertex3fv");
  addVertex(SbVec3f(v[0], v[1], v[2]));
  f(v);
}

}  // extern "C"
