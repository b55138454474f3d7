// Refreshers of the playback-options dialog that notes call when they
// change what it shows (hidden; defined in note_options_dialog.cpp; they
// only record the note shown while the dialog is not on the screen).
#ifndef GLOSSEL_NOTES_NOTE_DIALOG_REFRESH_HPP
#define GLOSSEL_NOTES_NOTE_DIALOG_REFRESH_HPP

class NkNote;

namespace glossel_notes {

void refreshOptionsDialog(NkNote *note);
void refreshPlayerPosition(NkNote *note);
void refreshMediaLength(NkNote *note);

}  // namespace glossel_notes

#endif
