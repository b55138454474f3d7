// What the playback-options dialog tests share: the program's resources
// (message names shown as their own texts, so a dialog's text names the
// message it shows), a note kind whose dialog-facing members the test sets,
// the Xt loop pump, the dialog's widgets by name, the texts of labels and
// error dialogs, and a temporary directory removed at the end.
#ifndef GLOSSEL_NOTES_TEST_OPTIONS_FIXTURE_HPP
#define GLOSSEL_NOTES_TEST_OPTIONS_FIXTURE_HPP

// gtest first: X11 headers define None and Bool.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSubNode.h>
#include <X11/IntrinsicP.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/keysym.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/SoSFDelayedData.h"
#include "platform/inventor-xt/SoXt.hpp"
#include "tests/glossel/notes/support/scratch_files.hpp"
#include "tests/glossel/notes/support/xt_test_support.hpp"

namespace options_test {

// Message and detail names show as themselves, "%s" after a message.
inline const char kResources[] =
    "Glossel.cannotMakeExternalMsg: cannotMakeExternalMsg\n"
    "Glossel.cannotMoveDataMsg: cannotMoveDataMsg %s\n"
    "Glossel.cannotSaveDataMsg: cannotSaveDataMsg %s\n"
    "Glossel.permissionDeniedMsg: permissionDeniedMsg\n"
    "Glossel.nonexistentDirectoryMsg: nonexistentDirectoryMsg\n"
    "Glossel.duration_generic: for duration of media\n";

// A note kind (SO_NODE_SOURCE in option_note.cpp) whose player, data file, media length and duration text the
// test chooses; it keeps a medium (suffix ".tst").
class NkOptionNote : public NkNote {
  SO_NODE_HEADER(NkOptionNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkOptionNote, NkNote, "NkNote"); }
  NkOptionNote() { SO_NODE_CONSTRUCTOR(NkOptionNote); }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  const char *getFileSuffix(void) override { return ".tst"; }
  int usingMediaData(void) override { return 1; }
  int isPlaying(void) const override { return playing; }
  void play(int autoPlay) override {
    ++plays;
    lastAutoPlay = autoPlay;
    playing = 1;
    NkNote::play(autoPlay);
  }
  void findMediaLength(void) override {
    ++lengthQueries;
    mediaLength = measuredLength;
  }
  const char *getDurationMsg(void) override {
    return durationText.empty() ? NkNote::getDurationMsg() : durationText.c_str();
  }
  int playing = 0;
  int plays = 0;
  int lastAutoPlay = -1;
  int lengthQueries = 0;
  float measuredLength = 0.0f;
  std::string durationText;

protected:
  ~NkOptionNote() override = default;
};

// A note kind whose player and editor are real programs run through the
// note's helper processes: the player sleeps until stopped, the editor
// ends at once; the recording it leaves measures `recordedLength`.
class NkProgramNote : public NkNote {
  SO_NODE_HEADER(NkProgramNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkProgramNote, NkNote, "NkNote"); }
  NkProgramNote() { SO_NODE_CONSTRUCTOR(NkProgramNote); }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  void play(int autoPlay) override { playExternal(autoPlay); }
  void edit(void) override { editExternal(); }
  void invokeExternalPlayer(int) override {
    execlp("sleep", "sleep", "30", static_cast<char *>(nullptr));
    _exit(127);
  }
  void invokeExternalEditor(void) override {
    execlp("true", "true", static_cast<char *>(nullptr));
    _exit(127);
  }
  void findMediaLength(void) override { mediaLength = recordedLength; }
  const char *getDurationMsg(void) override {
    text = "lasts " + std::to_string(static_cast<int>(mediaLength)) + " s";
    return text.c_str();
  }
  float recordedLength = 0.0f;
  std::string text;

protected:
  ~NkProgramNote() override = default;
};

using notes_test_support::pump;
using notes_test_support::removeTree;
using notes_test_support::stringResource;
using notes_test_support::textOf;

inline std::string labelOf(Widget w) { return stringResource(w, XmNlabelString); }

inline Widget option(int index) { return NkNote::noteOptionWidgetList[index]; }

// A widget of the dialog by name ("*" + name under the shell).
inline Widget named(const std::string &name) {
  return XtNameToWidget(option(0), ("*" + name).c_str());
}

inline bool isSet(int index) { return XmToggleButtonGadgetGetState(option(index)) != False; }
inline bool sensitive(int index) { return XtIsSensitive(option(index)) != False; }

inline std::string fieldText(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string out = t != nullptr ? t : "";
  XtFree(t);
  return out;
}

// Typing: Motif calls the field's value-changed callbacks.
inline void type(Widget field, const char *text) { XmTextFieldSetString(field, const_cast<char *>(text)); }

// Return in a text field: its "activate" action with a key press.
inline void pressReturn(Widget field) {
  XKeyEvent key = {};
  key.type = KeyPress;
  key.display = XtDisplay(field);
  key.window = XtWindowOfObject(field);
  key.keycode = XKeysymToKeycode(key.display, XK_Return);
  XtCallActionProc(field, "activate", reinterpret_cast<XEvent *>(&key), nullptr, 0);
}

// The field loses the keyboard focus.
inline void leave(Widget field) {
  XmTextVerifyCallbackStruct cbs = {};
  cbs.reason = XmCR_LOSING_FOCUS;
  XtCallCallbacks(field, XmNlosingFocusCallback, &cbs);
}

// A click on a toggle: its state flips and its callbacks run.
inline void click(int index) {
  XmToggleButtonGadgetSetState(option(index), isSet(index) ? False : True, True);
}

inline void push(int index) {
  XmAnyCallbackStruct cbs = {};
  cbs.reason = XmCR_ACTIVATE;
  XtCallCallbacks(option(index), XmNactivateCallback, &cbs);
}

// Every popup shell of the top-level widget whose child has this name.
inline std::vector<Widget> popupChildren(const char *name) {
  std::vector<Widget> found;
  Widget top = SoXt::getTopLevelWidget();
  for (Cardinal i = 0; i < top->core.num_popups; ++i) {
    Widget shell = top->core.popup_list[i];
    if (shell->core.being_destroyed) continue;
    Widget child = XtNameToWidget(shell, name);
    if (child != nullptr) found.push_back(child);
  }
  return found;
}

// The texts of the error dialogs now shown, message and detail on lines.
inline std::vector<std::string> errorTexts() {
  std::vector<std::string> texts;
  for (Widget box : popupChildren("errorDialog")) texts.push_back(stringResource(box, XmNmessageString));
  return texts;
}

inline void destroyErrorDialogs() {
  for (Widget box : popupChildren("errorDialog")) XtDestroyWidget(XtParent(box));
  pump(5);
}

inline void setResource(const char *name, const char *value) {
  XrmDatabase db = XrmGetDatabase(SoXt::getDisplay());
  XrmPutStringResource(&db, (std::string("Glossel.") + name).c_str(), value);
}

// Puts the program's resources on the server, for SoXt::init to read.
inline bool putServerResources() {
  return notes_test_support::putServerResources(kResources, sizeof kResources - 1);
}

// A button of a message box pressed.
inline void answer(Widget box, unsigned char which) {
  XmPushButtonCallbackStruct cbs = {};
  cbs.reason = XmCR_ACTIVATE;
  XtCallCallbacks(XmMessageBoxGetChild(box, which), XmNactivateCallback, &cbs);
}

inline void writeFile(const std::string &path, const std::string &content) {
  notes_test_support::putFile(path, content);
}

inline std::string readFile(const std::string &path) { return notes_test_support::fileText(path); }

inline bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A fresh directory, removed with what is in it.
class TempDir {
public:
  TempDir() {
    char name[] = "/tmp/options_test_XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~TempDir() { removeTree(path_); }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// The process's temporary directory: the notes' temporary files go there
// (the first note chooses the directory for good), and so do the tests'.
inline const TempDir &processTemp() {
  static TempDir temp;
  return temp;
}

// Once per process: TMPDIR, the resources on the server, the Xt component
// with a 200 by 100 main window shown, the note classes.
inline bool setUpProcess() {
  static bool done = false;
  if (done) return SoXt::getTopLevelWidget() != nullptr;
  done = true;
  setenv("TMPDIR", processTemp().path().c_str(), 1);
  if (!putServerResources()) return false;
  Widget top = SoXt::init("optionsTest", "OptionsTest");
  if (top == nullptr) return false;
  SoSFDelayedData::initClass();
  NkNote::initClass();
  NkOptionNote::initClass();
  NkProgramNote::initClass();
  XtVaSetValues(top, XmNwidth, 200, XmNheight, 100, nullptr);
  SoXt::show(top);
  pump(20);
  return true;
}

}  // namespace options_test

#endif
