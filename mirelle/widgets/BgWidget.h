// BgWidget: makes a toolkit widget show the current desk background.  It
// mirrors the root window's "_QEL_DESKS_BACKGROUND" (a PIXMAP, or a PIXEL
// value) into the widget's background and, once realized, publishes the
// widget's window as the background window ("_QEL_DESKS_BACKGROUND_WINDOW")
// so that the background daemon tells it of changes.  Derive from it and
// override backgroundUpdated to act on each update.
//
// Resources (for the widget): "pointerColor" ("PointerColor", default
// "red") and "pointerColorBackground" ("PointerColorBackground", default
// "white"), the colours of the left-arrow pointer on the widget.
#ifndef MIRELLE_WIDGETS_BGWIDGET_H
#define MIRELLE_WIDGETS_BGWIDGET_H

#include <X11/Intrinsic.h>

#include "mirelle/mirelle_api.h"

class MIRELLE_API BgWidget {
public:
  // Wraps widget: listens for property changes on it and applies the
  // current background.
  explicit BgWidget(Widget widget);
  // Removes the event handler; the widget and the cursor stay.
  // Not virtual: the hook is the first slot of the virtual table.
  ~BgWidget();

  BgWidget(const BgWidget &) = delete;
  BgWidget &operator=(const BgWidget &) = delete;

  // Call once the widget has a window: publishes it as the background
  // window, copies the root's background property onto it, sets the
  // pointer and applies the background.
  void realized();
  // Applies the root's "_QEL_DESKS_BACKGROUND" to the widget and calls
  // backgroundUpdated with whether it did.
  void updateBackground();
  // Copies the root's "_QEL_DESKS_BACKGROUND" onto the widget's window.
  void copyBackgroundProperty();
  // True when pixmap exists on this screen's root with the root's depth.
  bool validPixmap(unsigned long pixmap);
  // Handles a property notification of the widget's window.
  void propertyChanged(XEvent *event);
  // The toolkit event handler; clientData is the BgWidget.
  static void propertyChangedEH(Widget widget, void *clientData, XEvent *event);

  // Called after each update; updated is true when the background was set.
  virtual void backgroundUpdated(char updated);

  Widget widget;
  Window root;              // the root of the widget's screen
  int rootDepth;
  Atom backgroundAtom;      // "_QEL_DESKS_BACKGROUND"
  Cursor pointerCursor;     // made by realized()

  static Atom PIXEL;        // the type of a background pixel value
};

#endif
