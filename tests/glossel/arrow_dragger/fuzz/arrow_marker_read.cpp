// Fuzz target: ASCII scene files holding arrow markers and arrow draggers,
// read (the marker folds old placements and takes its object path, the
// dragger takes its style), then measured, selected and deselected (the
// shared dragger attached and detached) and written again.  Bad input gets
// the toolkit's read errors (silenced here), never a crash or a hang.
// Inputs Coin's own reader crashes on are passed over
// (suite_test::coinReaderCrashes); the marker's path reading is covered by
// its file tests.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "glossel/notes/NkArrowMarker.h"
#include "glossel/notes/NkInit.h"
#include "tests/support/fuzz_scene.hpp"
#include "tests/support/scene_text.hpp"

// Coin's process-lifetime data is never freed; the leak checker leaves it.
extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

namespace {

void initOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  unsetenv("SO_DRAGGER_DIR");
  SoDB::init();
  SoInteraction::init();
  NkInit::initClasses();
  suite_test::silenceSceneErrors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (suite_test::coinReaderCrashes(data, size)) return 0;
  initOnce();
  SoSeparator *scene = suite_test::readSceneBytes(data, size);
  if (!scene) return 0;
  scene->ref();
  const SbViewportRegion vp(64, 64);
  SoGetBoundingBoxAction bb(vp);
  bb.apply(scene);

  SoSearchAction search;
  search.setType(NkArrowMarker::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(scene);
  SoPathList &found = search.getPaths();
  for (int i = 0; i < found.getLength() && i < 8; ++i) {
    NkArrowMarker *m = static_cast<NkArrowMarker *>(found[i]->getTail());
    m->select();
    m->setArrowType(m->getArrowType());
    m->deselect();
  }

  suite_test::writtenScene(scene);
  scene->unref();
  return 0;
}
