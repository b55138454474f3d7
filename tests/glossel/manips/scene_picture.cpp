// Pictures of scenes for the dragger tests (see scene_picture.hpp).
#include "scene_picture.hpp"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/nodes/SoNode.h>
#include <cstdlib>

#include "scene_harness.hpp"
#if defined(GLOSSEL_TEST_HAVE_XVFB) && defined(GLOSSEL_TEST_HAVE_GL)
#include <GL/gl.h>

#include "tests/support/gl_window.hpp"
#include "tests/support/xvfb_display.hpp"
#define GLOSSEL_TEST_PICTURES 1
#endif

namespace glossel_manips_test {

#ifdef GLOSSEL_TEST_PICTURES
namespace {
suite_test::XvfbDisplay *server = nullptr;
}
#endif

void PictureTest::SetUpTestSuite() {
#ifdef GLOSSEL_TEST_PICTURES
  if (!server) {
    server = new suite_test::XvfbDisplay();
    if (server->error().empty()) setenv("DISPLAY", server->display().c_str(), 1);
  }
#endif
  initScene();
}

void PictureTest::TearDownTestSuite() {
#ifdef GLOSSEL_TEST_PICTURES
  delete server;
  server = nullptr;
#endif
}

void PictureTest::SetUp() {
#ifdef GLOSSEL_TEST_PICTURES
  if (!server->error().empty()) GTEST_SKIP() << "no Xvfb: " << server->error();
#else
  GTEST_SKIP() << "built without X11 or OpenGL: no pictures";
#endif
}

bool PictureTest::render(SoNode *root, int width, int height, const SbColor &background,
                         Picture &out) {
#ifdef GLOSSEL_TEST_PICTURES
  suite_test::GlWindow window(width, height);
  if (!window.error().empty()) {
    ADD_FAILURE() << "no OpenGL window: " << window.error();
    return false;
  }
  const uint32_t context = SoGLCacheContextElement::getUniqueCacheContext();
  glClearColor(background[0], background[1], background[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SoGLRenderAction action(SbViewportRegion(static_cast<short>(width), static_cast<short>(height)));
  action.setCacheContext(context);
  action.setTransparencyType(SoGLRenderAction::BLEND);
  action.apply(root);
  out.width = width;
  out.height = height;
  out.rgb = window.readPixels();
  // Coin frees its display lists and textures of this context now, while
  // the context is still current.
  SoContextHandler::destructingContext(context);
  return true;
#else
  (void)root;
  (void)width;
  (void)height;
  (void)background;
  (void)out;
  ADD_FAILURE() << "pictures need X11 and OpenGL";
  return false;
#endif
}

}  // namespace glossel_manips_test
