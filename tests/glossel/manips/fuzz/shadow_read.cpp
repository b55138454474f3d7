// Fuzz target: scene files holding shadows, shadow draggers and graph
// paper, read (the shadows' readInstance takes the paths from the path
// fields), measured, picked and written again.  Bad input gets the toolkit's read
// errors (silenced here), never a crash or a hang.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdint>
#include <cstdlib>

#include "glossel/manips/manips.h"

namespace {

void quiet(const SoError *, void *) {}

void initOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  unsetenv("SO_DRAGGER_DIR");
  SoDB::init();
  SoInteraction::init();
  SoShadowDragger::initClass();
  SoGraphPaper::initClass();
  SoReadError::setHandlerCallback(quiet, nullptr);
  SoDebugError::setHandlerCallback(quiet, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  initOnce();
  SoInput in;
  in.setBuffer(data, size);
  SoSeparator *root = SoDB::readAll(&in);
  if (!root) return 0;
  root->ref();
  SbViewportRegion vp(100, 100);
  SoGetBoundingBoxAction ba(vp);
  ba.apply(root);
  SoRayPickAction rp(vp);
  rp.setRay(SbVec3f(0, 10, 0), SbVec3f(0, -1, 0));
  rp.apply(root);
  SoOutput out;
  out.setBuffer(malloc(256), 256, realloc);
  SoWriteAction wa(&out);
  wa.apply(root);
  void *buf = nullptr;
  size_t n = 0;
  out.getBuffer(buf, n);
  free(buf);
  root->unref();
  return 0;
}
