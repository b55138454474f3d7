// X events into Coin events for the render area: defines
// SoXtRenderArea::translateEvent and the Translator's constructor and
// destructor.
#include <Inventor/SbTime.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/inventor-xt/SoXtRenderArea.hpp"

SoXtRenderArea::Translator::Translator()
    : button(new SoMouseButtonEvent), motion(new SoLocation2Event), key(new SoKeyboardEvent) {}

SoXtRenderArea::Translator::~Translator() {
  delete button;
  delete motion;
  delete key;
}

namespace {

// X server times are milliseconds; Coin's event times are SbTime.
SbTime timeOf(Time ms) {
  return SbTime(static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000));
}

// X counts rows from the top, Coin from the bottom.
SbVec2s positionOf(int x, int y, int windowHeight) {
  return SbVec2s(static_cast<short>(x), static_cast<short>(windowHeight - 1 - y));
}

void setCommon(SoEvent *e, unsigned int state, Time time, int x, int y, int windowHeight) {
  e->setTime(timeOf(time));
  e->setPosition(positionOf(x, y, windowHeight));
  e->setShiftDown((state & ShiftMask) != 0);
  e->setCtrlDown((state & ControlMask) != 0);
  e->setAltDown((state & Mod1Mask) != 0);
}

SoMouseButtonEvent::Button buttonOf(unsigned int b) {
  switch (b) {
    case Button1: return SoMouseButtonEvent::BUTTON1;
    case Button2: return SoMouseButtonEvent::BUTTON2;
    case Button3: return SoMouseButtonEvent::BUTTON3;
    case Button4: return SoMouseButtonEvent::BUTTON4;
    case Button5: return SoMouseButtonEvent::BUTTON5;
    default: return SoMouseButtonEvent::ANY;
  }
}

}  // namespace

const SoEvent *SoXtRenderArea::translateEvent(Translator &t, const XAnyEvent *event, int windowHeight) {
  if (event == nullptr) return nullptr;
  const XEvent *x = reinterpret_cast<const XEvent *>(event);
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent &b = x->xbutton;
      const SoMouseButtonEvent::Button which = buttonOf(b.button);
      if (which == SoMouseButtonEvent::ANY) return nullptr;
      t.button->setButton(which);
      t.button->setState(event->type == ButtonPress ? SoButtonEvent::DOWN : SoButtonEvent::UP);
      setCommon(t.button, b.state, b.time, b.x, b.y, windowHeight);
      return t.button;
    }
    case MotionNotify: {
      const XMotionEvent &m = x->xmotion;
      setCommon(t.motion, m.state, m.time, m.x, m.y, windowHeight);
      return t.motion;
    }
    case KeyPress:
    case KeyRelease: {
      XKeyEvent k = x->xkey;  // XLookupKeysym takes a non-const event
      // Column 0: the key's own symbol whatever the modifiers (a, not A),
      // which is Coin's key code; Shift travels as the modifier.
      const KeySym sym = XLookupKeysym(&k, 0);
      if (sym == NoSymbol) return nullptr;
      t.key->setKey(static_cast<SoKeyboardEvent::Key>(sym));
      t.key->setState(event->type == KeyPress ? SoButtonEvent::DOWN : SoButtonEvent::UP);
      setCommon(t.key, k.state, k.time, k.x, k.y, windowHeight);
      return t.key;
    }
    default:
      return nullptr;
  }
}
