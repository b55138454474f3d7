// BgWidget and DesktopWidget in an Xt application with a Motif widget; a
// peer connection plays the background daemon and the programs that send
// desktop commands.
#include <gtest/gtest.h>  // before the X headers

#include "mirelle/widgets/BgWidget.h"
#include "mirelle/widgets/DesktopWidget.h"
#include "mirelle/windows/well_known.h"
#include "tests/mirelle/x_fixture.hpp"

#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

using x_fixture::Peer;

namespace {

class RecordingBg : public BgWidget {
public:
  using BgWidget::BgWidget;
  void backgroundUpdated(char updated) override { calls.push_back(updated != 0); }
  std::vector<bool> calls;
};

class RecordingDesktop : public DesktopWidget {
public:
  using DesktopWidget::DesktopWidget;
  void command(char *text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

}  // namespace

class WidgetsTest : public ::testing::Test {
protected:
  // One application context and display for the whole program (Motif
  // keeps per-display data that a second context would not free).
  static void SetUpTestSuite() {
    XtToolkitInitialize();
    app = XtCreateApplicationContext();
    int argc = 0;
    dpy = XtOpenDisplay(app, nullptr, "widgettest", "WidgetTest", nullptr, 0, &argc, nullptr);
  }
  static void TearDownTestSuite() {
    if (app) XtDestroyApplicationContext(app);  // closes the display
    app = nullptr;
    dpy = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(dpy, nullptr);
    shell = XtVaAppCreateShell("widgettest", "WidgetTest", applicationShellWidgetClass, dpy,
                               XtNwidth, 50, XtNheight, 50, nullptr);
    area = XmCreateDrawingArea(shell, const_cast<char *>("area"), nullptr, 0);
    XtManageChild(area);
    root = DefaultRootWindow(dpy);
  }
  void TearDown() override {
    if (shell) XtDestroyWidget(shell);
    pump();
  }
  // Runs the toolkit loop until every event sent so far is handled.
  void pump() {
    for (int round = 0; round < 3; ++round) {
      XSync(dpy, False);
      while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    }
  }
  Pixel background() {
    Pixel p = 0;
    XtVaGetValues(area, XmNbackground, &p, nullptr);
    return p;
  }
  Pixmap backgroundPixmap() {
    Pixmap p = 0;
    XtVaGetValues(area, XmNbackgroundPixmap, &p, nullptr);
    return p;
  }
  static XtAppContext app;
  static Display *dpy;
  Widget shell = nullptr, area = nullptr;
  Window root = None;
  Peer peer;
};

XtAppContext WidgetsTest::app = nullptr;
Display *WidgetsTest::dpy = nullptr;

TEST_F(WidgetsTest, PixelBackgroundFromTheRoot) {
  peer.set_long(peer.root(), "_QEL_DESKS_BACKGROUND", "PIXEL", 5);
  RecordingBg bg(area);
  EXPECT_EQ(background(), 5u);
  EXPECT_EQ(backgroundPixmap(), static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  bg.updateBackground();
  EXPECT_EQ(bg.calls, std::vector<bool>{true});

  XtRealizeWidget(shell);
  bg.realized();
  pump();
  Window w = XtWindow(area);
  EXPECT_EQ(peer.owner(x_fixture::selection_for("_QEL_DESKS_BACKGROUND_WINDOW", root)), w);
  x_fixture::Property copied = peer.read(w, "_QEL_DESKS_BACKGROUND");
  EXPECT_EQ(copied.type, "PIXEL");
  EXPECT_EQ(copied.items, std::vector<long>{5});
  ASSERT_FALSE(bg.calls.empty());
  EXPECT_TRUE(bg.calls.back());

  // The daemon changes the root and tells the background window.
  bg.calls.clear();
  peer.set_long(peer.root(), "_QEL_DESKS_BACKGROUND", "PIXEL", 7);
  peer.set_long(w, "_QEL_DESKS_BACKGROUND", "PIXEL", 7);
  pump();
  EXPECT_EQ(background(), 7u);
  EXPECT_EQ(bg.calls, std::vector<bool>{true});
  peer.remove(peer.root(), "_QEL_DESKS_BACKGROUND");
}

TEST_F(WidgetsTest, MissingOrUnusablePropertyLeavesTheWidget) {
  peer.remove(peer.root(), "_QEL_DESKS_BACKGROUND");
  RecordingBg bg(area);
  Pixel before = background();
  bg.updateBackground();
  EXPECT_EQ(bg.calls, std::vector<bool>{false});
  EXPECT_EQ(background(), before);

  // A pixmap of another depth, one that is gone, and a malformed pixel.
  Pixmap thin = XCreatePixmap(peer.dpy(), peer.root(), 2, 2, 1);
  Pixmap gone = XCreatePixmap(peer.dpy(), peer.root(), 2, 2, DefaultDepth(peer.dpy(), 0));
  XFreePixmap(peer.dpy(), gone);
  for (Pixmap p : {thin, gone}) {
    bg.calls.clear();
    peer.set_long(peer.root(), "_QEL_DESKS_BACKGROUND", "PIXMAP", static_cast<long>(p));
    bg.updateBackground();
    EXPECT_EQ(bg.calls, std::vector<bool>{false});
  }
  bg.calls.clear();
  short two[2] = {5, 5};
  XChangeProperty(peer.dpy(), peer.root(), peer.atom("_QEL_DESKS_BACKGROUND"),
                  peer.atom("PIXEL"), 16, PropModeReplace, reinterpret_cast<unsigned char *>(two), 2);
  XSync(peer.dpy(), False);
  bg.updateBackground();
  EXPECT_EQ(bg.calls, std::vector<bool>{false});
  EXPECT_EQ(background(), before);

  // A pixmap of the root's depth is taken.
  Pixmap good = XCreatePixmap(peer.dpy(), peer.root(), 2, 2, DefaultDepth(peer.dpy(), 0));
  peer.set_long(peer.root(), "_QEL_DESKS_BACKGROUND", "PIXMAP", static_cast<long>(good));
  bg.calls.clear();
  bg.updateBackground();
  EXPECT_EQ(bg.calls, std::vector<bool>{true});
  EXPECT_EQ(backgroundPixmap(), good);
  peer.remove(peer.root(), "_QEL_DESKS_BACKGROUND");
  XFreePixmap(peer.dpy(), thin);
}

TEST_F(WidgetsTest, DesktopReceivesTheLastCommandOnce) {
  RecordingDesktop desk(area);
  XtRealizeWidget(shell);
  desk.realized();
  pump();
  Window w = XtWindow(area);
  EXPECT_EQ(peer.owner(x_fixture::selection_for("_QEL_DESKS_DESKTOP_WINDOW", root)), w);
  EXPECT_EQ(getDesktopWindow(peer.dpy(), peer.root()), w);

  // Two commands before the desktop runs its loop: the second replaces the
  // first.
  char first[] = "first command", second[] = "second command";
  EXPECT_EQ(tellDesktop(peer.dpy(), peer.root(), first), 1);
  EXPECT_EQ(tellDesktop(peer.dpy(), peer.root(), second), 1);
  XSync(peer.dpy(), False);
  pump();
  EXPECT_EQ(desk.texts, std::vector<std::string>{"second command"});
  EXPECT_FALSE(peer.read(w, "_QEL_DESKS_DESKTOP_COMMAND").exists);

  // Too long to read whole: not delivered, left on the window.
  peer.set_string(w, "_QEL_DESKS_DESKTOP_COMMAND", std::string(16385, 'c'));
  pump();
  EXPECT_EQ(desk.texts.size(), 1u);
  EXPECT_TRUE(peer.read(w, "_QEL_DESKS_DESKTOP_COMMAND").exists);
}
