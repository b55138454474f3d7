// NkTracedNote: a note kind for the note list and marker tests that plays
// and stops nothing but records it.  Every play and kill is appended to
// one log shared by all traced notes ("p<id>" and "k<id>"), a play marks
// the note playing until it is killed or done(), which calls the done
// callback the way a helper's end does.  gatherPendingData answers
// gatherResult; getUndoWeight answers weight.
#ifndef TESTS_GLOSSEL_NOTES_SUPPORT_INSTRUMENTED_NOTE_HPP
#define TESTS_GLOSSEL_NOTES_SUPPORT_INSTRUMENTED_NOTE_HPP

#include <Inventor/nodes/SoSubNode.h>

#include <string>
#include <vector>

#include "glossel/notes/NkNote.h"

namespace notes_test {

class NkTracedNote : public NkNote {
  SO_NODE_HEADER(NkTracedNote);

public:
  // Registers the note base and this kind (once).
  static void initClass();
  // A note of icon size width x height; id names it in the log.
  explicit NkTracedNote(int id = 0, int width = 24, int height = 24);

  // The shared log of plays and kills, and its emptying.
  static std::vector<std::string> &log();

  int gatherPendingData(int accept) override;
  int getUndoWeight(void) override { return weight; }
  void play(int autoPlay) override;
  int isPlaying(void) const override { return playing; }
  void killPlayer(void) override;
  void handleEvent(SoHandleEventAction *action) override;

  // The player ends on its own: not playing, the done callback called
  // (and cleared) as a helper's end does.
  void done();

  int id;
  int playing = 0;
  int plays = 0;
  int kills = 0;
  int gatherResult = 1;
  int lastGatherAccept = -1;
  int weight = 7;
  // Called with the note at the start of its handleEvent, when set.
  void (*onEvent)(NkTracedNote *note, void *data) = nullptr;
  void *onEventData = nullptr;
  std::vector<char> rest, busy;

protected:
  ~NkTracedNote() override = default;
};

}  // namespace notes_test

#endif
