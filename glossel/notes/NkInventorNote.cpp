// NkInventorNote: initClass, the constructor and destructor,
// setExternalNoteDirName, edit, play, gatherPendingData, getFileSuffix,
// getUndoWeight, invokeExternalPlayer, externalPlayerFailed and
// usingMediaData.
#include "glossel/notes/NkInventorNote.h"

#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/media_notes.hpp"

SO_NODE_SOURCE(NkInventorNote);

const char *NkInventorNote::fileSuffix = ".iv";

namespace {
const char kViewer[] = "/usr/lib/Glossel/scenepeek";
}  // namespace

void NkInventorNote::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice, so a registered class stays as it is.
  if (classTypeId == SoType::badType()) {
    if (NkNote::getClassTypeId() == SoType::badType()) NkNote::initClass();
    SO_NODE_INIT_CLASS(NkInventorNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
}

NkInventorNote::NkInventorNote(void) {
  SO_NODE_CONSTRUCTOR(NkInventorNote);
  SO_NODE_ADD_FIELD(sceneGraph, (nullptr));
  SO_NODE_ADD_FIELD(externalNoteDirName, (""));
  startNextNote.setValue(2);
  startNextNote.setDefault(TRUE);
  nextNoteDelay.setValue(5.0f);
  nextNoteDelay.setDefault(TRUE);
  usePlayerResourceFile = 0;
  setIconData(24, 24, glossel_notes::kindIcon(glossel_notes::SCENE_ICON, false));
  setActiveIconData(glossel_notes::kindIcon(glossel_notes::SCENE_ICON, true));
}

NkInventorNote::~NkInventorNote() {}

void NkInventorNote::setExternalNoteDirName(const char *path) {
  // makeNameRelative gives nothing for a note whose data lie in the
  // temporary directory, or when the path cannot be resolved: the path
  // is then kept as given rather than lost.
  SbString relative;
  makeNameRelative(relative, path);
  externalNoteDirName.setValue(relative.getLength() > 0 ? relative
                                                        : SbString(path != nullptr ? path : ""));
}

void NkInventorNote::edit(void) {
  NkCommon::displayError("cannotEdit3DMsg", nullptr, nullptr, nullptr);
}

void NkInventorNote::play(int autoPlay) { glossel_notes::playDataFile(this, autoPlay); }

int NkInventorNote::gatherPendingData(int) { return FALSE; }

const char *NkInventorNote::getFileSuffix(void) { return fileSuffix; }

int NkInventorNote::getUndoWeight(void) { return 740 + mediaData.dataSize / 1000; }

void NkInventorNote::invokeExternalPlayer(int) {
  std::vector<std::string> args = {kViewer};
  if (playerWidth.getValue() > 0 && playerHeight.getValue() > 0) {
    args.push_back("-s");
    args.push_back(std::to_string(playerWidth.getValue()));
    args.push_back(std::to_string(playerHeight.getValue()));
  }
  if (playerLocationX.getValue() > 0 && playerLocationY.getValue() > 0) {
    // As stored: no flip of the vertical position.
    args.push_back("-o");
    args.push_back(std::to_string(playerLocationX.getValue()));
    args.push_back(std::to_string(playerLocationY.getValue()));
  }
  args.push_back(glossel_notes::fileArgument(getDataFilename()));
  args.push_back(glossel_notes::fileArgument(externalNoteDirName.getValue().getString()));
  glossel_notes::runProgram(args, false);
}

void NkInventorNote::externalPlayerFailed(void) {
  NkCommon::displayError("noScenepeekMsg", nullptr, nullptr, nullptr);
}

int NkInventorNote::usingMediaData(void) { return TRUE; }
