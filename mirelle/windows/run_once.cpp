// checkRunOnlyOnce, setRunOnlyOnce, checkAndRaiseRunOnlyOnce: one instance
// of a program per screen, through the selection "_QEL_<name>:<screen>".
#include "mirelle/windows/well_known.h"

#include "mirelle/windows/names.hpp"

extern "C" Window checkRunOnlyOnce(Display *display, char *name, int screen) {
  std::string selection = mirelle_windows::run_once_name(name, screen);
  Atom atom = XInternAtom(display, selection.c_str(), False);
  if (atom == None) return 0;
  return XGetSelectionOwner(display, atom);
}

extern "C" void setRunOnlyOnce(Display *display, char *name, int screen, Window window) {
  std::string selection = mirelle_windows::run_once_name(name, screen);
  Atom atom = XInternAtom(display, selection.c_str(), False);
  XSetSelectionOwner(display, atom, window, CurrentTime);
}

extern "C" Window checkAndRaiseRunOnlyOnce(Display *display, char *name, int screen) {
  Window owner = checkRunOnlyOnce(display, name, screen);
  if (owner != None) {
    XMapRaised(display, owner);
    XFlush(display);
  }
  return owner;
}
