// Helpers of the X tests that run the Xt loop of the component layer:
// pumping the loop for a while and moving the pointer through XTest.
#ifndef TESTS_GLOSSEL_NOTES_SEQUENCER_X_XT_LOOP_HPP
#define TESTS_GLOSSEL_NOTES_SEQUENCER_X_XT_LOOP_HPP

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/inventor-xt/SoXt.hpp"

namespace notes_x_test {

inline void wakeUp(XtPointer done, XtIntervalId *) { *static_cast<bool *>(done) = true; }

// Runs the Xt loop for about ms milliseconds, then whatever is pending.
inline void pumpLoop(int ms) {
  XtAppContext context = SoXt::getAppContext();
  bool done = false;
  XtAppAddTimeOut(context, static_cast<unsigned long>(ms), wakeUp, &done);
  while (!done) XtAppProcessEvent(context, XtIMAll);
  XSync(SoXt::getDisplay(), False);
  while (XtAppPending(context)) XtAppProcessEvent(context, XtIMAll);
}

// Moves the pointer to (x, y) of window w through the XTest extension, as
// a user's pointer would go; false when the server lacks the extension.
inline bool movePointerInto(Window w, int x, int y) {
  Display *d = SoXt::getDisplay();
  int event, error, major, minor;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) return false;
  Window child;
  int rx = 0, ry = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
  XSync(d, False);
  return true;
}

// Starts the layer once and realizes the application's shell (small, in
// the corner): Motif's shells under it need its window.
inline Widget startLayer() {
  Widget top = SoXt::init("notesTest", "NotesTest");
  if (top != nullptr && !XtIsRealized(top)) {
    XtVaSetValues(top, XtNwidth, 10, XtNheight, 10, XtNx, 1200, XtNy, 1000, nullptr);
    XtRealizeWidget(top);
  }
  return top;
}

// A top-level shell under the application's, w x h, not yet realized.
inline Widget newTopLevel(const char *name, int w, int h) {
  Widget shell = XtVaCreatePopupShell(name, topLevelShellWidgetClass, SoXt::getTopLevelWidget(),
                                      XtNwidth, w, XtNheight, h, nullptr);
  return shell;
}

}  // namespace notes_x_test

#endif
