// Grabbing a player window's place under a private Xvfb with no window
// manager: the test makes a frame window on the root with a client window
// inside that carries WM_STATE (as a window manager would), and a forked
// child moves the pointer and holds a button down through XTest while the
// note's grab loop runs.
#include "tests/glossel/notes/options_x/options_fixture.hpp"

#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>

namespace {

using namespace options_test;

struct Frame {
  Display *display = nullptr;
  Window frame = 0, client = 0;

  // A frame of (width + 10) x (height + 30) at (100, 200), its client 5
  // from the left and 25 from the top.
  Frame(unsigned width, unsigned height) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    Window root = DefaultRootWindow(display);
    frame = XCreateSimpleWindow(display, root, 100, 200, width + 10, height + 30, 0, 0, 0);
    client = XCreateSimpleWindow(display, frame, 5, 25, width, height, 0, 0, 0);
    Atom wmState = XInternAtom(display, "WM_STATE", False);
    long state[2] = {NormalState, 0};
    XChangeProperty(display, client, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(state), 2);
    XMapWindow(display, client);
    XMapRaised(display, frame);
    XSync(display, False);
  }
  ~Frame() {
    if (display == nullptr) return;
    XDestroyWindow(display, frame);
    XCloseDisplay(display);
  }
};

// A child that, once told the grab starts, moves the pointer to (x, y)
// and presses the button, and releases it once told the grab is over, so
// that the grab loop sees the button down however slowly either side
// runs.
struct Presser {
  pid_t pid = -1;
  int go = -1;  // the parent's end of the pipe

  Presser(int x, int y, unsigned button) {
    int p[2];
    if (pipe(p) != 0) return;
    std::fflush(nullptr);
    pid = fork();
    if (pid != 0) {
      close(p[0]);
      go = p[1];
      return;
    }
    close(p[1]);
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr) _exit(1);
    char c;
    if (read(p[0], &c, 1) != 1) _exit(2);
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XSync(d, False);
    if (read(p[0], &c, 1) != 1) _exit(3);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
    _exit(0);
  }
  void tell() {
    if (go >= 0 && write(go, "g", 1) != 1) ADD_FAILURE() << "pipe";
  }
};

int reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Grab : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(setUpProcess()) << "no X server";
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(SoXt::getDisplay(), &event, &error, &major, &minor));
  }
  void SetUp() override {
    note_ = new NkOptionNote;
    note_->ref();
    note_->playing = 1;
    note_->editNoteOptions();
    pump(10);
  }
  void TearDown() override {
    note_->unref();
    pump(5);
  }
  void expectUnchanged() {
    EXPECT_EQ(note_->playerLocationX.getValue(), -1);
    EXPECT_EQ(note_->playerLocationY.getValue(), -1);
    EXPECT_EQ(note_->playerWidth.getValue(), -1);
    EXPECT_EQ(note_->playerHeight.getValue(), -1);
  }
  // The grab with the child pressing; SIGALRM ends a loop that never sees
  // a button.
  void grabWhile(Presser presser, bool throughTheButton) {
    ASSERT_GT(presser.pid, 0);
    presser.tell();
    alarm(20);
    if (throughTheButton)
      push(23);
    else
      note_->grabPlayerLocation();
    alarm(0);
    presser.tell();
    close(presser.go);
    EXPECT_EQ(reap(presser.pid), 0);
  }
  NkOptionNote *note_ = nullptr;
};

TEST_F(Grab, ButtonOneOverAFrameStoresTheClientsPlaceAndSize) {
  Frame frame(200, 100);
  ASSERT_NE(frame.display, nullptr);
  grabWhile(Presser(150, 260, 1), false);
  EXPECT_EQ(note_->playerLocationX.getValue(), 105);
  EXPECT_EQ(note_->playerLocationY.getValue(), 225);
  EXPECT_EQ(note_->playerWidth.getValue(), 200);
  EXPECT_EQ(note_->playerHeight.getValue(), 100);
}

TEST_F(Grab, GrabWindowButtonGrabsAndCallsTheDirtyCallback) {
  static int dirty = 0;
  dirty = 0;
  NkNote::noteOptionDirtyCB = [] { ++dirty; };
  ASSERT_TRUE(XtIsSensitive(option(23)));
  Frame frame(321, 123);
  ASSERT_NE(frame.display, nullptr);
  grabWhile(Presser(110, 210, 1), true);
  NkNote::noteOptionDirtyCB = nullptr;
  EXPECT_EQ(note_->playerLocationX.getValue(), 105);
  EXPECT_EQ(note_->playerLocationY.getValue(), 225);
  EXPECT_EQ(note_->playerWidth.getValue(), 321);
  EXPECT_EQ(note_->playerHeight.getValue(), 123);
  EXPECT_EQ(dirty, 1);
  // The pointer is free again: another client can grab it.
  Display *other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, 0, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            GrabSuccess);
  XCloseDisplay(other);
}

class GrabEndedWithoutStoring : public Grab, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GrabEndedWithoutStoring, ButtonTwoOrThree) {
  Frame frame(200, 100);
  ASSERT_NE(frame.display, nullptr);
  grabWhile(Presser(150, 260, GetParam()), false);
  expectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Buttons, GrabEndedWithoutStoring, ::testing::Values(2u, 3u));

TEST_F(Grab, ButtonOneOverTheBareRootStoresNothing) {
  Frame frame(200, 100);
  ASSERT_NE(frame.display, nullptr);
  grabWhile(Presser(1270, 1010, 1), false);
  expectUnchanged();
}

TEST_F(Grab, ARefusedGrabStoresNothingAndReturns) {
  Display *other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, 0, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            GrabSuccess);
  XSync(other, False);
  alarm(20);
  note_->grabPlayerLocation();
  alarm(0);
  expectUnchanged();
  XCloseDisplay(other);
}

}  // namespace
