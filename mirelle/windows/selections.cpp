// getWindowByProperty, setWindowAsProperty, getBackgroundWindow,
// getBackgroundDaemonWindow, getDesktopWindow, tellDesktop: well-known
// windows found through selections, and the desktop's command channel.
#include "mirelle/windows/well_known.h"

#include "mirelle/windows/names.hpp"

#include <X11/Xatom.h>
#include <cstring>

extern "C" Window getWindowByProperty(Display *display, Window root, char *stem) {
  std::string name = mirelle_windows::selection_name(stem, root);
  Atom atom = XInternAtom(display, name.c_str(), True);
  if (atom == None) return 0;
  return XGetSelectionOwner(display, atom);
}

extern "C" void setWindowAsProperty(Display *display, Window root, Window window, char *stem) {
  std::string name = mirelle_windows::selection_name(stem, root);
  Atom atom = XInternAtom(display, name.c_str(), False);
  XSetSelectionOwner(display, atom, window, CurrentTime);
}

extern "C" Window getBackgroundWindow(Display *display, Window root) {
  return getWindowByProperty(display, root, const_cast<char *>("_QEL_DESKS_BACKGROUND_WINDOW"));
}

extern "C" Window getBackgroundDaemonWindow(Display *display, Window root) {
  return getWindowByProperty(display, root,
                             const_cast<char *>("_QEL_DESKS_BACKGROUND_DAEMON_WINDOW"));
}

extern "C" Window getDesktopWindow(Display *display, Window root) {
  return getWindowByProperty(display, root, const_cast<char *>("_QEL_DESKS_DESKTOP_WINDOW"));
}

extern "C" int tellDesktop(Display *display, Window root, char *command) {
  if (!command) return 0;
  Window desktop = getDesktopWindow(display, root);
  if (desktop == None) return 0;
  static Atom _QEL_DESKS_DESKTOP_COMMAND = None;
  if (_QEL_DESKS_DESKTOP_COMMAND == None)
    _QEL_DESKS_DESKTOP_COMMAND = XInternAtom(display, "_QEL_DESKS_DESKTOP_COMMAND", False);
  XChangeProperty(display, desktop, _QEL_DESKS_DESKTOP_COMMAND, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<unsigned char *>(command),
                  static_cast<int>(std::strlen(command)));
  XFlush(display);
  return 1;
}
