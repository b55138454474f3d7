// NkNote's helper programs without a display: the pipe records, failure
// messages, the forced fork failure, the per-player resource file, a second
// play, players that are not stopped, players ignoring SIGTERM, a second
// edit and the editor child's failed record writes.  notes-stub-helper
// (drivers/stub_helper.c) stands in for the programs; its directory goes
// on PATH.  Without an Xt application context the note adds no input
// handler: the tests call playerCB and editorCB themselves when the pipe
// is readable.
#include <Inventor/SoDB.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/error_report.hpp"
#include "glossel/notes/note_processes.hpp"
#include "tests/glossel/notes/support/scratch_files.hpp"

namespace note_process_test {

class NkStubNote : public NkNote {
  SO_NODE_HEADER(NkStubNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkStubNote, NkNote, "NkNote"); }
  NkStubNote() { SO_NODE_CONSTRUCTOR(NkStubNote); }
  int gatherPendingData(int) override { return gatherResult; }
  int getUndoWeight(void) override { return 1; }
  void invokeExternalPlayer(int) override { run(); }
  void invokeExternalEditor(void) override { run(); }
  void externalPlayerFailed(void) override {
    NkCommon::displayError("stubPlayerFailedMsg", nullptr, nullptr, nullptr);
  }
  std::vector<std::string> args;
  int gatherResult = 0;

protected:
  ~NkStubNote() override = default;

private:
  void run() {
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
};

SO_NODE_SOURCE(NkStubNote);

}  // namespace note_process_test

namespace {

using notes_test_support::fileText;

using note_process_test::NkStubNote;

std::vector<std::string> g_reports;
void record(const glossel_notes::ErrorTexts &t) {
  g_reports.push_back(t.messageName + "/" + t.detailName);
}

pid_t dyingChild() { _exit(9); }

pid_t failingFork() {
  errno = EAGAIN;
  return -1;
}

bool alive(pid_t pid) { return kill(pid, 0) == 0; }

class Helpers : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoSFDelayedData::initClass();
    NkNote::initClass();
    NkStubNote::initClass();
  }
  void SetUp() override {
    ASSERT_TRUE(scratch_.enter("note_proc_"));
    dir_ = scratch_.path();
    scratch_.prependPath(NOTES_TEST_STUB_DIR);
    unsetenv("XENVIRONMENT");
    g_reports.clear();
    glossel_notes::setErrorHook(&record);
    NkNote::alwaysKillPlayers = 1;
    note_ = new NkStubNote;
    note_->ref();
    log_ = dir_ + "/log";
  }
  void TearDown() override {
    note_->unref();
    glossel_notes::programFork = &fork;
    glossel_notes::setErrorHook(nullptr);
    NkNote::alwaysKillPlayers = 1;
    unsetenv("XENVIRONMENT");
    if (!scratch_.leave()) ADD_FAILURE();
  }

  void use(const std::string &what) { note_->args = {"notes-stub-helper", log_, what}; }

  // Hands the player's records to playerCB until it closes the pipe.
  void drivePlayer(int maxRecords = 100) {
    for (int i = 0; i < maxRecords && note_->playerPipe[0] >= 0; ++i) {
      struct pollfd p = {note_->playerPipe[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, 10000), 0);
      int fd = note_->playerPipe[0];
      unsigned long id = note_->playerInputId;
      NkNote::playerCB(note_, &fd, &id);
    }
  }

  notes_test_support::ScratchWorkDir scratch_;
  std::string dir_, log_;
  NkStubNote *note_ = nullptr;
};

TEST_F(Helpers, RecordsOfAProgramEndingWithThree) {
  use("exit:3");
  note_->playExternal(0);
  ASSERT_GE(note_->playerPipe[0], 0);
  EXPECT_EQ(note_->playerPipe[1], -1);  // the parent keeps no write end
  NkChildRecord a, b;
  ASSERT_EQ(read(note_->playerPipe[0], &a, sizeof a), 8);
  ASSERT_EQ(read(note_->playerPipe[0], &b, sizeof b), 8);
  EXPECT_EQ(a.kind, 0);
  EXPECT_GT(a.value, 1);
  EXPECT_EQ(b.kind, 1);
  EXPECT_EQ(b.value, 3);
  NkChildRecord c;
  EXPECT_EQ(read(note_->playerPipe[0], &c, sizeof c), 0);  // end of file
  close(note_->playerPipe[0]);
  note_->playerPipe[0] = -1;
  int status = 0;
  ASSERT_EQ(waitpid(note_->playerChildId, &status, 0), note_->playerChildId);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  note_->playerChildId = -1;
  // The program got its arguments as a vector and GLRES.
  const std::string log = fileText(log_);
  EXPECT_NE(log.find("arg:notes-stub-helper\narg:" + log_ + "\narg:exit:3\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("GLRES:*.autoFork:False\n"), std::string::npos) << log;
  EXPECT_EQ(std::getenv("GLRES"), nullptr);
}

struct EndCase {
  const char *what;
  std::vector<std::string> reports;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.what; }

class Ends : public Helpers, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ends, ReportAsTheKindSays) {
  use(GetParam().what);
  note_->playExternal(0);
  drivePlayer();
  EXPECT_EQ(g_reports, GetParam().reports);
  EXPECT_EQ(note_->playerProcessId, -1);
  EXPECT_EQ(note_->playerChildId, -1);
  EXPECT_EQ(note_->playerPipe[0], -1);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Ends,
    ::testing::Values(EndCase{"exit:3", {"stubPlayerFailedMsg/"}}, EndCase{"exit:0", {}},
                      EndCase{"term", {}}));

TEST_F(Helpers, AFailedForkWritesOnlyItsEndedRecord) {
  use("exit:0");
  glossel_notes::programFork = &failingFork;
  note_->playExternal(0);
  NkChildRecord a;
  struct pollfd p = {note_->playerPipe[0], POLLIN, 0};
  ASSERT_GT(poll(&p, 1, 10000), 0);
  ASSERT_EQ(read(note_->playerPipe[0], &a, sizeof a), 8);
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.value, -12345);
  EXPECT_EQ(read(note_->playerPipe[0], &a, sizeof a), 0);
  glossel_notes::programFork = &fork;
  // Through the callback: the fork-failure message only.
  close(note_->playerPipe[0]);
  note_->playerPipe[0] = -1;
  waitpid(note_->playerChildId, nullptr, 0);
  note_->playerChildId = -1;
  glossel_notes::programFork = &failingFork;
  note_->playExternal(0);
  drivePlayer();
  EXPECT_EQ(g_reports, std::vector<std::string>{"cannotStartPlayerMsg/outOfSwapMsg"});
}

TEST_F(Helpers, GeometryGoesThroughAResourceFileOfThePlayer) {
  const std::string appRes = dir_ + "/app.res";
  {
    std::ofstream f(appRes);
    f << "Stub*background: grey\n";
  }
  setenv("XENVIRONMENT", appRes.c_str(), 1);
  use("exit:0");
  note_->playerWidth.setValue(200);
  note_->playerHeight.setValue(100);
  note_->playerLocationX.setValue(10);
  note_->playerLocationY.setValue(20);
  note_->playExternal(0);
  const std::string res = note_->playerResourceFile.getString();
  EXPECT_EQ(res, ".XResources.glossel." + std::to_string(note_->playerChildId));
  drivePlayer();
  const std::string log = fileText(log_);
  EXPECT_NE(log.find("XENVIRONMENT:" + res + "\nStub*background: grey\n*geometry:200x100+10+20\nEND"),
            std::string::npos)
      << log;
  EXPECT_EQ(std::string(std::getenv("XENVIRONMENT")), appRes);
  EXPECT_NE(access(res.c_str(), F_OK), 0);

  note_->playerWidth.setValue(-1);
  note_->playExternal(0);
  drivePlayer();
  EXPECT_NE(fileText(log_).find("XENVIRONMENT:" + appRes + "\nStub*background: grey\nEND"),
            std::string::npos)
      << fileText(log_);
}

TEST_F(Helpers, ASecondPlayStopsTheFirstProgram) {
  use("sleep");
  note_->playExternal(0);
  drivePlayer(1);
  const pid_t first = note_->playerProcessId;
  ASSERT_GT(first, 1);
  EXPECT_TRUE(note_->isPlaying());
  note_->playExternal(0);
  EXPECT_FALSE(alive(first));
  // Stopped while starting: the started record is read first.
  note_->killPlayerProcessId();
  EXPECT_EQ(note_->playerProcessId, -1);
  EXPECT_EQ(note_->playerChildId, -1);
}

TEST_F(Helpers, PlayersNotOwnedSurviveAStop) {
  use("sleep");
  NkNote::alwaysKillPlayers = 0;
  note_->ownsPlayer = 0;
  note_->playExternal(0);
  drivePlayer(1);
  const pid_t pid = note_->playerProcessId;
  ASSERT_GT(pid, 1);
  note_->killPlayerProcessId();
  EXPECT_TRUE(alive(pid));
  EXPECT_EQ(note_->playerProcessId, pid);
  NkNote::alwaysKillPlayers = 1;
  note_->killPlayerProcessId();
  EXPECT_FALSE(alive(pid));
}

TEST_F(Helpers, AProgramIgnoringTermIsKilled) {
  use("ignore");
  note_->playExternal(0);
  drivePlayer(1);
  const pid_t pid = note_->playerProcessId;
  ASSERT_GT(pid, 1);
  // Let it install its handler before it is asked to end.
  for (int i = 0; i < 1000 && fileText(log_).find("END") == std::string::npos; ++i) usleep(10000);
  usleep(50000);
  note_->killPlayerProcessId();
  EXPECT_FALSE(alive(pid));
  EXPECT_EQ(note_->playerChildId, -1);
}

TEST_F(Helpers, ASecondEditIsRefused) {
  use("sleep");
  note_->editExternal();
  const pid_t child = note_->editorChildId;
  ASSERT_GT(child, 0);
  note_->editExternal();
  EXPECT_EQ(g_reports, std::vector<std::string>{"editorExistsMsg/"});
  EXPECT_EQ(note_->editorChildId, child);
  note_->killEditorProcessId();
  EXPECT_EQ(note_->editorChildId, -1);
  EXPECT_EQ(note_->editorProcessId, -1);
}

TEST_F(Helpers, AnEditorsEndGathersPendingData) {
  int gathered = 0, failed = 0;
  static int *gp, *fp;
  gp = &gathered;
  fp = &failed;
  note_->pendingDataCB = [](NkNote *, int) { ++*gp; };
  note_->pendingFailedCB = [](NkNote *, int) { ++*fp; };
  note_->pendingData = 1;
  for (int result : {1, 0}) {
    note_->gatherResult = result;
    use("exit:0");
    note_->editExternal();
    while (note_->editorPipe[0] >= 0) {
      struct pollfd p = {note_->editorPipe[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, 10000), 0);
      int fd = note_->editorPipe[0];
      unsigned long id = note_->editorInputId;
      NkNote::editorCB(note_, &fd, &id);
    }
    EXPECT_EQ(note_->editorChildId, -1);
  }
  EXPECT_EQ(gathered, 1);
  EXPECT_EQ(failed, 1);
}

// The editor child's records when nobody reads the pipe any more.  The
// test's fork of the program runs in the editor child: it closes the
// child's copy of the pipe's read end and waits until the test has closed
// its own, so the child's next record write fails (SIGPIPE is ignored
// there: EPIPE).  Started: the fork starts nothing and the started
// record fails.  Ended: a program is started that ends once the test has
// read the started record and closed the pipe, so the ended record fails.
NkNote *g_editorNote = nullptr;
int g_release[2] = {-1, -1};

void awaitRelease() {
  char c;
  while (read(g_release[0], &c, 1) < 0 && errno == EINTR) {
  }
}

pid_t unreadStartedFork() {
  close(g_editorNote->editorPipe[0]);
  awaitRelease();
  return getpid();  // no program; the started record is what fails
}

pid_t unreadEndedFork() {
  close(g_editorNote->editorPipe[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    awaitRelease();
    _exit(0);
  }
  return pid;
}

class EditorRecords : public Helpers, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    Helpers::SetUp();
    ASSERT_EQ(pipe2(g_release, O_CLOEXEC), 0);
    g_editorNote = note_;
  }
  void TearDown() override {
    for (int &fd : g_release) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
    g_editorNote = nullptr;
    Helpers::TearDown();
  }
};

TEST_P(EditorRecords, AFailedRecordWriteGoesToStderrWithStatus255) {
  const bool ended = GetParam();
  use("exit:0");
  glossel_notes::programFork = ended ? &unreadEndedFork : &unreadStartedFork;
  // The editor child inherits the test's stderr: a file for the moment.
  const std::string errPath = dir_ + "/stderr";
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(err, 0);
  std::fflush(stderr);
  const int savedErr = dup(2);
  ASSERT_GE(savedErr, 0);
  ASSERT_EQ(dup2(err, 2), 2);
  close(err);
  note_->editExternal();
  dup2(savedErr, 2);
  close(savedErr);
  glossel_notes::programFork = &fork;
  const pid_t child = note_->editorChildId;
  ASSERT_GT(child, 0);
  ASSERT_GE(note_->editorPipe[0], 0);
  if (ended) {
    NkChildRecord r;
    struct pollfd p = {note_->editorPipe[0], POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 10000), 0);
    ASSERT_EQ(read(note_->editorPipe[0], &r, sizeof r), 8);
    EXPECT_EQ(r.kind, 0);
    EXPECT_GT(r.value, 1);
    EXPECT_NE(r.value, child);
  }
  close(note_->editorPipe[0]);
  note_->editorPipe[0] = -1;
  ASSERT_EQ(write(g_release[1], "go", 2), 2);  // one byte each for the child and a program
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  note_->editorChildId = -1;
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(fileText(errPath), "Glossel: cannotStartEditorMsg: communicationFailedMsg\n");
  EXPECT_TRUE(g_reports.empty());
}

INSTANTIATE_TEST_SUITE_P(StartedAndEnded, EditorRecords, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "Ended" : "Started");
                         });

TEST_F(Helpers, AChildDyingWithoutRecordsIsReportedOnce) {
  use("exit:0");
  glossel_notes::programFork = &dyingChild;
  note_->playExternal(0);
  drivePlayer();
  EXPECT_EQ(g_reports, std::vector<std::string>{"lostPlayerMsg/communicationFailedMsg"});
  EXPECT_EQ(note_->playerPipe[0], -1);
  EXPECT_EQ(note_->playerChildId, -1);
  EXPECT_EQ(note_->playerInputId, 0u);
}

TEST_F(Helpers, ACallbackOfAnOldHandlerClosesItsDescriptor) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  note_->playerInputId = 0;
  int fd = p[0];
  unsigned long old = 0;  // no handler: nothing to remove
  note_->playerInputId = 7;  // the current handler is another one
  NkNote::playerCB(note_, &fd, &old);
  note_->playerInputId = 0;
  EXPECT_EQ(fcntl(p[0], F_GETFD), -1);
  EXPECT_TRUE(g_reports.empty());
  close(p[1]);
}

}  // namespace
