// NkMarkerSequencer: the class, construction and destruction, reading, the
// list of markers, playing, and the markers' callbacks.  Defines
// NkMarkerSequencer::initClass, the constructor and destructor,
// readInstance, getNumMarkers, getMarker, findMarker, appendMarker,
// insertMarker, removeMarker, moveMarker, setCurrentMarker,
// setCurrentIndex, getCurrentIndex, getLastPlayedIndex, playNextMarker,
// killLastPlay, hideNotes, pickMarker, unpickMarker, markerSelCB,
// markerDeselCB and markerDonePlayingCB.  The dialog is in
// marker_list_dialog.cpp, the icon bars in sequencer_icon_bars.cpp.
#include "glossel/notes/NkMarkerSequencer.h"

#include <Inventor/SoInput.h>
#include <Inventor/fields/SoFieldData.h>
#include <Xm/List.h>

#include <cstdint>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/class_fields_guard.hpp"
#include "glossel/notes/sequencer_internal.hpp"
#include "platform/inventor-xt/SoXt.hpp"

SO_NODE_SOURCE(NkMarkerSequencer);

namespace glossel_notes {

int sequencerIndex(NkMarkerSequencer *seq, int i) {
  return i >= 0 && i < seq->getNumMarkers() ? i : -1;
}

NkNoteList *sequencerNotes(NkMarkerSequencer *seq, int i) {
  NkMarker *m = seq->getMarker(i);
  return m != nullptr ? static_cast<NkNoteList *>(m->getPart("notes", TRUE)) : nullptr;
}

}  // namespace glossel_notes

using glossel_notes::sequencerIndex;
using glossel_notes::sequencerNotes;

namespace {

void installCallbacks(NkMarkerSequencer *seq, NkMarker *m) {
  m->selectionCB = NkMarkerSequencer::markerSelCB;
  m->selectionCBData = seq;
  m->deselectionCB = NkMarkerSequencer::markerDeselCB;
  m->deselectionCBData = seq;
}

// A marker leaving the sequencer keeps no pointer to it: its two
// callbacks, and the finish callback play-all put on its note list.  What
// points at another sequencer (a marker shared by two) stays.
void releaseMarker(NkMarkerSequencer *seq, NkMarker *m) {
  if (m->selectionCBData == seq) {
    m->selectionCB = nullptr;
    m->selectionCBData = nullptr;
  }
  if (m->deselectionCBData == seq) {
    m->deselectionCB = nullptr;
    m->deselectionCBData = nullptr;
  }
  NkNoteList *notes = static_cast<NkNoteList *>(m->getPart("notes", FALSE));
  if (notes != nullptr && notes->finishCB == NkMarkerSequencer::markerDonePlayingCB &&
      notes->finishCBData == seq) {
    notes->finishCB = nullptr;
    notes->finishCBData = nullptr;
  }
}

void addListItem(NkMarkerSequencer *seq, NkMarker *m, int position) {
  if (!seq->listShown || seq->widgets[glossel_notes::kSlotList] == nullptr) return;
  XmString s = glossel_notes::sequencerItem(m);
  XmListAddItemUnselected(seq->widgets[glossel_notes::kSlotList], s, position);
  XmStringFree(s);
}

}  // namespace

void NkMarkerSequencer::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (NkMarkerSequencer::classTypeId != SoType::badType()) return;
  SO_NODE_INIT_CLASS(NkMarkerSequencer, SoNode, "Node");
}

NkMarkerSequencer::NkMarkerSequencer(void) {
  SO_NODE_CONSTRUCTOR(NkMarkerSequencer);
  SO_NODE_ADD_FIELD(sequence, (nullptr));
  sequence.setNum(0);
  sequence.setDefault(TRUE);
  pickCB = nullptr;
  pickCBData = nullptr;
  unpickCB = nullptr;
  unpickCBData = nullptr;
  deleteCB = nullptr;
  deleteCBData = nullptr;
  currentIndex = -1;
  lastPlayedIndex = -1;
  playAllFlag = 0;
  listShown = 0;
  hiddenWithMainWindow = 0;
  widgets = new Widget[glossel_notes::kSequencerSlots]();
}

NkMarkerSequencer::~NkMarkerSequencer(void) {
  for (int i = 0; i < getNumMarkers(); ++i) {
    NkMarker *m = getMarker(i);
    if (m != nullptr) releaseMarker(this, m);
  }
  sequence.deleteValues(0);
  Widget shell = widgets[glossel_notes::kSlotShell];
  if (shell != nullptr && SoXt::getTopLevelWidget() != nullptr)
    XtRemoveEventHandler(SoXt::getTopLevelWidget(), StructureNotifyMask, False, shellStructureNotifyCB, this);
  for (int k = 0; k < iconBars.getLength(); ++k) {
    Widget gl = static_cast<Widget>(glxWidgets[k]);
    Widget bar = static_cast<Widget>(iconBars[k]);
    XtRemoveEventHandler(gl, StructureNotifyMask, False, glxStackingOrderChangeCB, this);
    XtRemoveCallback(gl, XmNdestroyCallback, glxDestroyedCB, this);
    XtRemoveCallback(bar, XmNdestroyCallback, glxButtonsDestroyedCB, this);
    XtDestroyWidget(bar);
  }
  glxWindows.truncate(0);
  glxWidgets.truncate(0);
  iconBars.truncate(0);
  glxParents.truncate(0);
  if (shell != nullptr) XtDestroyWidget(shell);
  delete[] widgets;
}

SbBool NkMarkerSequencer::readInstance(SoInput *in, unsigned short flags) {
  // Fields a file describes stay with this read, not with the class: a
  // sequencer read inside this one (a value of sequence) meets the class's
  // own list, not this instance's extras.
  glossel_notes::ClassFieldsGuard ownFields(this);
  const SbBool ok = inherited::readInstance(in, flags);
  ownFields.restore();
  if (!ok) return ok;
  for (int i = 0; i < getNumMarkers(); ++i) {
    NkMarker *m = getMarker(i);
    if (m != nullptr) installCallbacks(this, m);
  }
  // Binary files before 2.1 write a child count after every node.
  if (in->isBinary() && in->getIVVersion() < 2.1f) {
    int32_t discarded;
    in->read(discarded);
  }
  return ok;
}

int NkMarkerSequencer::getNumMarkers(void) { return sequence.getNum(); }

NkMarker *NkMarkerSequencer::getMarker(int i) {
  if (i < 0 || i >= sequence.getNum()) return nullptr;
  SoNode *n = sequence[i];
  return n != nullptr && n->isOfType(NkMarker::getClassTypeId()) ? static_cast<NkMarker *>(n) : nullptr;
}

int NkMarkerSequencer::findMarker(const NkMarker *marker) {
  if (marker == nullptr) return -1;
  for (int i = 0; i < sequence.getNum(); ++i)
    if (sequence[i] == marker) return i;
  return -1;
}

int NkMarkerSequencer::appendMarker(NkMarker *marker) {
  if (marker == nullptr) return -1;
  const int i = getNumMarkers();
  sequence.set1Value(i, marker);
  installCallbacks(this, marker);
  addListItem(this, marker, i + 1);
  return i;
}

void NkMarkerSequencer::insertMarker(NkMarker *marker, int i) {
  if (marker == nullptr) return;
  const int n = getNumMarkers();
  if (i < 0) i = 0;
  if (i > n) i = n;
  if (i < n) sequence.insertSpace(i, 1);
  sequence.set1Value(i, marker);
  installCallbacks(this, marker);
  addListItem(this, marker, i + 1);
}

void NkMarkerSequencer::removeMarker(int i) {
  if (sequencerIndex(this, i) < 0) return;
  NkMarker *m = getMarker(i);
  if (m != nullptr) releaseMarker(this, m);
  sequence.deleteValues(i, 1);
  if (listShown && widgets[glossel_notes::kSlotList] != nullptr)
    XmListDeletePos(widgets[glossel_notes::kSlotList], i + 1);
}

void NkMarkerSequencer::moveMarker(int from, int to) {
  NkMarker *m = getMarker(from);
  if (m == nullptr) return;
  m->ref();
  removeMarker(from);
  insertMarker(m, to);
  m->unref();
}

void NkMarkerSequencer::setCurrentMarker(NkMarker *marker) {
  currentIndex = marker != nullptr ? findMarker(marker) : -1;
  if (currentIndex == lastPlayedIndex) lastPlayedIndex = -1;
  setCurrentIndex(currentIndex);
}

void NkMarkerSequencer::setCurrentIndex(int i) {
  currentIndex = sequencerIndex(this, i);
  NkMarker *m = getMarker(currentIndex);
  if (NkCommon::editMode == 1 && m != nullptr) m->showNotes();
  if (listShown) highlightMarker(currentIndex);
}

int NkMarkerSequencer::getCurrentIndex(void) { return sequencerIndex(this, currentIndex); }

int NkMarkerSequencer::getLastPlayedIndex(void) { return sequencerIndex(this, lastPlayedIndex); }

void NkMarkerSequencer::playNextMarker(void) {
  const int count = getNumMarkers();
  if (count == 0) return;
  killLastPlay();
  const int cur = sequencerIndex(this, currentIndex);
  const int last = sequencerIndex(this, lastPlayedIndex);
  int next;
  if (cur == -1) {
    next = 0;
  } else if (cur == last) {
    // The current marker has played: on to the one after it.
    hideNotes(cur);
    if (cur < count - 1) next = cur + 1;
    else next = playAllFlag ? -1 : 0;
  } else {
    // The user chose a marker that has not played yet.
    next = cur;
  }
  NkNoteList *curNotes = sequencerNotes(this, cur);
  if (playAllFlag && curNotes != nullptr) {
    NkNoteList *notes = curNotes;
    notes->finishCB = nullptr;
    notes->finishCBData = nullptr;
  }
  if (next == -1) {
    if (cur != -1) unpickMarker(cur);
    setCurrentIndex(-1);
    lastPlayedIndex = -1;
    return;
  }
  pickMarker(next);
  NkNoteList *notes = sequencerNotes(this, next);
  if (notes == nullptr) return;  // a value that is no marker plays nothing
  // Play-all goes on from the current marker.  When the pick did not make
  // the marker current (edit mode 2 without a pick hook that does), the
  // next play would choose this marker again: a marker without notes,
  // which finishes at once, would restart the chain for ever.  This
  // marker then plays alone.
  if (playAllFlag && sequencerIndex(this, currentIndex) == next) {
    notes->finishCB = markerDonePlayingCB;
    notes->finishCBData = this;
  }
  lastPlayedIndex = currentIndex;
  notes->autoPlay();
}

void NkMarkerSequencer::killLastPlay(void) {
  NkNoteList *notes = sequencerNotes(this, sequencerIndex(this, currentIndex));
  if (notes != nullptr) notes->stop();
}

void NkMarkerSequencer::hideNotes(int i) {
  NkMarker *m = getMarker(i);
  if (m != nullptr) m->hideNotes();
}

void NkMarkerSequencer::pickMarker(int i) {
  if (NkCommon::editMode == 2) {
    NkMarker *m = getMarker(i);
    if (pickCB != nullptr && m != nullptr) pickCB(pickCBData, m);
    return;
  }
  hideNotes(sequencerIndex(this, currentIndex));
  setCurrentIndex(i);
  NkMarker *m = getMarker(i);
  if (m != nullptr) m->showNotes();
  lastPlayedIndex = -1;
}

void NkMarkerSequencer::unpickMarker(int i) {
  if (NkCommon::editMode == 2) {
    NkMarker *m = getMarker(i);
    if (unpickCB != nullptr && m != nullptr) unpickCB(unpickCBData, m);
    return;
  }
  hideNotes(i);
  lastPlayedIndex = -1;
}

void NkMarkerSequencer::markerSelCB(void *data, NkMarker *marker) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(data);
  const int i = seq->findMarker(marker);
  if (i >= 0) seq->pickMarker(i);
}

void NkMarkerSequencer::markerDeselCB(void *data, NkMarker *) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(data);
  seq->setCurrentIndex(-1);
  seq->lastPlayedIndex = -1;
}

void NkMarkerSequencer::markerDonePlayingCB(void *data, SoAction *) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(data);
  if (seq->playAllFlag) seq->playNextMarker();
}
