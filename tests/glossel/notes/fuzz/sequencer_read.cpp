// Fuzz target: ASCII scene files holding marker sequencers, read (the
// sequencer's readInstance installs its callbacks on the markers read),
// then driven: current indices in and out of the list, single plays and
// play-all, moves, removals and marker clicks, and written again.  Bad
// input gets the toolkit's read errors (silenced here), never a crash or
// a hang.  Inputs Coin's own reader crashes on are passed over
// (suite_test::coinReaderCrashes).
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkMarkerSequencer.h"
#include "glossel/notes/NkNoteList.h"
#include "tests/support/fuzz_scene.hpp"
#include "tests/support/scene_text.hpp"

namespace {

void initOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  // The sequencer, its markers and their note lists only: notes are left
  // to their own targets (a note kind a file names is an unknown node here).
  NkNoteList::initClass();
  NkMarker::initClass();
  NkMarkerSequencer::initClass();
  suite_test::silenceSceneErrors();
}

void drive(NkMarkerSequencer *seq, unsigned seed) {
  const int n = seq->getNumMarkers();
  for (int mode : {1, 2}) {
    NkCommon::editMode = mode;
    seq->setCurrentIndex(static_cast<int>(seed % 7) - 2);
    for (int k = 0; k < n + 2; ++k) seq->playNextMarker();
    seq->playAllFlag = 1;
    seq->playNextMarker();
    seq->playAllFlag = 0;
    for (int i = -1; i <= n; ++i) {
      NkMarker *m = seq->getMarker(i);
      if (m != nullptr && m->selectionCB != nullptr) m->selectionCB(m->selectionCBData, m);
      if (m != nullptr && m->deselectionCB != nullptr) m->deselectionCB(m->deselectionCBData, m);
      seq->hideNotes(i);
      seq->killLastPlay();
    }
  }
  if (n > 1) seq->moveMarker(0, n - 1);
  seq->removeMarker(n - 1);  // the indices may now lie past the end
  seq->playNextMarker();
  NkCommon::editMode = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (suite_test::coinReaderCrashes(data, size)) return 0;
  initOnce();
  SoSeparator *scene = suite_test::readSceneBytes(data, size);
  if (!scene) return 0;
  scene->ref();
  SoSearchAction search;
  search.setType(NkMarkerSequencer::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(scene);
  const SoPathList &paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); ++i)
    drive(static_cast<NkMarkerSequencer *>(paths[i]->getTail()), static_cast<unsigned>(size + i));
  (void)suite_test::writtenScene(scene);
  scene->unref();
  return 0;
}
