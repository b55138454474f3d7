// Fuzz target: ASCII scene files holding arrows, read (the arrow's
// readInstance re-applies its type and keeps the class's own fields), then
// measured, turned into triangles, picked and written again.  Bad input
// gets the toolkit's read errors (silenced here), never a crash or a hang.
// Binary files are passed over: Coin's own binary reader crashes when a
// built-in node such as a Separator carries field descriptions (a SEGV in
// SoFieldData::read, in Coin alone); the arrow's binary reading, the old
// format's extra word included, is covered by the arrow's file tests.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "glossel/notes/NkArrow.h"
#include "tests/support/fuzz_scene.hpp"
#include "tests/support/scene_text.hpp"

// Coin's process-lifetime data is never freed; the leak checker leaves it.
extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

namespace {

void initOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  SoDB::init();
  NkArrow::initClass();
  suite_test::silenceSceneErrors();
}

void countTriangle(void *n, SoCallbackAction *, const SoPrimitiveVertex *,
                   const SoPrimitiveVertex *, const SoPrimitiveVertex *) {
  ++*static_cast<long *>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (suite_test::binaryHeader(data, size)) return 0;
  initOnce();
  SoSeparator *scene = suite_test::readSceneBytes(data, size);
  if (!scene) return 0;
  scene->ref();
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoOrthographicCamera *cam = new SoOrthographicCamera;
  cam->position.setValue(0.0f, 2.0f, 10.0f);
  cam->height = 8.0f;
  root->addChild(cam);
  root->addChild(scene);
  const SbViewportRegion vp(64, 64);

  SoGetBoundingBoxAction bb(vp);
  bb.apply(root);
  long triangles = 0;
  SoCallbackAction cb(vp);
  cb.addTriangleCallback(NkArrow::getClassTypeId(), countTriangle, &triangles);
  cb.apply(root);
  SoRayPickAction rp(vp);
  rp.setPickAll(TRUE);
  for (float x : {0.5f, 0.52f, 0.45f}) {
    rp.setNormalizedPoint(SbVec2f(x, 0.5f));
    rp.apply(root);
  }
  suite_test::writtenScene(scene);

  root->unref();
  scene->unref();
  return 0;
}
