// Fuzz target of the text and camera-view notes as read from scene files:
// the input is an ASCII scene file (read from a scratch file, so no data
// file is copied); every text note read inline fills its text from the
// field, is cut into pieces again and written; every view note flies a
// scene camera to its stored view, whatever numbers it holds.  Notes with
// external data are written but their files are never opened: their names
// come from the input.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkTextNote.h"
#include "glossel/notes/NkViewNote.h"
#include "tests/support/scene_text.hpp"

namespace {

void quiet(const SoError *, void *) {}

std::string g_dir;
SoSeparator *g_cameraScene = nullptr;

void removeDir() { rmdir(g_dir.c_str()); }

void exerciseText(NkTextNote *note) {
  if (!note->dataExternal && note->tmpDataFile.getLength() == 0) {
    note->updateLocalData();
    note->setFieldFromString(note->localText.getString());
    note->findDialogSize(note->localText.getString());
    note->getUndoWeight();
  }
}

void exerciseView(NkViewNote *note) {
  note->play(0);
  for (float t : {0.0f, 0.3f, 0.5f, 0.7f, 1.0f}) note->interpolateNewView(t);
  note->killPlayer();
}

void forEach(SoNode *root, SoType type, void (*visit)(SoNode *)) {
  SoSearchAction search;
  search.setType(type);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  const SoPathList &paths = search.getPaths();
  for (int i = 0; i < paths.getLength(); ++i) visit(paths[i]->getTail());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (g_dir.empty()) {
    SoDB::init();
    SoInteraction::init();
    NkInit::initClasses();
    SoReadError::setHandlerCallback(quiet, nullptr);
    char tmpl[] = "/tmp/text_view_fuzz_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 0;
    g_dir = tmpl;
    atexit(removeDir);
    setenv("TMPDIR", g_dir.c_str(), 1);
    g_cameraScene = new SoSeparator;
    g_cameraScene->ref();
    g_cameraScene->addChild(new SoPerspectiveCamera);
    NkCommon::updateCameraPath(g_cameraScene);
  }
  const std::string path = g_dir + "/scene.iv";
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  SoInput in;
  if (in.openFile(path.c_str(), TRUE) && !in.isBinary()) {
    SoSeparator *root = SoDB::readAll(&in);
    if (root != nullptr) {
      root->ref();
      forEach(root, NkTextNote::getClassTypeId(),
              [](SoNode *n) { exerciseText(static_cast<NkTextNote *>(n)); });
      forEach(root, NkViewNote::getClassTypeId(),
              [](SoNode *n) { exerciseView(static_cast<NkViewNote *>(n)); });
      suite_test::writtenScene(root);
      root->unref();
    }
  }
  in.closeFile();
  unlink(path.c_str());
  return 0;
}
