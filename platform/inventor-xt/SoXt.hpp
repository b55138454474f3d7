// SoXt: the small Xt component layer of the scene classes.  Defines (in
// SoXt.cpp) SoXt::init (both forms), getTopLevelWidget, getDisplay,
// getAppContext, mainLoop, show, hide; (in error_dialog.cpp)
// createSimpleErrorDialog.
//
// SoXt::init opens the display, makes the application's top-level shell
// and initialises the scene database, the node kits and the draggers;
// from then on Coin's timer and delay queues are serviced from the Xt
// loop: timer sensors through Xt timeouts, delay (idle) sensors through an
// Xt work procedure when the loop is idle and through a timeout of the
// database's delay-sensor timeout when it is busy.  These entry points are
// exported from libglossel (soxt.exports); applications declare them with
// this class's layout.
#ifndef PLATFORM_INVENTOR_XT_SOXT_HPP
#define PLATFORM_INVENTOR_XT_SOXT_HPP

#include <X11/Intrinsic.h>

#define SOXT_ENTRY __attribute__((visibility("default")))

class SOXT_ENTRY SoXt {
public:
  // Opens the display (XtOpenDisplay; DISPLAY names it), makes the
  // top-level application shell under appName / className and calls
  // init(Widget).  Returns the shell, or null when the display cannot be
  // opened (after printing "<appName>: cannot open display "<name>""); the
  // scene classes are initialised either way.
  static Widget init(const char *appName, const char *className = "Inventor");
  // Takes the application's own top-level widget; initialises the scene
  // database, node kits and draggers and hooks the sensor queues into the
  // widget's application context.  Later calls do nothing.
  static void init(Widget topLevelWidget);
  static Widget getTopLevelWidget(void);
  static Display *getDisplay(void);
  static XtAppContext getAppContext(void);
  // Dispatches events until the application context's exit flag is set.
  static void mainLoop(void);
  // A shell: realized, mapped, raised and de-iconified.  Any other widget:
  // managed, and its shell shown.
  static void show(Widget widget);
  // A shell: unmapped.  Any other widget: unmanaged.
  static void hide(Widget widget);
  // A Motif error dialog under widget's shell: the title, the message and,
  // when given, the detail on a second line; an OK button only; modal for
  // the application; it destroys itself when answered.  Returns at once.
  static void createSimpleErrorDialog(Widget widget, const char *title, const char *message,
                                      const char *detail = nullptr);

private:
  SoXt(void) = delete;
};

#endif
