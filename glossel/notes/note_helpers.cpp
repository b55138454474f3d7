// NkNote's helper programs: playExternal, editExternal, the helper
// children childPlayerProcess and childEditorProcess, the pipe callbacks
// playerCB and editorCB, cancelChildSignalHandlers, playerForkFailed,
// editorForkFailed, killPlayerProcessId, killEditorProcessId and the base
// killPlayer and killEditor.
//
// A helper child is an ordinary forked process.  It never touches X (a
// fork writing on the application's connection corrupts it): it sets the
// program's environment in its own copy, writes the per-player resource
// file, forks the program and reports on the pipe with NkChildRecord.  It
// ends with _exit.  A program is asked to end with SIGTERM and, when it has
// not ended 2 s later, killed with SIGKILL.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/note_dialog_refresh.hpp"
#include "glossel/notes/note_processes.hpp"
#include "platform/inventor-xt/SoXt.hpp"

namespace glossel_notes {
pid_t (*programFork)(void) = &fork;
}  // namespace glossel_notes

namespace {

struct PlayerBlock {
  NkNote *note;
  int autoPlay;
};

bool writeRecord(int fd, int kind, int value) {
  NkChildRecord r;
  r.kind = kind;
  r.value = value;
  ssize_t n;
  do {
    n = ::write(fd, &r, sizeof r);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof r);
}

// One record, waiting at most timeoutMs (-1: as long as it takes);
// false at end of file, on an error or a short record.
bool readRecord(int fd, NkChildRecord &r, int timeoutMs) {
  if (timeoutMs >= 0) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
  }
  ssize_t n;
  do {
    n = ::read(fd, &r, sizeof r);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof r);
}

void resourceFileName(char *buf, size_t size, long pid) {
  std::snprintf(buf, size, ".XResources.glossel.%ld", pid);
}

// Copies a file byte for byte; the target is created 0600, never through
// a link.
void copyPlain(const char *from, const char *to) {
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  const int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out >= 0) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(in, buf, sizeof buf)) > 0)
      if (::write(out, buf, static_cast<size_t>(n)) != n) break;
    close(out);
  }
  close(in);
}

// Signals the program's group when it leads one, else the program.
void signalProgram(pid_t pid, int sig) {
  if (getpgid(pid) == pid)
    kill(-pid, sig);
  else
    kill(pid, sig);
}

bool gone(pid_t pid) {
  int status;
  if (waitpid(pid, &status, WNOHANG) == pid) return true;
  return kill(pid, 0) != 0;
}

// SIGTERM; after 2 s without an end, SIGKILL.  The program is reaped when
// it is our child.
void stopProgram(pid_t pid) {
  signalProgram(pid, SIGTERM);
  for (int i = 0; i < 200 && !gone(pid); ++i) {
    struct timespec ts = {0, 10 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
  if (!gone(pid)) {
    signalProgram(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

void waitChild(pid_t &child) {
  if (child > 0) waitpid(child, nullptr, 0);
  child = -1;
}

void closePipe(int p[2]) {
  for (int i = 0; i < 2; ++i)
    if (p[i] >= 0) {
      close(p[i]);
      p[i] = -1;
    }
}

}  // namespace

void NkNote::cancelChildSignalHandlers(void) {
  struct sigaction sa;
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

void NkNote::playerForkFailed(void) {
  NkCommon::displayError("cannotStartPlayerMsg", "outOfSwapMsg", nullptr, nullptr);
}

void NkNote::editorForkFailed(void) {
  NkCommon::displayError("cannotStartEditorMsg", "outOfSwapMsg", nullptr, nullptr);
}

void NkNote::playExternal(int autoPlay) {
  if (isPlaying() || playerChildId > 0) killPlayerProcessId();
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) {
    NkCommon::displayError("cannotStartPlayerMsg", "communicationFailedMsg", nullptr, nullptr);
    return;
  }
  playerPipe[0] = p[0];
  playerPipe[1] = p[1];
  PlayerBlock *block = new PlayerBlock{this, autoPlay};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    childPlayerProcess(block);
    _exit(0);
  }
  delete block;  // the child frees its own copy
  close(p[1]);
  playerPipe[1] = -1;
  if (child < 0) {
    close(p[0]);
    playerPipe[0] = -1;
    playerForkFailed();
    return;
  }
  playerChildId = child;
  char name[64];
  resourceFileName(name, sizeof name, child);
  playerResourceFile = name;
  NkNote::play(autoPlay);
  XtAppContext app = SoXt::getAppContext();
  if (app != nullptr)
    playerInputId = XtAppAddInput(app, p[0], reinterpret_cast<XtPointer>(XtInputReadMask),
                                  playerCB, this);
}

void NkNote::editExternal(void) {
  if (editorProcessId >= 0 || editorChildId > 0) {
    NkCommon::displayError("editorExistsMsg", nullptr, nullptr, nullptr);
    return;
  }
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) {
    NkCommon::displayError("cannotStartEditorMsg", "communicationFailedMsg", nullptr, nullptr);
    return;
  }
  editorPipe[0] = p[0];
  editorPipe[1] = p[1];
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    childEditorProcess(this);
    _exit(0);
  }
  close(p[1]);
  editorPipe[1] = -1;
  if (child < 0) {
    close(p[0]);
    editorPipe[0] = -1;
    editorForkFailed();
    return;
  }
  editorChildId = child;
  NkNote::edit();
  XtAppContext app = SoXt::getAppContext();
  if (app != nullptr)
    editorInputId = XtAppAddInput(app, p[0], reinterpret_cast<XtPointer>(XtInputReadMask),
                                  editorCB, this);
}

void NkNote::childPlayerProcess(void *data) {
  PlayerBlock *block = static_cast<PlayerBlock *>(data);
  NkNote *note = block->note;
  const int autoPlay = block->autoPlay;
  delete block;
  cancelChildSignalHandlers();
  signal(SIGPIPE, SIG_IGN);
  setenv("GLRES", "*.autoFork:False", 1);
  char name[64];
  resourceFileName(name, sizeof name, getpid());
  note->playerResourceFile = name;
  if (note->usePlayerResourceFile && note->playerWidth.getValue() > 0) {
    const char *xenv = std::getenv("XENVIRONMENT");
    struct stat st;
    if (xenv != nullptr && lstat(name, &st) != 0) copyPlain(xenv, name);
    const int fd = open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      char line[128];
      const int n = std::snprintf(line, sizeof line, "*geometry:%dx%d+%d+%d\n",
                                  note->playerWidth.getValue(), note->playerHeight.getValue(),
                                  note->playerLocationX.getValue(),
                                  note->playerLocationY.getValue());
      const bool ok = ::write(fd, line, static_cast<size_t>(n)) == n;
      close(fd);
      if (ok) setenv("XENVIRONMENT", name, 1);
    }
  }
  const int wfd = note->playerPipe[1];
  const pid_t pid = glossel_notes::programFork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    note->invokeExternalPlayer(autoPlay);
    _exit(0);
  }
  if (pid < 0) {
    if (wfd > 0) writeRecord(wfd, 1, NkChildRecord::FORK_FAILED);
    unlink(name);
    _exit(0);
  }
  if (wfd > 0) writeRecord(wfd, 0, pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  if (wfd > 0) writeRecord(wfd, 1, code);
  unlink(name);
  _exit(0);
}

void NkNote::childEditorProcess(void *data) {
  NkNote *note = static_cast<NkNote *>(data);
  setenv("GLRES", "*.autoFork:False", 1);
  cancelChildSignalHandlers();
  signal(SIGPIPE, SIG_IGN);
  const int wfd = note->editorPipe[1];
  const pid_t pid = glossel_notes::programFork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    note->invokeExternalEditor();
    _exit(0);
  }
  if (pid < 0) {
    writeRecord(wfd, 1, NkChildRecord::FORK_FAILED);
    _exit(0);
  }
  // The child has no X connection of its own: a failed record goes to
  // stderr.
  static const char kLost[] = "Glossel: cannotStartEditorMsg: communicationFailedMsg\n";
  if (wfd > 0 && !writeRecord(wfd, 0, pid)) {
    if (::write(2, kLost, sizeof kLost - 1) < 0) {
    }
    _exit(255);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  if (wfd > 0 && !writeRecord(wfd, 1, code)) {
    if (::write(2, kLost, sizeof kLost - 1) < 0) {
    }
    _exit(255);
  }
  _exit(0);
}

void NkNote::playerCB(void *clientData, int *fd, unsigned long *id) {
  NkNote *note = static_cast<NkNote *>(clientData);
  if (*id != note->playerInputId) {
    // A handler of an earlier player: Xt would call it for ever.
    if (*id != 0) XtRemoveInput(*id);
    if (*fd != note->playerPipe[0]) close(*fd);
    return;
  }
  NkChildRecord r;
  if (!readRecord(*fd, r, -1)) {
    NkCommon::displayError("lostPlayerMsg", "communicationFailedMsg", nullptr, nullptr);
    if (note->playerInputId != 0) XtRemoveInput(note->playerInputId);
    note->playerInputId = 0;
    closePipe(note->playerPipe);
    note->playerProcessId = -1;
    waitChild(note->playerChildId);
    return;
  }
  if (r.kind == 0) {
    note->playerProcessId = r.value;
    if (noteToEdit == note) glossel_notes::refreshPlayerPosition(note);
    note->updateStaticProcessId(note->playerProcessId);
  } else if (r.kind == 1) {
    if (!note->isEditing() && (note->ownsPlayer || !note->isPlaying())) {
      note->currentIcon = note->inactiveIcon;
      note->touch();
    }
    if (note->playerInputId != 0) XtRemoveInput(note->playerInputId);
    note->playerInputId = 0;
    closePipe(note->playerPipe);
    note->updateStaticProcessId(note->playerProcessId);
    note->playerProcessId = -1;
    if (r.value == NkChildRecord::FORK_FAILED)
      note->playerForkFailed();
    else if (r.value != 0)
      note->externalPlayerFailed();
    if (note->autoPlaying && note->ownsPlayer) {
      note->autoPlaying = 0;
      if (note->playDoneCB != nullptr) {
        SoSensorCB *cb = note->playDoneCB;
        void *cbData = note->playDoneData;
        note->playDoneCB = nullptr;
        note->playDoneData = nullptr;
        cb(cbData, nullptr);
      }
    }
    if (noteToEdit == note) glossel_notes::refreshPlayerPosition(note);
    waitChild(note->playerChildId);
  }
}

void NkNote::editorCB(void *clientData, int *fd, unsigned long *id) {
  NkNote *note = static_cast<NkNote *>(clientData);
  if (*id != note->editorInputId) {
    if (*id != 0) XtRemoveInput(*id);
    if (*fd != note->editorPipe[0]) close(*fd);
    return;
  }
  NkChildRecord r;
  if (!readRecord(*fd, r, -1)) {
    NkCommon::displayError("lostEditorMsg", "communicationFailedMsg", nullptr, nullptr);
    if (note->editorInputId != 0) XtRemoveInput(note->editorInputId);
    note->editorInputId = 0;
    closePipe(note->editorPipe);
    note->editorProcessId = -1;
    waitChild(note->editorChildId);
    return;
  }
  if (r.kind == 0) {
    note->editorProcessId = r.value;
  } else if (r.kind == 1) {
    if (!note->isPlaying() && note->ownsPlayer) {
      note->currentIcon = note->inactiveIcon;
      note->touch();
    }
    if (note->editorInputId != 0) XtRemoveInput(note->editorInputId);
    note->editorInputId = 0;
    closePipe(note->editorPipe);
    note->editorProcessId = -1;
    if (r.value == NkChildRecord::FORK_FAILED)
      note->editorForkFailed();
    else if (r.value != 0)
      note->externalEditorFailed();
    if (note->pendingData) {
      if (note->gatherPendingData(0)) {
        if (note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
      } else {
        if (note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
        waitChild(note->editorChildId);
        return;
      }
    }
    if (!note->dataExternal) note->wasImported.setValue(FALSE);
    note->findMediaLength();
    if (noteToEdit == note) {
      glossel_notes::refreshMediaLength(note);
      glossel_notes::refreshPlayerPosition(note);
    }
    waitChild(note->editorChildId);
  }
}

// A child still starting has its started record read first, so that the
// program it started is the one stopped.
static void readStarted(int fd, pid_t &processId) {
  NkChildRecord r;
  if (fd >= 0 && processId < 2 && readRecord(fd, r, 2000) && r.kind == 0) processId = r.value;
}

void NkNote::killPlayerProcessId(void) {
  if (lifetimeAlarm != nullptr && lifetimeAlarm->isScheduled()) lifetimeAlarm->unschedule();
  readStarted(playerPipe[0], playerProcessId);
  if (playerProcessId < 2) {
    if (playerChildId > 0 && playerPipe[0] < 0) waitChild(playerChildId);
    return;
  }
  if (playerInputId != 0) XtRemoveInput(playerInputId);
  playerInputId = 0;
  closePipe(playerPipe);
  if (alwaysKillPlayers || ownsPlayer) {
    stopProgram(playerProcessId);
    playerProcessId = -1;
    if (playerResourceFile.getLength() > 0) unlink(playerResourceFile.getString());
    waitChild(playerChildId);
  }
}

void NkNote::killEditorProcessId(void) {
  readStarted(editorPipe[0], editorProcessId);
  if (editorProcessId < 2) return;
  if (editorInputId != 0) XtRemoveInput(editorInputId);
  editorInputId = 0;
  closePipe(editorPipe);
  stopProgram(editorProcessId);
  editorProcessId = -1;
  waitChild(editorChildId);
}

void NkNote::killPlayer(void) {
  killPlayerProcessId();
  if (!isEditing()) {
    currentIcon = inactiveIcon;
    touch();
  }
  if (noteToEdit == this) glossel_notes::refreshPlayerPosition(this);
}

void NkNote::killEditor(void) {
  killEditorProcessId();
  if (!isPlaying()) {
    currentIcon = inactiveIcon;
    touch();
  }
}
