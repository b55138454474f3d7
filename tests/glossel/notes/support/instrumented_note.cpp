// NkTracedNote (see instrumented_note.hpp).
#include "support/instrumented_note.hpp"

#include <Inventor/SoDB.h>

namespace notes_test {

SO_NODE_SOURCE(NkTracedNote);

void NkTracedNote::initClass() {
  SoSFDelayedData::initClass();
  NkNote::initClass();
  if (NkTracedNote::classTypeId == SoType::badType()) {
    SO_NODE_INIT_CLASS(NkTracedNote, NkNote, "NkNote");
  }
}

NkTracedNote::NkTracedNote(int noteId, int width, int height) : id(noteId) {
  SO_NODE_CONSTRUCTOR(NkTracedNote);
  rest.assign(static_cast<size_t>(width * height * 3), 0);
  busy.assign(static_cast<size_t>(width * height * 3), 0);
  setIconData(width, height, rest.data());
  setActiveIconData(busy.data());
}

std::vector<std::string> &NkTracedNote::log() {
  static std::vector<std::string> *entries = new std::vector<std::string>;
  return *entries;
}

int NkTracedNote::gatherPendingData(int accept) {
  lastGatherAccept = accept;
  return gatherResult;
}

void NkTracedNote::play(int autoPlay) {
  ++plays;
  playing = 1;
  log().push_back("p" + std::to_string(id));
  NkNote::play(autoPlay);
}

void NkTracedNote::killPlayer(void) {
  ++kills;
  playing = 0;
  log().push_back("k" + std::to_string(id));
  NkNote::killPlayer();
}

void NkTracedNote::handleEvent(SoHandleEventAction *action) {
  if (onEvent != nullptr) onEvent(this, onEventData);
  NkNote::handleEvent(action);
}

void NkTracedNote::done() {
  playing = 0;
  if (playDoneCB != nullptr) {
    SoSensorCB *cb = playDoneCB;
    void *data = playDoneData;
    playDoneCB = nullptr;
    playDoneData = nullptr;
    cb(data, nullptr);
  }
}

}  // namespace notes_test
