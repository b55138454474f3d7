// The text note's dialog: NkTextNote::createDialog (the template dialog
// "Text Block" with the scrolled text "info text", under an unmapped shell
// of its own) and NkTextNote::createDialogCB (OK, Close and Cancel).
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <string>

#include "glossel/notes/NkTextNote.h"
#include "glossel/notes/note_dialog_refresh.hpp"
#include "glossel/notes/note_texts.hpp"
#include "platform/inventor-xt/SoXt.hpp"

namespace {

// The button labels, made once per process.
XmString g_okLabel = nullptr;
XmString g_closeLabel = nullptr;
XmString g_cancelLabel = nullptr;

XmString compound(const std::string &text) {
  return XmStringCreateLocalized(const_cast<char *>(text.c_str()));
}

void makeLabels() {
  if (g_okLabel != nullptr) return;
  g_okLabel = compound(glossel_notes::resourceText("dialog_ok", "OK"));
  g_closeLabel = compound(glossel_notes::resourceText("dialog_close", "Close"));
  g_cancelLabel = compound(glossel_notes::resourceText("dialog_cancel", "Cancel"));
}

// The two backgrounds of the text area, from the application's resources.
struct Backgrounds {
  Pixel editable;
  Pixel readOnly;
};

void readBackgrounds(Widget top) {
  static XtResource resources[] = {
      {const_cast<char *>("textFieldBackground"), const_cast<char *>("TextFieldBackground"),
       const_cast<char *>(XtRPixel), sizeof(Pixel), XtOffsetOf(Backgrounds, editable),
       const_cast<char *>(XtRString), const_cast<char *>("Black")},
      {const_cast<char *>("readOnlyBackground"), const_cast<char *>("ReadOnlyBackground"),
       const_cast<char *>(XtRPixel), sizeof(Pixel), XtOffsetOf(Backgrounds, readOnly),
       const_cast<char *>(XtRString), const_cast<char *>("Black")},
  };
  Backgrounds b = {0, 0};
  XtGetApplicationResources(top, &b, resources, XtNumber(resources), nullptr, 0);
  NkTextNote::textBgPixel = b.editable;
  NkTextNote::textReadOnlyBgPixel = b.readOnly;
  NkTextNote::textColorInitialized = 1;
}

void build(NkTextNote *note, Widget top) {
  Display *display = XtDisplay(top);
  const int screen = 0;
  Widget shell = XtVaCreatePopupShell(
      "textNoteShell", topLevelShellWidgetClass, top, XmNmappedWhenManaged, False, XmNx,
      static_cast<Position>(DisplayWidth(display, screen) / 2), XmNy,
      static_cast<Position>(DisplayHeight(display, screen) / 2), XmNwidth, 1, XmNheight, 1,
      nullptr);
  XtRealizeWidget(shell);
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNautoUnmanage, False);
  ++n;
  XtSetArg(args[n], XmNokLabelString, g_okLabel);
  ++n;
  XtSetArg(args[n], XmNcancelLabelString, g_cancelLabel);
  ++n;
  XtSetArg(args[n], XmNdefaultButton, nullptr);
  ++n;
  Widget dialog = XmCreateTemplateDialog(shell, const_cast<char *>("Text Block"), args, n);
  n = 0;
  Arg targs[5];
  XtSetArg(targs[n], XmNeditMode, XmMULTI_LINE_EDIT);
  ++n;
  XtSetArg(targs[n], XmNhighlightThickness, 1);
  ++n;
  XtSetArg(targs[n], XmNwordWrap, True);
  ++n;
  XtSetArg(targs[n], XmNscrollBarDisplayPolicy, XmSTATIC);
  ++n;
  XtSetArg(targs[n], XmNscrollHorizontal, False);
  ++n;
  Widget text = XmCreateScrolledText(dialog, const_cast<char *>("info text"), targs, n);
  XtManageChild(text);
  if (!NkTextNote::textColorInitialized) readBackgrounds(top);
  XtAddCallback(dialog, XmNcancelCallback, NkTextNote::createDialogCB, note);
  Widget dialogShell = XtParent(dialog);
  // The window manager's close goes to the note alone.
  XtVaSetValues(dialogShell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(dialogShell, deleteWindow, NkNote::windowClosedCB, note);
  note->dialogShell = shell;
  note->noteDialog = dialog;
  note->textWidget = text;
}

}  // namespace

void NkTextNote::createDialog(const char *title, NkTextNote *note) {
  if (note == nullptr) return;
  Widget top = SoXt::getTopLevelWidget();
  if (top == nullptr) return;
  makeLabels();
  if (note->noteDialog == nullptr) build(note, top);
  Widget dialog = note->noteDialog;
  Widget text = note->textWidget;
  XtRemoveAllCallbacks(dialog, XmNokCallback);
  XtAddCallback(dialog, XmNokCallback, createDialogCB, note);
  XmString titleString = compound(title != nullptr ? title : "");
  Widget okButton = XmMessageBoxGetChild(dialog, XmDIALOG_OK_BUTTON);
  Widget cancelButton = XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON);
  if (note->editMode == 1) {
    XtVaSetValues(text, XmNeditable, True, XmNbackground, textBgPixel, nullptr);
    XtVaSetValues(dialog, XmNdialogTitle, titleString, XmNokLabelString, g_okLabel,
                  XmNdefaultButton, nullptr, XmNinitialFocus, text, nullptr);
    if (cancelButton != nullptr) XtManageChild(cancelButton);
  } else {
    XtVaSetValues(text, XmNeditable, False, XmNbackground, textReadOnlyBgPixel, nullptr);
    XtVaSetValues(dialog, XmNdialogTitle, titleString, XmNokLabelString, g_closeLabel,
                  XmNdefaultButton, okButton, XmNinitialFocus, okButton, nullptr);
    if (cancelButton != nullptr) XtUnmanageChild(cancelButton);
  }
  XmStringFree(titleString);
  XmTextSetString(text, const_cast<char *>(note->localText.getString()));
  XtVaSetValues(text, XmNrows, static_cast<short>(note->rows), XmNcolumns,
                static_cast<short>(note->columns), nullptr);
  short x = 0, y = 0, width = 0, height = 0;
  bool place = false;
  if (note->playerWidth.getValue() > 0) {
    x = note->playerLocationX.getValue();
    y = note->playerLocationY.getValue();
    width = note->playerWidth.getValue();
    height = note->playerHeight.getValue();
    place = true;
  } else if (note->dialogWidth > 0) {
    x = note->dialogX;
    y = note->dialogY;
    width = note->dialogWidth;
    height = note->dialogHeight;
    place = true;
  }
  if (place) {
    XtVaSetValues(dialog, XmNdefaultPosition, False, XmNwidth, static_cast<Dimension>(width),
                  XmNheight, static_cast<Dimension>(height > 0 ? height : 1), nullptr);
    XtVaSetValues(XtParent(dialog), XmNx, static_cast<Position>(x), XmNy, static_cast<Position>(y),
                  nullptr);
  }
  XtManageChild(dialog);
  if (XtIsRealized(XtParent(dialog)))
    XRaiseWindow(XtDisplay(dialog), XtWindow(XtParent(dialog)));
}

void NkTextNote::createDialogCB(Widget, XtPointer clientData, XtPointer callData) {
  NkTextNote *note = static_cast<NkTextNote *>(clientData);
  const XmAnyCallbackStruct *cb = static_cast<const XmAnyCallbackStruct *>(callData);
  Widget dialog = note->noteDialog;
  if (dialog == nullptr) return;
  // The dialog's place on the screen is its shell's.
  Position x = 0, y = 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(XtParent(dialog), XmNx, &x, XmNy, &y, nullptr);
  XtVaGetValues(dialog, XmNwidth, &width, XmNheight, &height, nullptr);
  note->dialogX = x;
  note->dialogY = y;
  note->dialogWidth = static_cast<short>(width);
  note->dialogHeight = static_cast<short>(height);
  XtUnmanageChild(dialog);
  if (NkNote::noteToEdit == note) glossel_notes::refreshPlayerPosition(note);
  if (cb != nullptr && cb->reason == XmCR_CANCEL) {
    note->currentIcon = note->inactiveIcon;
    note->touch();
    if (note->pendingData && note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
    return;
  }
  if (note->editMode == 1) {
    char *typed = XmTextGetString(note->textWidget);
    note->loadFromString(typed);
    XtFree(typed);
    if (note->checkFilename()) note->blastDataToExternalFile();
    if (!note->dataExternal) note->wasImported.setValue(FALSE);
    if (note->pendingData && note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
  }
  note->currentIcon = note->inactiveIcon;
  note->touch();
  if (note->autoPlaying) {
    note->autoPlaying = 0;
    if (note->lifetimeType.getValue() == 0 && note->playDoneCB != nullptr) {
      SoSensorCB *done = note->playDoneCB;
      void *data = note->playDoneData;
      note->playDoneCB = nullptr;
      note->playDoneData = nullptr;
      done(data, nullptr);
    }
  }
}
