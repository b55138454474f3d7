// getDynamicMenuWindowIfExists, getDynamicMenuWindow, dummyErrorHandler,
// tellKitbinAboutMenu, tellKitbinConfiguration: the launcher menu's shared
// permanent menu window and its configuration message.
#include "mirelle/windows/well_known.h"

#include "mirelle/windows/names.hpp"

#include <X11/Xatom.h>
#include <cstring>

namespace {

Atom _QEL__MENU_WINDOW = None;  // interned once per process
Window menuWindow = None;       // found or made; kept for the process

// What dummyErrorHandler lets through unreported.
XErrorHandler previousHandler = nullptr;
unsigned long checkSerial = 0;
Window checkWindow = None;

void internMenuAtom(Display *display) {
  if (_QEL__MENU_WINDOW == None)
    _QEL__MENU_WINDOW = XInternAtom(display, "_QEL__MENU_WINDOW", False);
}

// The window named by window's "_QEL__MENU_WINDOW" when the property has
// type WINDOW, format 32, exactly one item and nothing left over; else 0.
Window readMenuProperty(Display *display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, _QEL__MENU_WINDOW, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && after == 0 && data)
    named = static_cast<Window>(reinterpret_cast<unsigned long *>(data)[0]);
  if (data) XFree(data);
  return named;
}

void writeMenuProperty(Display *display, Window on, Window value) {
  unsigned long item = value;  // format-32 data is an array of long
  XChangeProperty(display, on, _QEL__MENU_WINDOW, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(&item), 1);
}

}  // namespace

extern "C" int dummyErrorHandler(Display *display, XErrorEvent *error) {
  if (error->error_code == BadWindow && error->serial >= checkSerial &&
      error->resourceid == checkWindow)
    return 0;
  if (previousHandler) return previousHandler(display, error);
  return 0;
}

extern "C" Window getDynamicMenuWindowIfExists(Display *display, Window root) {
  internMenuAtom(display);
  Window named = readMenuProperty(display, root);
  if (named == None) return 0;
  previousHandler = XSetErrorHandler(dummyErrorHandler);
  checkSerial = NextRequest(display);
  checkWindow = named;
  Window confirmed = readMenuProperty(display, named) == named ? named : None;
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  previousHandler = nullptr;
  return confirmed;
}

extern "C" Window getDynamicMenuWindow(Display *display, Window root) {
  if (menuWindow != None) return menuWindow;
  if (Window found = getDynamicMenuWindowIfExists(display, root)) return menuWindow = found;
  // Check and create on a second connection that holds the server grab, so
  // that two programs cannot each make a menu window and nothing waits on
  // the first connection during the grab.
  Display *second = XOpenDisplay(DisplayString(display));
  if (!second) return 0;
  XGrabServer(second);
  Window made = getDynamicMenuWindowIfExists(second, root);
  if (made == None) {
    XSetCloseDownMode(second, RetainPermanent);
    XSetWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    attributes.override_redirect = True;
    made = XCreateWindow(second, root, -2, -2, 1, 1, 0, CopyFromParent, InputOnly,
                         CopyFromParent, CWOverrideRedirect, &attributes);
    writeMenuProperty(second, root, made);
    writeMenuProperty(second, made, made);
  }
  menuWindow = made;
  XCloseDisplay(second);
  return menuWindow;
}

extern "C" int tellKitbinAboutMenu(Display *display, Window root, char *menu, char *text) {
  Window window = getDynamicMenuWindow(display, root);
  if (window == None) return 0;
  std::string name = "_QEL_MENU_" + std::string(menu ? menu : "");
  Atom atom = XInternAtom(display, name.c_str(), False);
  if (text)
    XChangeProperty(display, window, atom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<unsigned char *>(text), static_cast<int>(std::strlen(text)));
  else
    XDeleteProperty(display, window, atom);
  XFlush(display);
  return 1;
}

extern "C" char tellKitbinConfiguration(Display *display, Window root, char value) {
  Window kitbin = getWindowByProperty(display, root, const_cast<char *>("_QEL_KITBIN_WINDOW"));
  if (kitbin == None) return 0;
  Atom atom = XInternAtom(display, "_QEL_KITBIN_CONFIG", False);
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = kitbin;
  event.xclient.message_type = atom;
  event.xclient.format = 8;
  event.xclient.data.b[0] = value;
  Status status = XSendEvent(display, kitbin, False, 0, &event);
  XFlush(display);
  return static_cast<char>(status);
}
