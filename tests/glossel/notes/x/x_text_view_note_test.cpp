// Under a private Xvfb, no window manager: the text note's "Text Block"
// dialog (read and edit modes, titles, labels, default button, rows and
// columns, OK and Cancel of a pending note, the close request of a window
// manager, the geometry stored after a move), its error dialog for a file
// that cannot be read whole, and the view note's "Confirm View Dialog"
// (placement, OK storing the camera's view) and its flight in the Xt loop.
// Widgets are reached by name and driven through Motif; a second X client
// moves windows and sends the close request as a window manager would.
// Resources go into the display's database (SoXt may be initialised by an
// earlier suite of this program).
// gtest first: X11 headers define None.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <X11/Intrinsic.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkTextNote.h"
#include "glossel/notes/NkViewNote.h"
#include "platform/inventor-xt/SoXt.hpp"
#include "tests/support/run_program.hpp"
#include "tests/glossel/notes/support/scratch_files.hpp"
#include "tests/glossel/notes/support/xt_test_support.hpp"
#include "tests/support/scene_text.hpp"

namespace {

const char *const kResources[] = {
    "Glossel.dialog_cancel: Forget it",
    "Glossel.cannotExtractTextMsg: Cannot extract the text",
    "Glossel.cannotExtractTextMsgPart2: File %s is short",
    "Glossel.duration_view: about %s seconds, 100% %s",
    "Glossel.cannotOpenNoteMsg: Cannot open the note",
    "Glossel.fileNotReadableMsg: %s cannot be read",
    "*textFieldBackground: #ff0000",
    "*readOnlyBackground: #00ff00",
};

using notes_test_support::pump;
using notes_test_support::stringResource;

std::string title(Widget dialog) {
  char *t = nullptr;
  XtVaGetValues(XtParent(dialog), XmNtitle, &t, nullptr);
  return t != nullptr ? t : "";
}

void press(Widget button) {
  XmPushButtonCallbackStruct cb = {};
  cb.reason = XmCR_ACTIVATE;
  XtCallCallbacks(button, XmNactivateCallback, &cb);
}

Pixel pixelOf(const char *spec) {
  Display *d = SoXt::getDisplay();
  XColor color;
  Colormap map = DefaultColormap(d, DefaultScreen(d));
  XParseColor(d, map, spec, &color);
  XAllocColor(d, map, &color);
  return color.pixel;
}

// The error dialog's text (message, newline, detail), or "" when none.
std::string errorDialogText() {
  Widget box = XtNameToWidget(SoXt::getTopLevelWidget(), "*errorDialog");
  return box != nullptr ? stringResource(box, XmNmessageString) : "";
}

void destroyErrorDialogs() {
  for (int i = 0; i < 20; ++i) {
    Widget box = XtNameToWidget(SoXt::getTopLevelWidget(), "*errorDialog");
    if (box == nullptr) break;
    XtDestroyWidget(XtParent(box));
    pump(10);
  }
}

int g_failed = 0, g_gathered = 0, g_done = 0;
NkNote *g_pendingNote = nullptr;
void failed(NkNote *note, int value) {
  ++g_failed;
  g_pendingNote = value == 0 ? note : nullptr;
}
void gathered(NkNote *note, int value) {
  ++g_gathered;
  g_pendingNote = value == 0 ? note : nullptr;
}
void done(void *, SoSensor *) { ++g_done; }

class Kinds : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (SoXt::getTopLevelWidget() == nullptr) {
      ASSERT_NE(SoXt::init("notesTest", "NotesTest"), nullptr);
    }
    XrmDatabase db = XrmGetDatabase(SoXt::getDisplay());
    for (const char *line : kResources) XrmPutLineResource(&db, line);
    XrmSetDatabase(SoXt::getDisplay(), db);
    NkInit::initClasses();
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
  }
  static void TearDownTestSuite() {
    if (peer != nullptr) XCloseDisplay(peer);
    peer = nullptr;
  }
  void SetUp() override { g_failed = g_gathered = g_done = 0; }
  void TearDown() override { destroyErrorDialogs(); }

  // Where the second client sees the window on the root.
  static void rootPosition(Window w, int *x, int *y) {
    XSync(SoXt::getDisplay(), False);
    Window child;
    XTranslateCoordinates(peer, w, DefaultRootWindow(peer), 0, 0, x, y, &child);
  }
  static void moveResize(Window w, int x, int y, unsigned width, unsigned height) {
    XMoveResizeWindow(peer, w, x, y, width, height);
    XSync(peer, False);
    pump(100);
  }
  static void move(Window w, int x, int y) {
    XMoveWindow(peer, w, x, y);
    XSync(peer, False);
    pump(100);
  }
  static void sendClose(Window w) {
    notes_test_support::sendDeleteWindow(peer, w);
    XSync(peer, False);
    pump(100);
  }

  static Display *peer;
};

Display *Kinds::peer = nullptr;

// ---- text note ----

class TextDialog : public Kinds {
protected:
  NkTextNote *note(const char *text) {
    auto *n = new NkTextNote;
    n->ref();
    if (text != nullptr) n->setFieldFromString(text);
    return n;
  }
  static Widget ok(NkTextNote *n) { return XmMessageBoxGetChild(n->noteDialog, XmDIALOG_OK_BUTTON); }
  static Widget cancel(NkTextNote *n) {
    return XmMessageBoxGetChild(n->noteDialog, XmDIALOG_CANCEL_BUTTON);
  }
  static std::string shown(NkTextNote *n) {
    char *s = XmTextGetString(n->textWidget);
    std::string text = s;
    XtFree(s);
    return text;
  }
  static short textResource(NkTextNote *n, const char *name) {
    short v = 0;
    XtVaGetValues(n->textWidget, name, &v, nullptr);
    return v;
  }
  static std::string written(SoNode *node) { return suite_test::writtenScene(node); }
};

TEST_F(TextDialog, PlayShowsTheTextReadOnlyWithClose) {
  NkTextNote *n = note("hello\nworld\n");
  n->play(0);
  pump(50);
  ASSERT_NE(n->noteDialog, nullptr);
  EXPECT_STREQ(XtName(n->noteDialog), "Text Block");
  unsigned char type = 0;
  Boolean autoUnmanage = True;
  XtVaGetValues(n->noteDialog, XmNdialogType, &type, XmNautoUnmanage, &autoUnmanage, nullptr);
  EXPECT_EQ(type, XmDIALOG_TEMPLATE);
  EXPECT_FALSE(autoUnmanage);
  EXPECT_EQ(XtNameToWidget(n->noteDialog, "*info text"), n->textWidget);
  EXPECT_EQ(title(n->noteDialog), "Glossel : Text for this Note");
  // A second client sees the dialog's window shown with that title.
  const Window shell = XtWindow(XtParent(n->noteDialog));
  XWindowAttributes attributes;
  ASSERT_NE(XGetWindowAttributes(peer, shell, &attributes), 0);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(suite_test::run_capture({"xprop", "-id", std::to_string(shell), "WM_NAME"}),
            "WM_NAME(STRING) = \"Glossel : Text for this Note\"\n");
  EXPECT_EQ(stringResource(n->noteDialog, XmNokLabelString), "Close");
  Widget defaultButton = nullptr;
  XtVaGetValues(n->noteDialog, XmNdefaultButton, &defaultButton, nullptr);
  EXPECT_EQ(defaultButton, ok(n));
  EXPECT_FALSE(XtIsManaged(cancel(n)));
  Boolean editable = True, wrap = False, horizontal = True;
  unsigned char policy = 0;
  int mode = 0;
  Pixel background = 0;
  XtVaGetValues(n->textWidget, XmNeditable, &editable, XmNwordWrap, &wrap, XmNscrollHorizontal,
                &horizontal, XmNscrollBarDisplayPolicy, &policy, XmNeditMode, &mode,
                XmNbackground, &background, nullptr);
  EXPECT_FALSE(editable);
  EXPECT_TRUE(wrap);
  EXPECT_FALSE(horizontal);
  EXPECT_EQ(policy, XmSTATIC);
  EXPECT_EQ(mode, XmMULTI_LINE_EDIT);
  EXPECT_EQ(background, pixelOf("#00ff00"));
  EXPECT_EQ(shown(n), "hello\nworld\n");
  EXPECT_EQ(textResource(n, XmNrows), 5);
  EXPECT_EQ(textResource(n, XmNcolumns), 60);
  EXPECT_TRUE(n->isPlaying());
  EXPECT_FALSE(n->isEditing());
  EXPECT_EQ(n->currentIcon, n->activeIcon);
  press(ok(n));
  pump(20);
  EXPECT_FALSE(XtIsManaged(n->noteDialog));
  EXPECT_FALSE(n->isPlaying());
  EXPECT_EQ(n->currentIcon, n->inactiveIcon);
  n->unref();
  pump(20);
  EXPECT_EQ(XtNameToWidget(SoXt::getTopLevelWidget(), "*Text Block"), nullptr);
}

TEST_F(TextDialog, EditShowsOkAndCancelAndOkKeepsTheTypedText) {
  NkTextNote *n = note("first\n");
  n->edit();
  pump(50);
  ASSERT_NE(n->noteDialog, nullptr);
  EXPECT_EQ(title(n->noteDialog), "Glossel : Edit the text for the Note");
  EXPECT_EQ(stringResource(n->noteDialog, XmNokLabelString), "OK");
  EXPECT_EQ(stringResource(n->noteDialog, XmNcancelLabelString), "Forget it");
  Widget defaultButton = ok(n);
  XtVaGetValues(n->noteDialog, XmNdefaultButton, &defaultButton, nullptr);
  EXPECT_EQ(defaultButton, nullptr);
  EXPECT_TRUE(XtIsManaged(cancel(n)));
  Boolean editable = False;
  Pixel background = 0;
  XtVaGetValues(n->textWidget, XmNeditable, &editable, XmNbackground, &background, nullptr);
  EXPECT_TRUE(editable);
  EXPECT_EQ(background, pixelOf("#ff0000"));
  EXPECT_TRUE(n->isEditing());
  XmTextSetString(n->textWidget, const_cast<char *>("changed words"));
  press(ok(n));
  pump(20);
  EXPECT_FALSE(n->isEditing());
  EXPECT_STREQ(n->localText.getString(), "changed words");
  EXPECT_NE(written(n).find("textData \"changed words\""), std::string::npos);
  EXPECT_FALSE(n->wasImported.getValue());
  // Played again, the same dialog shows the new text read-only.
  Widget dialog = n->noteDialog;
  n->play(0);
  pump(20);
  EXPECT_EQ(n->noteDialog, dialog);
  EXPECT_EQ(shown(n), "changed words");
  EXPECT_FALSE(XtIsManaged(cancel(n)));
  n->killPlayer();
  EXPECT_FALSE(XtIsManaged(n->noteDialog));
  n->unref();
}

TEST_F(TextDialog, PendingNoteEditsTenRowsAndCancelStoresNothing) {
  NkTextNote *n = note(nullptr);
  n->pendingData = 1;
  n->pendingFailedCB = failed;
  n->pendingDataCB = gathered;
  n->edit();
  pump(50);
  EXPECT_EQ(textResource(n, XmNrows), 10);
  EXPECT_EQ(textResource(n, XmNcolumns), 60);
  EXPECT_EQ(shown(n), "");
  XmTextSetString(n->textWidget, const_cast<char *>("typed but dropped"));
  press(cancel(n));
  pump(20);
  EXPECT_EQ(g_failed, 1);
  EXPECT_EQ(g_pendingNote, n);
  EXPECT_EQ(g_gathered, 0);
  EXPECT_EQ(n->localText.getLength(), 0);
  ASSERT_EQ(n->textData.getNum(), 1);
  EXPECT_STREQ(n->textData[0].getString(), "");
  EXPECT_EQ(written(n).find("dropped"), std::string::npos);
  n->unref();
}

TEST_F(TextDialog, PendingNoteOkGivesItsData) {
  NkTextNote *n = note(nullptr);
  n->pendingData = 1;
  n->pendingFailedCB = failed;
  n->pendingDataCB = gathered;
  n->edit();
  pump(20);
  XmTextSetString(n->textWidget, const_cast<char *>("recorded"));
  press(ok(n));
  pump(20);
  EXPECT_EQ(g_gathered, 1);
  EXPECT_EQ(g_failed, 0);
  EXPECT_NE(written(n).find("textData \"recorded\""), std::string::npos);
  n->unref();
}

TEST_F(TextDialog, WindowManagerCloseEndsAnAutoPlay) {
  NkTextNote *n = note("auto\n");
  n->lifetimeType.setValue(0);
  n->playDoneCB = done;
  n->play(1);
  pump(50);
  ASSERT_TRUE(n->isPlaying());
  sendClose(XtWindow(XtParent(n->noteDialog)));
  EXPECT_FALSE(XtIsManaged(n->noteDialog));
  EXPECT_FALSE(n->isPlaying());
  EXPECT_EQ(g_done, 1);
  EXPECT_EQ(n->autoPlaying, 0);
  EXPECT_EQ(n->currentIcon, n->inactiveIcon);
  n->unref();
}

TEST_F(TextDialog, MovedDialogGeometryIsStoredAndUsedAgain) {
  NkTextNote *n = note("geometry\n");
  n->play(0);
  pump(50);
  const Window shell = XtWindow(XtParent(n->noteDialog));
  moveResize(shell, 300, 250, 450, 320);
  int x = 0, y = 0;
  rootPosition(shell, &x, &y);
  ASSERT_EQ(x, 300);
  ASSERT_EQ(y, 250);
  Window root;
  int gx, gy;
  unsigned width = 0, height = 0, border, depth;
  XGetGeometry(peer, shell, &root, &gx, &gy, &width, &height, &border, &depth);
  press(ok(n));
  pump(20);
  EXPECT_LE(n->playerWidth.getValue(), 0);
  written(n);
  EXPECT_EQ(n->playerLocationX.getValue(), 300);
  EXPECT_EQ(n->playerLocationY.getValue(), 250);
  EXPECT_EQ(n->playerWidth.getValue(), static_cast<short>(width));
  EXPECT_EQ(n->playerHeight.getValue(), static_cast<short>(height));
  // The stored place holds when the note plays again.
  n->play(0);
  pump(50);
  rootPosition(XtWindow(XtParent(n->noteDialog)), &x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 250);
  n->killPlayer();
  n->unref();
}

TEST_F(TextDialog, FileThatCannotBeReadWholeNamesTheFile) {
  char tmpl[] = "/tmp/text_note_x_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  auto *n = new NkTextNote;
  n->ref();
  n->dataExternal = 1;
  n->ownsDataFile = 0;
  n->filename.setValue(tmpl);
  n->play(0);
  pump(50);
  EXPECT_EQ(errorDialogText(), std::string("Cannot extract the text\nFile ") + tmpl + " is short");
  n->killPlayer();
  n->unref();
  rmdir(tmpl);
}

TEST_F(TextDialog, MissingExternalFileIsReportedAndNoDialogMade) {
  auto *n = new NkTextNote;
  n->ref();
  n->dataExternal = 1;
  n->ownsDataFile = 0;
  n->filename.setValue("/nonexistent/notes.txt");
  n->play(0);
  pump(50);
  EXPECT_EQ(errorDialogText(), "Cannot open the note\n/nonexistent/notes.txt cannot be read");
  EXPECT_EQ(n->noteDialog, nullptr);
  destroyErrorDialogs();
  n->edit();
  pump(50);
  EXPECT_EQ(errorDialogText(), "Cannot open the note\n/nonexistent/notes.txt cannot be read");
  EXPECT_EQ(n->noteDialog, nullptr);
  EXPECT_FALSE(n->isEditing());
  n->unref();
}

// Runs the text driver on the file, as "nobody" when the tests run as
// root; its standard output, and its exit status in *status.
std::string runTextDriverUnprivileged(const std::string &file, int *status) {
  int fds[2];
  *status = -1;
  if (pipe(fds) != 0) return "";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    if (!notes_test_support::dropPrivileges()) _exit(20);
    execl(NOTES_TEXT_DRIVER, NOTES_TEXT_DRIVER, file.c_str(), static_cast<char *>(nullptr));
    _exit(21);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st)) *status = WEXITSTATUS(st);
  return out;
}

TEST_F(TextDialog, UnwritableExternalFileOpensReadOnlyAfterTheRefusal) {
  char tmpl[] = "/tmp/text_note_x_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  chmod(tmpl, 0755);
  const std::string file = std::string(tmpl) + "/locked.txt";
  FILE *f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("read only text\n", f);
  std::fclose(f);
  chmod(file.c_str(), 0444);
  int status = -1;
  const std::string out = runTextDriverUnprivileged(file, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "error: You may not change " + file +
                     " | Permission denied\n"
                     "mode: read\n"
                     "title: Glossel : Text for this Note\n"
                     "editable: no\n"
                     "ok: Close\n"
                     "cancel: hidden\n"
                     "text: read only text\n");
  // A file the user may write is edited.
  chmod(file.c_str(), 0666);
  const std::string writable = runTextDriverUnprivileged(file, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(writable,
            "error: \n"
            "mode: edit\n"
            "title: Glossel : Edit the text for the Note\n"
            "editable: yes\n"
            "ok: OK\n"
            "cancel: shown\n"
            "text: read only text\n");
  unlink(file.c_str());
  rmdir(tmpl);
}

// ---- view note ----

class ViewDialog : public Kinds {
protected:
  void SetUp() override {
    Kinds::SetUp();
    scene = new SoSeparator;
    scene->ref();
  }
  void TearDown() override {
    if (NkCommon::cameraPath != nullptr) NkCommon::cameraPath->unref();
    NkCommon::cameraPath = nullptr;
    scene->unref();
    Kinds::TearDown();
  }
  template <class Camera>
  Camera *addCamera() {
    auto *camera = new Camera;
    scene->addChild(camera);
    EXPECT_EQ(NkCommon::updateCameraPath(scene), 1);
    return camera;
  }
  static NkViewNote *note() {
    auto *n = new NkViewNote;
    n->ref();
    return n;
  }
  static Widget button(NkViewNote *n, unsigned char which) {
    return XmMessageBoxGetChild(n->noteDialog, which);
  }
  SoSeparator *scene = nullptr;
};

// Runs first among the view cases: the first confirm dialog of the
// process opens just right of the top-level window.
TEST_F(ViewDialog, ConfirmDialogOpensRightOfTheTopLevelAndOkStoresTheView) {
  ASSERT_EQ(NkViewNote::dialogLocation, SbVec2s(-1, -1));
  Widget top = SoXt::getTopLevelWidget();
  XtVaSetValues(top, XmNx, 40, XmNy, 30, XmNwidth, 500, XmNheight, 400, nullptr);
  auto *camera = addCamera<SoPerspectiveCamera>();
  camera->position.setValue(1, 2, 3);
  camera->orientation.setValue(SbRotation(SbVec3f(0, 1, 0), 0.7f));
  camera->focalDistance.setValue(9.0f);
  camera->heightAngle.setValue(0.9f);
  NkViewNote *n = note();
  n->edit();
  pump(100);
  ASSERT_NE(n->noteDialog, nullptr);
  EXPECT_STREQ(XtName(n->noteDialog), "Confirm View Dialog");
  EXPECT_EQ(title(n->noteDialog), "Glossel : Confirm View Dialog");
  EXPECT_EQ(stringResource(n->noteDialog, XmNmessageString),
            "Hit OK when you have set the desired view");
  EXPECT_FALSE(XtIsManaged(button(n, XmDIALOG_HELP_BUTTON)));
  EXPECT_TRUE(n->isEditing());
  EXPECT_EQ(NkViewNote::dialogLocation, SbVec2s(540, 30));
  int x = 0, y = 0;
  rootPosition(XtWindow(XtParent(n->noteDialog)), &x, &y);
  EXPECT_EQ(x, 540);
  EXPECT_EQ(y, 30);
  press(button(n, XmDIALOG_OK_BUTTON));
  pump(20);
  EXPECT_FALSE(n->isEditing());
  EXPECT_EQ(n->position.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(n->orientation.getValue(), SbRotation(SbVec3f(0, 1, 0), 0.7f));
  EXPECT_EQ(n->focalDistance.getValue(), 9.0f);
  EXPECT_EQ(n->height.getValue(), 0.9f);
  EXPECT_TRUE(n->isPerspectiveCamera.getValue());
  EXPECT_EQ(n->currentIcon, n->inactiveIcon);
  n->unref();
}

TEST_F(ViewDialog, LaterDialogsOpenWhereTheLastWasClosed) {
  auto *camera = addCamera<SoOrthographicCamera>();
  camera->position.setValue(4, 5, 6);
  camera->focalDistance.setValue(3.0f);
  camera->height.setValue(7.5f);
  NkViewNote *a = note();
  NkViewNote *b = note();
  a->edit();
  pump(100);
  move(XtWindow(XtParent(a->noteDialog)), 700, 400);
  press(button(a, XmDIALOG_CANCEL_BUTTON));
  pump(20);
  EXPECT_EQ(NkViewNote::dialogLocation, SbVec2s(700, 400));
  EXPECT_TRUE(a->isPerspectiveCamera.getValue());  // Cancel stored nothing
  b->edit();
  pump(100);
  int x = 0, y = 0;
  rootPosition(XtWindow(XtParent(b->noteDialog)), &x, &y);
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, 400);
  move(XtWindow(XtParent(b->noteDialog)), 650, 350);
  press(button(b, XmDIALOG_OK_BUTTON));
  pump(20);
  EXPECT_FALSE(b->isPerspectiveCamera.getValue());
  EXPECT_EQ(b->height.getValue(), 7.5f);
  EXPECT_EQ(b->position.getValue(), SbVec3f(4, 5, 6));
  // The first note's kept dialog comes back at the new place.
  a->edit();
  pump(100);
  rootPosition(XtWindow(XtParent(a->noteDialog)), &x, &y);
  EXPECT_EQ(x, 650);
  EXPECT_EQ(y, 350);
  sendClose(XtWindow(XtParent(a->noteDialog)));
  EXPECT_FALSE(a->isEditing());
  a->unref();
  b->unref();
}

TEST_F(ViewDialog, PendingNoteCancelAndOk) {
  addCamera<SoPerspectiveCamera>();
  NkViewNote *n = note();
  n->pendingData = 1;
  n->pendingFailedCB = failed;
  n->pendingDataCB = gathered;
  n->edit();
  pump(50);
  press(button(n, XmDIALOG_CANCEL_BUTTON));
  pump(20);
  EXPECT_EQ(g_failed, 1);
  EXPECT_EQ(g_gathered, 0);
  n->edit();
  pump(50);
  press(button(n, XmDIALOG_OK_BUTTON));
  pump(20);
  EXPECT_EQ(g_gathered, 1);
  EXPECT_EQ(g_pendingNote, n);
  n->unref();
}

int g_updates = 0;
void countUpdate(void *, SoSensor *) { ++g_updates; }

TEST_F(ViewDialog, FlightInTheXtLoopTakesTwoSecondsAtMostSixtyStepsASecond) {
  auto *camera = addCamera<SoPerspectiveCamera>();
  camera->position.setValue(0, 0, 10);
  camera->focalDistance.setValue(10.0f);
  NkViewNote *n = note();
  n->position.setValue(10, 0, 0);
  n->orientation.setValue(SbRotation(SbVec3f(0, 1, 0), static_cast<float>(M_PI / 2)));
  n->focalDistance.setValue(10.0f);
  n->height.setValue(0.5f);
  n->playDoneCB = done;
  SoFieldSensor sensor(countUpdate, nullptr);
  sensor.setPriority(0);
  sensor.attach(&camera->position);
  g_updates = 0;
  const auto start = std::chrono::steady_clock::now();
  n->play(1);
  XtAppContext context = SoXt::getAppContext();
  while (n->isPlaying() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    XtAppProcessEvent(context, XtIMAll);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sensor.detach();
  EXPECT_FALSE(n->isPlaying());
  EXPECT_GE(elapsed, 1.99);
  EXPECT_LT(elapsed, 6.0);  // a loaded machine may be late, never early
  EXPECT_GE(g_updates, 5);
  EXPECT_LE(g_updates, static_cast<int>(60 * elapsed) + 2);
  EXPECT_EQ(camera->position.getValue(), SbVec3f(10, 0, 0));
  EXPECT_EQ(camera->heightAngle.getValue(), 0.5f);
  EXPECT_EQ(g_done, 1);
  n->unref();
}

TEST_F(ViewDialog, DurationTextTakesTheLengthOnce) {
  NkViewNote *n = note();
  n->findMediaLength();
  EXPECT_STREQ(n->getDurationMsg(), "about 2.0 seconds, 100% %s");
  n->unref();
}

}  // namespace
