// BgWidget: the background widget (mirrors "_QEL_DESKS_BACKGROUND").
#include "mirelle/widgets/BgWidget.h"

#include "mirelle/background/StringToPixmap.h"
#include "mirelle/windows/well_known.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <Xm/AtomMgr.h>
#include <Xm/Xm.h>

Atom BgWidget::PIXEL = None;

namespace {

// The toolkit's handler signature, forwarding to propertyChangedEH.
void propertyHandler(Widget w, XtPointer clientData, XEvent *event, Boolean *) {
  BgWidget::propertyChangedEH(w, clientData, event);
}

struct PointerColors {
  String foreground;
  String background;
};

XtResource pointerResources[] = {
    {const_cast<char *>("pointerColor"), const_cast<char *>("PointerColor"),
     const_cast<char *>(XtRString), sizeof(String), XtOffsetOf(PointerColors, foreground),
     const_cast<char *>(XtRString), const_cast<char *>("red")},
    {const_cast<char *>("pointerColorBackground"), const_cast<char *>("PointerColorBackground"),
     const_cast<char *>(XtRString), sizeof(String), XtOffsetOf(PointerColors, background),
     const_cast<char *>(XtRString), const_cast<char *>("white")},
};

// The first 32-bit unit of the root's background property, any type.
struct RootProperty {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  bool read = false;
  RootProperty(Display *display, Window root, Atom atom) {
    read = XGetWindowProperty(display, root, atom, 0, 1, False, AnyPropertyType, &type, &format,
                              &count, &after, &data) == Success;
  }
  ~RootProperty() {
    if (data) XFree(data);
  }
  bool oneLong(Atom wanted) const {
    return read && data && type == wanted && format == 32 && count == 1 && after == 0;
  }
  unsigned long item() const { return reinterpret_cast<const unsigned long *>(data)[0]; }
};

void parseOr(Display *display, Colormap colormap, String name, const char *fallback,
             XColor &out) {
  if (!name || !XParseColor(display, colormap, name, &out))
    XParseColor(display, colormap, fallback, &out);
}

}  // namespace

BgWidget::BgWidget(Widget w)
    : widget(w), root(RootWindowOfScreen(XtScreen(w))), rootDepth(0), backgroundAtom(None),
      pointerCursor(None) {
  Display *display = XtDisplay(w);
  backgroundAtom = XmInternAtom(display, const_cast<char *>("_QEL_DESKS_BACKGROUND"), False);
  if (PIXEL == None) PIXEL = XmInternAtom(display, const_cast<char *>("PIXEL"), False);
  XWindowAttributes wa;
  if (XGetWindowAttributes(display, root, &wa)) rootDepth = wa.depth;
  XtAddEventHandler(w, PropertyChangeMask, False, propertyHandler, this);
  updateBackground();
}

BgWidget::~BgWidget() {
  XtRemoveEventHandler(widget, PropertyChangeMask, False, propertyHandler, this);
}

void BgWidget::realized() {
  Display *display = XtDisplay(widget);
  setWindowAsProperty(display, root, XtWindow(widget),
                      const_cast<char *>("_QEL_DESKS_BACKGROUND_WINDOW"));
  copyBackgroundProperty();

  PointerColors colors{nullptr, nullptr};
  XtGetApplicationResources(widget, &colors, pointerResources, XtNumber(pointerResources),
                            nullptr, 0);
  Colormap colormap = DefaultColormapOfScreen(XtScreen(widget));
  XColor fg, bg;
  parseOr(display, colormap, colors.foreground, "red", fg);
  parseOr(display, colormap, colors.background, "white", bg);
  pointerCursor = XCreateFontCursor(display, XC_left_ptr);
  XRecolorCursor(display, pointerCursor, &fg, &bg);
  XDefineCursor(display, XtWindow(widget), pointerCursor);

  updateBackground();
}

void BgWidget::copyBackgroundProperty() {
  Display *display = XtDisplay(widget);
  RootProperty p(display, root, backgroundAtom);
  if (p.read && p.data && p.type != None)
    XChangeProperty(display, XtWindow(widget), backgroundAtom, p.type, p.format,
                    PropModeReplace, p.data, static_cast<int>(p.count));
}

void BgWidget::updateBackground() {
  bool updated = false;
  {
    RootProperty p(XtDisplay(widget), root, backgroundAtom);
    if (p.oneLong(XA_PIXMAP) && validPixmap(p.item())) {
      XtVaSetValues(widget, XtNbackgroundPixmap, static_cast<Pixmap>(p.item()), nullptr);
      updated = true;
    } else if (p.oneLong(PIXEL)) {
      XtVaSetValues(widget, XtNbackground, static_cast<Pixel>(p.item()), XtNbackgroundPixmap,
                    static_cast<Pixmap>(XtUnspecifiedPixmap), nullptr);
      updated = true;
    }
  }
  backgroundUpdated(updated);
}

bool BgWidget::validPixmap(unsigned long pixmap) {
  return validBackgroundPixmap(XtDisplay(widget), pixmap, root, rootDepth);
}

void BgWidget::propertyChanged(XEvent *event) {
  if (event->type == PropertyNotify && event->xproperty.atom == backgroundAtom)
    updateBackground();
}

void BgWidget::propertyChangedEH(Widget, void *clientData, XEvent *event) {
  static_cast<BgWidget *>(clientData)->propertyChanged(event);
}

void BgWidget::backgroundUpdated(char) {}
