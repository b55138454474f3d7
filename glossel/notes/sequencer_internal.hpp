// What the sequencer's three source files share (hidden): index checks,
// a marker's note list, the button images and the list's item strings.
#ifndef GLOSSEL_NOTES_SEQUENCER_INTERNAL_HPP
#define GLOSSEL_NOTES_SEQUENCER_INTERNAL_HPP

#include "glossel/notes/NkMarkerSequencer.h"

class NkNoteList;

namespace glossel_notes {

// The widget slots of the dialog that hold no button.
enum SequencerSlot {
  kSlotShell = 3,
  kSlotList = 10,
  kSlotPlayerLabel = 11,
  kSlotDelete = 12,
  kSlotReorderLabel = 13,
  kSequencerSlots = 16
};

// i when it is an index of seq's list, else -1.
int sequencerIndex(NkMarkerSequencer *seq, int i);
// Marker i's note list (made when missing); null outside the list.
NkNoteList *sequencerNotes(NkMarkerSequencer *seq, int i);
// The marker's list item text: its label, or "<unnamed marker>".
XmString sequencerItem(NkMarker *marker);

// The XPM images of the buttons, by code; null for codes without one.
const char *const *sequencerButtonImage(int code);

}  // namespace glossel_notes

#endif
