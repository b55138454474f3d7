// DesktopWidget: the desktop widget (publishes the desktop window and
// receives "_QEL_DESKS_DESKTOP_COMMAND" texts).
#include "mirelle/widgets/DesktopWidget.h"

#include "mirelle/windows/well_known.h"

#include <X11/Xatom.h>
#include <Xm/AtomMgr.h>
#include <Xm/Xm.h>

namespace {

void propertyHandler(Widget w, XtPointer clientData, XEvent *event, Boolean *) {
  DesktopWidget::propertyChangedEH(w, clientData, event);
}

}  // namespace

DesktopWidget::DesktopWidget(Widget w) : widget(w), commandAtom(None) {
  commandAtom =
      XmInternAtom(XtDisplay(w), const_cast<char *>("_QEL_DESKS_DESKTOP_COMMAND"), False);
  XtAddEventHandler(w, PropertyChangeMask, False, propertyHandler, this);
}

DesktopWidget::~DesktopWidget() {
  XtRemoveEventHandler(widget, PropertyChangeMask, False, propertyHandler, this);
}

void DesktopWidget::realized() {
  setWindowAsProperty(XtDisplay(widget), RootWindowOfScreen(XtScreen(widget)), XtWindow(widget),
                      const_cast<char *>("_QEL_DESKS_DESKTOP_WINDOW"));
}

void DesktopWidget::propertyChanged(XEvent *event) {
  if (event->type != PropertyNotify || event->xproperty.atom != commandAtom) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // Deleted by the server only when read whole: a longer text stays.
  if (XGetWindowProperty(XtDisplay(widget), XtWindow(widget), commandAtom, 0, 4096, True,
                         XA_STRING, &type, &format, &count, &after, &data) == Success &&
      type == XA_STRING && format == 8 && after == 0 && data)
    command(reinterpret_cast<char *>(data));
  if (data) XFree(data);
}

void DesktopWidget::propertyChangedEH(Widget, void *clientData, XEvent *event) {
  static_cast<DesktopWidget *>(clientData)->propertyChanged(event);
}

void DesktopWidget::command(char *) {}
