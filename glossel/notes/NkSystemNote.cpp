// NkSystemNote: the class, its field, disableFlag, the prompt dialog and
// the overrides.  The command runs in the helper's grandchild
// (invokeExternalPlayer), which leads a process group of its own: the base
// stops a player that leads a group through the whole group.
#include "glossel/notes/NkSystemNote.h"

#include <Xm/SelectioB.h>
#include <unistd.h>

#include <cstdlib>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/prompt_note_support.hpp"

SO_NODE_SOURCE(NkSystemNote);

namespace pn = glossel_notes::prompt_notes;

// Read once when the library loads: the ids of the process that loaded it.
int NkSystemNote::disableFlag =
    pn::systemCallsDisabledFor(getuid(), geteuid(), getgid(), getegid());

void NkSystemNote::initClass(void) {
  if (NkNote::getClassTypeId() == SoType::badType()) NkNote::initClass();
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (classTypeId == SoType::badType()) {
    SO_NODE_INIT_CLASS(NkSystemNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
}

NkSystemNote::NkSystemNote(void) {
  SO_NODE_CONSTRUCTOR(NkSystemNote);
  SO_NODE_ADD_FIELD(command, (""));
  mediaData.setDefault(TRUE);
  hasDataFile = 0;
  dataExternal = 0;
  // The kind's own defaults: not written.
  startNextNote.setValue(2);
  startNextNote.setDefault(TRUE);
  nextNoteDelay.setValue(5.0f);
  nextNoteDelay.setDefault(TRUE);
  setIconData(24, 24, pn::inactiveIconPixels(pn::SYSTEM_ICON));
  setActiveIconData(pn::activeIconPixels(pn::SYSTEM_ICON));
}

NkSystemNote::~NkSystemNote() {
  killPlayer();
  killEditor();
  // The dialog's callbacks hold this note: the dialog goes with it.
  if (noteDialog != nullptr) XtDestroyWidget(XtParent(noteDialog));
  noteDialog = nullptr;
}

void NkSystemNote::edit(void) {
  NkNote::edit();
  createDialog(
      pendingData
          ? pn::resourceText("system_note_new_msg", "Enter a system command for the new Note")
          : pn::resourceText("system_note_edit_msg", "Edit the system command for this Note"),
      this);
}

void NkSystemNote::play(int autoPlay) {
  if (disableFlag) {
    NkCommon::displayError("sysCallDisableMsg", nullptr, nullptr, nullptr);
    return;
  }
  if (command.getValue().getLength() == 0) {
    NkCommon::displayError("sysCallEmptyMsg", nullptr, nullptr, nullptr);
    return;
  }
  playExternal(autoPlay);
}

int NkSystemNote::isEditing(void) const {
  return noteDialog != nullptr && XtIsManaged(noteDialog) ? TRUE : FALSE;
}

void NkSystemNote::killEditor(void) {
  if (noteDialog != nullptr && XtIsManaged(noteDialog)) XtUnmanageChild(noteDialog);
  NkNote::killEditor();
}

int NkSystemNote::gatherPendingData(int) { return FALSE; }

// Twice the field name "command" and once its type name "SFString".
int NkSystemNote::estimateDiskSpaceRequired(int binary) {
  return NkNote::estimateDiskSpaceRequired(binary) + command.getValue().getLength() + 22;
}

int NkSystemNote::getUndoWeight(void) { return 724; }

void NkSystemNote::invokeExternalPlayer(int) {
  // The group's id becomes this process's id: stopping the player stops
  // the shell, the command and whatever the command started.
  setpgid(0, 0);
  const int status = std::system(command.getValue().getString());
  // 256 and up: the command exited non-zero; negative: no shell.
  if (status < 0 || status >= 256) _exit(255);
  _exit(status);
}

void NkSystemNote::externalPlayerFailed(void) {
  NkCommon::displayError("unableToExecuteMsg", "unableToExecuteMsgPart2", nullptr,
                         command.getValue().getString());
}

void NkSystemNote::createDialog(const char *prompt, NkSystemNote *note) {
  if (note->noteDialog == nullptr) {
    note->noteDialog = pn::createPromptDialog(
        "Enter System Command", pn::resourceText("title_system", "Glossel : System Command"),
        createDialogCB, note);
    if (note->noteDialog == nullptr) return;
    XtUnmanageChild(XmSelectionBoxGetChild(note->noteDialog, XmDIALOG_HELP_BUTTON));
  }
  pn::showPromptDialog(note->noteDialog, prompt, note->command.getValue().getString());
}

void NkSystemNote::createDialogCB(Widget, XtPointer clientData, XtPointer callData) {
  NkSystemNote *note = static_cast<NkSystemNote *>(clientData);
  const XmSelectionBoxCallbackStruct *cbs =
      static_cast<const XmSelectionBoxCallbackStruct *>(callData);
  XtUnmanageChild(note->noteDialog);
  if (!note->isPlaying()) {
    note->currentIcon = note->inactiveIcon;
    note->touch();
  }
  if (cbs->reason == XmCR_CANCEL) {
    if (note->pendingData && note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
    return;
  }
  if (cbs->reason == XmCR_OK) {
    // An empty command is taken here and refused at play.
    note->command.setValue(pn::compoundText(cbs->value).getString());
    if (note->pendingData && note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
  }
}
