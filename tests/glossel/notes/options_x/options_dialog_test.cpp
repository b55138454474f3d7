// The playback-options dialog under a private Xvfb with no window manager:
// its widgets by name, the seconds and file-name fields typed into and
// committed, the one-of-many choices, the data place and the overwrite
// question, the sensitivity by note kind, the author and date lines from
// the program's resources, the main window iconified and restored, the
// window manager's close (a WM_DELETE_WINDOW message), and a note
// destroyed while shown.
#include "tests/glossel/notes/options_x/options_fixture.hpp"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/PushBG.h>
#include <Xm/Protocols.h>

#include <clocale>
#include <cmath>
#include <ctime>

namespace {

using namespace options_test;

int g_dirty = 0;
void countDirty() { ++g_dirty; }

enum {
  kShell = 0, kAuthor, kDate, kAutoPlay, kStays, kUntilClosed, kFor, kTime, kTimeUnit, kDuration,
  kNext, kImmediately, kAfter, kDelay, kDelayUnit, kWhenDone, kDataLabel, kInline, kExternal,
  kFile, kAccept, kLocation, kPlayNote, kGrab
};

class OptionsDialog : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(setUpProcess()) << "no X server"; }

  void SetUp() override {
    g_dirty = 0;
    NkNote::noteOptionDirtyCB = countDirty;
    note_ = makeNote();
    note_->editNoteOptions();
    pump(10);
    g_dirty = 0;
  }
  void TearDown() override {
    destroyErrorDialogs();
    for (Widget q : popupChildren("Overwrite Dialog")) XtUnmanageChild(q);
    if (note_ != nullptr) note_->unref();
    note_ = nullptr;
    NkNote::noteOptionDirtyCB = nullptr;
    NkNote::numLanguage = nullptr;
    setResource("last_changed_by", "Last changed by %s");
    setResource("date_format", "%c");
    pump(5);
  }

  static NkOptionNote *makeNote() {
    NkOptionNote *n = new NkOptionNote;
    n->ref();
    n->author.setValue("alice");
    return n;
  }

  // An inline note whose medium waits in a file of the test directory.
  void giveMedium(const std::string &content) {
    const std::string data = processTemp() / ("medium" + std::to_string(++media_) + ".tst");
    writeFile(data, content);
    note_->setDataFilename(data.c_str(), 1);
  }

  void refresh() { note_->updateNoteOptionUI(); }

  static int media_;
  NkOptionNote *note_ = nullptr;
};

int OptionsDialog::media_ = 0;

// ---- the widgets ----

TEST_F(OptionsDialog, BuildsItsWidgetsUnderTheirNames) {
  struct Expected {
    const char *name;
    WidgetClass cls;
    const char *form;
  };
  const Expected expected[24] = {
      {"NoteOptionsDialog", topLevelShellWidgetClass, nullptr},
      {" ", xmLabelGadgetClass, "dialogForm"},
      {" ", xmLabelGadgetClass, "dialogForm"},
      {"Include note in marker playback", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"Note player stays", xmLabelGadgetClass, "autoPlayForm"},
      {"until user closes it", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"for", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"timeField", xmTextFieldWidgetClass, "autoPlayForm"},
      {"seconds", xmLabelGadgetClass, "autoPlayForm"},
      {"for duration of media", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"Start next note", xmLabelGadgetClass, "autoPlayForm"},
      {"immediately", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"after", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"delayField", xmTextFieldWidgetClass, "autoPlayForm"},
      {"seconds", xmLabelGadgetClass, "autoPlayForm"},
      {"when this note is done", xmToggleButtonGadgetClass, "autoPlayForm"},
      {"Note data is stored", xmLabelGadgetClass, "noteDataForm"},
      {"inline", xmToggleButtonGadgetClass, "noteDataForm"},
      {"in external file", xmToggleButtonGadgetClass, "noteDataForm"},
      {"fileField", xmTextFieldWidgetClass, "noteDataForm"},
      {"Accept", xmPushButtonGadgetClass, "noteDataForm"},
      {"Note player location", xmLabelGadgetClass, "playerLocForm"},
      {"Play Note", xmPushButtonGadgetClass, "playerLocForm"},
      {"Grab Window", xmPushButtonGadgetClass, "playerLocForm"},
  };
  ASSERT_NE(NkNote::noteOptionWidgetList, nullptr);
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    Widget w = option(i);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(XtName(w), expected[i].name);
    EXPECT_EQ(XtClass(w), expected[i].cls);
    if (expected[i].form != nullptr) {
      EXPECT_STREQ(XtName(XtParent(w)), expected[i].form);
    }
    if (expected[i].cls == xmToggleButtonGadgetClass || expected[i].cls == xmPushButtonGadgetClass ||
        expected[i].cls == xmTextFieldWidgetClass) {
      Dimension highlight = 99;
      XtVaGetValues(w, XmNhighlightThickness, &highlight, nullptr);
      EXPECT_EQ(highlight, expected[i].cls == xmTextFieldWidgetClass ? 1 : 0);
    }
    // Labels show their names, except the duration toggle and the two
    // lines the refresh writes.
    if (i >= 3 && i != kDuration && expected[i].cls != xmTextFieldWidgetClass) {
      EXPECT_EQ(labelOf(w), expected[i].name);
    }
  }
  EXPECT_EQ(XtParent(option(kShell)), SoXt::getTopLevelWidget());
  EXPECT_EQ(XtParent(XtParent(option(kAuthor))), option(kShell));
  char *title = nullptr, *iconName = nullptr;
  int decorations = 0, functions = 0;
  unsigned char deleteResponse = 0;
  XtVaGetValues(option(kShell), XmNtitle, &title, XmNiconName, &iconName, XmNmwmDecorations,
                &decorations, XmNmwmFunctions, &functions, XmNdeleteResponse, &deleteResponse,
                nullptr);
  EXPECT_STREQ(title, "Glossel : Playback Options");
  EXPECT_STREQ(iconName, "Playback Options");
  EXPECT_EQ(decorations, 30);
  EXPECT_EQ(functions, 38);
  EXPECT_EQ(deleteResponse, XmUNMAP);
  short columns = 0;
  XtVaGetValues(option(kTime), XmNcolumns, &columns, nullptr);
  EXPECT_EQ(columns, 4);
  XtVaGetValues(option(kDelay), XmNcolumns, &columns, nullptr);
  EXPECT_EQ(columns, 4);
  // Opening again keeps the same dialog.
  Widget shell = option(kShell);
  note_->editNoteOptions();
  EXPECT_EQ(option(kShell), shell);
}

// Where the form attachments put the widgets, in the form's pixels.
TEST_F(OptionsDialog, ArrangesTheFormsAsAttached) {
  pump(20);
  auto geometry = [](Widget w, Position *x, Position *y, Dimension *width, Dimension *height) {
    XtVaGetValues(w, XmNx, x, XmNy, y, XmNwidth, width, XmNheight, height, nullptr);
  };
  Position x6, y6, x7, y7, x8, y8, x5, y5;
  Dimension w6, h6, w7, h7, w8, h8, w5, h5;
  geometry(option(kUntilClosed), &x5, &y5, &w5, &h5);
  geometry(option(kFor), &x6, &y6, &w6, &h6);
  geometry(option(kTime), &x7, &y7, &w7, &h7);
  geometry(option(kTimeUnit), &x8, &y8, &w8, &h8);
  EXPECT_EQ(x5, 20);
  EXPECT_EQ(x6, 20);
  EXPECT_EQ(y6, y5 + static_cast<Position>(h5) + 5);
  EXPECT_EQ(x7, x6 + static_cast<Position>(w6) + 3);
  EXPECT_EQ(y7 + static_cast<Position>(h7), y6 + static_cast<Position>(h6) + 5);
  EXPECT_EQ(x8, x7 + static_cast<Position>(w7) + 3);
  EXPECT_EQ(y8, y6);
  EXPECT_EQ(h8, h6);
  Position xf, yf, xa, ya;
  Dimension wf, hf, wa, ha, formWidth;
  geometry(option(kFile), &xf, &yf, &wf, &hf);
  geometry(option(kAccept), &xa, &ya, &wa, &ha);
  XtVaGetValues(XtParent(option(kAccept)), XmNwidth, &formWidth, nullptr);
  EXPECT_EQ(xf, 20);
  EXPECT_EQ(xf + static_cast<Position>(wf) + 5, xa);
  EXPECT_EQ(xa + static_cast<Position>(wa), static_cast<Position>(formWidth));
  Position xp, yp, xg, yg;
  Dimension wp, hp, wg, hg;
  geometry(option(kPlayNote), &xp, &yp, &wp, &hp);
  geometry(option(kGrab), &xg, &yg, &wg, &hg);
  EXPECT_EQ(xp, 20);
  EXPECT_EQ(xg, xp + static_cast<Position>(wp) + 10);
  EXPECT_EQ(yg, yp);
  // The dialog form's rows: the two lines at the bottom, 5 from the sides.
  Position xd, yd, xl, yl;
  Dimension wd, hd, wl, hl, dialogWidth, dialogHeight;
  geometry(option(kDate), &xd, &yd, &wd, &hd);
  geometry(option(kAuthor), &xl, &yl, &wl, &hl);
  XtVaGetValues(XtParent(option(kDate)), XmNwidth, &dialogWidth, XmNheight, &dialogHeight,
                nullptr);
  EXPECT_EQ(xd, 5);
  EXPECT_EQ(xd + static_cast<Position>(wd) + 5, static_cast<Position>(dialogWidth));
  EXPECT_EQ(yd, yl + static_cast<Position>(hl) + 3);
  EXPECT_EQ(yd + static_cast<Position>(hd) + 10, static_cast<Position>(dialogHeight));
}

TEST_F(OptionsDialog, ShowsTheNotesValues) {
  note_->autoPlayable.setValue(FALSE);
  note_->lifetimeType.setValue(2);
  note_->lifetime.setValue(7.25f);
  note_->startNextNote.setValue(0);
  note_->nextNoteDelay.setValue(0.04f);
  note_->editNoteOptions();
  EXPECT_EQ(NkNote::noteToEdit, note_);
  EXPECT_EQ(NkNote::dialogVisible, 1);
  EXPECT_FALSE(isSet(kAutoPlay));
  EXPECT_FALSE(isSet(kUntilClosed));
  EXPECT_FALSE(isSet(kFor));
  EXPECT_TRUE(isSet(kDuration));
  EXPECT_EQ(fieldText(option(kTime)), "7.2");  // one digit, as printf rounds 7.25
  EXPECT_TRUE(isSet(kImmediately));
  EXPECT_FALSE(isSet(kAfter));
  EXPECT_FALSE(isSet(kWhenDone));
  EXPECT_EQ(fieldText(option(kDelay)), "0.0");
  EXPECT_TRUE(isSet(kInline));
  EXPECT_FALSE(isSet(kExternal));
  EXPECT_EQ(labelOf(option(kAuthor)), "Last changed by alice");
  EXPECT_FALSE(sensitive(kAccept));
  // The dialog's own writes are not typing.
  EXPECT_EQ(NkNote::noteOptionFieldChanged, 0);
  EXPECT_EQ(g_dirty, 0);
}

// ---- the seconds fields ----

TEST_F(OptionsDialog, ReturnCommitsTypedSeconds) {
  type(option(kTime), "12.34");
  EXPECT_EQ(NkNote::noteOptionFieldChanged, 1);
  pressReturn(option(kTime));
  EXPECT_FLOAT_EQ(note_->lifetime.getValue(), 12.34f);
  EXPECT_EQ(note_->lifetimeType.getValue(), 1);
  EXPECT_FALSE(isSet(kUntilClosed));
  EXPECT_TRUE(isSet(kFor));
  EXPECT_FALSE(isSet(kDuration));
  EXPECT_EQ(fieldText(option(kTime)), "12.3");
  EXPECT_EQ(NkNote::noteOptionFieldChanged, 0);
  EXPECT_EQ(g_dirty, 1);

  type(option(kDelay), "2.5");
  leave(option(kDelay));
  EXPECT_FLOAT_EQ(note_->nextNoteDelay.getValue(), 2.5f);
  EXPECT_EQ(note_->startNextNote.getValue(), 2);
  EXPECT_FALSE(isSet(kImmediately));
  EXPECT_TRUE(isSet(kAfter));
  EXPECT_FALSE(isSet(kWhenDone));
  EXPECT_EQ(fieldText(option(kDelay)), "2.5");
  EXPECT_EQ(g_dirty, 2);
}

struct Refused {
  int field;
  const char *typed;
};
void PrintTo(const Refused &r, std::ostream *os) {
  *os << (r.field == kTime ? "timeField" : "delayField") << " \"" << r.typed << "\"";
}

class RefusedSeconds : public OptionsDialog, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedSeconds, LeaveTheStoredValueShown) {
  const Refused r = GetParam();
  const float before = r.field == kTime ? note_->lifetime.getValue() : note_->nextNoteDelay.getValue();
  type(option(r.field), r.typed);
  leave(option(r.field));
  EXPECT_EQ(note_->lifetime.getValue(), 60.0f);
  EXPECT_EQ(note_->nextNoteDelay.getValue(), 5.0f);
  EXPECT_EQ(note_->lifetimeType.getValue(), 0);
  EXPECT_EQ(note_->startNextNote.getValue(), 1);
  EXPECT_TRUE(isSet(kUntilClosed));
  EXPECT_TRUE(isSet(kWhenDone));
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f", static_cast<double>(before));
  EXPECT_EQ(fieldText(option(r.field)), shown);
  EXPECT_EQ(g_dirty, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedSeconds,
    ::testing::Values(Refused{kTime, "0"}, Refused{kTime, "-3"}, Refused{kTime, "soon"},
                      Refused{kTime, ""}, Refused{kTime, "inf"}, Refused{kTime, "nan"},
                      Refused{kDelay, "0.0"}, Refused{kDelay, "-0.5"}, Refused{kDelay, "later"}));

// The keyboard focus moved on by Motif's traversal, as a Tab would.
TEST_F(OptionsDialog, LeavingByTraversalCommitsTheTypedSeconds) {
  Widget shell = option(kShell);
  pump(20);
  XSetInputFocus(XtDisplay(shell), XtWindow(shell), RevertToParent, CurrentTime);
  pump(20);
  ASSERT_TRUE(XmProcessTraversal(option(kTime), XmTRAVERSE_CURRENT));
  pump(20);
  ASSERT_EQ(XmGetFocusWidget(shell), option(kTime));
  type(option(kTime), "7.5");
  ASSERT_TRUE(XmProcessTraversal(option(kDelay), XmTRAVERSE_CURRENT));
  pump(20);
  EXPECT_EQ(note_->lifetime.getValue(), 7.5f);
  EXPECT_EQ(note_->lifetimeType.getValue(), 1);
  EXPECT_EQ(fieldText(option(kTime)), "7.5");
  EXPECT_EQ(XmGetFocusWidget(shell), option(kDelay));
  EXPECT_EQ(g_dirty, 1);
}

TEST_F(OptionsDialog, LeavingWithoutTypingChangesNothing) {
  note_->lifetime.setValue(3.0f);
  refresh();
  // The stored value differs from what the field shows after this write.
  note_->lifetime.setValue(9.0f);
  leave(option(kTime));
  pressReturn(option(kDelay));
  EXPECT_EQ(fieldText(option(kTime)), "3.0");
  EXPECT_EQ(note_->lifetime.getValue(), 9.0f);
  EXPECT_EQ(note_->lifetimeType.getValue(), 0);
  EXPECT_EQ(note_->startNextNote.getValue(), 1);
  EXPECT_EQ(g_dirty, 2);
}

TEST_F(OptionsDialog, NumbersUseTheNumericLanguage) {
  // A locale with a decimal comma: installed, or made here when the
  // system has the definitions.
  TempDir locales;
  const char *name = "de_DE.UTF-8";
  if (std::setlocale(LC_NUMERIC, name) == nullptr) {
    const std::string command = "localedef -i de_DE -f UTF-8 " + locales.path() + "/" + name +
                                " >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) setenv("LOCPATH", locales.path().c_str(), 1);
    if (std::setlocale(LC_NUMERIC, name) == nullptr) {
      unsetenv("LOCPATH");
      GTEST_SKIP() << "no locale " << name;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
  NkNote::numLanguage = name;
  note_->lifetime.setValue(1.25f);
  refresh();
  EXPECT_EQ(fieldText(option(kTime)), "1,2");
  type(option(kDelay), "2,75");
  pressReturn(option(kDelay));
  EXPECT_FLOAT_EQ(note_->nextNoteDelay.getValue(), 2.75f);
  EXPECT_EQ(fieldText(option(kDelay)), "2,8");
  // The numeric locale is "C" again afterwards.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  unsetenv("LOCPATH");
}

// ---- the one-of-many choices and the check box ----

TEST_F(OptionsDialog, ChoicesSelectOneAndSetTheField) {
  const struct {
    int index;
    int lifetimeType, startNextNote;
  } steps[] = {{kFor, 1, 1},         {kDuration, 2, 1},  {kUntilClosed, 0, 1},
               {kImmediately, 0, 0}, {kAfter, 0, 2},     {kWhenDone, 0, 1},
               {kWhenDone, 0, 1}};  // clicking the chosen one keeps it chosen
  int dirty = 0;
  for (const auto &s : steps) {
    SCOPED_TRACE(XtName(option(s.index)));
    click(s.index);
    EXPECT_EQ(note_->lifetimeType.getValue(), s.lifetimeType);
    EXPECT_EQ(note_->startNextNote.getValue(), s.startNextNote);
    EXPECT_EQ(isSet(kUntilClosed), s.lifetimeType == 0);
    EXPECT_EQ(isSet(kFor), s.lifetimeType == 1);
    EXPECT_EQ(isSet(kDuration), s.lifetimeType == 2);
    EXPECT_EQ(isSet(kImmediately), s.startNextNote == 0);
    EXPECT_EQ(isSet(kAfter), s.startNextNote == 2);
    EXPECT_EQ(isSet(kWhenDone), s.startNextNote == 1);
    EXPECT_EQ(g_dirty, ++dirty);
  }
}

TEST_F(OptionsDialog, CheckBoxSetsAutoPlayAndTheSensitivity) {
  click(kAutoPlay);
  EXPECT_EQ(note_->autoPlayable.getValue(), FALSE);
  EXPECT_TRUE(sensitive(kAutoPlay));
  for (int i = kStays; i <= kWhenDone; ++i) EXPECT_FALSE(sensitive(i)) << XtName(option(i));
  EXPECT_EQ(g_dirty, 1);
  click(kAutoPlay);
  EXPECT_EQ(note_->autoPlayable.getValue(), TRUE);
  for (int i : {kStays, kUntilClosed, kFor, kTime, kTimeUnit, kNext, kImmediately, kAfter, kDelay,
                kDelayUnit, kWhenDone})
    EXPECT_TRUE(sensitive(i)) << XtName(option(i));
  EXPECT_FALSE(sensitive(kDuration));
  // The choices keep their states throughout.
  EXPECT_TRUE(isSet(kUntilClosed));
  EXPECT_TRUE(isSet(kWhenDone));
  EXPECT_EQ(g_dirty, 2);
}

// ---- the file-name field ----

TEST_F(OptionsDialog, TypingANameMakesAcceptSensitive) {
  EXPECT_FALSE(sensitive(kAccept));
  type(option(kFile), "x");
  EXPECT_TRUE(sensitive(kAccept));
  EXPECT_EQ(NkNote::noteOptionFieldChanged, 1);
}

TEST_F(OptionsDialog, ReturnWithoutTypingDoesNothing) {
  giveMedium("abc");
  NkNote::ignoreFieldChangedCB = 1;  // a write that is not typing
  XmTextFieldSetString(option(kFile), const_cast<char *>((processTemp() / "untyped.tst").c_str()));
  NkNote::ignoreFieldChangedCB = 0;
  EXPECT_FALSE(sensitive(kAccept));
  pressReturn(option(kFile));
  push(kAccept);
  EXPECT_EQ(g_dirty, 0);
  EXPECT_FALSE(note_->dataExternal);
  EXPECT_FALSE(exists(processTemp() / "untyped.tst"));
  EXPECT_TRUE(errorTexts().empty());
}

TEST_F(OptionsDialog, OneTypingFlagServesAllThreeFields) {
  giveMedium("abc");
  const std::string name = processTemp() / "typed.tst";
  type(option(kFile), name.c_str());
  type(option(kTime), "4");
  pressReturn(option(kTime));
  EXPECT_EQ(note_->lifetime.getValue(), 4.0f);
  push(kAccept);
  EXPECT_FALSE(note_->dataExternal);
  EXPECT_FALSE(exists(name));
  EXPECT_EQ(fieldText(option(kFile)), name);  // shown, not committed
  EXPECT_EQ(g_dirty, 1);
}

TEST_F(OptionsDialog, CommittingTheCurrentNameChangesNothing) {
  giveMedium("abc");
  const std::string name = processTemp() / "current.tst";
  ASSERT_EQ(note_->makeDataExternal(name.c_str(), 1), 1);
  refresh();
  const std::string shown = fieldText(option(kFile));
  EXPECT_EQ(shown, note_->filename.getValue().getString());
  type(option(kFile), shown.c_str());
  pressReturn(option(kFile));
  EXPECT_TRUE(errorTexts().empty());
  EXPECT_TRUE(popupChildren("Overwrite Dialog").empty() ||
              !XtIsManaged(popupChildren("Overwrite Dialog")[0]));
  EXPECT_EQ(note_->filename.getValue(), SbString(shown.c_str()));
  EXPECT_EQ(readFile(name), "abc");
  EXPECT_TRUE(isSet(kExternal));
  EXPECT_EQ(g_dirty, 1);
}

TEST_F(OptionsDialog, AnEmptiedNameCommitsNothing) {
  giveMedium("abc");
  const std::string name = processTemp() / "kept.tst";
  ASSERT_EQ(note_->makeDataExternal(name.c_str(), 1), 1);
  refresh();
  const SbString before = note_->filename.getValue();
  type(option(kFile), "");
  pressReturn(option(kFile));
  EXPECT_TRUE(errorTexts().empty());
  EXPECT_TRUE(note_->dataExternal);
  EXPECT_EQ(note_->filename.getValue(), before);
  EXPECT_EQ(readFile(name), "abc");
  EXPECT_EQ(fieldText(option(kFile)), before.getString());
  EXPECT_EQ(g_dirty, 1);
}

TEST_F(OptionsDialog, ANewNameMovesTheMediumThere) {
  giveMedium("medium bytes");
  const std::string name = processTemp() / "moved.tst";
  type(option(kFile), name.c_str());
  push(kAccept);
  EXPECT_TRUE(errorTexts().empty());
  EXPECT_TRUE(note_->dataExternal);
  EXPECT_EQ(readFile(name), "medium bytes");
  EXPECT_FALSE(isSet(kInline));
  EXPECT_TRUE(isSet(kExternal));
  EXPECT_FALSE(sensitive(kAccept));
  EXPECT_EQ(note_->ownsDataFile, 0);
  EXPECT_EQ(g_dirty, 1);
  // Back inline: the medium stays in that file, now the note's.
  click(kInline);
  EXPECT_FALSE(note_->dataExternal);
  EXPECT_TRUE(isSet(kInline));
  EXPECT_FALSE(isSet(kExternal));
  EXPECT_EQ(fieldText(option(kFile)), "");
  EXPECT_EQ(g_dirty, 2);
}

TEST_F(OptionsDialog, AnExistingReadableFileAsksFirst) {
  giveMedium("new medium");
  const std::string name = processTemp() / "existing.tst";
  writeFile(name, "old content");
  type(option(kFile), name.c_str());
  pressReturn(option(kFile));
  std::vector<Widget> questions = popupChildren("Overwrite Dialog");
  ASSERT_EQ(questions.size(), 1u);
  Widget question = questions[0];
  EXPECT_TRUE(XtIsManaged(question));
  EXPECT_EQ(stringResource(question, XmNmessageString), name + " exists, overwrite ?");
  EXPECT_EQ(stringResource(question, XmNdialogTitle), "Glossel : Overwrite Dialog");
  EXPECT_EQ(stringResource(question, XmNokLabelString), "Overwrite");
  EXPECT_EQ(stringResource(question, XmNcancelLabelString), "Cancel");
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(question, XmDIALOG_HELP_BUTTON)));
  unsigned char style = 0;
  XtVaGetValues(question, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);
  EXPECT_EQ(g_dirty, 1);

  // Cancel: the note and the file as they were.
  answer(question, XmDIALOG_CANCEL_BUTTON);
  pump(5);
  EXPECT_FALSE(XtIsManaged(question));
  EXPECT_FALSE(note_->dataExternal);
  EXPECT_EQ(readFile(name), "old content");
  EXPECT_EQ(g_dirty, 1);

  // Asked again (the same question dialog); OK moves the medium there.
  setResource("ovewrite_msg", "Replace [%s] now, %d%%?");
  type(option(kFile), name.c_str());
  push(kAccept);
  questions = popupChildren("Overwrite Dialog");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], question);
  EXPECT_EQ(stringResource(question, XmNmessageString), "Replace [" + name + "] now, %d%%?");
  answer(question, XmDIALOG_OK_BUTTON);
  pump(5);
  EXPECT_FALSE(XtIsManaged(question));
  EXPECT_TRUE(note_->dataExternal);
  EXPECT_EQ(readFile(name), "new medium");
  EXPECT_TRUE(isSet(kExternal));
  EXPECT_EQ(g_dirty, 2);  // the answer makes no dirty call
  setResource("ovewrite_msg", "%s exists, overwrite ?");
}

TEST_F(OptionsDialog, ANameInAMissingDirectoryIsReported) {
  giveMedium("abc");
  const std::string name = processTemp() / "missing/dir/x.tst";
  type(option(kFile), name.c_str());
  pressReturn(option(kFile));
  pump(10);
  const std::vector<std::string> texts = errorTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "cannotSaveDataMsg " + name + "\nnonexistentDirectoryMsg");
  EXPECT_FALSE(note_->dataExternal);
  EXPECT_EQ(g_dirty, 1);
}

TEST_F(OptionsDialog, ChoosingExternalUsesTheTypedNameOrAFreshOne) {
  giveMedium("abc");
  const std::string name = processTemp() / "chosen.tst";
  type(option(kFile), name.c_str());
  click(kExternal);
  EXPECT_TRUE(note_->dataExternal);
  EXPECT_EQ(readFile(name), "abc");
  EXPECT_TRUE(isSet(kExternal));
  EXPECT_FALSE(isSet(kInline));
  EXPECT_EQ(g_dirty, 1);
  // Clicked again, the chosen toggle stays chosen and the note as it is.
  const SbString before = note_->filename.getValue();
  click(kExternal);
  EXPECT_TRUE(isSet(kExternal));
  EXPECT_EQ(note_->filename.getValue(), before);

  click(kInline);
  type(option(kFile), "");
  click(kExternal);
  EXPECT_TRUE(note_->dataExternal);
  const std::string fresh = note_->filename.getValue().getString();
  EXPECT_NE(fresh, "");
  EXPECT_EQ(readFile(fresh), "abc");
  EXPECT_EQ(fieldText(option(kFile)), fresh);
}

TEST_F(OptionsDialog, AFailedExternalChoiceIsReported) {
  // A medium that exists only as a scene source that cannot be opened.
  note_->mediaData.setFileInfo((processTemp() / "no-such-source").c_str(), 0, 4);
  const std::string name = processTemp() / "target.tst";
  type(option(kFile), name.c_str());
  click(kExternal);
  pump(10);
  const std::vector<std::string> texts = errorTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "cannotMakeExternalMsg");
  EXPECT_FALSE(note_->dataExternal);
  EXPECT_TRUE(isSet(kInline));
  EXPECT_FALSE(isSet(kExternal));
}

// ---- sensitivity by note ----

struct Kind {
  const char *name;
  int ownsPlayer;
  float length;
  bool until, forSeconds, duration;
};
void PrintTo(const Kind &k, std::ostream *os) { *os << k.name; }

class Sensitivity : public OptionsDialog, public ::testing::WithParamInterface<Kind> {};

TEST_P(Sensitivity, OffersTheLifetimesTheNoteCanHave) {
  const Kind k = GetParam();
  note_->ownsPlayer = k.ownsPlayer;
  note_->measuredLength = k.length;
  note_->mediaLength = 0.0f;
  note_->durationText = "for 3.5 seconds";
  note_->lengthQueries = 0;
  refresh();
  EXPECT_EQ(sensitive(kUntilClosed), k.until);
  for (int i : {kFor, kTime, kTimeUnit}) EXPECT_EQ(sensitive(i), k.forSeconds) << XtName(option(i));
  EXPECT_EQ(sensitive(kDuration), k.duration);
  for (int i : {kStays, kNext, kImmediately, kAfter, kDelay, kDelayUnit, kWhenDone})
    EXPECT_TRUE(sensitive(i)) << XtName(option(i));
  EXPECT_EQ(labelOf(option(kDuration)), "for 3.5 seconds");
  if (k.length < 0.0f) {
    EXPECT_EQ(note_->mediaLength, 0.0f);
  }
  EXPECT_EQ(note_->lengthQueries, 1);
  // With auto-play off the whole part is insensitive, the box is not.
  note_->autoPlayable.setValue(FALSE);
  refresh();
  for (int i = kStays; i <= kWhenDone; ++i) EXPECT_FALSE(sensitive(i)) << XtName(option(i));
  EXPECT_TRUE(sensitive(kAutoPlay));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Sensitivity,
    // The library's kinds give the plain rows (real_kinds_test.cpp); here
    // the order of the rows and a negative length.
    ::testing::Values(Kind{"sharedPlayerMeasured", 0, 4.0f, true, false, false},
                      Kind{"measured", 1, 3.5f, false, false, true},
                      Kind{"negative", 1, -1.0f, false, false, true}),
    [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.name); });

TEST_F(OptionsDialog, GrabWindowOnlyWhilePlaying) {
  EXPECT_TRUE(sensitive(kLocation));
  EXPECT_TRUE(sensitive(kPlayNote));
  EXPECT_FALSE(sensitive(kGrab));
  push(kPlayNote);
  EXPECT_EQ(note_->plays, 1);
  EXPECT_EQ(note_->lastAutoPlay, 0);
  EXPECT_TRUE(sensitive(kGrab));  // the base part of play refreshes the part
  EXPECT_EQ(g_dirty, 1);
  note_->playing = 0;
  note_->killPlayer();
  EXPECT_FALSE(sensitive(kGrab));
  note_->playerPositionable = 0;
  note_->playing = 1;
  refresh();
  for (int i : {kLocation, kPlayNote, kGrab}) EXPECT_FALSE(sensitive(i)) << XtName(option(i));
}

// The player's and editor's records, read in the Xt loop, refresh the
// dialog: "Grab Window" once the player runs, the duration once the
// editor has ended.
TEST_F(OptionsDialog, HelperProgramsRefreshTheDialog) {
  NkProgramNote *note = new NkProgramNote;
  note->ref();
  note->editNoteOptions();
  EXPECT_FALSE(sensitive(kGrab));
  note->play(0);
  for (int i = 0; i < 500 && !note->isPlaying(); ++i) pump(10);
  ASSERT_TRUE(note->isPlaying());
  EXPECT_TRUE(sensitive(kGrab));
  note->killPlayer();
  EXPECT_FALSE(sensitive(kGrab));

  EXPECT_EQ(labelOf(option(kDuration)), "lasts 0 s");
  note->recordedLength = 7.0f;
  note->edit();
  for (int i = 0; i < 500 && (note->editorPipe[0] >= 0 || note->editorChildId > 0); ++i) pump(10);
  EXPECT_EQ(note->editorPipe[0], -1);
  EXPECT_EQ(labelOf(option(kDuration)), "lasts 7 s");
  note->unref();
}

TEST_F(OptionsDialog, DisablingEmptiesTheDialog) {
  note_->disableNoteOptionUI();
  EXPECT_EQ(NkNote::noteToEdit, nullptr);
  for (int i = 1; i < 24; ++i) EXPECT_FALSE(sensitive(i)) << i;
  // A control now changes nothing and calls nobody.
  click(kFor);
  type(option(kTime), "9");
  pressReturn(option(kTime));
  EXPECT_EQ(note_->lifetimeType.getValue(), 0);
  EXPECT_EQ(note_->lifetime.getValue(), 60.0f);
  EXPECT_EQ(g_dirty, 0);
  // Selecting a note shows it again.
  note_->select();
  EXPECT_EQ(NkNote::noteToEdit, note_);
  EXPECT_TRUE(sensitive(kAutoPlay));
  EXPECT_TRUE(sensitive(kAuthor));
}

TEST_F(OptionsDialog, ANoteDestroyedWhileShownLeavesTheDialogEmpty) {
  note_->unref();
  note_ = nullptr;
  EXPECT_EQ(NkNote::noteToEdit, nullptr);
  for (int i = 1; i < 24; ++i) EXPECT_FALSE(sensitive(i)) << i;
  click(kFor);
  push(kPlayNote);
  type(option(kFile), "x");
  push(kAccept);
  EXPECT_EQ(g_dirty, 0);
  // The next note shown brings the controls back.
  note_ = makeNote();
  note_->editNoteOptions();
  EXPECT_TRUE(sensitive(kAutoPlay));
  EXPECT_EQ(NkNote::noteToEdit, note_);
}

// ---- the author and date lines ----

TEST_F(OptionsDialog, AuthorLineReplacesOnlyTheFirstPercentS) {
  const struct {
    const char *resource, *shown;
  } cases[] = {{"Last changed by %s", "Last changed by alice"},
               {"Changed, no name", "Changed, no name"},
               {"%s and %s at 100%", "alice and %s at 100%"},
               {"by %d %n %s", "by %d %n alice"}};
  for (const auto &c : cases) {
    setResource("last_changed_by", c.resource);
    refresh();
    EXPECT_EQ(labelOf(option(kAuthor)), c.shown);
  }
}

TEST_F(OptionsDialog, DateLineUsesTheDateFormat) {
  const double when = 1700000000.0;
  note_->timestamp.setValue(SbTime(when));
  setResource("date_format", "%Y-%m-%d %H:%M:%S");
  refresh();
  const time_t t = static_cast<time_t>(when);
  struct tm local;
  localtime_r(&t, &local);
  char expected[64];
  std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &local);
  EXPECT_EQ(labelOf(option(kDate)), expected);
}

// ---- iconifying and closing ----

int mapState(Widget shell) {
  XWindowAttributes a;
  XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a);
  return a.map_state;
}

void closeThroughTheWindowManager(Widget shell) {
  notes_test_support::sendDeleteWindow(XtDisplay(shell), XtWindow(shell));
  pump(30);
}

TEST_F(OptionsDialog, FollowsTheMainWindowIconifiedAndRestored) {
  Widget top = SoXt::getTopLevelWidget();
  Widget shell = option(kShell);
  pump(20);
  ASSERT_EQ(mapState(shell), IsViewable);
  XtUnmapWidget(top);
  pump(30);
  EXPECT_EQ(mapState(shell), IsUnmapped);
  EXPECT_EQ(NkNote::needToDeiconifyDialog, 1);
  EXPECT_EQ(NkNote::dialogVisible, 1);
  XtMapWidget(top);
  pump(30);
  EXPECT_EQ(mapState(shell), IsViewable);
  EXPECT_EQ(NkNote::needToDeiconifyDialog, 0);
}

TEST_F(OptionsDialog, ADialogClosedByTheWindowManagerStaysClosed) {
  Widget top = SoXt::getTopLevelWidget();
  Widget shell = option(kShell);
  pump(20);
  closeThroughTheWindowManager(shell);
  EXPECT_EQ(NkNote::dialogVisible, 0);
  EXPECT_EQ(mapState(shell), IsUnmapped);
  EXPECT_EQ(NkNote::noteToEdit, note_);
  XtUnmapWidget(top);
  pump(30);
  EXPECT_EQ(NkNote::needToDeiconifyDialog, 0);
  XtMapWidget(top);
  pump(30);
  EXPECT_EQ(mapState(shell), IsUnmapped);
  // While closed a refresh only records the note.
  NkOptionNote *other = makeNote();
  other->lifetime.setValue(1.0f);
  other->updateNoteOptionUI();
  EXPECT_EQ(NkNote::noteToEdit, other);
  EXPECT_EQ(fieldText(option(kTime)), "60.0");
  // Opened again it comes back, showing that note.
  other->editNoteOptions();
  pump(20);
  EXPECT_EQ(NkNote::dialogVisible, 1);
  EXPECT_EQ(mapState(shell), IsViewable);
  EXPECT_EQ(fieldText(option(kTime)), "1.0");
  other->unref();
}

}  // namespace
