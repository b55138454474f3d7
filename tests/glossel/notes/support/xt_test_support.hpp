// Xt and Motif helpers of the notes' X tests and drivers, on the display
// the test's Xvfb gives: running the Xt loop for a while, reading
// compound-string texts back, putting the program's resources on the
// server before SoXt::init opens the display, and the window manager's
// close (a WM_DELETE_WINDOW message) sent to a window.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <Xm/Xm.h>

#include <cstddef>
#include <string>

#include "platform/inventor-xt/SoXt.hpp"

namespace notes_test_support {

inline void wakeFlag(XtPointer done, XtIntervalId *) { *static_cast<bool *>(done) = true; }

// Runs the Xt loop for about ms milliseconds (until a timeout of that
// length has fired), then whatever is left pending.
inline void pump(int ms) {
  XtAppContext context = SoXt::getAppContext();
  bool done = false;
  XtAppAddTimeOut(context, static_cast<unsigned long>(ms), wakeFlag, &done);
  while (!done) XtAppProcessEvent(context, XtIMAll);
  XSync(SoXt::getDisplay(), False);
  while (XtAppPending(context)) XtAppProcessEvent(context, XtIMAll);
}

// The text of a compound string, each separator written as separator;
// "" for none.
inline std::string textOf(XmString s, const char *separator = "\n") {
  std::string out;
  XmStringContext context;
  if (s == nullptr || !XmStringInitContext(&context, s)) return out;
  char *text = nullptr;
  XmStringCharSet charset = nullptr;
  XmStringDirection direction;
  Boolean separated = False;
  while (XmStringGetNextSegment(context, &text, &charset, &direction, &separated)) {
    out += text;
    if (separated) out += separator;
    XtFree(text);
    XtFree(charset);
  }
  XmStringFreeContext(context);
  return out;
}

// The text of a widget's compound-string resource (XmNlabelString,
// XmNmessageString...).
inline std::string stringResource(Widget w, const char *name, const char *separator = "\n") {
  XmString s = nullptr;
  XtVaGetValues(w, name, &s, nullptr);
  std::string text = textOf(s, separator);
  XmStringFree(s);
  return text;
}

// Puts resource lines on the server's RESOURCE_MANAGER, where SoXt::init
// reads them; false when no display opens.
inline bool putServerResources(const char *lines, std::size_t length) {
  Display *setup = XOpenDisplay(nullptr);
  if (setup == nullptr) return false;
  XChangeProperty(setup, DefaultRootWindow(setup), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(lines),
                  static_cast<int>(length));
  XSync(setup, False);
  XCloseDisplay(setup);
  return true;
}

// The window manager's close of window, sent through display (the caller
// syncs and runs the loop).
inline void sendDeleteWindow(Display *display, Window window) {
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &ev);
}

}  // namespace notes_test_support
