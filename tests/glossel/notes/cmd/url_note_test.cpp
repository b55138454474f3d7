// NkURLNote under a private Xvfb: the link script's argument list (through
// notes_exec_redirect and notes-stub-helper), the shared browser id, the
// page alarm, the Continue dialog of auto-play, the prompt dialog's
// answers, stopping without killing, the failure report, the estimate and
// weight.
#include "prompt_note_fixture.hpp"

#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <cstring>

#include "glossel/notes/NkURLNote.h"

namespace {

using namespace prompt_note_test;

const char kLinkRunner[] = "/usr/lib/Glossel/linkrunner";

class URLNote : public PromptNoteTest {
protected:
  void SetUp() override {
    PromptNoteTest::SetUp();
    log_ = scratchDir() + "/linkrunner.log";
    unlink(log_.c_str());
    setenv("NOTES_EXEC_STUB", NOTES_TEST_STUB, 1);
    setenv("NOTES_STUB_LOG", log_.c_str(), 1);
    setenv("NOTES_STUB_ACTION", "sleep", 1);  // a browser stays up
    NkURLNote::WWWPlayerProcessId = -1;
    note_ = new NkURLNote;
    note_->ref();
    note_->url.setValue("http://127.0.0.1/page.html");
    doneCalls = 0;
  }
  void TearDown() override {
    NkNote::alwaysKillPlayers = 1;
    NkURLNote::killWWWPlayerProcess();
    note_->unref();
    unsetenv("NOTES_EXEC_STUB");
    unsetenv("NOTES_STUB_LOG");
    unsetenv("NOTES_STUB_ACTION");
    PromptNoteTest::TearDown();
  }
  // The note's arguments to the script, once the stub has logged them.
  std::vector<std::string> scriptArgs() {
    EXPECT_TRUE(pumpUntil([this] { return readFile(log_).find("END\n") != std::string::npos; }));
    std::vector<std::string> all = loggedArgs(readFile(log_));
    if (all.size() < 3) return all;
    EXPECT_EQ(all[0], kLinkRunner);
    return std::vector<std::string>(all.begin() + 3, all.end());
  }
  void waitStarted() {
    ASSERT_TRUE(pumpUntil([this] { return note_->playerProcessId > 1; }));
  }
  static void doneCB(void *, SoSensor *) { ++doneCalls; }

  NkURLNote *note_ = nullptr;
  std::string log_;
  static int doneCalls;
};
int URLNote::doneCalls = 0;

TEST_F(URLNote, GeometryAndNoBrowserKnown) {
  note_->playerWidth.setValue(640);
  note_->playerHeight.setValue(480);
  note_->playerLocationX.setValue(10);
  note_->playerLocationY.setValue(20);
  note_->play(0);
  EXPECT_EQ(scriptArgs(),
            (std::vector<std::string>{"http://127.0.0.1/page.html", "640x480+10+20", "-1"}));
  // never a per-player resource file
  EXPECT_NE(readFile(log_).find("XENVIRONMENT:(none)\n"), std::string::npos);
  EXPECT_TRUE(reports().empty());
}

TEST_F(URLNote, NoWidthPassesNone) {
  note_->playerWidth.setValue(0);
  note_->playerHeight.setValue(480);
  note_->play(0);
  EXPECT_EQ(scriptArgs(), (std::vector<std::string>{"http://127.0.0.1/page.html", "NONE", "-1"}));
}

TEST_F(URLNote, LiveBrowserIdIsPassed) {
  const pid_t browser = sleepingChild();
  NkURLNote::WWWPlayerProcessId = browser;
  note_->playerWidth.setValue(0);
  note_->play(0);
  EXPECT_EQ(scriptArgs(), (std::vector<std::string>{"http://127.0.0.1/page.html", "NONE",
                                                    std::to_string(browser)}));
  waitStarted();
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, browser);  // another script's id changes nothing
  kill(browser, SIGKILL);
  waitpid(browser, nullptr, 0);
}

TEST_F(URLNote, EndedBrowserIsForgottenBeforeThePlay) {
  NkURLNote::WWWPlayerProcessId = endedProcessId();
  note_->playerWidth.setValue(0);
  note_->play(0);
  EXPECT_EQ(scriptArgs(), (std::vector<std::string>{"http://127.0.0.1/page.html", "NONE", "-1"}));
}

TEST_F(URLNote, BrowserStoppedByTheNextPlayIsNotPassedOn) {
  ASSERT_EQ(NkNote::alwaysKillPlayers, 1);
  note_->playerWidth.setValue(0);
  note_->play(0);
  waitStarted();
  const pid_t first = note_->playerProcessId;
  ASSERT_EQ(NkURLNote::WWWPlayerProcessId, first);
  EXPECT_EQ(scriptArgs(), (std::vector<std::string>{"http://127.0.0.1/page.html", "NONE", "-1"}));
  unlink(log_.c_str());
  note_->play(0);  // stops the first script: it is no browser to reuse
  EXPECT_TRUE(processEnded(first));
  EXPECT_EQ(scriptArgs(), (std::vector<std::string>{"http://127.0.0.1/page.html", "NONE", "-1"}));
  waitStarted();
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, note_->playerProcessId);
}

TEST_F(URLNote, FirstReportedIdBecomesTheBrowserAndTheAlarmEndsThePage) {
  note_->play(0);
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_EQ(note_->currentIcon, note_->activeIcon);
  waitStarted();
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, note_->playerProcessId);
  EXPECT_TRUE(note_->pageAlarm->isScheduled());
  pump(300);
  EXPECT_EQ(note_->currentIcon, note_->activeIcon);
  EXPECT_TRUE(pumpUntil([this] { return note_->currentIcon == note_->inactiveIcon; }, 3000));
  EXPECT_FALSE(note_->pageAlarm->isScheduled());
  // The browser still runs.
  EXPECT_FALSE(processEnded(NkURLNote::WWWPlayerProcessId));
}

TEST_F(URLNote, BrowserEndingReportsItAgainAndIsForgotten) {
  note_->play(0);
  waitStarted();
  const pid_t browser = note_->playerProcessId;
  ASSERT_EQ(NkURLNote::WWWPlayerProcessId, browser);
  kill(browser, SIGTERM);
  ASSERT_TRUE(pumpUntil([this] { return playerEnded(note_); }));
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, -1);
}

TEST_F(URLNote, KillPlayerKillsNoProcess) {
  note_->play(1);
  waitStarted();
  const pid_t browser = note_->playerProcessId;
  ASSERT_NE(note_->continueDialog, nullptr);
  EXPECT_TRUE(XtIsManaged(note_->continueDialog));
  note_->killPlayer();
  pump(300);
  EXPECT_FALSE(processEnded(browser));
  EXPECT_FALSE(XtIsManaged(note_->continueDialog));
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

struct ContinueCase {
  const char *name;
  int lifetimeType;
  int expectDone;
};

class URLNoteContinue : public URLNote, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(URLNoteContinue, AutoPlayWaitsForContinue) {
  note_->startNextNote.setValue(1);
  note_->lifetimeType.setValue(static_cast<short>(GetParam().lifetimeType));
  note_->playDoneCB = doneCB;
  note_->playDoneData = nullptr;
  note_->play(1);
  ASSERT_NE(note_->continueDialog, nullptr);
  Widget box = note_->continueDialog;
  EXPECT_STREQ(XtName(box), "Continue Dialog");
  EXPECT_TRUE(XtIsManaged(box));
  EXPECT_EQ(shellTitle(box), "Web Link Title");
  EXPECT_EQ(labelOf(box, XmNmessageString), "Click Continue when Finished Viewing WWW Page");
  EXPECT_EQ(labelOf(box, XmNcancelLabelString), "Continue");
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)));
  EXPECT_TRUE(note_->isPlaying());
  waitStarted();
  EXPECT_FALSE(note_->pageAlarm->isScheduled());  // the play waits for Continue
  pump(1300);
  EXPECT_TRUE(note_->isPlaying());
  EXPECT_EQ(doneCalls, 0);
  press(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  EXPECT_FALSE(XtIsManaged(box));
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_EQ(note_->autoPlaying, 0);
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
  EXPECT_EQ(doneCalls, GetParam().expectDone);
  EXPECT_EQ(note_->playDoneCB == nullptr, GetParam().expectDone == 1);
}

INSTANTIATE_TEST_SUITE_P(Table, URLNoteContinue,
                         ::testing::Values(ContinueCase{"UntilClosed", 0, 1},
                                           ContinueCase{"ForATime", 1, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// With the base not stopping shared players, a destroyed note still
// stops its own script unless that script is the shared browser.
struct DestroyCase {
  const char *name;
  bool otherBrowserKnown;  // the note's script is then not the browser
  bool scriptSurvives;
};

class URLNoteDestroy : public URLNote, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(URLNoteDestroy, StopsItsScriptUnlessItIsTheBrowser) {
  NkNote::alwaysKillPlayers = 0;
  const pid_t other = GetParam().otherBrowserKnown ? sleepingChild() : -1;
  NkURLNote::WWWPlayerProcessId = other;
  note_->play(0);
  waitStarted();
  const pid_t script = note_->playerProcessId;
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, GetParam().otherBrowserKnown ? other : script);
  note_->unref();
  note_ = new NkURLNote;
  note_->ref();
  pump(100);
  EXPECT_EQ(processEnded(script), !GetParam().scriptSurvives);
  kill(script, SIGKILL);
  if (other > 0) {
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
  }
  NkURLNote::WWWPlayerProcessId = -1;
}

INSTANTIATE_TEST_SUITE_P(Table, URLNoteDestroy,
                         ::testing::Values(DestroyCase{"OwnScript", true, false},
                                           DestroyCase{"SharedBrowser", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(URLNote, ClickedPlayShowsNoContinueDialog) {
  note_->startNextNote.setValue(1);
  note_->play(0);
  EXPECT_EQ(note_->continueDialog, nullptr);
  EXPECT_FALSE(note_->isPlaying());
}

TEST_F(URLNote, WindowManagerCloseOfContinueDialogContinues) {
  note_->playDoneCB = doneCB;
  note_->play(1);
  pump(100);
  closeFromWindowManager(note_->continueDialog);
  EXPECT_FALSE(XtIsManaged(note_->continueDialog));
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_EQ(doneCalls, 1);
}

TEST_F(URLNote, ScriptThatCannotRunReportsTheAddress) {
  setenv("NOTES_EXEC_STUB", "/nonexistent/linkrunner", 1);
  note_->play(0);
  ASSERT_TRUE(pumpUntil([this] { return playerEnded(note_); }));
  ASSERT_EQ(reportNames(), std::vector<std::string>{"noBrowserMsg/noBrowserMsgPart2"});
  EXPECT_EQ(reports()[0].message, "No browser for http://127.0.0.1/page.html");
  EXPECT_EQ(reports()[0].detail, "Check the link script");
}

TEST_F(URLNote, KillWWWPlayerProcessEndsTheBrowser) {
  const pid_t browser = sleepingChild();
  NkURLNote::WWWPlayerProcessId = browser;
  NkURLNote::killWWWPlayerProcess();
  int status = 0;
  ASSERT_EQ(waitpid(browser, &status, 0), browser);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, -1);
  NkURLNote::killWWWPlayerProcess();  // none known: nothing
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, -1);
}

TEST_F(URLNote, KillWWWPlayerProcessNeverSignalsItsOwnGroup) {
  // Id 0 would be the application's own process group: we survive it.
  NkURLNote::WWWPlayerProcessId = 0;
  NkURLNote::killWWWPlayerProcess();
  EXPECT_EQ(NkURLNote::WWWPlayerProcessId, -1);
}

TEST_F(URLNote, EstimateWeightAndSettings) {
  for (int binary : {0, 1})
    EXPECT_EQ(note_->estimateDiskSpaceRequired(binary),
              note_->NkNote::estimateDiskSpaceRequired(binary) +
                  static_cast<int>(std::strlen("http://127.0.0.1/page.html")) + 14);
  EXPECT_EQ(note_->getUndoWeight(), 736);
  EXPECT_FALSE(note_->gatherPendingData(1));
  EXPECT_EQ(note_->startNextNote.getValue(), 1);
  EXPECT_FLOAT_EQ(note_->nextNoteDelay.getValue(), 5.0f);
  EXPECT_EQ(note_->hasDataFile, 0);
  EXPECT_EQ(note_->dataExternal, 0);
  EXPECT_EQ(note_->ownsPlayer, 0);
  EXPECT_EQ(note_->usePlayerResourceFile, 0);
  EXPECT_TRUE(note_->mediaData.isDefault());
  EXPECT_EQ(note_->iconWidth, 24);
  ASSERT_NE(note_->activeIcon, nullptr);
  EXPECT_NE(std::memcmp(note_->inactiveIcon, note_->activeIcon, 24 * 24 * 3), 0);
  EXPECT_EQ(note_->getTypeId(), SoType::fromName("NkURLNote"));
}

class URLNoteDialog : public URLNote {
protected:
  static void dataCB(NkNote *, int) { ++dataCalls; }
  static void failedCB(NkNote *, int) { ++failedCalls; }
  void SetUp() override {
    URLNote::SetUp();
    dataCalls = failedCalls = 0;
    note_->pendingDataCB = dataCB;
    note_->pendingFailedCB = failedCB;
  }
  Widget button(unsigned char which) { return XmSelectionBoxGetChild(note_->noteDialog, which); }
  Widget text() { return button(XmDIALOG_TEXT); }
  static int dataCalls, failedCalls;
};
int URLNoteDialog::dataCalls = 0;
int URLNoteDialog::failedCalls = 0;

TEST_F(URLNoteDialog, EditShowsThePromptsLabelsAndAddress) {
  note_->edit();
  ASSERT_NE(note_->noteDialog, nullptr);
  EXPECT_STREQ(XtName(note_->noteDialog), "Enter Universal Resource Locator (URL)");
  EXPECT_TRUE(note_->isEditing());
  EXPECT_EQ(shellTitle(note_->noteDialog), "Web Link Title");
  EXPECT_EQ(labelOf(note_->noteDialog, XmNselectionLabelString),
            "Edit the Universal Resource Locator (URL) for this Note");
  EXPECT_EQ(labelOf(note_->noteDialog, XmNtextString), "http://127.0.0.1/page.html");
  EXPECT_EQ(labelOf(button(XmDIALOG_HELP_BUTTON), XmNlabelString), "Cancel");
  EXPECT_EQ(labelOf(button(XmDIALOG_CANCEL_BUTTON), XmNlabelString), "Clear");
  EXPECT_TRUE(XtIsManaged(button(XmDIALOG_HELP_BUTTON)));
  note_->killEditor();
  EXPECT_FALSE(note_->isEditing());
  note_->pendingData = 1;
  note_->edit();
  EXPECT_EQ(labelOf(note_->noteDialog, XmNselectionLabelString),
            "Enter a Universal Resource Locator (URL) for the new Note");
}

TEST_F(URLNoteDialog, ClearEmptiesTheAddressAndKeepsTheDialog) {
  note_->edit();
  press(button(XmDIALOG_CANCEL_BUTTON));
  EXPECT_TRUE(note_->isEditing());
  char *t = XmTextFieldGetString(text());
  EXPECT_STREQ(t, "");
  XtFree(t);
  EXPECT_STREQ(note_->url.getValue().getString(), "http://127.0.0.1/page.html");
}

TEST_F(URLNoteDialog, CancelButtonClosesAndKeepsTheAddress) {
  note_->pendingData = 1;
  note_->edit();
  XmTextFieldSetString(text(), const_cast<char *>("http://elsewhere/"));
  press(button(XmDIALOG_HELP_BUTTON));
  EXPECT_FALSE(note_->isEditing());
  EXPECT_STREQ(note_->url.getValue().getString(), "http://127.0.0.1/page.html");
  EXPECT_EQ(failedCalls, 1);
  EXPECT_EQ(dataCalls, 0);
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

TEST_F(URLNoteDialog, OkStoresTheAddressAndAcceptsThePendingNote) {
  note_->pendingData = 1;
  note_->edit();
  XmTextFieldSetString(text(), const_cast<char *>("http://127.0.0.1/other.html"));
  press(button(XmDIALOG_OK_BUTTON));
  EXPECT_FALSE(note_->isEditing());
  EXPECT_STREQ(note_->url.getValue().getString(), "http://127.0.0.1/other.html");
  EXPECT_EQ(dataCalls, 1);
  EXPECT_EQ(failedCalls, 0);
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

}  // namespace
