// NkImageNote: initClass, the constructor and destructor, edit, play,
// gatherPendingData, getFileSuffix, getUndoWeight, invokeExternalPlayer,
// invokeExternalEditor, externalPlayerFailed, externalEditorFailed and
// usingMediaData.
#include "glossel/notes/NkImageNote.h"

#include <cstdio>
#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/media_notes.hpp"

SO_NODE_SOURCE(NkImageNote);

const char *NkImageNote::fileSuffix = ".rgb";

void NkImageNote::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice, so a registered class stays as it is.
  if (classTypeId == SoType::badType()) {
    if (NkNote::getClassTypeId() == SoType::badType()) NkNote::initClass();
    SO_NODE_INIT_CLASS(NkImageNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
}

NkImageNote::NkImageNote(void) {
  SO_NODE_CONSTRUCTOR(NkImageNote);
  startNextNote.setValue(2);
  startNextNote.setDefault(TRUE);
  nextNoteDelay.setValue(5.0f);
  nextNoteDelay.setDefault(TRUE);
  usePlayerResourceFile = 0;
  setIconData(24, 24, glossel_notes::kindIcon(glossel_notes::IMAGE_ICON, false));
  setActiveIconData(glossel_notes::kindIcon(glossel_notes::IMAGE_ICON, true));
}

NkImageNote::~NkImageNote() {}

void NkImageNote::edit(void) { glossel_notes::recordDataFile(this, false); }

void NkImageNote::play(int autoPlay) { glossel_notes::playDataFile(this, autoPlay); }

int NkImageNote::gatherPendingData(int) { return checkDataFile(0) ? TRUE : FALSE; }

const char *NkImageNote::getFileSuffix(void) { return fileSuffix; }

int NkImageNote::getUndoWeight(void) { return 672 + mediaData.dataSize / 1000; }

void NkImageNote::invokeExternalPlayer(int) {
  std::vector<std::string> args = {"picpin", "-f"};
  if (playerHeight.getValue() > 0) {
    // picpin counts y from the bottom of the screen.
    const int y = screenLimits[1] - playerLocationY.getValue() - playerHeight.getValue() + 2;
    args.push_back("-o");
    args.push_back(std::to_string(playerLocationX.getValue()));
    args.push_back(std::to_string(y));
  }
  args.push_back(glossel_notes::fileArgument(getDataFilename()));
  glossel_notes::runProgram(args, true);
}

void NkImageNote::invokeExternalEditor(void) {
  glossel_notes::runProgram({"snaptake", "-nofork", "-snapshot", "-guaranteeVideo", "-fixedMode",
                             "snapshot", "still", "-fixedFile",
                             glossel_notes::fileArgument(getDataFilename())},
                            true);
}

void NkImageNote::externalPlayerFailed(void) {
  NkCommon::displayError("noPicpinMsg", nullptr, nullptr, nullptr);
}

void NkImageNote::externalEditorFailed(void) {
  NkCommon::displayError("noSnaptakeMsg", nullptr, nullptr, nullptr);
}

int NkImageNote::usingMediaData(void) { return TRUE; }
