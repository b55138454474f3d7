// Client window tracking: names, class, colour, transient-for hint and the
// icon window of a peer's window.
#include "tests/mirelle/desk_fixture.hpp"  // GoogleTest before the X headers

#include <X11/Xresource.h>

#include "mirelle/desks/DeskClient.h"

namespace {

class LoggingClient : public DeskClient {
public:
  LoggingClient(Display *d, Window w, Window other) : DeskClient(d, w, other) {}
  std::vector<std::string> log;
  void handleWindowNameChange() override {
    log.push_back("name");
    DeskClient::handleWindowNameChange();
  }
  void handleIconNameChange() override {
    log.push_back("icon name");
    DeskClient::handleIconNameChange();
  }
  void handleWMStateChange() override {
    log.push_back("state");
    DeskClient::handleWMStateChange();
  }
};

class ClientTest : public desk_fixture::LibraryConnection {
protected:
  void SetUp() override {
    LibraryConnection::SetUp();
    w = peer.make_window();
  }
  void TearDown() override {
    if (db_) {
      XrmSetDatabase(dpy, nullptr);
      XrmDestroyDatabase(db_);
    }
    LibraryConnection::TearDown();
  }
  // The program's resource database for the display (as an Xt program
  // has one); the display does not free it on close.
  void set_database(const char *resources) {
    XrmInitialize();
    db_ = XrmGetStringDatabase(resources);
    XrmSetDatabase(dpy, db_);
  }
  void set_class(const char *instance, const char *klass) {
    XClassHint hint;
    hint.res_name = const_cast<char *>(instance);
    hint.res_class = const_cast<char *>(klass);
    XSetClassHint(peer.dpy(), w, &hint);
    XSync(peer.dpy(), False);
  }
  void set_text(const char *property, const char *type, const std::string &bytes) {
    XChangeProperty(peer.dpy(), w, peer.atom(property), peer.atom(type), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(bytes.data()),
                    static_cast<int>(bytes.size()));
    XSync(peer.dpy(), False);
  }
  void set_wm_state(long state, Window icon) {
    long words[2] = {state, static_cast<long>(icon)};
    XChangeProperty(peer.dpy(), w, peer.atom("WM_STATE"), peer.atom("WM_STATE"), 32,
                    PropModeReplace, reinterpret_cast<unsigned char *>(words), 2);
    XSync(peer.dpy(), False);
  }
  XEvent notice(Atom atom, int state) {
    XEvent ev{};
    ev.xproperty.type = PropertyNotify;
    ev.xproperty.window = w;
    ev.xproperty.atom = atom;
    ev.xproperty.state = state;
    return ev;
  }
  unsigned long navy_pixel() {
    XColor exact, screen;
    EXPECT_TRUE(XAllocNamedColor(peer.dpy(), DefaultColormap(peer.dpy(), 0), "navy", &screen,
                                 &exact));
    return screen.pixel;
  }

  x_fixture::Peer peer;
  Window w = None;

private:
  XrmDatabase db_ = nullptr;
};

TEST_F(ClientTest, BackgroundResourceGivesTheAllocatedColour) {
  set_class("xterm", "XTerm");
  set_database("XTerm.background: navy\n");
  DeskClient c(dpy, w, w);
  EXPECT_STREQ(c.instanceName, "xterm");
  EXPECT_STREQ(c.className, "XTerm");
  EXPECT_EQ(c.color, navy_pixel());
  EXPECT_NE(c.color, 0u);
}

TEST_F(ClientTest, ServerResourcesServeWhenTheProgramHasNoDatabase) {
  set_class("xterm", "XTerm");
  std::string resources = "XTerm.background: navy\n";
  XChangeProperty(peer.dpy(), peer.root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(peer.dpy(), False);
  Display *fresh = XOpenDisplay(nullptr);  // reads RESOURCE_MANAGER when opened
  ASSERT_NE(fresh, nullptr);
  {
    DeskClient c(fresh, w, 0);
    EXPECT_EQ(c.color, navy_pixel());
  }
  XCloseDisplay(fresh);
  peer.remove(peer.root(), "RESOURCE_MANAGER");
}

TEST_F(ClientTest, NoResourceGivesColourZero) {
  set_class("xterm", "XTerm");
  set_database("Other.background: navy\n");
  DeskClient c(dpy, w, w);
  EXPECT_EQ(c.color, 0u);
}

TEST_F(ClientTest, NoClassHint) {
  // A lookup of any name would find this: no lookup is made at all.
  set_database("*background: navy\n");
  DeskClient c(dpy, w, w);
  EXPECT_STREQ(c.instanceName, "*****");
  EXPECT_STREQ(c.className, "*****");
  EXPECT_STREQ(c.iconName, "*****");
  EXPECT_STREQ(c.windowName, "*****");
  EXPECT_EQ(c.color, 0u);
  EXPECT_EQ(c.transientFor, 0u);
  EXPECT_EQ(c.iconNameProperty, nullptr);
  EXPECT_TRUE(errors().empty());
}

struct NameCase {
  const char *name;
  const char *type;  // nullptr: no WM_NAME
  std::string bytes;
  const char *expected;
};
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

class WindowNameTest : public ClientTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WindowNameTest, FromWMNameOrTheClassName) {
  set_class("xterm", "XTerm");
  if (GetParam().type) set_text("WM_NAME", GetParam().type, GetParam().bytes);
  DeskClient c(dpy, w, w);
  EXPECT_STREQ(c.windowName, GetParam().expected);
  EXPECT_STREQ(c.iconName, "XTerm");  // no WM_ICON_NAME
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, WindowNameTest,
    ::testing::Values(NameCase{"String", "STRING", "shell", "shell"},
                      NameCase{"CompoundText", "COMPOUND_TEXT", "shell", "shell"},
                      NameCase{"Utf8String", "UTF8_STRING", "shell", "XTerm"},
                      NameCase{"Missing", nullptr, "", "XTerm"}),
    [](const ::testing::TestParamInfo<NameCase> &i) { return std::string(i.param.name); });

TEST_F(ClientTest, NameNoticesAndDeletions) {
  set_class("xterm", "XTerm");
  set_text("WM_NAME", "STRING", "one");
  set_text("WM_ICON_NAME", "STRING", "ic");
  LoggingClient c(dpy, w, w);
  EXPECT_TRUE(c.log.empty());  // the constructor reads through its own class
  EXPECT_STREQ(c.windowName, "one");
  EXPECT_STREQ(c.iconName, "ic");

  peer.remove(w, "WM_NAME");
  XEvent ev = notice(XA_WM_NAME, PropertyDelete);
  c.handlePropertyChange(&ev);
  EXPECT_STREQ(c.windowName, "one");
  EXPECT_TRUE(c.log.empty());

  set_text("WM_NAME", "STRING", "two");
  ev = notice(XA_WM_NAME, PropertyNewValue);
  c.handlePropertyChange(&ev);
  EXPECT_STREQ(c.windowName, "two");
  set_text("WM_ICON_NAME", "STRING", "ic2");
  ev = notice(XA_WM_ICON_NAME, PropertyNewValue);
  c.handlePropertyChange(&ev);
  EXPECT_STREQ(c.iconName, "ic2");
  ev = notice(XA_WM_CLASS, PropertyNewValue);
  c.handlePropertyChange(&ev);
  ev = notice(DeskClient::_WM_STATE, PropertyNewValue);
  c.handlePropertyChange(&ev);
  EXPECT_EQ(c.log, (std::vector<std::string>{"name", "icon name", "state"}));

  // Properties that went away fall back to the class name.
  peer.remove(w, "WM_ICON_NAME");
  c.handleIconNameChange();
  EXPECT_STREQ(c.iconName, "XTerm");
  EXPECT_EQ(c.iconNameProperty, nullptr);
}

TEST_F(ClientTest, SelectsStructureAndPropertyEvents) {
  XSelectInput(dpy, w, KeyPressMask);
  XSync(dpy, False);
  {
    DeskClient kept(dpy, w, w);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy, w, &a));
    EXPECT_EQ(a.your_event_mask, KeyPressMask | StructureNotifyMask | PropertyChangeMask);
  }
  DeskClient replaced(dpy, w, 0);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(dpy, w, &a));
  EXPECT_EQ(a.your_event_mask, StructureNotifyMask | PropertyChangeMask);
}

TEST_F(ClientTest, TransientForAndTransients) {
  Window owner = peer.make_window();
  XSetTransientForHint(peer.dpy(), w, owner);
  XSync(peer.dpy(), False);
  DeskClient c(dpy, w, w);
  EXPECT_EQ(c.transientFor, owner);
  DeskClient other(dpy, owner, owner);
  c.addTransient(&other);
  c.addTransient(&other);
  c.addTransient(&other);
  ASSERT_EQ(c.transients->count, 3u);
  EXPECT_EQ(c.transients->cells[2], &other);
}

TEST_F(ClientTest, IconWindowZeroGivesGeometryZero) {
  set_wm_state(3, 0);
  DeskClient c(dpy, w, w);
  c.iconX = c.iconY = 9;
  c.iconWidth = c.iconHeight = 9;
  c.handleWMStateChange();
  EXPECT_EQ(c.iconWindow, 0u);
  EXPECT_EQ(c.iconX, 0);
  EXPECT_EQ(c.iconY, 0);
  EXPECT_EQ(c.iconWidth, 0u);
  EXPECT_EQ(c.iconHeight, 0u);
  c.handleIconGeoChange();  // nothing to read
  EXPECT_TRUE(errors().empty());
}

TEST_F(ClientTest, IconWindowGeometryFollowsItsChanges) {
  Window icon = XCreateSimpleWindow(peer.dpy(), peer.root(), 5, 6, 30, 40, 0, 0, 0);
  set_wm_state(3, icon);
  DeskClient c(dpy, w, w);
  XEvent ev = notice(DeskClient::_WM_STATE, PropertyNewValue);
  c.handlePropertyChange(&ev);
  EXPECT_EQ(c.iconWindow, icon);
  EXPECT_EQ(c.iconX, 5);
  EXPECT_EQ(c.iconY, 6);
  EXPECT_EQ(c.iconWidth, 30u);
  EXPECT_EQ(c.iconHeight, 40u);

  XSync(dpy, False);  // the selection reaches the server before the change
  XMoveResizeWindow(peer.dpy(), icon, 50, 60, 32, 33);
  XSync(peer.dpy(), False);
  // The icon window's configure notification reaches this connection.
  XSync(dpy, False);
  bool configured = false;
  while (XPending(dpy)) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == ConfigureNotify && e.xconfigure.window == icon) configured = true;
  }
  EXPECT_TRUE(configured);
  c.handleIconGeoChange();
  EXPECT_EQ(c.iconX, 50);
  EXPECT_EQ(c.iconY, 60);
  EXPECT_EQ(c.iconWidth, 32u);
  EXPECT_EQ(c.iconHeight, 33u);

  // No state any more: icon window and geometry 0.
  peer.remove(w, "WM_STATE");
  c.handleWMStateChange();
  EXPECT_EQ(c.iconWindow, 0u);
  EXPECT_EQ(c.iconWidth, 0u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
