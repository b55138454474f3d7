// DesktopWidget: publishes a toolkit widget's window as the desktop window
// ("_QEL_DESKS_DESKTOP_WINDOW") and receives the command texts other
// programs send it with tellDesktop (the property
// "_QEL_DESKS_DESKTOP_COMMAND", read and deleted here).  Derive from it and
// override command to act on them.
#ifndef MIRELLE_WIDGETS_DESKTOPWIDGET_H
#define MIRELLE_WIDGETS_DESKTOPWIDGET_H

#include <X11/Intrinsic.h>

#include "mirelle/mirelle_api.h"

class MIRELLE_API DesktopWidget {
public:
  // Wraps widget and listens for property changes on it.
  explicit DesktopWidget(Widget widget);
  // Removes the event handler; the widget and the selection stay.
  // Not virtual: the hook is the first slot of the virtual table.
  ~DesktopWidget();

  DesktopWidget(const DesktopWidget &) = delete;
  DesktopWidget &operator=(const DesktopWidget &) = delete;

  // Call once the widget has a window: publishes it as the desktop window.
  void realized();
  // Handles a property notification: delivers a pending command.
  void propertyChanged(XEvent *event);
  // The toolkit event handler; clientData is the DesktopWidget.
  static void propertyChangedEH(Widget widget, void *clientData, XEvent *event);

  // Called with each command text received; the text is released after the
  // call, so copy what must be kept.
  virtual void command(char *text);

  Widget widget;
  Atom commandAtom;  // "_QEL_DESKS_DESKTOP_COMMAND"
};

#endif
