// Property functions of the desk code.
#include "mirelle/desks/DeskProperties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace {

const long kMaxItems = 99999;

// One checked read: true when the property exists with the wanted type
// (AnyPropertyType: any), the wanted format (0: any) and at least
// min_items items.
bool read_checked(Display *display, Window window, Atom property, Atom want_type,
                  int want_format, unsigned long min_items, long length, Atom *type,
                  int *format, unsigned char **data, unsigned long *count) {
  unsigned long after = 0;
  unsigned char *got = nullptr;
  *type = None;
  *format = 0;
  *count = 0;
  *data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, length, False, want_type, type, format,
                         count, &after, &got) != Success) {
    *type = None;
    *format = 0;
    *count = 0;
    return false;
  }
  bool ok = *type != None && (want_type == AnyPropertyType || *type == want_type) &&
            (want_format == 0 || *format == want_format) && *count >= min_items;
  if (!ok) {
    if (got) XFree(got);
    *count = 0;
    return false;
  }
  *data = got;
  return true;
}

}  // namespace

bool GetWindowProperty(Atom property, Display *display, Window window, unsigned long **data,
                       unsigned long *count) {
  Atom type;
  int format;
  unsigned char *got;
  bool ok = read_checked(display, window, property, XA_WINDOW, 32, 1, kMaxItems, &type, &format,
                         &got, count);
  *data = reinterpret_cast<unsigned long *>(got);
  return ok;
}

bool GetAtomProperty(Atom property, Display *display, Window window, unsigned long **data,
                     unsigned long *count) {
  Atom type;
  int format;
  unsigned char *got;
  bool ok = read_checked(display, window, property, XA_ATOM, 32, 0, kMaxItems, &type, &format,
                         &got, count);
  *data = reinterpret_cast<unsigned long *>(got);
  return ok;
}

bool GetDeskProperty(Display *display, Window window, Atom property, Atom *type, int *format,
                     unsigned char **data, unsigned long *count) {
  return read_checked(display, window, property, AnyPropertyType, 0, 1, kMaxItems, type, format,
                      data, count);
}

int SetDeskProperty(Display *display, Window window, Atom property, Atom type, int format,
                    int mode, unsigned char *data, int count) {
  return XChangeProperty(display, window, property, type, format, mode, data, count);
}

void DeleteDeskProperty(Display *display, Window window, Atom property) {
  XDeleteProperty(display, window, property);
}

bool GetTextProperty(Atom property, Display *display, Window window, char ***list, int *count) {
  *list = nullptr;
  *count = 0;
  XTextProperty text;
  std::memset(&text, 0, sizeof text);
  if (!XGetTextProperty(display, window, &text, property)) return false;
  bool ok = text.encoding == XA_STRING && text.format == 8 &&
            XTextPropertyToStringList(&text, list, count) != 0;
  if (text.value) XFree(text.value);
  if (!ok) {
    *list = nullptr;
    *count = 0;
  }
  return ok;
}

bool GetAppProperty(Display *display, Window window, Atom property, char ***list, int *count) {
  return GetTextProperty(property, display, window, list, count);
}

bool GetDeskTextProperty(Display *display, Window window, Atom property, char ***list,
                         int *count) {
  return GetTextProperty(property, display, window, list, count);
}

bool SetDeskTextProperty(Display *display, Window window, Atom property, char **list,
                         int count) {
  XTextProperty text;
  std::memset(&text, 0, sizeof text);
  if (!XStringListToTextProperty(list, count, &text)) return false;
  XSetTextProperty(display, window, &text, property);
  if (text.value) XFree(text.value);
  return true;
}

unsigned long *GetWMState(Display *display, Window window) {
  static Atom wm_state = None;
  if (wm_state == None) wm_state = XInternAtom(display, "WM_STATE", False);
  Atom type;
  int format;
  unsigned long count;
  unsigned char *data;
  if (!read_checked(display, window, wm_state, wm_state, 32, 2, 2, &type, &format, &data,
                    &count))
    return nullptr;
  if (count != 2) {
    XFree(data);
    return nullptr;
  }
  return reinterpret_cast<unsigned long *>(data);
}

bool unPickleProperty(char **strings, int count, _wininfo *info) {
  if (count < 4 || !strings || !info) return false;
  if (strings[0]) info->window = std::strtoul(strings[0], nullptr, 0);
  if (strings[2]) {
    int x = info->x, y = info->y;
    unsigned int width = info->width, height = info->height;
    int mask = XParseGeometry(strings[2], &x, &y, &width, &height);
    if (mask & XValue) info->x = x;
    if (mask & YValue) info->y = y;
    if (mask & WidthValue) info->width = width;
    if (mask & HeightValue) info->height = height;
  }
  const char *state = strings[1] ? strings[1] : "";
  if (std::strcmp(state, "Normal") == 0)
    info->state = 1;
  else if (std::strcmp(state, "Iconic") == 0)
    info->state = 3;
  else if (std::strcmp(state, "Hidden") == 0)
    info->state = 5;
  else
    info->state = 4;
  info->local = strings[3] && std::strcmp(strings[3], "Local") == 0 ? 1 : 0;
  return true;
}

void SetAlwaysGlobal(Display *display, Window window) {
  static Atom hints = None, always_global = None;
  if (hints == None) hints = XInternAtom(display, "_QEL_DESKS_HINTS", False);
  if (always_global == None) always_global = XInternAtom(display, "_QEL_DESKS_ALWAYS_GLOBAL", False);
  long value = static_cast<long>(always_global);
  XChangeProperty(display, window, hints, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(&value), 1);
}
