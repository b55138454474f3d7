// The render area of the Xt component layer under the private Xvfb: X
// events translated into Coin events (a table of cases), the window
// element every render and every handled event carries, pointer motion
// from the server reaching the scene, and a render that reaches the
// window's pixels.
// gtest first: X11 headers define None.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoWindowElement.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <Xm/Form.h>

#include <string>
#include <vector>

#include "platform/inventor-xt/SoXt.hpp"
#include "platform/inventor-xt/SoXtRenderArea.hpp"
#include "tests/glossel/notes/sequencer_x/xt_loop.hpp"

namespace {

using notes_x_test::pumpLoop;

struct TranslationCase {
  const char *name;
  int type;
  unsigned int detail;  // button number or keycode's keysym
  unsigned int state;
  int x, y;
  Time time;
  // expected
  const char *kind;  // "button", "motion", "key" or "" for no event
  int button, key;
  bool down, shift, ctrl, alt;
};

class Translation : public ::testing::TestWithParam<TranslationCase> {
protected:
  static void SetUpTestSuite() { ASSERT_NE(notes_x_test::startLayer(), nullptr); }
};

TEST_P(Translation, XEventBecomesCoinEvent) {
  const TranslationCase &c = GetParam();
  Display *d = SoXt::getDisplay();
  XEvent x = {};
  x.type = c.type;
  switch (c.type) {
    case ButtonPress:
    case ButtonRelease:
      x.xbutton.button = c.detail;
      x.xbutton.state = c.state;
      x.xbutton.x = c.x;
      x.xbutton.y = c.y;
      x.xbutton.time = c.time;
      break;
    case MotionNotify:
      x.xmotion.state = c.state;
      x.xmotion.x = c.x;
      x.xmotion.y = c.y;
      x.xmotion.time = c.time;
      break;
    case KeyPress:
    case KeyRelease:
      x.xkey.display = d;
      x.xkey.keycode = XKeysymToKeycode(d, c.detail);
      x.xkey.state = c.state;
      x.xkey.x = c.x;
      x.xkey.y = c.y;
      x.xkey.time = c.time;
      break;
    default:
      break;
  }
  SoXtRenderArea::Translator t;
  const SoEvent *e = SoXtRenderArea::translateEvent(t, &x.xany, 100);
  if (std::string(c.kind).empty()) {
    EXPECT_EQ(e, nullptr);
    return;
  }
  ASSERT_NE(e, nullptr);
  if (std::string(c.kind) == "button") {
    ASSERT_TRUE(e->isOfType(SoMouseButtonEvent::getClassTypeId()));
    const SoMouseButtonEvent *b = static_cast<const SoMouseButtonEvent *>(e);
    EXPECT_EQ(b->getButton(), c.button);
    EXPECT_EQ(b->getState(), c.down ? SoButtonEvent::DOWN : SoButtonEvent::UP);
  } else if (std::string(c.kind) == "motion") {
    EXPECT_TRUE(e->isOfType(SoLocation2Event::getClassTypeId()));
  } else {
    ASSERT_TRUE(e->isOfType(SoKeyboardEvent::getClassTypeId()));
    const SoKeyboardEvent *k = static_cast<const SoKeyboardEvent *>(e);
    EXPECT_EQ(k->getKey(), c.key);
    EXPECT_EQ(k->getState(), c.down ? SoButtonEvent::DOWN : SoButtonEvent::UP);
  }
  // Rows from the bottom of the 100-pixel window.
  EXPECT_EQ(e->getPosition(), SbVec2s(static_cast<short>(c.x), static_cast<short>(99 - c.y)));
  EXPECT_EQ(e->wasShiftDown(), c.shift);
  EXPECT_EQ(e->wasCtrlDown(), c.ctrl);
  EXPECT_EQ(e->wasAltDown(), c.alt);
  // Milliseconds of the server, exactly: seconds and microseconds.
  long sec = 0, usec = 0;
  SbTime when = e->getTime();
  timeval tv;
  when.getValue(&tv);
  sec = tv.tv_sec;
  usec = tv.tv_usec;
  EXPECT_EQ(sec, static_cast<long>(c.time / 1000));
  EXPECT_EQ(usec, static_cast<long>((c.time % 1000) * 1000));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Translation,
    ::testing::Values(
        TranslationCase{"Press1", ButtonPress, Button1, 0, 10, 20, 1234567, "button",
                        SoMouseButtonEvent::BUTTON1, 0, true, false, false, false},
        TranslationCase{"Release3WithControl", ButtonRelease, Button3, ControlMask, 0, 99, 4294967295u,
                        "button", SoMouseButtonEvent::BUTTON3, 0, false, false, true, false},
        TranslationCase{"Press2WithAlt", ButtonPress, Button2, Mod1Mask, 50, 0, 1000, "button",
                        SoMouseButtonEvent::BUTTON2, 0, true, false, false, true},
        TranslationCase{"WheelUp", ButtonPress, Button4, 0, 1, 1, 7, "button", SoMouseButtonEvent::BUTTON4,
                        0, true, false, false, false},
        TranslationCase{"Button8IsNoEvent", ButtonPress, 8, 0, 1, 1, 7, "", 0, 0, false, false, false,
                        false},
        TranslationCase{"MotionShiftAlt", MotionNotify, 0, ShiftMask | Mod1Mask | Button1Mask, 30, 40, 999,
                        "motion", 0, 0, false, true, false, true},
        TranslationCase{"ShiftedLetterIsItsKey", KeyPress, XK_a, ShiftMask, 5, 6, 300001, "key", 0,
                        SoKeyboardEvent::A, true, true, false, false},
        TranslationCase{"EscapeReleased", KeyRelease, XK_Escape, 0, 5, 6, 2, "key", 0,
                        SoKeyboardEvent::ESCAPE, false, false, false, false},
        TranslationCase{"LeftArrowWithControl", KeyPress, XK_Left, ControlMask, 0, 0, 3, "key", 0,
                        SoKeyboardEvent::LEFT_ARROW, true, false, true, false},
        TranslationCase{"ExposeIsNoEvent", Expose, 0, 0, 0, 0, 0, "", 0, 0, false, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// What a callback node in the scene saw of the window element.
struct Seen {
  int renders = 0, events = 0, motions = 0;
  void *window = nullptr, *context = nullptr, *display = nullptr;
  SoGLRenderAction *action = nullptr;
  void *eventWindow = nullptr;
  SoGLRenderAction *eventAction = nullptr;
  SbVec2s lastPosition;
};

void look(void *data, SoAction *action) {
  Seen *s = static_cast<Seen *>(data);
  void *w = nullptr, *c = nullptr, *d = nullptr;
  SoGLRenderAction *ra = nullptr;
  if (action->isOfType(SoGLRenderAction::getClassTypeId())) {
    SoWindowElement::get(action->getState(), w, c, d, ra);
    ++s->renders;
    s->window = w;
    s->context = c;
    s->display = d;
    s->action = ra;
  } else if (action->isOfType(SoHandleEventAction::getClassTypeId())) {
    SoWindowElement::get(action->getState(), w, c, d, ra);
    ++s->events;
    s->eventWindow = w;
    s->eventAction = ra;
    const SoEvent *e = static_cast<SoHandleEventAction *>(action)->getEvent();
    if (e->isOfType(SoLocation2Event::getClassTypeId())) {
      ++s->motions;
      s->lastPosition = e->getPosition();
    }
  }
}

class RenderArea : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_NE(notes_x_test::startLayer(), nullptr); }
  void SetUp() override {
    shell = notes_x_test::newTopLevel("renderAreaShell", 120, 100);
    area = new SoXtRenderArea(shell);
    area->setSize(SbVec2s(120, 100));
    root = new SoSeparator;
    root->ref();
    node = new SoCallback;
    node->setCallback(look, &seen);
    root->addChild(node);
    area->setSceneGraph(root);
    SoXt::show(shell);
    pumpLoop(200);
  }
  void TearDown() override {
    delete area;
    XtDestroyWidget(shell);
    pumpLoop(20);
    root->unref();
  }
  Widget shell = nullptr;
  SoXtRenderArea *area = nullptr;
  SoSeparator *root = nullptr;
  SoCallback *node = nullptr;
  Seen seen;
};

TEST_F(RenderArea, EveryRenderCarriesTheWindowElement) {
  ASSERT_NE(area->getNormalWindow(), 0u);
  ASSERT_NE(area->getNormalContext(), nullptr);
  EXPECT_TRUE(XmIsForm(area->getWidget()));  // the manager
  EXPECT_EQ(XtParent(area->getGLWidget()), area->getWidget());
  EXPECT_GE(seen.renders, 1);
  const int before = seen.renders;
  area->render();
  EXPECT_EQ(seen.renders, before + 1);
  EXPECT_EQ(seen.window, reinterpret_cast<void *>(area->getNormalWindow()));
  EXPECT_EQ(seen.context, area->getNormalContext());
  EXPECT_EQ(seen.display, static_cast<void *>(SoXt::getDisplay()));
  EXPECT_EQ(seen.action, area->getGLRenderAction());
  EXPECT_EQ(area->getSceneGraph(), root);
  EXPECT_EQ(area->getViewportRegion().getWindowSize(), SbVec2s(120, 100));
}

TEST_F(RenderArea, PointerMotionFromTheServerReachesTheScene) {
  ASSERT_TRUE(notes_x_test::movePointerInto(area->getNormalWindow(), 30, 40)) << "no XTest";
  pumpLoop(50);
  ASSERT_GE(seen.motions, 1);
  EXPECT_EQ(seen.lastPosition, SbVec2s(30, 100 - 1 - 40));
  EXPECT_EQ(seen.eventWindow, reinterpret_cast<void *>(area->getNormalWindow()));
  EXPECT_EQ(seen.eventAction, area->getGLRenderAction());
}

int takeAll(void *data, XAnyEvent *) {
  ++*static_cast<int *>(data);
  return TRUE;
}

TEST_F(RenderArea, TheEventCallbackSeesEventsFirstAndCanTakeThem) {
  int taken = 0;
  area->setEventCallback(takeAll, &taken);
  XEvent x = {};
  x.type = ButtonPress;
  x.xbutton.button = Button1;
  EXPECT_TRUE(area->processEvent(&x.xany));
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(seen.events, 0);
  area->setEventCallback(nullptr);
  area->processEvent(&x.xany);
  EXPECT_EQ(seen.events, 1);
  EXPECT_EQ(taken, 1);
}

void paintRed(void *, SoAction *action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

TEST_F(RenderArea, ARenderReachesTheWindow) {
  node->setCallback(paintRed, nullptr);
  area->render();
  XSync(SoXt::getDisplay(), False);
  XImage *image = XGetImage(SoXt::getDisplay(), area->getNormalWindow(), 60, 50, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  EXPECT_EQ(pixel & 0xffffffu, 0xff0000u);
}

TEST_F(RenderArea, DestroyedWidgetsLeaveTheAreaSafe) {
  XtDestroyWidget(area->getWidget());
  pumpLoop(20);
  EXPECT_EQ(area->getWidget(), nullptr);
  EXPECT_EQ(area->getGLWidget(), nullptr);
  EXPECT_EQ(area->getNormalWindow(), 0u);
  area->render();  // nothing to draw into
}

}  // namespace
