// NkSystemNote under a private Xvfb: the refusals (flag set, empty
// command), the run through the shell (exit statuses, its own process
// group, stopping it with everything it started, the per-player resource
// file), the prompt dialog's answers, the estimate and weight, and the
// kind's settings in a scene file.  CI runs as root, where the flag is 1:
// the cases that run commands clear the exported flag themselves.
#include "prompt_note_fixture.hpp"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "glossel/notes/NkSystemNote.h"
#include "tests/support/scene_text.hpp"

namespace {

using namespace prompt_note_test;

// A note, and the flag as the test wants it (restored afterwards).
class SystemNote : public PromptNoteTest {
protected:
  void SetUp() override {
    PromptNoteTest::SetUp();
    savedFlag_ = NkSystemNote::disableFlag;
    NkSystemNote::disableFlag = 0;
    note_ = new NkSystemNote;
    note_->ref();
  }
  void TearDown() override {
    note_->unref();
    NkSystemNote::disableFlag = savedFlag_;
    PromptNoteTest::TearDown();
  }
  // Plays and waits until the helper has reported the end.
  void playToEnd(const std::string &command) {
    note_->command.setValue(command.c_str());
    note_->play(0);
    ASSERT_TRUE(pumpUntil([this] { return playerEnded(note_); }));
  }
  std::string path(const char *name) { return scratchDir() + "/" + name; }

  NkSystemNote *note_ = nullptr;
  int savedFlag_ = 0;
};

TEST_F(SystemNote, FlagRefusesThePlayAndStartsNothing) {
  NkSystemNote::disableFlag = 1;
  const std::string marker = path("refused");
  unlink(marker.c_str());
  note_->command.setValue(("touch " + marker).c_str());
  note_->play(0);
  pump(300);
  EXPECT_EQ(reportNames(), std::vector<std::string>{"sysCallDisableMsg/"});
  EXPECT_LT(note_->playerChildId, 0);
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

TEST_F(SystemNote, FlagIsSetForRoot) {
  if (getuid() != 0 && geteuid() != 0) GTEST_SKIP() << "not root";
  EXPECT_EQ(savedFlag_, 1);
}

TEST_F(SystemNote, SuccessfulCommandShowsNothingAndEndsThePlay) {
  const std::string marker = path("ran");
  unlink(marker.c_str());
  playToEnd("touch " + marker);
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(access(marker.c_str(), F_OK), 0);
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

TEST_F(SystemNote, FailingCommandReportsItInTheDetail) {
  playToEnd("exit 3");
  ASSERT_EQ(reportNames(), std::vector<std::string>{"unableToExecuteMsg/unableToExecuteMsgPart2"});
  EXPECT_EQ(reports()[0].message, "Cannot run the command");
  EXPECT_EQ(reports()[0].detail, "The command was: exit 3");
  EXPECT_FALSE(note_->isPlaying());
}

// The exit status of the player process for a command, run as the
// helper's grandchild runs it.
struct StatusCase {
  const char *name;
  const char *command;
  int exitCode;
};

class SystemNoteStatus : public SystemNote, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SystemNoteStatus, PlayerExitsWithTheRule) {
  note_->command.setValue(GetParam().command);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) note_->invokeExternalPlayer(0);  // never returns
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SystemNoteStatus,
    ::testing::Values(StatusCase{"Success", "true", 0}, StatusCase{"ExitThree", "exit 3", 255},
                      StatusCase{"ExitOne", "exit 1", 255},
                      StatusCase{"NoSuchProgram", "/nonexistent/program 2>/dev/null", 255},
                      // the shell itself ended by SIGKILL: its signal number
                      StatusCase{"ShellKilled", "kill -KILL $$", 9},
                      // the player leads its own group: the shell's group is
                      // the player's (the shell's parent's) process id
                      StatusCase{"OwnGroup", "[ \"$(cut -d' ' -f5 /proc/$$/stat)\" = \"$PPID\" ]",
                                 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SystemNote, StoppingEndsTheCommandAndWhatItStarted) {
  const std::string pids = path("pids");
  unlink(pids.c_str());
  note_->command.setValue(
      ("sleep 30 & echo $! > " + pids + "; echo $$ >> " + pids + "; wait").c_str());
  note_->play(0);
  ASSERT_TRUE(pumpUntil([&] {
    return readFile(pids).find('\n') != readFile(pids).rfind('\n');  // two lines
  }));
  std::istringstream in(readFile(pids));
  pid_t background = 0, shell = 0;
  in >> background >> shell;
  ASSERT_GT(background, 1);
  ASSERT_GT(shell, 1);
  ASSERT_TRUE(pumpUntil([&] { return note_->isPlaying(); }));
  const pid_t player = note_->playerProcessId;
  EXPECT_EQ(getpgid(background), player);
  note_->killPlayer();
  EXPECT_TRUE(pumpUntil([&] { return processEnded(background) && processEnded(shell); }, 5000));
  EXPECT_TRUE(processEnded(player));
  EXPECT_FALSE(note_->isPlaying());
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

TEST_F(SystemNote, PlayerWidthGivesTheResourceFile) {
  const std::string log = path("xenv");
  note_->playerWidth.setValue(300);
  note_->playerHeight.setValue(200);
  note_->playerLocationX.setValue(10);
  note_->playerLocationY.setValue(20);
  playToEnd("cat \"$XENVIRONMENT\" > " + log);
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(readFile(log), "*geometry:300x200+10+20\n");
}

TEST_F(SystemNote, NoPlayerWidthNoResourceFile) {
  const std::string log = path("xenv-none");
  note_->playerWidth.setValue(0);
  playToEnd("echo \"${XENVIRONMENT-unset}\" > " + log);
  EXPECT_EQ(readFile(log), "unset\n");
}

TEST_F(SystemNote, EmptyCommandIsRefused) {
  note_->play(0);
  EXPECT_EQ(reportNames(), std::vector<std::string>{"sysCallEmptyMsg/"});
  EXPECT_LT(note_->playerChildId, 0);
}

TEST_F(SystemNote, EstimateAndWeight) {
  note_->command.setValue("ab");
  for (int binary : {0, 1})
    EXPECT_EQ(note_->estimateDiskSpaceRequired(binary),
              note_->NkNote::estimateDiskSpaceRequired(binary) + 24);
  EXPECT_EQ(note_->getUndoWeight(), 724);
  EXPECT_FALSE(note_->gatherPendingData(1));
}

TEST_F(SystemNote, ConstructorSettings) {
  EXPECT_EQ(note_->startNextNote.getValue(), 2);
  EXPECT_FLOAT_EQ(note_->nextNoteDelay.getValue(), 5.0f);
  EXPECT_EQ(note_->hasDataFile, 0);
  EXPECT_EQ(note_->dataExternal, 0);
  EXPECT_TRUE(note_->mediaData.isDefault());
  EXPECT_EQ(note_->iconWidth, 24);
  EXPECT_EQ(note_->iconHeight, 24);
  ASSERT_NE(note_->inactiveIcon, nullptr);
  ASSERT_NE(note_->activeIcon, nullptr);
  EXPECT_NE(std::memcmp(note_->inactiveIcon, note_->activeIcon, 24 * 24 * 3), 0);
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
  EXPECT_EQ(note_->getTypeId(), SoType::fromName("NkSystemNote"));
  EXPECT_STREQ(note_->getFileSuffix(), "");
  EXPECT_FALSE(note_->usingMediaData());
}

TEST_F(SystemNote, SceneFileKeepsTheCommandAndNoMedium) {
  note_->command.setValue("echo \"hi there\"");
  const std::string text = suite_test::writtenScene(note_);
  EXPECT_NE(text.find("NkSystemNote"), std::string::npos) << text;
  // Only the command has a value line: the kind's defaults and the empty
  // medium are not written.
  EXPECT_EQ(text.find("\n  mediaData"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n  startNextNote"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  command \"echo \\\"hi there\\\"\""), std::string::npos) << text;
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  ASSERT_TRUE(root->getChild(0)->isOfType(NkSystemNote::getClassTypeId()));
  NkSystemNote *read = static_cast<NkSystemNote *>(root->getChild(0));
  EXPECT_STREQ(read->command.getValue().getString(), "echo \"hi there\"");
  EXPECT_EQ(read->startNextNote.getValue(), 2);
  root->unref();
}

// The prompt dialog, and the pending-note calls its answers make.
class SystemNoteDialog : public SystemNote {
protected:
  static void dataCB(NkNote *, int) { ++dataCalls; }
  static void failedCB(NkNote *, int) { ++failedCalls; }
  void SetUp() override {
    SystemNote::SetUp();
    dataCalls = failedCalls = 0;
    note_->pendingDataCB = dataCB;
    note_->pendingFailedCB = failedCB;
  }
  Widget button(unsigned char which) { return XmSelectionBoxGetChild(note_->noteDialog, which); }
  void type(const char *text) {
    XmTextFieldSetString(XmSelectionBoxGetChild(note_->noteDialog, XmDIALOG_TEXT),
                         const_cast<char *>(text));
  }
  static int dataCalls, failedCalls;
};
int SystemNoteDialog::dataCalls = 0;
int SystemNoteDialog::failedCalls = 0;

TEST_F(SystemNoteDialog, EditShowsThePromptsAndTheCommand) {
  note_->command.setValue("ls -l");
  note_->edit();
  ASSERT_NE(note_->noteDialog, nullptr);
  EXPECT_STREQ(XtName(note_->noteDialog), "Enter System Command");
  EXPECT_TRUE(note_->isEditing());
  EXPECT_EQ(shellTitle(note_->noteDialog), "Glossel : System Command");
  EXPECT_EQ(labelOf(note_->noteDialog, XmNselectionLabelString),
            "Edit the system command for this Note");
  EXPECT_EQ(labelOf(note_->noteDialog, XmNtextString), "ls -l");
  EXPECT_FALSE(XtIsManaged(button(XmDIALOG_HELP_BUTTON)));
  EXPECT_EQ(note_->currentIcon, note_->activeIcon);
  const Widget first = note_->noteDialog;
  note_->killEditor();
  EXPECT_FALSE(note_->isEditing());
  note_->pendingData = 1;
  note_->edit();
  EXPECT_EQ(note_->noteDialog, first);  // made once
  EXPECT_EQ(labelOf(note_->noteDialog, XmNselectionLabelString),
            "Enter a system command for the new Note");
}

TEST_F(SystemNoteDialog, OkStoresTheTextAndAcceptsThePendingNote) {
  note_->pendingData = 1;
  note_->edit();
  type("date > /dev/null");
  press(button(XmDIALOG_OK_BUTTON));
  EXPECT_STREQ(note_->command.getValue().getString(), "date > /dev/null");
  EXPECT_FALSE(note_->isEditing());
  EXPECT_EQ(dataCalls, 1);
  EXPECT_EQ(failedCalls, 0);
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

TEST_F(SystemNoteDialog, CancelKeepsTheCommandAndFailsThePendingNote) {
  note_->command.setValue("uptime");
  note_->pendingData = 1;
  note_->edit();
  type("something else");
  press(button(XmDIALOG_CANCEL_BUTTON));
  EXPECT_STREQ(note_->command.getValue().getString(), "uptime");
  EXPECT_FALSE(note_->isEditing());
  EXPECT_EQ(dataCalls, 0);
  EXPECT_EQ(failedCalls, 1);
  EXPECT_EQ(note_->currentIcon, note_->inactiveIcon);
}

TEST_F(SystemNoteDialog, OkWithEmptyTextStoresEmptyAndPlayRefuses) {
  note_->command.setValue("uptime");
  note_->edit();
  type("");
  press(button(XmDIALOG_OK_BUTTON));
  EXPECT_STREQ(note_->command.getValue().getString(), "");
  EXPECT_TRUE(reports().empty());
  note_->play(0);
  EXPECT_EQ(reportNames(), std::vector<std::string>{"sysCallEmptyMsg/"});
}

TEST_F(SystemNoteDialog, WindowManagerCloseFailsThePendingNote) {
  note_->pendingData = 1;
  note_->edit();
  pump(100);
  closeFromWindowManager(note_->noteDialog);
  EXPECT_FALSE(note_->isEditing());
  EXPECT_EQ(failedCalls, 1);
}

}  // namespace
