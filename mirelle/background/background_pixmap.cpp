// validBackgroundPixmap, validPixmapErrorHandler, setBackgroundDescription,
// getBackgroundDescription: checking the published background pixmap and
// the description property of the background daemon's window.
#include "mirelle/background/StringToPixmap.h"

#include "mirelle/background/x_error_trap.hpp"
#include "mirelle/windows/well_known.h"

#include <X11/Xatom.h>
#include <cstring>

namespace {

XErrorHandler previousHandler = nullptr;
unsigned long checkSerial = 0;
Pixmap checkPixmap = None;

Atom descriptionAtom(Display *display) {
  static Atom _QEL_DESKS_BACKGROUND_DESCRIPTION = None;
  if (_QEL_DESKS_BACKGROUND_DESCRIPTION == None)
    _QEL_DESKS_BACKGROUND_DESCRIPTION =
        XInternAtom(display, "_QEL_DESKS_BACKGROUND_DESCRIPTION", False);
  return _QEL_DESKS_BACKGROUND_DESCRIPTION;
}

}  // namespace

int validPixmapErrorHandler(Display *display, XErrorEvent *error) {
  if (error->error_code == BadDrawable && error->resourceid == checkPixmap &&
      error->serial >= checkSerial)
    return 0;
  if (previousHandler) return previousHandler(display, error);
  return 0;
}

bool validBackgroundPixmap(Display *display, Pixmap pixmap, Window root, int depth) {
  previousHandler = XSetErrorHandler(validPixmapErrorHandler);
  checkSerial = NextRequest(display);
  checkPixmap = pixmap;
  Window reportedRoot = None;
  int x, y;
  unsigned int w, h, border, reportedDepth = 0;
  bool answer = XGetGeometry(display, pixmap, &reportedRoot, &x, &y, &w, &h, &border,
                             &reportedDepth) != 0 &&
                reportedRoot == root && static_cast<int>(reportedDepth) == depth;
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  previousHandler = nullptr;
  return answer;
}

int setBackgroundDescription(Display *display, Window root, char *description) {
  Window daemon = getBackgroundDaemonWindow(display, root);
  if (daemon == None) return 0;
  const char *text = description ? description : "";
  XChangeProperty(display, daemon, descriptionAtom(display), XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(text),
                  static_cast<int>(std::strlen(text)));
  XFlush(display);
  return 1;
}

char *getBackgroundDescription(Display *display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  mirelle_x::ErrorTrap trap(display);
  int status = XGetWindowProperty(display, window, descriptionAtom(display), 0, 4096, False,
                                  XA_STRING, &type, &format, &count, &after, &data);
  bool ok = trap.finish();
  if (ok && status == Success && type == XA_STRING && format == 8 && after == 0 && data)
    return reinterpret_cast<char *>(data);
  if (data) XFree(data);
  return nullptr;
}
