// NkLogNote: a test note that records its id in g_played when it plays
// and whose player ends when the test calls finish().  Include it in one
// source file of a test program (it defines the class's statics).
#ifndef TESTS_GLOSSEL_NOTES_SUPPORT_LOG_NOTE_HPP
#define TESTS_GLOSSEL_NOTES_SUPPORT_LOG_NOTE_HPP

#include <vector>

#include "glossel/notes/NkNote.h"

namespace notes_test {

inline std::vector<int> g_played;  // ids of the notes played, in order

class NkLogNote : public NkNote {
  SO_NODE_HEADER(NkLogNote);

public:
  static void initClass() {
    if (classTypeId == SoType::badType()) SO_NODE_INIT_CLASS(NkLogNote, NkNote, "NkNote");
  }
  explicit NkLogNote(int id = 0) : id(id) { SO_NODE_CONSTRUCTOR(NkLogNote); }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  void play(int autoPlay) override {
    g_played.push_back(id);
    playing = 1;
    NkNote::play(autoPlay);
  }
  int isPlaying(void) const override { return playing; }
  void killPlayer(void) override {
    playing = 0;
    NkNote::killPlayer();
  }
  // The player ends: the list's done callback, when it set one.
  void finish() {
    playing = 0;
    SoSensorCB *cb = playDoneCB;
    void *data = playDoneData;
    playDoneCB = nullptr;
    playDoneData = nullptr;
    if (cb != nullptr) cb(data, nullptr);
  }
  int id;
  int playing = 0;

protected:
  ~NkLogNote() override = default;
};

SO_NODE_SOURCE(NkLogNote);

}  // namespace notes_test

#endif
