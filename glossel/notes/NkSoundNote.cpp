// NkSoundNote: hasAudioHW, initClass, the constructor and destructor,
// edit, play, gatherPendingData, getDurationMsg, getFileSuffix,
// getUndoWeight, findMediaLength, invokeExternalPlayer,
// invokeExternalEditor, externalPlayerFailed, externalEditorFailed and
// usingMediaData.
#include "glossel/notes/NkSoundNote.h"

#include <audiofile.h>

#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/hardware_probes.hpp"
#include "glossel/notes/media_notes.hpp"

SO_NODE_SOURCE(NkSoundNote);

const char *NkSoundNote::fileSuffix = ".aifc";
int NkSoundNote::hasAudioHW = 0;

void NkSoundNote::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice, so a registered class stays as it is and is probed once.
  const bool first = classTypeId == SoType::badType();
  if (first) {
    if (NkNote::getClassTypeId() == SoType::badType()) NkNote::initClass();
    SO_NODE_INIT_CLASS(NkSoundNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
  if (first) glossel_notes::probeAudioHardware(&hasAudioHW);
}

NkSoundNote::NkSoundNote(void) {
  SO_NODE_CONSTRUCTOR(NkSoundNote);
  lifetimeType.setValue(2);
  lifetimeType.setDefault(TRUE);
  startNextNote.setValue(1);
  startNextNote.setDefault(TRUE);
  playerPositionable = 0;
  setIconData(24, 24, glossel_notes::kindIcon(glossel_notes::SOUND_ICON, false));
  setActiveIconData(glossel_notes::kindIcon(glossel_notes::SOUND_ICON, true));
}

NkSoundNote::~NkSoundNote() {}

void NkSoundNote::edit(void) {
  if (!hasAudioHW) {
    NkCommon::displayError("noAudioHWMsg", nullptr, nullptr, nullptr);
    return;
  }
  glossel_notes::recordDataFile(this, true);
}

void NkSoundNote::play(int autoPlay) {
  if (!hasAudioHW) {
    if (!autoPlay) NkCommon::displayError("noAudioHWMsg", nullptr, nullptr, nullptr);
    if (playDoneCB != nullptr) {
      SoSensorCB *cb = playDoneCB;
      void *data = playDoneData;
      playDoneCB = nullptr;
      playDoneData = nullptr;
      cb(data, nullptr);
    }
    return;
  }
  glossel_notes::playDataFile(this, autoPlay);
}

int NkSoundNote::gatherPendingData(int) { return checkDataFile(0) ? TRUE : FALSE; }

const char *NkSoundNote::getDurationMsg(void) {
  static std::string text;
  return glossel_notes::durationText(text, "duration_sound",
                                     "for duration of audio recording (%s sec)", mediaLength);
}

const char *NkSoundNote::getFileSuffix(void) { return fileSuffix; }

int NkSoundNote::getUndoWeight(void) { return 672 + mediaData.dataSize / 1000; }

void NkSoundNote::findMediaLength(void) {
  mediaLength = 0.0f;
  // A note with no medium at all has nothing to write out or report.
  if (!dataExternal && tmpDataFile.getLength() == 0 && mediaData.sourceFile.getLength() == 0)
    return;
  if (!glossel_notes::writeInlineDataOut(this) || !checkDataFile(0)) return;
  AFfilehandle file = afOpenFile(getDataFilename(), "r", AF_NULL_FILESETUP);
  if (file == AF_NULL_FILEHANDLE) return;
  const double frames = static_cast<double>(afGetFrameCount(file, AF_DEFAULT_TRACK));
  const double rate = afGetRate(file, AF_DEFAULT_TRACK);
  if (rate != 0.0 && frames >= 0.0) mediaLength = static_cast<float>(frames / rate);
  afCloseFile(file);
}

void NkSoundNote::invokeExternalPlayer(int) {
  glossel_notes::runProgram(
      {"audiorun", "-nice", glossel_notes::fileArgument(getDataFilename())}, true);
}

void NkSoundNote::invokeExternalEditor(void) {
  glossel_notes::runProgram({"snaptake", "-nofork", "-audio", "-fixedMode", "audio", "-fixedFile",
                             glossel_notes::fileArgument(getDataFilename())},
                            true);
}

void NkSoundNote::externalPlayerFailed(void) {
  NkCommon::displayError("noAudiorunMsg", nullptr, nullptr, nullptr);
}

void NkSoundNote::externalEditorFailed(void) {
  NkCommon::displayError("noSnaptakeMsg", nullptr, nullptr, nullptr);
}

int NkSoundNote::usingMediaData(void) { return TRUE; }
