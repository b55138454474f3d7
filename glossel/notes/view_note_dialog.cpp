// The view note's confirm dialog: NkViewNote::createDialog (the message
// dialog "Confirm View Dialog", opened where the last one was closed, the
// first just right of the application's top-level window) and
// NkViewNote::createDialogCB (OK stores the camera's view).
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>

#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkViewNote.h"
#include "glossel/notes/note_texts.hpp"
#include "platform/inventor-xt/SoXt.hpp"

namespace {

XmString compound(const std::string &text) {
  return XmStringCreateLocalized(const_cast<char *>(text.c_str()));
}

void moveShell(Widget shell) {
  XtVaSetValues(shell, XmNx, static_cast<Position>(NkViewNote::dialogLocation[0]), XmNy,
                static_cast<Position>(NkViewNote::dialogLocation[1]), nullptr);
}

}  // namespace

void NkViewNote::createDialog(const char *message, NkViewNote *note) {
  if (note == nullptr) return;
  Widget top = SoXt::getTopLevelWidget();
  if (top == nullptr) return;
  if (note->noteDialog == nullptr) {
    if (dialogLocation[0] < 0) {
      Position x = 0, y = 0;
      Dimension width = 0;
      XtVaGetValues(top, XmNx, &x, XmNy, &y, XmNwidth, &width, nullptr);
      dialogLocation.setValue(static_cast<short>(x + width), static_cast<short>(y));
    }
    XmString title =
        compound(glossel_notes::resourceText("title_view", "Glossel : Confirm View Dialog"));
    Arg args[5];
    int n = 0;
    XtSetArg(args[n], XmNautoUnmanage, False);
    ++n;
    XtSetArg(args[n], XmNdialogTitle, title);
    ++n;
    XtSetArg(args[n], XmNdefaultPosition, False);
    ++n;
    XtSetArg(args[n], XmNx, static_cast<Position>(dialogLocation[0]));
    ++n;
    XtSetArg(args[n], XmNy, static_cast<Position>(dialogLocation[1]));
    ++n;
    Widget dialog =
        XmCreateMessageDialog(top, const_cast<char *>("Confirm View Dialog"), args, n);
    XmStringFree(title);
    XtAddCallback(dialog, XmNokCallback, createDialogCB, note);
    XtAddCallback(dialog, XmNcancelCallback, createDialogCB, note);
    XtAddCallback(dialog, XmNhelpCallback, createDialogCB, note);
    Widget help = XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON);
    if (help != nullptr) XtUnmanageChild(help);
    Widget shell = XtParent(dialog);
    // The window manager's close goes to the note alone.
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    if (dialogLocation[0] >= 0) moveShell(shell);
    Atom deleteWindow = XInternAtom(XtDisplay(top), "WM_DELETE_WINDOW", False);
    XmAddWMProtocolCallback(shell, deleteWindow, NkNote::windowClosedCB, note);
    note->noteDialog = dialog;
  } else if (dialogLocation[0] >= 0) {
    moveShell(XtParent(note->noteDialog));
  }
  XmString text = compound(message != nullptr ? message : "");
  XtVaSetValues(note->noteDialog, XmNmessageString, text, nullptr);
  XmStringFree(text);
  XtManageChild(note->noteDialog);
  // Managing places a dialog shell; the stored place holds.
  if (dialogLocation[0] >= 0) moveShell(XtParent(note->noteDialog));
}

void NkViewNote::createDialogCB(Widget, XtPointer clientData, XtPointer callData) {
  NkViewNote *note = static_cast<NkViewNote *>(clientData);
  const XmAnyCallbackStruct *cb = static_cast<const XmAnyCallbackStruct *>(callData);
  Widget dialog = note->noteDialog;
  if (dialog == nullptr) return;
  Position x = 0, y = 0;
  XtVaGetValues(XtParent(dialog), XmNx, &x, XmNy, &y, nullptr);
  dialogLocation.setValue(x, y);
  XtUnmanageChild(dialog);
  const int reason = cb != nullptr ? cb->reason : XmCR_OK;
  if (reason == XmCR_CANCEL) {
    if (!note->isPlaying()) {
      note->currentIcon = note->inactiveIcon;
      note->touch();
    }
    if (note->pendingData && note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
    return;
  }
  if (reason == XmCR_OK) {
    SoCamera *camera = sceneCamera();
    if (camera != nullptr) {
      note->position.setValue(camera->position.getValue());
      note->orientation.setValue(camera->orientation.getValue());
      note->focalDistance.setValue(camera->focalDistance.getValue());
      if (camera->isOfType(SoPerspectiveCamera::getClassTypeId())) {
        note->isPerspectiveCamera.setValue(TRUE);
        note->height.setValue(static_cast<SoPerspectiveCamera *>(camera)->heightAngle.getValue());
      } else {
        note->isPerspectiveCamera.setValue(FALSE);
        if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
          note->height.setValue(static_cast<SoOrthographicCamera *>(camera)->height.getValue());
      }
      if (note->pendingData && note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
    }
  }
  if (!note->isPlaying()) {
    note->currentIcon = note->inactiveIcon;
    note->touch();
  }
}
