// NkNote's helper programs: killPlayerProcessId, killEditorProcessId and
// the base killPlayer and killEditor.  A program is asked to end with
// SIGTERM and, when it has not ended 2 s later, killed with SIGKILL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/note_dialog_refresh.hpp"

namespace {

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

void NkNote::killPlayerProcessId(void) {
  if (lifetimeAlarm != nullptr && lifetimeAlarm->isScheduled()) lifetimeAlarm->unschedule();
  if (playerProcessId < 2) return;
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
