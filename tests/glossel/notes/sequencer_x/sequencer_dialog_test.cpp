// The marker sequencer's user interface under the private Xvfb: the icon
// bars that render areas showing the sequencer get (their place read back
// from the server, their stacking, their removal with a viewer), the marker
// list and player dialog (title, items, the window manager's close request,
// the main window unmapped and mapped again), the code table of the
// buttons with its edge cases, and the locate pixmap of a pixmap button
// under the pointer.  Markers hold recording notes (support/log_note.hpp).
// gtest first: X11 headers define None.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkMarkerSequencer.h"
#include "glossel/notes/NkNoteList.h"
#include "platform/inventor-xt/SoXtRenderArea.hpp"
#include "tests/glossel/notes/sequencer_x/xt_loop.hpp"
#include "tests/glossel/notes/support/log_note.hpp"

namespace {

using notes_test::g_played;
using notes_test::NkLogNote;
using notes_x_test::pumpLoop;

NkNoteList *notesOf(NkMarker *m) { return static_cast<NkNoteList *>(m->getPart("notes", TRUE)); }

std::string textOf(XmString s) {
  char *text = nullptr;
  if (!XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) || text == nullptr) return "";
  std::string out = text;
  XtFree(text);
  return out;
}

std::vector<std::string> listItems(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(textOf(items[i]));
  return out;
}

std::vector<int> selectedPositions(Widget list) {
  int *positions = nullptr, count = 0;
  std::vector<int> out;
  if (XmListGetSelectedPos(list, &positions, &count)) {
    out.assign(positions, positions + count);
    XtFree(reinterpret_cast<char *>(positions));
  }
  return out;
}

bool isViewable(Widget w) {
  if (w == nullptr || !XtIsRealized(w)) return false;
  XWindowAttributes a;
  XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
  return a.map_state == IsViewable;
}

// The children of parent named name.
std::vector<Widget> childrenNamed(Widget parent, const char *name) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(parent, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  std::vector<Widget> out;
  for (Cardinal i = 0; i < count; ++i)
    if (std::string(XtName(children[i])) == name) out.push_back(children[i]);
  return out;
}

// One render area in a shell of its own, showing a scene.
struct Viewer {
  Viewer(const char *name, SoNode *scene) {
    shell = notes_x_test::newTopLevel(name, 200, 160);
    area = new SoXtRenderArea(shell);
    area->setSize(SbVec2s(200, 160));
    area->setSceneGraph(scene);
    SoXt::show(shell);
  }
  ~Viewer() {
    delete area;
    XtDestroyWidget(shell);
  }
  Widget shell;
  SoXtRenderArea *area;
};

class SequencerUI : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Widget top = notes_x_test::startLayer();
    ASSERT_NE(top, nullptr);
    XtMapWidget(top);
    NkInit::initClasses();
    NkLogNote::initClass();
  }
  void SetUp() override {
    oldMode_ = NkCommon::editMode;
    NkCommon::editMode = 2;  // authoring: the reorder controls show
    g_played.clear();
    seq = new NkMarkerSequencer;
    seq->ref();
    const char *labels[] = {"one", "", "three"};
    for (int i = 0; i < 3; ++i) {
      NkMarker *m = new NkMarker;
      m->setLabel(labels[i]);
      notesOf(m)->addChild(new NkLogNote(i));
      seq->appendMarker(m);
    }
    scene = new SoSeparator;
    scene->ref();
    scene->addChild(new SoOrthographicCamera);
    scene->addChild(seq);
  }
  void TearDown() override {
    for (Viewer *v : viewers) delete v;
    viewers.clear();
    scene->unref();
    seq->unref();
    pumpLoop(20);
    NkCommon::editMode = oldMode_;
  }
  Viewer *addViewer(const char *name) {
    viewers.push_back(new Viewer(name, scene));
    pumpLoop(200);
    return viewers.back();
  }
  Widget shell() { return seq->widgets[3]; }
  Widget list() { return seq->widgets[10]; }
  void press(int code) {
    if (code == 3 || code == 10 || code == 11 || code == 13) {
      // No button has these codes: the callback as a button would call it.
      NkMarkerSequencer::iconCB(seq->widgets[7], reinterpret_cast<XtPointer>(static_cast<intptr_t>(code)),
                                nullptr);
      return;
    }
    ASSERT_NE(seq->widgets[code], nullptr) << "no button " << code;
    XmPushButtonCallbackStruct cb = {};
    cb.reason = XmCR_ACTIVATE;
    XtCallCallbacks(seq->widgets[code], XmNactivateCallback, &cb);
  }
  void closeByWindowManager() {
    Display *d = SoXt::getDisplay();
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = XtWindow(shell());
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, XtWindow(shell()), False, NoEventMask, &e);
    pumpLoop(100);
  }

  NkMarkerSequencer *seq = nullptr;
  SoSeparator *scene = nullptr;
  std::vector<Viewer *> viewers;
  int oldMode_ = 1;
};

TEST_F(SequencerUI, TwoViewersGetOneIconBarEachAtTheirCorner) {
  Viewer *a = addViewer("viewerA");
  Viewer *b = addViewer("viewerB");
  for (Viewer *v : {a, b}) {
    std::vector<Widget> bars = childrenNamed(v->area->getWidget(), "SequencerIconForm");
    ASSERT_EQ(bars.size(), 1u);
    // Where the server put the bar's window inside the viewer's form.
    Window child;
    int x = -1, y = -1;
    XTranslateCoordinates(SoXt::getDisplay(), XtWindow(bars[0]), XtWindow(v->area->getWidget()), 0, 0, &x, &y,
                          &child);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 15);
    unsigned char orientation = 0;
    XtVaGetValues(bars[0], XmNorientation, &orientation, nullptr);
    EXPECT_EQ(orientation, XmHORIZONTAL);
  }
  EXPECT_EQ(seq->iconBars.getLength(), 2);
  a->area->render();
  b->area->render();
  a->area->render();
  pumpLoop(50);
  EXPECT_EQ(seq->iconBars.getLength(), 2);
  EXPECT_EQ(childrenNamed(a->area->getWidget(), "SequencerIconForm").size(), 1u);
}

TEST_F(SequencerUI, TheBarStaysAboveItsRaisedGlWindow) {
  Viewer *a = addViewer("viewerA");
  Display *d = SoXt::getDisplay();
  XRaiseWindow(d, a->area->getNormalWindow());
  pumpLoop(100);
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  XQueryTree(d, XtWindow(a->area->getWidget()), &root, &parent, &children, &n);
  Widget bar = childrenNamed(a->area->getWidget(), "SequencerIconForm").at(0);
  int glAt = -1, barAt = -1;
  for (unsigned int i = 0; i < n; ++i) {  // bottom to top
    if (children[i] == a->area->getNormalWindow()) glAt = static_cast<int>(i);
    if (children[i] == XtWindow(bar)) barAt = static_cast<int>(i);
  }
  if (children != nullptr) XFree(children);
  ASSERT_GE(glAt, 0);
  EXPECT_GT(barAt, glAt);
}

TEST_F(SequencerUI, DestroyingAViewerTakesItsBarAndANewViewerGetsOne) {
  addViewer("viewerA");
  Viewer *b = addViewer("viewerB");
  ASSERT_EQ(seq->iconBars.getLength(), 2);
  Widget bShell = b->shell;
  delete b->area;  // the viewer's widgets go
  b->area = new SoXtRenderArea(bShell);
  b->area->setSize(SbVec2s(200, 160));
  pumpLoop(50);
  EXPECT_EQ(seq->iconBars.getLength(), 1);
  EXPECT_EQ(seq->glxParents.getLength(), 1);
  b->area->setSceneGraph(scene);
  pumpLoop(200);
  EXPECT_EQ(seq->iconBars.getLength(), 2);
  EXPECT_EQ(childrenNamed(b->area->getWidget(), "SequencerIconForm").size(), 1u);
}

TEST_F(SequencerUI, TheDialogListsTheMarkersUnderItsDefaultTitle) {
  seq->showMarkerList();
  pumpLoop(100);
  ASSERT_NE(shell(), nullptr);
  EXPECT_EQ(std::string(XtName(shell())), "MarkerListDialog");
  char *title = nullptr;
  XtVaGetValues(shell(), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Marker List & Player");
  EXPECT_TRUE(isViewable(shell()));
  EXPECT_EQ(listItems(list()), (std::vector<std::string>{"one", "<unnamed marker>", "three"}));
  EXPECT_TRUE(selectedPositions(list()).empty());
  EXPECT_TRUE(XtIsManaged(seq->widgets[14]));  // authoring: reorder controls
  // The list follows the sequence while it is shown.
  NkMarker *front = new NkMarker;
  front->setLabel("zero");
  seq->insertMarker(front, 0);
  seq->setCurrentIndex(2);
  EXPECT_EQ(listItems(list()), (std::vector<std::string>{"zero", "one", "<unnamed marker>", "three"}));
  EXPECT_EQ(selectedPositions(list()), (std::vector<int>{3}));
  seq->removeMarker(3);
  EXPECT_EQ(listItems(list()).size(), 3u);
}

struct Box {
  int x, y, w, h;
};

Box boxOf(Widget w) {
  Position x = 0, y = 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
  return Box{x, y, width, height};
}

TEST_F(SequencerUI, TheDialogIsLaidOutInItsOffsets) {
  seq->showMarkerList();
  pumpLoop(100);
  Widget form = XtParent(XtParent(list()));
  const Box all = boxOf(form);
  const Box title = boxOf(XtNameToWidget(form, "Marker List"));
  const Box scrolled = boxOf(XtParent(list()));
  const Box reorder = boxOf(seq->widgets[13]);
  const Box up = boxOf(seq->widgets[14]), down = boxOf(seq->widgets[15]);
  const Box del = boxOf(seq->widgets[12]);
  const Box player = boxOf(seq->widgets[11]);
  const Box row0 = boxOf(XtNameToWidget(form, "vcrRow0")), row1 = boxOf(XtNameToWidget(form, "vcrRow1"));
  EXPECT_EQ(title.x, 10);
  EXPECT_EQ(title.y, 2);
  EXPECT_EQ(scrolled.x, 10);
  EXPECT_EQ(scrolled.y, title.y + title.h + 3);
  EXPECT_EQ(scrolled.w, 150);
  EXPECT_EQ(scrolled.h, 141);
  EXPECT_EQ(all.w - (scrolled.x + scrolled.w), 10);
  EXPECT_EQ(scrolled.y + scrolled.h + 3, reorder.y);
  EXPECT_EQ(reorder.y + reorder.h, up.y);
  EXPECT_EQ(up.x, 10);
  EXPECT_EQ(down.x, up.x + up.w + 5);
  EXPECT_EQ(up.y + up.h + 20, player.y);
  EXPECT_EQ(down.y, up.y);
  EXPECT_EQ(del.y, down.y);
  EXPECT_EQ(all.w - (del.x + del.w), 10);
  EXPECT_EQ(player.y + player.h + 3, row0.y);
  EXPECT_EQ(row0.x, 10);
  EXPECT_EQ(row1.x, row0.x + row0.w + 8);
  EXPECT_EQ(all.h - (row0.y + row0.h), 10);
  EXPECT_LT(all.h, 600);
}

TEST_F(SequencerUI, ClosedByTheWindowManagerItComesBackWithFreshItems) {
  seq->showMarkerList();
  pumpLoop(100);
  Widget first = shell();
  closeByWindowManager();
  EXPECT_EQ(seq->listShown, 0);
  EXPECT_FALSE(isViewable(first));
  seq->getMarker(0)->setLabel("uno");
  seq->updateMarkerList();  // not shown: nothing
  EXPECT_EQ(listItems(list()).at(0), "one");
  seq->showMarkerList();
  pumpLoop(100);
  EXPECT_EQ(shell(), first);  // not built again
  EXPECT_EQ(seq->listShown, 1);
  EXPECT_TRUE(isViewable(first));
  EXPECT_EQ(listItems(list()).at(0), "uno");
}

TEST_F(SequencerUI, TheDialogFollowsTheMainWindowUnlessClosed) {
  Widget top = SoXt::getTopLevelWidget();
  seq->showMarkerList();
  pumpLoop(100);
  XtUnmapWidget(top);  // the main window iconified
  pumpLoop(100);
  EXPECT_FALSE(isViewable(shell()));
  EXPECT_EQ(seq->hiddenWithMainWindow, 1);
  XtMapWidget(top);
  pumpLoop(100);
  EXPECT_TRUE(isViewable(shell()));
  EXPECT_EQ(seq->hiddenWithMainWindow, 0);
  closeByWindowManager();
  XtUnmapWidget(top);
  pumpLoop(100);
  XtMapWidget(top);
  pumpLoop(100);
  EXPECT_FALSE(isViewable(shell()));
}

TEST_F(SequencerUI, UserModeCoversTheReorderControls) {
  NkCommon::editMode = 1;
  seq->showMarkerList();
  pumpLoop(50);
  for (int slot : {12, 13, 14, 15}) EXPECT_FALSE(XtIsManaged(seq->widgets[slot])) << slot;
  Widget bottom = nullptr;
  XtVaGetValues(XtParent(list()), XmNbottomWidget, &bottom, nullptr);
  EXPECT_EQ(bottom, seq->widgets[11]);  // down to "Marker Player"
  NkCommon::editMode = 2;
  seq->showMarkerList();
  XtVaGetValues(XtParent(list()), XmNbottomWidget, &bottom, nullptr);
  EXPECT_EQ(bottom, seq->widgets[13]);  // "Reorder"
}

TEST_F(SequencerUI, PickingAnItemPicksItsMarker) {
  NkCommon::editMode = 1;
  seq->showMarkerList();
  pumpLoop(50);
  XmListSelectPos(list(), 2, True);  // as a click on item 2 does
  EXPECT_EQ(seq->getCurrentIndex(), 1);
  EXPECT_TRUE(notesOf(seq->getMarker(1))->visible);
}

struct CodeCase {
  const char *name;
  int code;
  int cur, last;                 // before
  int expectCur, expectLast;     // after
  const char *order;             // labels of the markers after, first letters
  std::vector<int> played;       // notes played
  int expectPlayAll;
};

class Codes : public SequencerUI, public ::testing::WithParamInterface<CodeCase> {};

std::string order(NkMarkerSequencer *seq) {
  std::string s;
  for (int i = 0; i < seq->getNumMarkers(); ++i) {
    const char *l = seq->getMarker(i)->getLabel().getString();
    s += l[0] != '\0' ? l[0] : '_';
  }
  return s;
}

TEST_P(Codes, ButtonDoesWhatItsCodeSays) {
  const CodeCase &c = GetParam();
  addViewer("viewerA");  // the icon bar: codes 0, 1, 2
  seq->showMarkerList();
  pumpLoop(50);
  seq->setCurrentIndex(c.cur);
  seq->lastPlayedIndex = c.last;
  NkMarker *deleted = nullptr;
  seq->deleteCB = [](void *data, NkMarker *m) { *static_cast<NkMarker **>(data) = m; };
  seq->deleteCBData = &deleted;
  NkMarker *before = c.cur >= 0 ? seq->getMarker(c.cur) : nullptr;
  if (before != nullptr) before->ref();
  press(c.code);
  EXPECT_EQ(seq->getCurrentIndex(), c.expectCur);
  EXPECT_EQ(seq->lastPlayedIndex, c.expectLast);
  EXPECT_EQ(order(seq), c.order);
  EXPECT_EQ(g_played, c.played);
  EXPECT_EQ(seq->playAllFlag, c.expectPlayAll);
  if (c.code == 12) EXPECT_EQ(deleted, before);
  else EXPECT_EQ(deleted, nullptr);
  // The dialog's items follow the order.
  std::vector<std::string> items = listItems(list());
  ASSERT_EQ(static_cast<int>(items.size()), seq->getNumMarkers());
  for (int i = 0; i < seq->getNumMarkers(); ++i) {
    const std::string label = seq->getMarker(i)->getLabel().getString();
    EXPECT_EQ(items[i], label.empty() ? "<unnamed marker>" : label);
  }
  if (before != nullptr) before->unref();
}

// Markers o(ne), _ (unnamed), t(hree); edit mode 2, so picks go to the
// (unset) pick hook and leave the current index.
INSTANTIATE_TEST_SUITE_P(
    Table, Codes,
    ::testing::Values(
        CodeCase{"PlayOneFromNone", 7, -1, -1, -1, -1, "o_t", {0}, 0},
        CodeCase{"BarPlayIsPlayOne", 0, 1, -1, 1, 1, "o_t", {1}, 0},
        CodeCase{"PlayAll", 8, 2, -1, 2, 2, "o_t", {2}, 1},
        CodeCase{"StopForgetsTheLastPlay", 6, 1, 1, 1, -1, "o_t", {}, 0},
        CodeCase{"BarStopIsStop", 1, 0, 0, 0, -1, "o_t", {}, 0},
        CodeCase{"PreviousOfNone", 4, -1, 1, -1, -1, "o_t", {}, 0},
        CodeCase{"ResetForgetsTheLastPlay", 9, 2, 2, 2, -1, "o_t", {}, 0},
        CodeCase{"NextForgetsTheLastPlay", 5, 2, 2, 2, -1, "o_t", {}, 0},
        CodeCase{"MoveUpTheFirstDoesNothing", 14, 0, 0, 0, 0, "o_t", {}, 0},
        CodeCase{"MoveUp", 14, 2, 2, 1, 1, "ot_", {}, 0},
        CodeCase{"MoveUpKeepsAnotherLastPlay", 14, 1, 2, 0, 2, "_ot", {}, 0},
        CodeCase{"MoveDownTheLastDoesNothing", 15, 2, -1, 2, -1, "o_t", {}, 0},
        CodeCase{"MoveDownTakesTheLastPlayAlong", 15, 0, -1, 1, 1, "_ot", {}, 0},
        CodeCase{"MoveWithoutCurrentDoesNothing", 15, -1, -1, -1, -1, "o_t", {}, 0},
        CodeCase{"DeleteWithoutCurrentDoesNothing", 12, -1, 1, -1, 1, "o_t", {}, 0},
        CodeCase{"DeleteTheLastPlayed", 12, 1, 1, -1, -1, "ot", {}, 0},
        CodeCase{"DeleteKeepsAnotherLastPlay", 12, 0, 2, -1, 2, "_t", {}, 0},
        CodeCase{"NoButtonCodeDoesNothing", 13, 0, 0, 0, 0, "o_t", {}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct PickCase {
  const char *name;
  int code, cur;
  int expectCur;
};

class PlayerCodes : public SequencerUI, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PlayerCodes, MoveTheCurrentMarkerInUserMode) {
  const PickCase &c = GetParam();
  NkCommon::editMode = 1;
  seq->showMarkerList();
  pumpLoop(50);
  seq->setCurrentIndex(c.cur);
  seq->lastPlayedIndex = 0;
  press(c.code);
  EXPECT_EQ(seq->getCurrentIndex(), c.expectCur);
  EXPECT_EQ(seq->lastPlayedIndex, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(notesOf(seq->getMarker(i))->visible != 0, i == c.expectCur) << i;
  EXPECT_EQ(selectedPositions(list()), (std::vector<int>{c.expectCur + 1}));
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerCodes,
                         ::testing::Values(PickCase{"PreviousOfTheFirstIsTheLast", 4, 0, 2},
                                           PickCase{"PreviousOfNoneIsTheLast", 4, -1, 2},
                                           PickCase{"Previous", 4, 2, 1},
                                           PickCase{"NextOfNoneIsTheFirst", 5, -1, 0},
                                           PickCase{"NextOfTheLastIsTheFirst", 5, 2, 0},
                                           PickCase{"Next", 5, 0, 1},
                                           PickCase{"Reset", 9, 2, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SequencerUI, WithoutMarkersOnlyTheListButtonActs) {
  while (seq->getNumMarkers() > 0) seq->removeMarker(0);
  addViewer("viewerA");
  ASSERT_NE(seq->widgets[2], nullptr);
  press(2);  // the icon bar's list button
  pumpLoop(50);
  ASSERT_NE(shell(), nullptr);
  EXPECT_TRUE(isViewable(shell()));
  EXPECT_TRUE(listItems(list()).empty());
  for (int code : {0, 1, 4, 5, 6, 7, 8, 9, 12, 14, 15}) {
    press(code);
    EXPECT_EQ(seq->currentIndex, -1) << code;
    EXPECT_EQ(seq->playAllFlag, 0) << code;
  }
}

TEST_F(SequencerUI, PointingAtAPixmapButtonShowsItsLocatePixmap) {
  seq->showMarkerList();
  pumpLoop(100);
  Widget b = seq->widgets[7];  // play one
  Pixmap normal = 0, shownNow = 0;
  XtVaGetValues(b, XmNlabelPixmap, &normal, nullptr);
  ASSERT_NE(normal, static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  Dimension w = 0, h = 0;
  XtVaGetValues(b, XmNwidth, &w, XmNheight, &h, nullptr);
  ASSERT_TRUE(notes_x_test::movePointerInto(XtWindow(b), w / 2, h / 2)) << "no XTest";
  pumpLoop(100);
  XtVaGetValues(b, XmNlabelPixmap, &shownNow, nullptr);
  EXPECT_NE(shownNow, normal);
  // The locate pixmap's background is a lighter shade of the button's.
  Pixel background = 0;
  XtVaGetValues(b, XmNbackground, &background, nullptr);
  Display *d = SoXt::getDisplay();
  XImage *image = XGetImage(d, shownNow, 0, 0, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  XColor lit, plain;
  lit.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  plain.pixel = background;
  Colormap cmap = DefaultColormap(d, DefaultScreen(d));
  XQueryColor(d, cmap, &lit);
  XQueryColor(d, cmap, &plain);
  EXPECT_GT(lit.red, plain.red);
  EXPECT_GT(lit.green, plain.green);
  EXPECT_GT(lit.blue, plain.blue);
  // Away again: the normal pixmap is back.
  ASSERT_TRUE(notes_x_test::movePointerInto(XtWindow(shell()), 1, 1));
  pumpLoop(100);
  XtVaGetValues(b, XmNlabelPixmap, &shownNow, nullptr);
  EXPECT_EQ(shownNow, normal);
}

TEST_F(SequencerUI, InsensitiveButtonsShowTheGreyedImage) {
  seq->showMarkerList();
  pumpLoop(50);
  Pixmap normal = 0, insensitive = 0;
  XtVaGetValues(seq->widgets[6], XmNlabelPixmap, &normal, XmNlabelInsensitivePixmap, &insensitive, nullptr);
  ASSERT_NE(insensitive, static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  EXPECT_NE(insensitive, normal);
  // The stop square's inside: dark grey normally, #707070 when insensitive.
  Display *d = SoXt::getDisplay();
  Colormap cmap = DefaultColormap(d, DefaultScreen(d));
  auto at = [&](Pixmap p, int x, int y) {
    XImage *image = XGetImage(d, p, x, y, 1, 1, AllPlanes, ZPixmap);
    XColor c;
    c.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(d, cmap, &c);
    return (c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8);
  };
  EXPECT_EQ(at(normal, 30, 14), 0x4c4c4c);
  EXPECT_EQ(at(insensitive, 30, 14), 0x707070);
  EXPECT_EQ(at(normal, 19, 10), 0x000000);  // the black left edge
  EXPECT_EQ(at(insensitive, 19, 10), 0x707070);
  EXPECT_EQ(at(normal, 42, 10), 0xffffff);  // the white right edge
}

}  // namespace
