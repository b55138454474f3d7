// Start-up, the main loop and showing widgets: SoXt::init (both forms),
// SoXt::getTopLevelWidget, getDisplay, getAppContext, mainLoop, show and
// hide, and the servicing of Coin's sensor queues from the Xt loop.
#include "platform/inventor-xt/SoXt.hpp"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

Widget g_topLevel = nullptr;
Display *g_display = nullptr;
XtAppContext g_context = nullptr;
bool g_initialised = false;

// The Xt sources that stand for the sensor queues; 0 while not set.
XtIntervalId g_timerId = 0;
XtWorkProcId g_idleId = 0;
XtIntervalId g_delayTimeoutId = 0;

void scheduleQueues();

unsigned long milliseconds(const SbTime &t) {
  const double ms = t.getValue() * 1000.0;
  return ms <= 0.0 ? 0UL : static_cast<unsigned long>(ms + 0.5);
}

void timerQueueDue(XtPointer, XtIntervalId *) {
  g_timerId = 0;
  SoDB::getSensorManager()->processTimerQueue();
  scheduleQueues();
}

Boolean loopIdle(XtPointer) {
  g_idleId = 0;
  SoDB::getSensorManager()->processDelayQueue(TRUE);
  scheduleQueues();
  return True;  // this work procedure is done; scheduleQueues added another if needed
}

void delayTimeoutDue(XtPointer, XtIntervalId *) {
  g_delayTimeoutId = 0;
  SoDB::getSensorManager()->processDelayQueue(FALSE);
  scheduleQueues();
}

// Brings the Xt sources in line with what the sensor queues hold.
void scheduleQueues() {
  if (g_context == nullptr) return;
  SoSensorManager *sm = SoDB::getSensorManager();
  SbTime due;
  if (sm->isTimerSensorPending(due)) {
    if (g_timerId != 0) XtRemoveTimeOut(g_timerId);
    g_timerId = XtAppAddTimeOut(g_context, milliseconds(due - SbTime::getTimeOfDay()), timerQueueDue,
                                nullptr);
  } else if (g_timerId != 0) {
    XtRemoveTimeOut(g_timerId);
    g_timerId = 0;
  }
  if (sm->isDelaySensorPending()) {
    if (g_idleId == 0) g_idleId = XtAppAddWorkProc(g_context, loopIdle, nullptr);
    if (g_delayTimeoutId == 0) {
      const SbTime &timeout = SoDB::getDelaySensorTimeout();
      if (timeout.getValue() > 0.0)
        g_delayTimeoutId = XtAppAddTimeOut(g_context, milliseconds(timeout), delayTimeoutDue, nullptr);
    }
  } else {
    if (g_idleId != 0) XtRemoveWorkProc(g_idleId);
    g_idleId = 0;
    if (g_delayTimeoutId != 0) XtRemoveTimeOut(g_delayTimeoutId);
    g_delayTimeoutId = 0;
  }
}

void sensorQueuesChanged(void *) { scheduleQueues(); }

Widget shellOf(Widget w) {
  while (w != nullptr && !XtIsShell(w)) w = XtParent(w);
  return w;
}

}  // namespace

Widget SoXt::init(const char *appName, const char *className) {
  if (g_initialised) return g_topLevel;
  const char *name = appName != nullptr ? appName : "";
  const char *cls = className != nullptr ? className : "Inventor";
  XtToolkitInitialize();
  XtAppContext context = XtCreateApplicationContext();
  int argc = 1;
  char *argv[2] = {const_cast<char *>(name), nullptr};
  Display *display = XtOpenDisplay(context, nullptr, name, cls, nullptr, 0, &argc, argv);
  if (display == nullptr) {
    const char *where = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open display \"%s\"\n", name, where != nullptr ? where : "");
    XtDestroyApplicationContext(context);
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    return nullptr;
  }
  Widget shell = XtVaAppCreateShell(name, cls, applicationShellWidgetClass, display, nullptr);
  SoXt::init(shell);
  return shell;
}

void SoXt::init(Widget topLevelWidget) {
  if (g_initialised || topLevelWidget == nullptr) return;
  g_initialised = true;
  g_topLevel = topLevelWidget;
  g_display = XtDisplay(topLevelWidget);
  g_context = XtWidgetToApplicationContext(topLevelWidget);
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  SoDB::getSensorManager()->setChangedCallback(sensorQueuesChanged, nullptr);
  scheduleQueues();
}

Widget SoXt::getTopLevelWidget(void) { return g_topLevel; }

Display *SoXt::getDisplay(void) { return g_display; }

XtAppContext SoXt::getAppContext(void) { return g_context; }

void SoXt::mainLoop(void) {
  if (g_context == nullptr) return;
  // XtAppProcessEvent returns after timeouts and work procedures too, so
  // the flag is seen as soon as a callback sets it.
  do {
    XtAppProcessEvent(g_context, XtIMAll);
  } while (!XtAppGetExitFlag(g_context));
}

void SoXt::show(Widget widget) {
  if (widget == nullptr) return;
  if (!XtIsShell(widget)) XtManageChild(widget);
  Widget shell = shellOf(widget);
  if (shell == nullptr) return;
  if (!XtIsRealized(shell)) XtRealizeWidget(shell);
  Display *display = XtDisplay(shell);
  Window window = XtWindow(shell);
  // Out of the icon, if it was iconic, and on top.
  if (XtIsSubclass(shell, topLevelShellWidgetClass)) XtVaSetValues(shell, XtNiconic, False, nullptr);
  XtMapWidget(shell);
  XMapRaised(display, window);
  XRaiseWindow(display, window);
  XFlush(display);
}

void SoXt::hide(Widget widget) {
  if (widget == nullptr) return;
  if (!XtIsShell(widget)) {
    XtUnmanageChild(widget);
    return;
  }
  if (XtIsRealized(widget)) {
    XtUnmapWidget(widget);
    XFlush(XtDisplay(widget));
  }
}
