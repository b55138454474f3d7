// NkNoteList's auto-play: autoPlay, autoPlayNext, isAutoPlaying, pause,
// stop, killAllPlayers, startNextNote and timeForNextNoteCB.  A note's
// startNextNote says when the next one starts: 0 at once, 1 when this one
// is done (its done callback), 2 nextNoteDelay seconds after this one
// started (the list's alarm); any other value acts as 0.
#include <Inventor/SbTime.h>
#include <Inventor/sensors/SoAlarmSensor.h>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/NkSystemNote.h"

namespace {

NkNote *noteAt(NkNoteList *list, int i) {
  SoNode *child = list->getChild(i);
  return child->isOfType(NkNote::getClassTypeId()) ? static_cast<NkNote *>(child) : nullptr;
}

// A system-command note while such notes are switched off.
bool isDisabledSystemNote(NkNote *note) {
  return NkSystemNote::disableFlag && note->isOfType(NkSystemNote::getClassTypeId());
}

}  // namespace

void NkNoteList::autoPlay(void) {
  const int n = getNumChildren();
  if (n < 2) {
    if (finishCB != nullptr) finishCB(finishCBData, nullptr);
    return;
  }
  lastAutoPlayIndex = -1;
  for (int i = 0; i < n; ++i) {
    NkNote *note = noteAt(this, i);
    if (note != nullptr && note->autoPlayable.getValue()) lastAutoPlayIndex = i;
  }
  currentIndex = 0;
  autoPlayNext();
}

void NkNoteList::autoPlayNext(void) {
  for (int i = currentIndex; i < getNumChildren(); ++i) {
    NkNote *note = noteAt(this, i);
    if (note == nullptr || !note->autoPlayable.getValue() || isDisabledSystemNote(note)) continue;
    const int next = note->startNextNote.getValue();
    if (next == 1) {
      note->playDoneCB = NkNoteList::timeForNextNoteCB;
      note->playDoneData = this;
    }
    currentNote = note;
    currentIndex = i;
    note->play(1);
    if (next == 1) return;
    if (next == 2) {
      nextNoteAlarm->unschedule();
      nextNoteAlarm->setTimeFromNow(SbTime(static_cast<double>(note->nextNoteDelay.getValue())));
      nextNoteAlarm->schedule();
      return;
    }
  }
}

int NkNoteList::isAutoPlaying(void) { return currentNote != nullptr ? 1 : 0; }

void NkNoteList::startNextNote(void) {
  if (!isAutoPlaying()) return;
  const int c = currentIndex;
  currentIndex = c + 1;
  if (c < lastAutoPlayIndex)
    autoPlayNext();
  else if (finishCB != nullptr)
    finishCB(finishCBData, nullptr);
}

void NkNoteList::timeForNextNoteCB(void *data, SoSensor *) {
  static_cast<NkNoteList *>(data)->startNextNote();
}

void NkNoteList::killAllPlayers(void) {
  const int n = getNumChildren();
  for (int i = 0; i < n; ++i) {
    NkNote *note = noteAt(this, i);
    if (note == nullptr) continue;
    note->playDoneCB = nullptr;
    note->playDoneData = nullptr;
    if (note->isPlaying()) note->killPlayer();
  }
  if (pendingNote != nullptr) pendingNote->killPlayer();
}

void NkNoteList::pause(void) {
  if (nextNoteAlarm->isScheduled()) nextNoteAlarm->unschedule();
  killAllPlayers();
}

void NkNoteList::stop(void) {
  pause();
  currentIndex = 0;
  currentNote = nullptr;
}
