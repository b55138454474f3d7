// desktopGetUmask, desktopSetUmask: the desktop file-creation mask.
#include "mirelle/environment/desktop_env.h"

#include <X11/Xatom.h>

extern "C" int desktopGetUmask(Display *display, int *mask) {
  if (!display || !mask) return 0;
  Atom atom = __getDesktopUmaskAtom(display, 1);
  if (atom == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1, False, XA_INTEGER, &type,
                         &format, &count, &after, &data) != Success)
    return 0;
  bool ok = type == XA_INTEGER && format == 32 && count == 1 && after == 0 && data;
  if (ok) *mask = static_cast<int>(*reinterpret_cast<long *>(data));
  if (data) XFree(data);
  return ok ? 1 : 0;
}

extern "C" int desktopSetUmask(Display *display, int mask, int save) {
  if (save) __desktopSaveUmaskToFile(mask);
  if (!display) return 0;
  long value = mask;
  return XChangeProperty(display, DefaultRootWindow(display), __getDesktopUmaskAtom(display, 0),
                         XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&value), 1);
}
