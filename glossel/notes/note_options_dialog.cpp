// The playback-options dialog of the notes, one for the whole process:
// NkNote::editNoteOptions, updateNoteOptionUI, disableNoteOptionUI,
// enableNoteOptionAutoPlayUI, updateNoteOptionPlayerPositionUI,
// updateNoteOptionMediaLengthUI, buildNoteOptionDialog, createAutoPlayParts,
// createNoteDataParts, createPlayerLocationParts, overwriteDialog,
// overwriteDialogCB, grabPlayerLocation, shellStructureNotifyCB,
// noteOptionClosedCB, noteOptionDialogCB, noteOptionFieldChangedCB and the
// statics noteOptionWidgetList, noteOptionDirtyCB, noteOptionFieldChanged,
// ignoreFieldChangedCB, dialogVisible, needToDeiconifyDialog, numLanguage;
// also the refreshers the rest of the note base calls
// (note_dialog_refresh.hpp).
#include <X11/Xlib.h>
#include <X11/Xmu/WinUtil.h>
#include <X11/cursorfont.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>
#include <Xm/PushBG.h>
#include <Xm/SeparatoG.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>
#include <X11/Shell.h>

#include <Inventor/SbTime.h>

#include <unistd.h>
#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/error_report.hpp"
#include "glossel/notes/note_dialog_refresh.hpp"
#include "glossel/notes/note_texts.hpp"
#include "platform/inventor-xt/SoXt.hpp"

Widget *NkNote::noteOptionWidgetList = nullptr;
void (*NkNote::noteOptionDirtyCB)(void) = nullptr;
int NkNote::noteOptionFieldChanged = 0;
int NkNote::ignoreFieldChangedCB = 0;
int NkNote::dialogVisible = 0;
int NkNote::needToDeiconifyDialog = 0;
const char *NkNote::numLanguage = nullptr;

namespace glossel_notes {
void refreshOptionsDialog(NkNote *note) { note->updateNoteOptionUI(); }
void refreshPlayerPosition(NkNote *note) { note->updateNoteOptionPlayerPositionUI(); }
void refreshMediaLength(NkNote *note) { note->updateNoteOptionMediaLengthUI(); }
}  // namespace glossel_notes

namespace {

using glossel_notes::resourceText;

// Indices into NkNote::noteOptionWidgetList.
enum {
  kShell = 0,
  kAuthor = 1,
  kDate = 2,
  kAutoPlay = 3,
  kStaysLabel = 4,
  kUntilClosed = 5,
  kFor = 6,
  kTimeField = 7,
  kTimeUnit = 8,
  kDuration = 9,
  kNextLabel = 10,
  kImmediately = 11,
  kAfter = 12,
  kDelayField = 13,
  kDelayUnit = 14,
  kWhenDone = 15,
  kDataLabel = 16,
  kInline = 17,
  kExternal = 18,
  kFileField = 19,
  kAccept = 20,
  kLocationLabel = 21,
  kPlayNote = 22,
  kGrab = 23,
  kWidgetCount = 24
};

// Made at their first use and kept for the life of the process.
Widget g_overwriteDialog = nullptr;
Cursor g_grabCursor = 0;

Widget at(int index) { return NkNote::noteOptionWidgetList[index]; }

bool shown() { return NkNote::dialogVisible && NkNote::noteOptionWidgetList != nullptr; }

// Numbers are formatted and read under NkNote::numLanguage when it is set,
// with the numeric locale put back to "C" right after.
class NumericLocale {
public:
  NumericLocale() {
    if (NkNote::numLanguage != nullptr) std::setlocale(LC_NUMERIC, NkNote::numLanguage);
  }
  ~NumericLocale() {
    if (NkNote::numLanguage != nullptr) std::setlocale(LC_NUMERIC, "C");
  }
  NumericLocale(const NumericLocale &) = delete;
  NumericLocale &operator=(const NumericLocale &) = delete;
};

std::string formatSeconds(float value) {
  char buffer[64];
  NumericLocale locale;
  // %.1f of the largest float is 41 characters.
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  return buffer;
}

// One positive, finite number read with "%f"; false for anything else.
bool parseSeconds(const char *text, float *value) {
  float v = 0.0f;
  int n;
  {
    NumericLocale locale;
    n = std::sscanf(text, "%f", &v);
  }
  if (n != 1 || !std::isfinite(v) || !(v > 0.0f)) return false;
  *value = v;
  return true;
}

void setLabel(Widget w, const std::string &text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text.c_str()));
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

// The dialog's own writes into its text fields do not count as typing.
void setFieldText(Widget w, const std::string &text) {
  NkNote::ignoreFieldChangedCB = 1;
  XmTextFieldSetString(w, const_cast<char *>(text.c_str()));
  NkNote::ignoreFieldChangedCB = 0;
}

std::string fieldText(Widget w) {
  char *text = XmTextFieldGetString(w);
  std::string out = text != nullptr ? text : "";
  XtFree(text);
  return out;
}

void setToggle(int index, bool state) {
  XmToggleButtonGadgetSetState(at(index), state ? True : False, False);
}

void setSensitive(int index, bool sensitive) { XtSetSensitive(at(index), sensitive ? True : False); }

// The chosen one-of-many toggle set, its companions cleared.
void selectAlone(int chosen, std::initializer_list<int> group) {
  for (int index : group) setToggle(index, index == chosen);
}

void focusCurrentItem() {
  Widget form = XtNameToWidget(at(kShell), "dialogForm");
  if (form != nullptr) XmProcessTraversal(form, XmTRAVERSE_CURRENT);
}

void callDirty() {
  if (NkNote::noteOptionDirtyCB != nullptr) NkNote::noteOptionDirtyCB();
}

// Xt's callback type carries the widget index as client data.
void dialogCallback(Widget w, XtPointer clientData, XtPointer callData) {
  NkNote::noteOptionDialogCB(w, static_cast<int>(reinterpret_cast<intptr_t>(clientData)), callData);
}

void addDialogCallback(int index, const char *callbackName) {
  XtAddCallback(at(index), callbackName, dialogCallback,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(index)));
}

void addFieldChangedCallback(int index) {
  XtAddCallback(at(index), XmNvalueChangedCallback, NkNote::noteOptionFieldChangedCB,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(index)));
}

Widget makeLabel(int index, const char *name, Widget parent) {
  Widget w = XtVaCreateWidget(name, xmLabelGadgetClass, parent, nullptr);
  if (index >= 0) NkNote::noteOptionWidgetList[index] = w;
  return w;
}

Widget makeToggle(int index, const char *name, Widget parent, bool oneOfMany) {
  Widget w = XtVaCreateWidget(name, xmToggleButtonGadgetClass, parent, XmNhighlightThickness, 0,
                              XmNindicatorType, oneOfMany ? XmONE_OF_MANY : XmN_OF_MANY, nullptr);
  NkNote::noteOptionWidgetList[index] = w;
  addDialogCallback(index, XmNvalueChangedCallback);
  return w;
}

Widget makeButton(int index, const char *name, Widget parent) {
  Widget w = XtVaCreateWidget(name, xmPushButtonGadgetClass, parent, XmNhighlightThickness, 0,
                              nullptr);
  NkNote::noteOptionWidgetList[index] = w;
  addDialogCallback(index, XmNactivateCallback);
  return w;
}

Widget makeField(int index, const char *name, Widget parent, short columns) {
  Widget w;
  if (columns > 0)
    w = XtVaCreateWidget(name, xmTextFieldWidgetClass, parent, XmNhighlightThickness, 1,
                         XmNcolumns, columns, nullptr);
  else
    w = XtVaCreateWidget(name, xmTextFieldWidgetClass, parent, XmNhighlightThickness, 1, nullptr);
  NkNote::noteOptionWidgetList[index] = w;
  return w;
}

// Form attachments: "below" puts the top edge offset pixels below another
// widget (or the form's top when null); "leftAt" offset pixels from the
// form's left edge; "rightOf" offset pixels right of another widget.
void below(Widget w, Widget above, int offset) {
  if (above == nullptr)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, offset, nullptr);
  else
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset,
                  nullptr);
}

void leftAt(Widget w, int offset) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, offset, nullptr);
}

void rightOf(Widget w, Widget left, int offset) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, offset,
                nullptr);
}

// The bottom edge offset pixels below the bottom edge of another widget.
void bottomBelowBottomOf(Widget w, Widget other, int offset) {
  XtVaSetValues(w, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, other,
                XmNbottomOffset, -offset, nullptr);
}

void levelWith(Widget w, Widget other) {
  XtVaSetValues(w, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, other, XmNtopOffset, 0,
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, other,
                XmNbottomOffset, 0, nullptr);
}

// leftAt and below together: the usual place of a row in the form.
void place(Widget w, int left, Widget above, int gap) {
  leftAt(w, left);
  below(w, above, gap);
}

// A "for/after <field> seconds" row: the toggle indented under another
// widget, the number field right of it (its bottom a little below the
// toggle's) and the unit label right of the field, level with the toggle.
void placeSecondsRow(Widget toggle, Widget above, Widget field, Widget unit) {
  place(toggle, 20, above, 5);
  rightOf(field, toggle, 3);
  bottomBelowBottomOf(field, toggle, 5);
  rightOf(unit, field, 3);
  levelWith(unit, toggle);
}

void manageChildren(Widget form) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(form, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  XtManageChildren(children, count);
}

// The directory part of a typed file name ("/" for a name just under the
// root); empty when the name has no "/".
std::string directoryOf(const std::string &name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return std::string();
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

void reportFileTrouble(NkNote *note, const char *detail, const std::string &name) {
  NkCommon::displayError(note->dataExternal ? "cannotMoveDataMsg" : "cannotSaveDataMsg", detail,
                         name.c_str(), nullptr);
}

// Steps of a committed file name after its typing flag was taken.
void commitFileName(NkNote *note) {
  const std::string name = fieldText(at(kFileField));
  const char *current = note->filename.getValue().getString();
  // An emptied field names no file: the refresh shows the note's name again.
  if (!name.empty() && name != current) {
    if (access(name.c_str(), R_OK) == 0) {
      note->overwriteDialog(name.c_str());
      return;
    }
    struct stat st;
    const std::string directory = directoryOf(name);
    if (stat(name.c_str(), &st) == 0 && access(name.c_str(), W_OK) != 0) {
      reportFileTrouble(note, "permissionDeniedMsg", name);
    } else if (directory.empty() || access(directory.c_str(), X_OK) == 0) {
      if (note->makeDataExternal(name.c_str(), 0)) selectAlone(kExternal, {kInline, kExternal});
    } else {
      reportFileTrouble(note, "nonexistentDirectoryMsg", name);
    }
  }
  note->updateNoteOptionUI();
  focusCurrentItem();
}

void commitNumber(NkNote *note, int index) {
  NkNote::noteOptionFieldChanged = 0;
  Widget w = at(index);
  const std::string text = fieldText(w);
  float value = 0.0f;
  SoSFFloat &field = index == kTimeField ? note->lifetime : note->nextNoteDelay;
  if (parseSeconds(text.c_str(), &value)) {
    field.setValue(value);
    if (index == kTimeField) {
      note->lifetimeType.setValue(1);
      selectAlone(kFor, {kUntilClosed, kFor, kDuration});
    } else {
      note->startNextNote.setValue(2);
      selectAlone(kAfter, {kImmediately, kAfter, kWhenDone});
    }
  }
  setFieldText(w, formatSeconds(field.getValue()));
  focusCurrentItem();
}

}  // namespace

void NkNote::editNoteOptions(void) {
  if (noteOptionWidgetList == nullptr) {
    // No display: there is nothing to show the dialog on.
    if (SoXt::getTopLevelWidget() == nullptr) return;
    buildNoteOptionDialog();
  }
  dialogVisible = 1;
  updateNoteOptionUI();
  SoXt::show(at(kShell));
}

void NkNote::updateNoteOptionUI(void) {
  noteToEdit = this;
  noteOptionFieldChanged = 0;
  if (!shown()) return;

  setToggle(kAutoPlay, autoPlayable.getValue() != FALSE);
  const short type = lifetimeType.getValue();
  setToggle(kUntilClosed, type == 0);
  setToggle(kFor, type == 1);
  setToggle(kDuration, type == 2);
  setFieldText(at(kTimeField), formatSeconds(lifetime.getValue()));

  const short next = startNextNote.getValue();
  setToggle(kImmediately, next == 0);
  setToggle(kAfter, next == 2);
  setToggle(kWhenDone, next == 1);
  setFieldText(at(kDelayField), formatSeconds(nextNoteDelay.getValue()));

  for (int index : {kAutoPlay, kAuthor, kDate, kInline, kDataLabel}) setSensitive(index, true);

  if (mediaLength == 0.0f) findMediaLength();
  enableNoteOptionAutoPlayUI(autoPlayable.getValue() != FALSE ? 1 : 0);
  updateNoteOptionMediaLengthUI();

  setToggle(kInline, !dataExternal);
  setToggle(kExternal, dataExternal != 0);
  if (!hasDataFile) {
    setFieldText(at(kFileField), "");
    setSensitive(kExternal, false);
    setSensitive(kFileField, false);
  } else {
    setFieldText(at(kFileField), filename.getValue().getString());
    setSensitive(kExternal, true);
    setSensitive(kFileField, true);
  }
  setSensitive(kAccept, false);
  updateNoteOptionPlayerPositionUI();

  setLabel(at(kAuthor), glossel_notes::substituteFirst(
                            resourceText("last_changed_by", "Last changed by %s"),
                            author.getValue().getString()));
  const std::string pattern = resourceText("date_format", "%c");
  setLabel(at(kDate), timestamp.getValue().formatDate(pattern.c_str()).getString());
}

void NkNote::disableNoteOptionUI(void) {
  noteToEdit = nullptr;
  if (!shown()) return;
  for (int index = 1; index < kWidgetCount; ++index) setSensitive(index, false);
}

void NkNote::enableNoteOptionAutoPlayUI(char autoPlay) {
  if (noteOptionWidgetList == nullptr) return;
  if (!autoPlay) {
    for (int index = kStaysLabel; index <= kWhenDone; ++index) setSensitive(index, false);
    return;
  }
  setSensitive(kStaysLabel, true);
  for (int index = kNextLabel; index <= kWhenDone; ++index) setSensitive(index, true);
  bool untilClosed, forSeconds, duration;
  if (!ownsPlayer) {
    untilClosed = true;
    forSeconds = duration = false;
  } else if (mediaLength == 0.0f) {
    untilClosed = forSeconds = true;
    duration = false;
  } else {
    untilClosed = forSeconds = false;
    duration = true;
    if (mediaLength < 0.0f) mediaLength = 0.0f;
  }
  setSensitive(kUntilClosed, untilClosed);
  for (int index : {kFor, kTimeField, kTimeUnit}) setSensitive(index, forSeconds);
  setSensitive(kDuration, duration);
}

void NkNote::updateNoteOptionPlayerPositionUI(void) {
  if (!shown()) return;
  const bool positionable = playerPositionable > 0;
  setSensitive(kLocationLabel, positionable);
  setSensitive(kPlayNote, positionable);
  setSensitive(kGrab, positionable && isPlaying());
}

void NkNote::updateNoteOptionMediaLengthUI(void) {
  if (!shown()) return;
  std::string text;
  {
    NumericLocale locale;
    const char *message = getDurationMsg();
    text = message != nullptr ? message : "";
  }
  setLabel(at(kDuration), text);
}

void NkNote::buildNoteOptionDialog(void) {
  noteOptionWidgetList = new Widget[kWidgetCount]();
  Widget top = SoXt::getTopLevelWidget();
  const std::string title = resourceText("title_option", "Glossel : Playback Options");
  Widget shell = XtVaCreatePopupShell(
      "NoteOptionsDialog", topLevelShellWidgetClass, top, XmNtitle, title.c_str(), XmNiconName,
      "Playback Options", XmNallowShellResize, True, XmNdeleteResponse, XmUNMAP,
      XmNmwmDecorations, MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE | MWM_DECOR_MENU,
      XmNmwmFunctions, MWM_FUNC_RESIZE | MWM_FUNC_MOVE | MWM_FUNC_CLOSE, nullptr);
  noteOptionWidgetList[kShell] = shell;

  Atom protocols = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_PROTOCOLS"), False);
  Atom deleteWindow = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddProtocolCallback(shell, protocols, deleteWindow, noteOptionClosedCB, nullptr);
  XtAddEventHandler(top, StructureNotifyMask, False, shellStructureNotifyCB, nullptr);

  Widget form = XtVaCreateWidget("dialogForm", xmFormWidgetClass, shell, nullptr);
  Widget autoPlayForm = createAutoPlayParts(form);
  Widget playerLocForm = createPlayerLocationParts(form);
  Widget noteDataForm = createNoteDataParts(form);
  Widget sep1 = XtVaCreateWidget("sep1", xmSeparatorGadgetClass, form, nullptr);
  Widget sep2 = XtVaCreateWidget("sep2", xmSeparatorGadgetClass, form, nullptr);
  Widget sep3 = XtVaCreateWidget("sep3", xmSeparatorGadgetClass, form, nullptr);
  Widget author = makeLabel(kAuthor, " ", form);
  Widget date = makeLabel(kDate, " ", form);

  const struct {
    Widget child, above;
    int offset;
  } rows[] = {{autoPlayForm, nullptr, 5}, {sep1, autoPlayForm, 5}, {playerLocForm, sep1, 5},
              {sep2, playerLocForm, 10},  {noteDataForm, sep2, 5}, {sep3, noteDataForm, 10},
              {author, sep3, 10},         {date, author, 3}};
  for (const auto &row : rows) {
    below(row.child, row.above, row.offset);
    XtVaSetValues(row.child, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5,
                  XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  }
  XtVaSetValues(author, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  XtVaSetValues(date, XmNalignment, XmALIGNMENT_BEGINNING, XmNbottomAttachment, XmATTACH_FORM,
                XmNbottomOffset, 10, nullptr);
  manageChildren(form);
  XtManageChild(form);
}

Widget NkNote::createAutoPlayParts(Widget dialogForm) {
  Widget form = XtVaCreateWidget("autoPlayForm", xmFormWidgetClass, dialogForm, nullptr);
  Widget check = makeToggle(kAutoPlay, "Include note in marker playback", form, false);
  Widget stays = makeLabel(kStaysLabel, "Note player stays", form);
  Widget untilClosed = makeToggle(kUntilClosed, "until user closes it", form, true);
  Widget forSeconds = makeToggle(kFor, "for", form, true);
  Widget time = makeField(kTimeField, "timeField", form, 4);
  Widget timeUnit = makeLabel(kTimeUnit, "seconds", form);
  Widget duration = makeToggle(kDuration, "for duration of media", form, true);
  Widget next = makeLabel(kNextLabel, "Start next note", form);
  Widget immediately = makeToggle(kImmediately, "immediately", form, true);
  Widget after = makeToggle(kAfter, "after", form, true);
  Widget delay = makeField(kDelayField, "delayField", form, 4);
  Widget delayUnit = makeLabel(kDelayUnit, "seconds", form);
  Widget whenDone = makeToggle(kWhenDone, "when this note is done", form, true);

  place(check, 0, nullptr, 5);
  place(stays, 0, check, 10);
  place(untilClosed, 20, stays, 5);
  placeSecondsRow(forSeconds, untilClosed, time, timeUnit);
  place(duration, 20, forSeconds, 5);
  place(next, 0, duration, 10);
  place(immediately, 20, next, 5);
  placeSecondsRow(after, immediately, delay, delayUnit);
  place(whenDone, 20, after, 5);

  for (int index : {kTimeField, kDelayField}) {
    addFieldChangedCallback(index);
    addDialogCallback(index, XmNactivateCallback);
    addDialogCallback(index, XmNlosingFocusCallback);
  }
  manageChildren(form);
  return form;
}

Widget NkNote::createPlayerLocationParts(Widget dialogForm) {
  Widget form = XtVaCreateWidget("playerLocForm", xmFormWidgetClass, dialogForm, nullptr);
  Widget label = makeLabel(kLocationLabel, "Note player location", form);
  Widget play = makeButton(kPlayNote, "Play Note", form);
  Widget grab = makeButton(kGrab, "Grab Window", form);
  place(label, 0, nullptr, 0);
  place(play, 20, label, 10);
  rightOf(grab, play, 10);
  below(grab, label, 10);
  manageChildren(form);
  return form;
}

Widget NkNote::createNoteDataParts(Widget dialogForm) {
  Widget form = XtVaCreateWidget("noteDataForm", xmFormWidgetClass, dialogForm, nullptr);
  Widget label = makeLabel(kDataLabel, "Note data is stored", form);
  Widget inlineData = makeToggle(kInline, "inline", form, true);
  Widget external = makeToggle(kExternal, "in external file", form, true);
  Widget file = makeField(kFileField, "fileField", form, 0);
  Widget accept = makeButton(kAccept, "Accept", form);
  place(label, 0, nullptr, 0);
  place(inlineData, 20, label, 5);
  place(external, 20, inlineData, 5);
  below(accept, external, 4);
  XtVaSetValues(accept, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
  below(file, external, 5);
  leftAt(file, 20);
  XtVaSetValues(file, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, accept, XmNrightOffset,
                5, nullptr);
  addFieldChangedCallback(kFileField);
  addDialogCallback(kFileField, XmNactivateCallback);
  manageChildren(form);
  return form;
}

void NkNote::overwriteDialog(const char *name) {
  if (g_overwriteDialog == nullptr) {
    Widget top = SoXt::getTopLevelWidget();
    if (top == nullptr) return;
    const std::string title = resourceText("title_overwrite", "Glossel : Overwrite Dialog");
    const std::string ok = resourceText("dialog_overwrite", "Overwrite");
    const std::string cancel = resourceText("dialog_cancel", "Cancel");
    XmString titleText = XmStringCreateLocalized(const_cast<char *>(title.c_str()));
    XmString okText = XmStringCreateLocalized(const_cast<char *>(ok.c_str()));
    XmString cancelText = XmStringCreateLocalized(const_cast<char *>(cancel.c_str()));
    Arg args[5];
    int n = 0;
    XtSetArg(args[n], XmNdialogTitle, titleText);
    ++n;
    XtSetArg(args[n], XmNokLabelString, okText);
    ++n;
    XtSetArg(args[n], XmNcancelLabelString, cancelText);
    ++n;
    XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
    ++n;
    XtSetArg(args[n], XmNautoUnmanage, False);
    ++n;
    g_overwriteDialog =
        XmCreateQuestionDialog(top, const_cast<char *>("Overwrite Dialog"), args, n);
    XmStringFree(titleText);
    XmStringFree(okText);
    XmStringFree(cancelText);
    XtUnmanageChild(XmMessageBoxGetChild(g_overwriteDialog, XmDIALOG_HELP_BUTTON));
    XtAddCallback(g_overwriteDialog, XmNokCallback, overwriteDialogCB, nullptr);
    XtAddCallback(g_overwriteDialog, XmNcancelCallback, overwriteDialogCB, nullptr);
  }
  const std::string question = glossel_notes::substituteFirst(
      resourceText("ovewrite_msg", "%s exists, overwrite ?"), name);
  XmString text = XmStringCreateLocalized(const_cast<char *>(question.c_str()));
  XtVaSetValues(g_overwriteDialog, XmNmessageString, text, nullptr);
  XmStringFree(text);
  XtManageChild(g_overwriteDialog);
}

void NkNote::overwriteDialogCB(Widget w, XtPointer, XtPointer callData) {
  XtUnmanageChild(w);
  const XmAnyCallbackStruct *cbs = static_cast<const XmAnyCallbackStruct *>(callData);
  if (cbs == nullptr || cbs->reason != XmCR_OK) return;
  // The note asked about may have gone while the question was open.
  NkNote *note = noteToEdit;
  if (note == nullptr || noteOptionWidgetList == nullptr) return;
  const std::string name = fieldText(at(kFileField));
  if (note->makeDataExternal(name.c_str(), 0)) selectAlone(kExternal, {kInline, kExternal});
  note->updateNoteOptionUI();
  focusCurrentItem();
}

void NkNote::grabPlayerLocation(void) {
  Display *display = SoXt::getDisplay();
  if (display == nullptr) return;
  if (g_grabCursor == 0) {
    g_grabCursor = XCreateFontCursor(display, XC_crosshair);
    XColor red, white;
    red.red = 0xffff;
    red.green = red.blue = 0;
    white.red = white.green = white.blue = 0xffff;
    red.flags = white.flags = DoRed | DoGreen | DoBlue;
    XRecolorCursor(display, g_grabCursor, &red, &white);
  }
  Window root = RootWindow(display, DefaultScreen(display));
  if (XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, g_grabCursor,
                   CurrentTime) != GrabSuccess) {
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return;
  }
  for (;;) {
    Window rootReturn = 0, child = 0;
    int rootX, rootY, winX, winY;
    unsigned int mask = 0;
    // On another screen the query gives no child: a press there points at
    // nothing on this one.
    if (!XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask))
      child = None;
    if (mask & Button1Mask) {
      Window frameRoot;
      int x, y;
      unsigned int frameWidth, frameHeight, border, depth;
      if (child != None &&
          XGetGeometry(display, child, &frameRoot, &x, &y, &frameWidth, &frameHeight, &border,
                       &depth)) {
        Window client = XmuClientWindow(display, child);
        Window clientRoot;
        int cx, cy;
        unsigned int clientWidth, clientHeight;
        if (XGetGeometry(display, client, &clientRoot, &cx, &cy, &clientWidth, &clientHeight,
                         &border, &depth)) {
          playerWidth.setValue(static_cast<short>(clientWidth));
          playerHeight.setValue(static_cast<short>(clientHeight));
          const int b = (static_cast<int>(frameWidth) - static_cast<int>(clientWidth)) / 2;
          playerLocationX.setValue(static_cast<short>(x + b));
          playerLocationY.setValue(static_cast<short>(
              y + (static_cast<int>(frameHeight) - static_cast<int>(clientHeight)) - b));
        }
      }
      break;
    }
    if (mask & (Button2Mask | Button3Mask)) break;
  }
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
}

void NkNote::shellStructureNotifyCB(Widget, XtPointer, XEvent *event, Boolean *) {
  if (noteOptionWidgetList == nullptr || event == nullptr) return;
  Widget shell = at(kShell);
  if (event->type == MapNotify) {
    if (needToDeiconifyDialog) {
      if (XtIsRealized(shell)) XtMapWidget(shell);
      needToDeiconifyDialog = 0;
    }
  } else if (event->type == UnmapNotify) {
    if (dialogVisible) {
      if (XtIsRealized(shell)) XtUnmapWidget(shell);
      needToDeiconifyDialog = 1;
    }
  }
}

void NkNote::noteOptionClosedCB(Widget, XtPointer, XtPointer) { dialogVisible = 0; }

void NkNote::noteOptionDialogCB(Widget w, int index, XtPointer) {
  NkNote *note = noteToEdit;
  if (note == nullptr || noteOptionWidgetList == nullptr) return;
  switch (index) {
    case kAutoPlay: {
      const bool on = XmToggleButtonGadgetGetState(w) != False;
      note->autoPlayable.setValue(on ? TRUE : FALSE);
      note->enableNoteOptionAutoPlayUI(on ? 1 : 0);
      break;
    }
    case kUntilClosed:
    case kFor:
    case kDuration:
      note->lifetimeType.setValue(index == kUntilClosed ? 0 : index == kFor ? 1 : 2);
      selectAlone(index, {kUntilClosed, kFor, kDuration});
      break;
    case kImmediately:
    case kAfter:
    case kWhenDone:
      note->startNextNote.setValue(index == kImmediately ? 0 : index == kAfter ? 2 : 1);
      selectAlone(index, {kImmediately, kAfter, kWhenDone});
      break;
    case kTimeField:
    case kDelayField:
      if (noteOptionFieldChanged) commitNumber(note, index);
      break;
    case kInline:
      note->makeDataInline();
      note->updateNoteOptionUI();
      break;
    case kExternal:
      // Clicking the chosen toggle again clears it in Motif; an external
      // note stays as it is (its file is not taken over a second time).
      if (!note->dataExternal) {
        const std::string name = fieldText(at(kFileField));
        if (!note->makeDataExternal(name.empty() ? nullptr : name.c_str(), 0))
          NkCommon::displayError("cannotMakeExternalMsg", nullptr, nullptr, nullptr);
      }
      note->updateNoteOptionUI();
      break;
    case kFileField:
    case kAccept:
      setSensitive(kAccept, false);
      if (!noteOptionFieldChanged) return;  // nothing typed: not even the dirty call
      noteOptionFieldChanged = 0;
      commitFileName(note);
      break;
    case kPlayNote:
      note->play(0);
      break;
    case kGrab:
      note->grabPlayerLocation();
      break;
    default:
      break;
  }
  callDirty();
}

void NkNote::noteOptionFieldChangedCB(Widget w, XtPointer, XtPointer) {
  if (ignoreFieldChangedCB) return;
  if (noteOptionWidgetList != nullptr && w == at(kFileField)) setSensitive(kAccept, true);
  noteOptionFieldChanged = 1;
}
