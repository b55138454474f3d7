// Fuzz target: ASCII scene files holding markers, bullet markers and note
// lists, read (the marker's readInstance sets its note anchor, the bullet
// folds an old localTransform, the list shows its read label), then laid
// out, selected and deselected, and written again.  No clicks: a click
// plays notes, and a scene's system-command and web-link notes would run
// its commands and browsers.  Bad input
// gets the toolkit's read errors (silenced here), never a crash or a hang.
// Inputs Coin's own reader crashes on are passed over
// (suite_test::coinReaderCrashes); the markers' binary reading, the old
// format's extra word included, is covered by the marker tests.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "glossel/manips/full_path.hpp"
#include "glossel/notes/NkBulletMarker.h"
#include "glossel/notes/NkNoteList.h"
#include "tests/support/fuzz_scene.hpp"
#include "tests/support/scene_text.hpp"

// Coin's, Xt's, Motif's and fontconfig's process-lifetime data is never
// freed.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libCoin.so\nleak:libXt.so\nleak:libXm.so\nleak:libX11.so\nleak:libfontconfig.so\n";
}

namespace {

void initOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  SoDB::init();
  NkBulletMarker::initClass();
  suite_test::silenceSceneErrors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (suite_test::coinReaderCrashes(data, size)) return 0;
  initOnce();
  SoSeparator *scene = suite_test::readSceneBytes(data, size);
  if (!scene) return 0;
  scene->ref();
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoOrthographicCamera *cam = new SoOrthographicCamera;
  cam->position.setValue(0.0f, 0.0f, 10.0f);
  cam->height = 8.0f;
  root->addChild(cam);
  root->addChild(scene);
  const SbViewportRegion vp(64, 64);

  SoSearchAction search;
  search.setType(NkMarker::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  const SoPathList &found = search.getPaths();
  for (int i = 0; i < found.getLength() && i < 8; ++i) {
    NkMarker *m = static_cast<NkMarker *>(glossel_manips::fullTail(found[i]));
    m->showNotes();
    (void)m->getUndoWeight();
  }
  SoGetBoundingBoxAction bb(vp);
  bb.apply(root);
  for (int i = 0; i < found.getLength() && i < 8; ++i) {
    NkMarker *m = static_cast<NkMarker *>(glossel_manips::fullTail(found[i]));
    m->select();
    m->deselect();
    m->deactivate();
  }
  (void)suite_test::writtenScene(scene);

  root->unref();
  scene->unref();
  return 0;
}
