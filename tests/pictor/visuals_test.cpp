// Tests of the icon visuals and the multibuffering extension client under
// a private Xvfb with a 24-bit TrueColor screen and an 8-bit PseudoColor
// screen (which also lists 8-bit TrueColor and StaticColor visuals).
// Xvfb has no "QEL-NewMultibuffering" and another vendor string: the
// publishing path runs with both replaced through the library's seams.
// The chooser keeps what it read for the process, so every chooser case
// runs in a child process of its own.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pictor/iconvisuals.h"
#include "pictor/nmbx_internal.hpp"
#include "pictor/qelnmbx.h"
#include "pictor/x_state.hpp"
#include "tests/support/xvfb_display.hpp"

namespace {

std::string g_display;

class TwoScreenServer : public ::testing::Environment {
public:
  void SetUp() override {
    server_ = new suite_test::XvfbDisplay(std::vector<std::string>{"320x240x24", "320x240x8"});
    ASSERT_TRUE(server_->error().empty()) << server_->error();
    g_display = server_->display();
    setenv("DISPLAY", g_display.c_str(), 1);
  }
  void TearDown() override { delete server_; }

private:
  suite_test::XvfbDisplay *server_ = nullptr;
};

// ---- seams ----

const char *platformVendor(Display *) { return "Orvanemultimedia Systems"; }

// The capability list every visual (or only g_capsFor) reports.
std::vector<NmbxCapability> g_caps;
VisualID g_capsFor = 0;
int g_fetches = 0;

NmbxCapability *injected(Display *, Visual *visual, int *count) {
  ++g_fetches;
  *count = 0;
  if (g_capsFor && (!visual || visual->visualid != g_capsFor)) return nullptr;
  auto *c = static_cast<NmbxCapability *>(std::calloc(g_caps.size() + 1, sizeof(NmbxCapability)));
  if (!g_caps.empty()) std::memcpy(c, g_caps.data(), g_caps.size() * sizeof(NmbxCapability));
  *count = (int)g_caps.size();
  return c;
}

// Puts the library's seams back after each test.
class Seams {
public:
  Seams() : vendor_(pictor_x::vendorString), fetch_(pictor_nmbx::fetchCapabilities) {
    g_caps.clear();
    g_capsFor = 0;
    g_fetches = 0;
  }
  ~Seams() {
    pictor_x::vendorString = vendor_;
    pictor_nmbx::fetchCapabilities = fetch_;
  }
  void platform() {
    pictor_x::vendorString = platformVendor;
    pictor_nmbx::fetchCapabilities = injected;
  }

private:
  const char *(*vendor_)(Display *);
  NmbxCapability *(*fetch_)(Display *, Visual *, int *);
};

// Runs fn in a child process; its text (empty for success) comes back.
std::string in_child(const std::function<std::string()> &fn) {
  int p[2];
  if (pipe(p) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    std::string r = fn();
    if (write(p[1], r.data(), r.size()) < 0) _exit(2);
    _exit(0);
  }
  close(p[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(p[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
  close(p[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (child failed)";
  return out;
}

std::string run_output(std::vector<std::string> argv) {
  int p[2];
  if (pipe(p) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(p[1], 1);
    close(p[0]);
    std::vector<char *> args;
    for (auto &a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(p[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(p[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
  close(p[0]);
  int status;
  waitpid(pid, &status, 0);
  return out;
}

Atom property_atom(Display *dpy) { return XInternAtom(dpy, "_QEL_ICONS_VISUALS", False); }

std::vector<long> read_values(Display *dpy, Window root) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char *data = nullptr;
  std::vector<long> v;
  if (XGetWindowProperty(dpy, root, property_atom(dpy), 0, 32, False, AnyPropertyType, &type,
                         &format, &items, &after, &data) == Success && data && format == 32)
    v.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + items);
  if (data) XFree(data);
  return v;
}

void set_values(Display *dpy, Window root, const std::vector<long> &v, Atom type = XA_CARDINAL) {
  XChangeProperty(dpy, root, property_atom(dpy), type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(v.data()), (int)v.size());
  XSync(dpy, False);
}

int g_xerror = 0;
int record_error(Display *, XErrorEvent *e) {
  g_xerror = e->error_code;
  return 0;
}

bool colormap_exists(Display *dpy, Colormap c) {
  g_xerror = 0;
  auto old = XSetErrorHandler(record_error);
  XColor color{};
  color.pixel = 0;
  XQueryColor(dpy, c, &color);
  XSync(dpy, False);
  XSetErrorHandler(old);
  return g_xerror == 0;
}

class VisualsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = XOpenDisplay(g_display.c_str());
    ASSERT_NE(dpy, nullptr);
    ASSERT_EQ(ScreenCount(dpy), 2);
    for (int s = 0; s < 2; ++s) XDeleteProperty(dpy, RootWindow(dpy, s), property_atom(dpy));
    XSync(dpy, False);
  }
  void TearDown() override {
    if (dpy) XCloseDisplay(dpy);
  }
  Display *dpy = nullptr;
  Seams seams;
};

// ---- publishing ----

TEST_F(VisualsTest, ForeignServerGetsSixteenZerosAndASecondCallDoesNothing) {
  Window root = RootWindow(dpy, 0);
  fiInitializeIconVisuals(dpy, root, 0);
  std::string out = run_output({"xprop", "-display", g_display, "-root", "_QEL_ICONS_VISUALS"});
  std::string zeros = "_QEL_ICONS_VISUALS(CARDINAL) = 0";
  for (int i = 1; i < 16; ++i) zeros += ", 0";
  EXPECT_EQ(out, zeros + "\n");
  // With everything that would choose visuals in place, the valid
  // property stops the second call before it asks or allocates anything.
  seams.platform();
  XInternAtom(dpy, "HW_RGB", False);
  g_caps = {{(unsigned)XInternAtom(dpy, "HW_RGB", False), 1, 0}};
  fiInitializeIconVisuals(dpy, root, 0);
  EXPECT_EQ(g_fetches, 0);
  EXPECT_EQ(read_values(dpy, root), std::vector<long>(16, 0));
}

struct PublishCase {
  const char *name;
  std::vector<std::pair<const char *, unsigned>> caps;
  bool taken;
};

class PublishTest : public VisualsTest, public ::testing::WithParamInterface<PublishCase> {};

TEST_P(PublishTest, EightBitSlotFollowsTheFirstMatchingCapability) {
  seams.platform();
  for (auto &[atom, value] : GetParam().caps)
    g_caps.push_back({(unsigned)XInternAtom(dpy, atom, False), value, 0});
  XInternAtom(dpy, "CMAP_GROUP_SIZE", False);
  XInternAtom(dpy, "HW_RGB", False);
  XSync(dpy, False);
  XVisualInfo tc;
  ASSERT_TRUE(XMatchVisualInfo(dpy, 1, 8, TrueColor, &tc));
  Window root = RootWindow(dpy, 1);
  // Publishing from a connection that then goes away.
  Display *other = XOpenDisplay(g_display.c_str());
  ASSERT_NE(other, nullptr);
  fiInitializeIconVisuals(other, root, 0);
  XCloseDisplay(other);
  std::vector<long> v = read_values(dpy, root);
  ASSERT_EQ(v.size(), 16u);
  std::vector<long> empty(4, 0);
  EXPECT_EQ(std::vector<long>(v.begin(), v.begin() + 4), empty);
  EXPECT_EQ(std::vector<long>(v.begin() + 12, v.end()), empty);
  // No 24-bit candidate on this screen: slot 2 is a copy of slot 1.
  EXPECT_EQ(std::vector<long>(v.begin() + 8, v.begin() + 12),
            std::vector<long>(v.begin() + 4, v.begin() + 8));
  if (GetParam().taken) {
    EXPECT_EQ(v[4], (long)tc.visualid);
    EXPECT_NE(v[5], 0);
    EXPECT_EQ(v[6], 8);
    EXPECT_EQ(v[7], 0);
    EXPECT_TRUE(colormap_exists(dpy, (Colormap)v[5]));  // outlived its connection
  } else {
    EXPECT_EQ(v[4], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Capabilities, PublishTest,
    ::testing::Values(PublishCase{"GroupOfTwo", {{"CMAP_GROUP_SIZE", 2}}, false},
                      PublishCase{"GroupOfThree", {{"CMAP_GROUP_SIZE", 3}}, true},
                      PublishCase{"GroupBeforeHardwareRgb",
                                  {{"OTHER_CAP", 9}, {"CMAP_GROUP_SIZE", 2}, {"HW_RGB", 1}}, false},
                      PublishCase{"HardwareRgbBeforeGroup", {{"HW_RGB", 1}, {"CMAP_GROUP_SIZE", 2}}, true},
                      PublishCase{"NoList", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- choosing ----

// A child's check: a connection of its own, the outputs of fiChooseVisual.
struct Chosen {
  int result;
  Visual *visual;
  Colormap colormap;
  int depth;
  int fourth;
};

Chosen choose_in(Display *d, Window w, int slot) {
  Chosen c{};
  c.result = fiChooseVisual(d, w, slot, &c.visual, &c.colormap, &c.depth, &c.fourth);
  return c;
}

std::vector<long> slot1_of_root_visual(Display *dpy) {
  std::vector<long> v(16, 0);
  v[4] = (long)XVisualIDFromVisual(DefaultVisual(dpy, 0));
  v[5] = (long)DefaultColormap(dpy, 0);
  v[6] = 24;
  v[7] = 7;
  return v;
}

TEST_F(VisualsTest, ChooserUsesAPublishedSlot) {
  set_values(dpy, RootWindow(dpy, 0), slot1_of_root_visual(dpy));
  EXPECT_EQ(in_child([] {
              Display *d = XOpenDisplay(g_display.c_str());
              if (!d) return std::string("no display");
              Window w = XCreateSimpleWindow(d, RootWindow(d, 0), 0, 0, 10, 10, 0, 0, 0);
              std::string err;
              Chosen c = choose_in(d, w, 1);
              if (c.result != 1 || c.visual != DefaultVisual(d, 0) ||
                  c.colormap != DefaultColormap(d, 0) || c.depth != 24 || c.fourth != 7)
                err += "slot 1 not chosen;";
              for (int slot : {0, 3, 4, -1}) {
                Chosen e = choose_in(d, w, slot);
                if (e.result != 0 || e.visual != DefaultVisual(d, 0) || e.fourth != 0)
                  err += "slot " + std::to_string(slot) + " not empty;";
              }
              XCloseDisplay(d);
              return err;
            }),
            "");
}

TEST_F(VisualsTest, WindowWithItsOwnVisualKeepsIt) {
  set_values(dpy, RootWindow(dpy, 0), slot1_of_root_visual(dpy));
  EXPECT_EQ(in_child([] {
              Display *d = XOpenDisplay(g_display.c_str());
              if (!d) return std::string("no display");
              XVisualInfo dc;
              if (!XMatchVisualInfo(d, 0, 24, DirectColor, &dc)) return std::string("no visual");
              XSetWindowAttributes a{};
              a.colormap = XCreateColormap(d, RootWindow(d, 0), dc.visual, AllocNone);
              Window w = XCreateWindow(d, RootWindow(d, 0), 0, 0, 10, 10, 0, 24, InputOutput,
                                       dc.visual, CWColormap | CWBorderPixel, &a);
              Chosen c = choose_in(d, w, 1);
              std::string err;
              if (c.result != 0 || c.visual->visualid != dc.visualid || c.colormap != a.colormap ||
                  c.depth != 24 || c.fourth != 0)
                err = "own visual not kept";
              XCloseDisplay(d);
              return err;
            }),
            "");
}

struct ShapeCase {
  const char *name;
  size_t items;
  Atom type;
};

class ShapeTest : public VisualsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, PropertyOfTheWrongShapeCountsAsAbsent) {
  std::vector<long> v = slot1_of_root_visual(dpy);
  v.resize(GetParam().items, 0);
  set_values(dpy, RootWindow(dpy, 0), v, GetParam().type);
  EXPECT_EQ(in_child([] {
              Display *d = XOpenDisplay(g_display.c_str());
              if (!d) return std::string("no display");
              Window w = XCreateSimpleWindow(d, RootWindow(d, 0), 0, 0, 10, 10, 0, 0, 0);
              Chosen c = choose_in(d, w, 1);
              std::string err = c.result == 0 && c.visual == DefaultVisual(d, 0) ? "" : "chosen";
              XCloseDisplay(d);
              return err;
            }),
            "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"FifteenItems", 15, XA_CARDINAL},
                                           ShapeCase{"SeventeenItems", 17, XA_CARDINAL},
                                           ShapeCase{"Integer", 16, XA_INTEGER}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VisualsTest, ChooseVisualArgsAppendsThreeArguments) {
  set_values(dpy, RootWindow(dpy, 0), slot1_of_root_visual(dpy));
  EXPECT_EQ(in_child([] {
              XtToolkitInitialize();
              XtAppContext app = XtCreateApplicationContext();
              int argc = 0;
              Display *d = XtOpenDisplay(app, g_display.c_str(), "t", "T", nullptr, 0, &argc, nullptr);
              if (!d) return std::string("no display");
              Widget shell = XtAppCreateShell("t", "T", applicationShellWidgetClass, d, nullptr, 0);
              Widget child = XtCreateWidget("c", widgetClass, shell, nullptr, 0);
              Arg args[8];
              XtSetArg(args[0], XtNwidth, 10);
              XtSetArg(args[1], XtNheight, 10);
              Cardinal n = 2;
              int fourth = -1;
              std::string err;
              if (fiChooseVisualArgs(child, 1, args, &n, &fourth) != 1 || n != 5 || fourth != 7)
                err = "not chosen;";
              else if (std::strcmp(args[2].name, XtNvisual) || std::strcmp(args[3].name, XtNcolormap) ||
                       std::strcmp(args[4].name, XtNdepth) ||
                       reinterpret_cast<Visual *>(args[2].value) != DefaultVisual(d, 0) ||
                       (Colormap)args[3].value != DefaultColormap(d, 0) || args[4].value != 24 ||
                       std::strcmp(args[0].name, XtNwidth))
                err = "wrong arguments;";
              Cardinal m = 5;
              if (fiChooseVisualArgs(child, 0, args, &m, &fourth) != 0 || m != 5)
                err += "empty slot appended;";
              XtDestroyApplicationContext(app);
              return err;
            }),
            "");
}

// ---- extension client ----

TEST_F(VisualsTest, MissingExtensionFailsEveryRequest) {
  int ev = -1, er = -1;
  EXPECT_EQ(qelXnmbxQueryExtension(dpy, &ev, &er), 0);
  EXPECT_EQ(ev, -1);
  EXPECT_EQ(qelXnmbxGetVersion(dpy, nullptr, nullptr), 0);
  int count = -1;
  EXPECT_EQ(qelXnmbxGetVisualCapabilities(dpy, DefaultVisual(dpy, 0), &count), nullptr);
  EXPECT_EQ(count, 0);
  unsigned long before = NextRequest(dpy);
  qelXnmbxEnableCapability(dpy, 1, 2);
  qelXnmbxReleaseCapability(dpy, 1, 2);
  EXPECT_EQ(NextRequest(dpy), before);  // nothing was sent
  EXPECT_STREQ(_NMBX_extension_name, "QEL-NewMultibuffering");
}

TEST_F(VisualsTest, WithoutCapabilitiesOnlyVoidAndAbsentCriteriaPass) {
  XVisualInfo templ{};
  templ.screen = 0;
  int all = 0;
  XVisualInfo *list = XGetVisualInfo(dpy, VisualScreenMask, &templ, &all);
  ASSERT_NE(list, nullptr);
  XFree(list);
  NmbxCriterion keep[] = {{0, 5, 3}, {77, 0, 7}};
  int n = -1;
  XVisualInfo *kept = qelXnmbxGetExtendedVisualInfo(dpy, VisualScreenMask, &templ, &n, 2, keep);
  EXPECT_NE(kept, nullptr);
  EXPECT_EQ(n, all);
  if (kept) XFree(kept);
  NmbxCriterion need[] = {{0, 5, 3}, {77, 0, 6}};
  n = -1;
  EXPECT_EQ(qelXnmbxGetExtendedVisualInfo(dpy, VisualScreenMask, &templ, &n, 2, need), nullptr);
  EXPECT_EQ(n, 0);
}

struct CriterionCase {
  const char *name;
  std::vector<unsigned> values;  // of capability 77
  NmbxCriterion criterion;
  bool passes;
};

class CriterionTest : public VisualsTest, public ::testing::WithParamInterface<CriterionCase> {};

TEST_P(CriterionTest, OperatorsOverEveryEntryOfTheCapability) {
  seams.platform();
  g_caps.push_back({78, 0, 0});  // another capability is never compared
  for (unsigned v : GetParam().values) g_caps.push_back({77, v, 0});
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(DefaultVisual(dpy, 0));
  int n = -1;
  XVisualInfo *kept =
      qelXnmbxGetExtendedVisualInfo(dpy, VisualIDMask, &templ, &n, 1, &GetParam().criterion);
  EXPECT_EQ(kept != nullptr, GetParam().passes);
  EXPECT_EQ(n, GetParam().passes ? 1 : 0);
  if (kept) XFree(kept);
}

INSTANTIATE_TEST_SUITE_P(
    Operators, CriterionTest,
    ::testing::Values(CriterionCase{"GeFourFails", {3, 5}, {77, 4, 3}, false},
                      CriterionCase{"GeThreePasses", {3, 5}, {77, 3, 3}, true},
                      CriterionCase{"EqNeedsEveryEntry", {3, 5}, {77, 3, 0}, false},
                      CriterionCase{"NePasses", {3, 5}, {77, 4, 1}, true},
                      CriterionCase{"LtSix", {3, 5}, {77, 6, 4}, true},
                      CriterionCase{"LeFourFails", {3, 5}, {77, 4, 5}, false},
                      CriterionCase{"GtIsUnsigned", {0xFFFFFFFFu}, {77, 1, 2}, true},
                      CriterionCase{"ComparisonNeedsTheCapability", {}, {77, 0, 5}, false},
                      CriterionCase{"AnyValuePresent", {12345}, {77, 0, 6}, true},
                      CriterionCase{"PresentFailsAbsent", {12345}, {77, 0, 7}, false},
                      CriterionCase{"AbsentPasses", {}, {77, 0, 7}, true},
                      CriterionCase{"UnknownOperator", {3}, {77, 3, 8}, false},
                      CriterionCase{"VoidCriterion", {}, {0, 3, 8}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(VisualsTest, MatchGivesTheFirstQualifyingVisualInServerOrder) {
  seams.platform();
  XVisualInfo templ{};
  templ.screen = 0;
  templ.depth = 24;
  templ.c_class = TrueColor;
  int n = 0;
  XVisualInfo *list =
      XGetVisualInfo(dpy, VisualScreenMask | VisualDepthMask | VisualClassMask, &templ, &n);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(n, 3);
  g_capsFor = list[2].visualid;
  XFree(list);
  g_caps = {{77, 1, 0}};
  NmbxCriterion c{77, 0, 6};
  XVisualInfo got{};
  ASSERT_EQ(qelXnmbxMatchExtendedVisualInfo(dpy, 0, 24, TrueColor, 1, &c, &got), 1);
  EXPECT_EQ(got.visualid, g_capsFor);
  c.op = 7;  // every visual but that one: the first in order
  ASSERT_EQ(qelXnmbxMatchExtendedVisualInfo(dpy, 0, 24, TrueColor, 1, &c, &got), 1);
  EXPECT_NE(got.visualid, g_capsFor);
  c.capability = 99;
  c.op = 6;
  EXPECT_EQ(qelXnmbxMatchExtendedVisualInfo(dpy, 0, 24, TrueColor, 1, &c, &got), 0);
}

TEST_F(VisualsTest, EventsConvertWireToEventToWire) {
  const int first = 90;
  XSync(dpy, False);
  CARD16 seq = (CARD16)(LastKnownRequestProcessed(dpy) & 0xFFFF);
  for (int rel : {0, 1}) {
    xNmbxEvent wire{};
    wire.type = (BYTE)((first + rel) | 0x80);
    wire.state = rel == 0 ? 5 : 0;
    wire.sequenceNumber = seq;
    wire.id = 0xABCDEF;
    wire.value = rel == 1 ? 0x12345678 : 0;
    XEvent event{};
    ASSERT_TRUE(pictor_nmbx::wireToEvent(dpy, first, &event, reinterpret_cast<xEvent *>(&wire)));
    auto *ev = reinterpret_cast<NmbxEvent *>(&event);
    EXPECT_EQ(ev->type, first + rel);
    EXPECT_TRUE(ev->send_event);
    EXPECT_EQ(ev->display, dpy);
    EXPECT_EQ(ev->id, 0xABCDEFu);
    EXPECT_EQ(ev->value, rel == 0 ? 5 : 0x12345678);
    EXPECT_EQ(ev->serial & 0xFFFF, seq);
    xNmbxEvent back{};
    ASSERT_TRUE(pictor_nmbx::eventToWire(dpy, first, &event, reinterpret_cast<xEvent *>(&back)));
    xNmbxEvent expected = wire;
    expected.type = (BYTE)(first + rel);  // the sent flag is not written back
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0) << rel;
  }
  xNmbxEvent other{};
  other.type = first + 2;
  XEvent event{};
  EXPECT_FALSE(pictor_nmbx::wireToEvent(dpy, first, &event, reinterpret_cast<xEvent *>(&other)));
}

TEST_F(VisualsTest, ErrorTextsOfTheExtensionsCodes) {
  XExtCodes codes{};
  codes.first_error = 150;
  char buf[64];
  char *t = pictor_nmbx::errorString(dpy, 150, &codes, buf, sizeof buf);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "BadBuffer");
  t = pictor_nmbx::errorString(dpy, 151, &codes, buf, sizeof buf);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t, "");
  EXPECT_EQ(pictor_nmbx::errorString(dpy, 152, &codes, buf, sizeof buf), nullptr);
  EXPECT_EQ(pictor_nmbx::errorString(dpy, 149, &codes, buf, sizeof buf), nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TwoScreenServer);
  return RUN_ALL_TESTS();
}
