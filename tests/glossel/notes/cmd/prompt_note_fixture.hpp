// The fixture of the system-command and web-link note tests: one private
// Xvfb for the program (suite_test_xvfb_main), SoXt started once with
// the program's resources on the server, the error reports recorded
// through the error hook, and helpers that run the Xt loop until the
// notes' helper processes have reported.
#ifndef GLOSSEL_NOTES_TEST_PROMPT_NOTE_FIXTURE_HPP
#define GLOSSEL_NOTES_TEST_PROMPT_NOTE_FIXTURE_HPP

// gtest first: X11 headers define None.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <Xm/Xm.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/error_report.hpp"
#include "platform/inventor-xt/SoXt.hpp"

extern "C" int notesExecRedirectInstalled(void);

namespace prompt_note_test {

inline std::vector<glossel_notes::ErrorTexts> &reports() {
  static std::vector<glossel_notes::ErrorTexts> r;
  return r;
}
inline void record(const glossel_notes::ErrorTexts &t) { reports().push_back(t); }

// "message/detail" of every report, in order.
inline std::vector<std::string> reportNames() {
  std::vector<std::string> out;
  for (const auto &t : reports()) out.push_back(t.messageName + "/" + t.detailName);
  return out;
}

inline void wake(XtPointer done, XtIntervalId *) { *static_cast<bool *>(done) = true; }

// Runs the Xt loop for about ms milliseconds.
inline void pump(int ms) {
  XtAppContext context = SoXt::getAppContext();
  bool done = false;
  XtAppAddTimeOut(context, static_cast<unsigned long>(ms), wake, &done);
  while (!done) XtAppProcessEvent(context, XtIMAll);
  XSync(SoXt::getDisplay(), False);
  while (XtAppPending(context)) XtAppProcessEvent(context, XtIMAll);
}

// Runs the Xt loop until `done` holds or ms milliseconds have passed.
inline bool pumpUntil(const std::function<bool()> &done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pump(10);
  }
  return true;
}

// The player's helper child has ended and been reaped.
inline bool playerEnded(NkNote *note) { return note->playerChildId < 0 && note->playerPipe[0] < 0; }

inline std::string readFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The "arg:" lines of a stub log, in order.
inline std::vector<std::string> loggedArgs(const std::string &log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 4, "arg:") == 0) out.push_back(line.substr(4));
  return out;
}

// True when the process is gone or only waits to be reaped.
inline bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  return close == std::string::npos || close + 2 >= all.size() || all[close + 2] == 'Z' ||
         all[close + 2] == 'X';
}

// A directory of the test process's own, removed when the process exits
// (only by the process that made it: children end with _exit or exec).
inline std::string scratchDir() {
  static std::string dir = [] {
    char name[] = "/tmp/notes-cmd-test-XXXXXX";
    const char *made = mkdtemp(name);
    if (made == nullptr) return std::string("/tmp");
    static pid_t owner = getpid();
    static std::string made_dir = made;
    std::atexit([] {
      std::error_code ignored;
      if (getpid() == owner) std::filesystem::remove_all(made_dir, ignored);
    });
    return made_dir;
  }();
  return dir;
}

const char kResources[] =
    "Glossel.unableToExecuteMsg: Cannot run the command\n"
    "Glossel.unableToExecuteMsgPart2: The command was: %s\n"
    "Glossel.noBrowserMsg: No browser for %s\n"
    "Glossel.noBrowserMsgPart2: Check the link script\n"
    "Glossel.title_web: Web Link Title\n";

class PromptNoteTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(notesExecRedirectInstalled(), 1);
    Display *setup = XOpenDisplay(nullptr);
    ASSERT_NE(setup, nullptr) << "no X server";
    XChangeProperty(setup, DefaultRootWindow(setup), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(kResources),
                    sizeof kResources - 1);
    XSync(setup, False);
    XCloseDisplay(setup);
    ASSERT_NE(SoXt::init("notesCmdTest", "NotesCmdTest"), nullptr);
    NkInit::initClasses();
    glossel_notes::setErrorHook(record);
    // The players' resource files go to the working directory.
    ASSERT_EQ(chdir(scratchDir().c_str()), 0);
  }
  void SetUp() override {
    reports().clear();
    unsetenv("XENVIRONMENT");
  }
  void TearDown() override {
    for (int i = 0; i < 20; ++i) {
      Widget box = XtNameToWidget(SoXt::getTopLevelWidget(), "*errorDialog");
      if (box == nullptr) break;
      XtDestroyWidget(XtParent(box));
      pump(5);
    }
  }
};

// Presses a push button of a Motif box as a click would (Motif's help
// path reads the event).
inline void press(Widget button) {
  static unsigned long serial = 1;
  XEvent e = {};
  e.xbutton.type = ButtonRelease;
  e.xbutton.serial = ++serial;
  e.xbutton.display = XtDisplayOfObject(button);
  e.xbutton.window = XtWindowOfObject(button);
  e.xbutton.time = static_cast<Time>(serial);
  e.xbutton.button = Button1;
  XmPushButtonCallbackStruct cbs = {};
  cbs.reason = XmCR_ACTIVATE;
  cbs.event = &e;
  XtCallCallbacks(button, XmNactivateCallback, &cbs);
}

// The text of a compound-string resource.
inline std::string labelOf(Widget w, const char *resource) {
  XmString s = nullptr;
  XtVaGetValues(w, resource, &s, nullptr);
  std::string out;
  char *text = nullptr;
  if (s != nullptr && XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) &&
      text != nullptr)
    out = text;
  XtFree(text);
  if (s != nullptr) XmStringFree(s);
  return out;
}

inline std::string shellTitle(Widget dialog) {
  char *title = nullptr;
  XtVaGetValues(XtParent(dialog), XmNtitle, &title, nullptr);
  return title != nullptr ? title : "";
}

// Sends the window manager's close request to a dialog's shell.
inline void closeFromWindowManager(Widget dialog) {
  Widget shell = XtParent(dialog);
  Display *d = XtDisplay(shell);
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = XtWindow(shell);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, XtWindow(shell), False, NoEventMask, &e);
  XFlush(d);
  pump(50);
}

// A process of our own that sleeps until it is signalled.
inline pid_t sleepingChild() {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
    _exit(127);
  }
  return pid;
}

// The id of a process that has ended and been reaped.
inline pid_t endedProcessId() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace prompt_note_test

#endif
