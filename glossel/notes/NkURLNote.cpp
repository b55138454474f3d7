// NkURLNote: the class, its field and statics, the prompt and Continue
// dialogs, the page alarm and the overrides.  The link script runs in the
// helper's grandchild (invokeExternalPlayer); the shared browser's id is
// kept from the started and ended records of the helpers
// (updateStaticProcessId).
#include "glossel/notes/NkURLNote.h"

#include <Inventor/SbTime.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/SelectioB.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/note_dialog_refresh.hpp"
#include "glossel/notes/prompt_note_support.hpp"
#include "platform/inventor-xt/SoXt.hpp"

SO_NODE_SOURCE(NkURLNote);

namespace pn = glossel_notes::prompt_notes;

pid_t NkURLNote::WWWPlayerProcessId = -1;

namespace {

const char kLinkRunner[] = "/usr/lib/Glossel/linkrunner";

const char *webTitle() { return pn::resourceText("title_web", "Glossel : World Wide Web Link"); }

void showInactive(NkNote *note) {
  note->currentIcon = note->inactiveIcon;
  note->touch();
}

}  // namespace

void NkURLNote::initClass(void) {
  if (NkNote::getClassTypeId() == SoType::badType()) NkNote::initClass();
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (classTypeId == SoType::badType()) {
    SO_NODE_INIT_CLASS(NkURLNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
}

NkURLNote::NkURLNote(void) {
  SO_NODE_CONSTRUCTOR(NkURLNote);
  SO_NODE_ADD_FIELD(url, (""));
  // The kind's own defaults: not written.
  startNextNote.setValue(1);
  startNextNote.setDefault(TRUE);
  nextNoteDelay.setValue(5.0f);
  nextNoteDelay.setDefault(TRUE);
  mediaData.setDefault(TRUE);
  hasDataFile = 0;
  dataExternal = 0;
  // The browser outlives the note's play; the script gets the geometry as
  // an argument.
  ownsPlayer = 0;
  usePlayerResourceFile = 0;
  setIconData(24, 24, pn::inactiveIconPixels(pn::URL_ICON));
  setActiveIconData(pn::activeIconPixels(pn::URL_ICON));
  playing = 0;
  continueDialog = nullptr;
  pageAlarm = new SoAlarmSensor(alarmCB, this);
}

NkURLNote::~NkURLNote() {
  if (playerProcessId != WWWPlayerProcessId) {
    ownsPlayer = 1;
    killPlayerProcessId();
  }
  pageAlarm->unschedule();
  delete pageAlarm;
  pageAlarm = nullptr;
  killPlayer();
  killEditor();
  // The dialogs' callbacks hold this note: the dialogs go with it.
  if (continueDialog != nullptr) XtDestroyWidget(XtParent(continueDialog));
  continueDialog = nullptr;
  if (noteDialog != nullptr) XtDestroyWidget(XtParent(noteDialog));
  noteDialog = nullptr;
}

void NkURLNote::killWWWPlayerProcess(void) {
  // 0 would signal the application's own process group.
  if (WWWPlayerProcessId > 0) kill(WWWPlayerProcessId, SIGTERM);
  WWWPlayerProcessId = -1;
}

void NkURLNote::edit(void) {
  NkNote::edit();
  createDialog(pendingData
                   ? pn::resourceText("url_note_new_msg",
                                      "Enter a Universal Resource Locator (URL) for the new Note")
                   : pn::resourceText("url_note_edit_msg",
                                      "Edit the Universal Resource Locator (URL) for this Note"),
               this);
}

void NkURLNote::play(int autoPlay) {
  playing = 0;
  currentIcon = activeIcon;
  touch();
  if (autoPlay) autoPlaying = 1;
  // A script of an earlier play still running is stopped now (when the
  // base stops players), not in playExternal after the browser check: a
  // browser stopped there would be handed to the new script as alive.
  if (playerChildId > 0) killPlayerProcessId();
  if (WWWPlayerProcessId != -1) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld", static_cast<long>(WWWPlayerProcessId));
    struct stat st;
    // The browser is gone: forgotten, the script is told "-1".
    if (stat(path, &st) != 0) updateStaticProcessId(WWWPlayerProcessId);
  }
  playExternal(autoPlay);
  if (autoPlay && startNextNote.getValue() == 1) {
    createURLFinishedDialog(this);
    playing = 1;
  } else {
    playing = 0;
  }
}

int NkURLNote::isPlaying(void) const { return playing; }

int NkURLNote::isEditing(void) const {
  return noteDialog != nullptr && XtIsManaged(noteDialog) ? TRUE : FALSE;
}

void NkURLNote::killPlayer(void) {
  // A stopped note no longer plays; its browser stays.
  playing = 0;
  if (pageAlarm != nullptr) pageAlarm->unschedule();
  if (!isEditing()) showInactive(this);
  if (noteToEdit == this) glossel_notes::refreshPlayerPosition(this);
  if (continueDialog != nullptr && XtIsManaged(continueDialog)) XtUnmanageChild(continueDialog);
}

void NkURLNote::killEditor(void) {
  if (noteDialog != nullptr && XtIsManaged(noteDialog)) XtUnmanageChild(noteDialog);
  NkNote::killEditor();
}

int NkURLNote::gatherPendingData(int) { return FALSE; }

// Twice the name "URL" and once the type name "SFString".
int NkURLNote::estimateDiskSpaceRequired(int binary) {
  return NkNote::estimateDiskSpaceRequired(binary) + url.getValue().getLength() + 14;
}

int NkURLNote::getUndoWeight(void) { return 736; }

void NkURLNote::invokeExternalPlayer(int) {
  char geometry[64];
  if (playerWidth.getValue() > 0)
    std::snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", playerWidth.getValue(),
                  playerHeight.getValue(), playerLocationX.getValue(), playerLocationY.getValue());
  else
    std::snprintf(geometry, sizeof geometry, "NONE");
  char browser[32];
  std::snprintf(browser, sizeof browser, "%ld", static_cast<long>(WWWPlayerProcessId));
  char *argv[] = {const_cast<char *>(kLinkRunner), const_cast<char *>(url.getValue().getString()),
                  geometry, browser, nullptr};
  execv(kLinkRunner, argv);
  _exit(1);
}

void NkURLNote::externalPlayerFailed(void) {
  NkCommon::displayError("noBrowserMsg", "noBrowserMsgPart2", url.getValue().getString(), nullptr);
}

void NkURLNote::updateStaticProcessId(long pid) {
  if (WWWPlayerProcessId == -1) {
    if (!(autoPlaying && startNextNote.getValue() == 1)) {
      pageAlarm->unschedule();
      pageAlarm->setTimeFromNow(SbTime(1.0));
      pageAlarm->schedule();
    }
    WWWPlayerProcessId = static_cast<pid_t>(pid);
  } else if (pid == WWWPlayerProcessId) {
    WWWPlayerProcessId = -1;
  }
}

void NkURLNote::alarmCB(void *data, SoSensor *) {
  NkURLNote *note = static_cast<NkURLNote *>(data);
  note->playing = 0;
  note->autoPlaying = 0;
  showInactive(note);
}

void NkURLNote::createDialog(const char *prompt, NkURLNote *note) {
  if (note->noteDialog == nullptr) {
    note->noteDialog = pn::createPromptDialog("Enter Universal Resource Locator (URL)", webTitle(),
                                              createDialogCB, note);
    if (note->noteDialog == nullptr) return;
    pn::setLabel(note->noteDialog, XmNhelpLabelString, pn::resourceText("dialog_cancel", "Cancel"));
    pn::setLabel(note->noteDialog, XmNcancelLabelString, pn::resourceText("dialog_clear", "Clear"));
  }
  pn::showPromptDialog(note->noteDialog, prompt, note->url.getValue().getString());
}

void NkURLNote::createDialogCB(Widget, XtPointer clientData, XtPointer callData) {
  NkURLNote *note = static_cast<NkURLNote *>(clientData);
  const XmSelectionBoxCallbackStruct *cbs =
      static_cast<const XmSelectionBoxCallbackStruct *>(callData);
  switch (cbs->reason) {
    case XmCR_CANCEL:  // the button labelled Clear
      pn::setLabel(note->noteDialog, XmNtextString, "");
      return;
    case XmCR_HELP:  // the button labelled Cancel
      XtUnmanageChild(note->noteDialog);
      if (!note->isPlaying()) showInactive(note);
      if (note->pendingData && note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
      return;
    case XmCR_OK:
      XtUnmanageChild(note->noteDialog);
      note->url.setValue(pn::compoundText(cbs->value).getString());
      if (!note->isPlaying()) showInactive(note);
      if (note->pendingData && note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
      return;
    default:
      return;
  }
}

void NkURLNote::createURLFinishedDialog(NkURLNote *note) {
  if (note->continueDialog == nullptr) {
    Widget top = SoXt::getTopLevelWidget();
    if (top == nullptr) return;
    XmString title = XmStringCreateLocalized(const_cast<char *>(webTitle()));
    Arg args[2];
    int n = 0;
    XtSetArg(args[n], XmNautoUnmanage, False);
    ++n;
    XtSetArg(args[n], XmNdialogTitle, title);
    ++n;
    note->continueDialog =
        XmCreateMessageDialog(top, const_cast<char *>("Continue Dialog"), args, n);
    XmStringFree(title);
    pn::setLabel(note->continueDialog, XmNcancelLabelString,
                 pn::resourceText("dialog_continue", "Continue"));
    XtAddCallback(note->continueDialog, XmNcancelCallback, createURLFinishedDialogCB, note);
    Widget shell = XtParent(note->continueDialog);
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Atom protocols = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_PROTOCOLS"), False);
    Atom close = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
    XmAddProtocolCallback(shell, protocols, close, createURLFinishedDialogCB, note);
  }
  XtUnmanageChild(XmMessageBoxGetChild(note->continueDialog, XmDIALOG_OK_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(note->continueDialog, XmDIALOG_HELP_BUTTON));
  pn::setLabel(
      note->continueDialog, XmNmessageString,
      pn::resourceText("url_note_play_msg", "Click Continue when Finished Viewing WWW Page"));
  XtManageChild(note->continueDialog);
}

void NkURLNote::createURLFinishedDialogCB(Widget, XtPointer clientData, XtPointer) {
  NkURLNote *note = static_cast<NkURLNote *>(clientData);
  if (note->continueDialog != nullptr && XtIsManaged(note->continueDialog))
    XtUnmanageChild(note->continueDialog);
  showInactive(note);
  const int wasAutoPlaying = note->autoPlaying;
  note->playing = 0;
  note->autoPlaying = 0;
  // The flags are cleared first: the next note may start from playDoneCB.
  if (wasAutoPlaying && note->lifetimeType.getValue() == 0 && note->playDoneCB != nullptr) {
    SoSensorCB *cb = note->playDoneCB;
    void *cbData = note->playDoneData;
    note->playDoneCB = nullptr;
    note->playDoneData = nullptr;
    cb(cbData, nullptr);
  }
}
