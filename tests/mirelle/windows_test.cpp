// Well-known windows, the launcher menu channels and run-once, checked by
// a peer connection, xprop and xwininfo.
#include <gtest/gtest.h>  // before the X headers

#include "mirelle/windows/well_known.h"
#include "tests/mirelle/x_fixture.hpp"

using x_fixture::Peer;
using x_fixture::selection_for;

class WindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    root = DefaultRootWindow(dpy);
  }
  void TearDown() override {
    if (dpy) XCloseDisplay(dpy);
  }
  Display *dpy = nullptr;
  Window root = None;
  Peer peer;
};

struct StemCase {
  const char *name;
  Window (*get)(Display *, Window);
  const char *stem;
};

class WellKnownTest : public WindowsTest, public ::testing::WithParamInterface<StemCase> {};

TEST_P(WellKnownTest, OwnerOfStemAndRootInHex) {
  Window w = peer.make_window();
  EXPECT_EQ(GetParam().get(dpy, root), 0u);
  peer.own(selection_for(GetParam().stem, root), w);
  EXPECT_EQ(GetParam().get(dpy, root), w);
  EXPECT_EQ(getWindowByProperty(dpy, root, const_cast<char *>(GetParam().stem)), w);
}

INSTANTIATE_TEST_SUITE_P(
    Stems, WellKnownTest,
    ::testing::Values(StemCase{"Background", getBackgroundWindow, "_QEL_DESKS_BACKGROUND_WINDOW"},
                      StemCase{"Daemon", getBackgroundDaemonWindow,
                               "_QEL_DESKS_BACKGROUND_DAEMON_WINDOW"},
                      StemCase{"Desktop", getDesktopWindow, "_QEL_DESKS_DESKTOP_WINDOW"}),
    [](const ::testing::TestParamInfo<StemCase> &i) { return std::string(i.param.name); });

TEST_F(WindowsTest, UnusedStemGivesZeroAndCreatesNoAtom) {
  char stem[] = "_QEL_TEST_NEVER_USED_STEM_";
  EXPECT_EQ(getWindowByProperty(dpy, root, stem), 0u);
  EXPECT_FALSE(peer.atom_exists(selection_for(stem, root)));
}

TEST_F(WindowsTest, LongStemsAreNotCut) {
  std::string stem(2000, 'S');
  Window w = XCreateSimpleWindow(dpy, root, 0, 0, 5, 5, 0, 0, 0);
  setWindowAsProperty(dpy, root, w, &stem[0]);
  XSync(dpy, False);
  EXPECT_EQ(peer.owner(selection_for(stem, root)), w);
  EXPECT_EQ(getWindowByProperty(dpy, root, &stem[0]), w);
}

TEST_F(WindowsTest, RunOnlyOnce) {
  char name[] = "neverRan";
  EXPECT_EQ(checkRunOnlyOnce(dpy, name, 0), 0u);
  EXPECT_TRUE(peer.atom_exists("_QEL_neverRan:0"));

  std::string longName(500, 'p');
  Window mine = XCreateSimpleWindow(dpy, root, 0, 0, 5, 5, 0, 0, 0);
  setRunOnlyOnce(dpy, &longName[0], 1, mine);
  XSync(dpy, False);
  EXPECT_EQ(peer.owner("_QEL_" + longName + ":1"), mine);
  EXPECT_EQ(checkRunOnlyOnce(dpy, &longName[0], 1), mine);
}

TEST_F(WindowsTest, CheckAndRaiseMapsAndRaisesTheEarlierInstance) {
  Window first = peer.make_window();
  Window other = peer.make_window();
  XMapWindow(peer.dpy(), other);  // mapped above the earlier instance
  peer.own("_QEL_raiseMe:0", first);
  char name[] = "raiseMe";
  EXPECT_EQ(checkAndRaiseRunOnlyOnce(dpy, name, 0), first);
  XSync(dpy, False);
  XWindowAttributes wa;
  ASSERT_TRUE(XGetWindowAttributes(peer.dpy(), first, &wa));
  EXPECT_EQ(wa.map_state, IsViewable);
  Window r, parent, *children = nullptr;
  unsigned n = 0;
  ASSERT_TRUE(XQueryTree(peer.dpy(), peer.root(), &r, &parent, &children, &n));
  ASSERT_GT(n, 0u);
  EXPECT_EQ(children[n - 1], first) << "the raised window is on top";
  XFree(children);
}

TEST_F(WindowsTest, TellDesktop) {
  char cmd[] = "open /tmp/a b";
  EXPECT_EQ(tellDesktop(dpy, root, cmd), 0) << "no desktop window";
  Window desk = peer.make_window();
  peer.own(selection_for("_QEL_DESKS_DESKTOP_WINDOW", root), desk);
  EXPECT_EQ(tellDesktop(dpy, root, cmd), 1);
  XSync(dpy, False);
  x_fixture::Property p = peer.read(desk, "_QEL_DESKS_DESKTOP_COMMAND");
  EXPECT_EQ(p.type, "STRING");
  EXPECT_EQ(p.format, 8);
  EXPECT_EQ(p.bytes, "open /tmp/a b");
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", desk);
  EXPECT_EQ(x_fixture::run_capture({"xprop", "-id", id, "_QEL_DESKS_DESKTOP_COMMAND"}),
            "_QEL_DESKS_DESKTOP_COMMAND(STRING) = \"open /tmp/a b\"\n");
}

TEST_F(WindowsTest, KitbinConfiguration) {
  EXPECT_EQ(tellKitbinConfiguration(dpy, root, 7), 0) << "no launcher menu";
  Window kit = peer.make_window();
  peer.own(selection_for("_QEL_KITBIN_WINDOW", root), kit);
  EXPECT_NE(tellKitbinConfiguration(dpy, root, 7), 0);
  XSync(dpy, False);
  XEvent ev;
  ASSERT_TRUE(x_fixture::wait_for([&] {
    return XCheckTypedWindowEvent(peer.dpy(), kit, ClientMessage, &ev) == True;
  }));
  EXPECT_EQ(peer.atom_name(ev.xclient.message_type), "_QEL_KITBIN_CONFIG");
  EXPECT_EQ(ev.xclient.format, 8);
  EXPECT_EQ(ev.xclient.data.b[0], 7);
  for (int i = 1; i < 20; ++i) EXPECT_EQ(ev.xclient.data.b[i], 0) << i;
}

// One sequence: the menu window is kept by the process once found or made.
TEST_F(WindowsTest, DynamicMenuWindow) {
  // A root property naming a window that has gone counts as none.
  Window stale = peer.make_window();
  XDestroyWindow(peer.dpy(), stale);
  peer.set_long(peer.root(), "_QEL__MENU_WINDOW", "WINDOW", static_cast<long>(stale));
  EXPECT_EQ(getDynamicMenuWindowIfExists(dpy, root), 0u);

  Window menu = getDynamicMenuWindow(dpy, root);
  ASSERT_NE(menu, 0u);
  EXPECT_NE(menu, stale);
  XSync(dpy, False);
  EXPECT_EQ(peer.read(peer.root(), "_QEL__MENU_WINDOW").items, std::vector<long>{long(menu)});
  x_fixture::Property self = peer.read(menu, "_QEL__MENU_WINDOW");
  EXPECT_EQ(self.type, "WINDOW");
  EXPECT_EQ(self.items, std::vector<long>{long(menu)});

  XWindowAttributes wa;
  ASSERT_TRUE(XGetWindowAttributes(peer.dpy(), menu, &wa));
  EXPECT_EQ(wa.c_class, InputOnly);
  EXPECT_EQ(wa.width, 1);
  EXPECT_EQ(wa.height, 1);
  EXPECT_EQ(wa.x, -2);
  EXPECT_EQ(wa.y, -2);
  EXPECT_EQ(wa.border_width, 0);
  EXPECT_TRUE(wa.override_redirect);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", menu);
  std::string info = x_fixture::run_capture({"xwininfo", "-id", id});
  EXPECT_NE(info.find("Absolute upper-left X:  -2"), std::string::npos) << info;
  EXPECT_NE(info.find("Width: 1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Class: InputOnly"), std::string::npos) << info;

  // Menu texts, with a long menu name.
  std::string name(2000, 'm');
  char text[] = "Edit;Run";
  EXPECT_EQ(tellKitbinAboutMenu(dpy, root, &name[0], text), 1);
  // The library flushes; the server may still serve the peer's connection
  // first, so wait until it has processed this connection's requests.
  XSync(dpy, False);
  x_fixture::Property p = peer.read(menu, "_QEL_MENU_" + name);
  EXPECT_EQ(p.type, "STRING");
  EXPECT_EQ(p.bytes, "Edit;Run");
  EXPECT_EQ(tellKitbinAboutMenu(dpy, root, &name[0], nullptr), 1);
  XSync(dpy, False);
  EXPECT_FALSE(peer.read(menu, "_QEL_MENU_" + name).exists);

  // The window outlives the connections of the program that made it.
  XCloseDisplay(dpy);
  dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  EXPECT_EQ(getDynamicMenuWindowIfExists(dpy, root), menu);

  // Kept by the process even after it was destroyed.
  XDestroyWindow(peer.dpy(), menu);
  XSync(peer.dpy(), False);
  EXPECT_EQ(getDynamicMenuWindowIfExists(dpy, root), 0u);
  EXPECT_EQ(getDynamicMenuWindow(dpy, root), menu);
}
