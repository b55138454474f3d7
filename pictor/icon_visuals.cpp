// icon_visuals.cpp: the icon visuals: fiInitializeIconVisuals (choosing and
// publishing "_QEL_ICONS_VISUALS"), fiChooseVisual, fiChooseVisualArgs and
// the per-screen chooser cache (_fiSetVisualInfo).
#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pictor/iconvisuals.h"
#include "pictor/nmbx_internal.hpp"
#include "pictor/visuals_internal.hpp"
#include "pictor/x_state.hpp"

namespace pictor_visuals {

std::vector<ScreenEntry> visInfoList;
int visualScreen = -1;

}  // namespace pictor_visuals

using namespace pictor_visuals;

namespace {

const char kPropertyName[] = "_QEL_ICONS_VISUALS";
const char kVendor[] = "Orvanemultimedia";

// The 16 values of a valid property on root (CARDINAL, format 32, exactly
// 16 items), or false.
bool read_property(Display *dpy, Window root, Atom atom, long out[kValues]) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(dpy, root, atom, 0, kValues, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) != Success)
    return false;
  bool ok = data && type == XA_CARDINAL && format == 32 && items == kValues && after == 0;
  if (ok) std::memcpy(out, data, sizeof(long) * kValues);  // format 32 is an array of long
  if (data) XFree(data);
  return ok;
}

int screen_of_root(Display *dpy, Window root) {
  for (int i = 0; i < ScreenCount(dpy); ++i)
    if (RootWindow(dpy, i) == root) return i;
  return DefaultScreen(dpy);
}

ScreenEntry &entry_for(Display *dpy, int screen) {
  size_t need = (size_t)ScreenCount(dpy);
  if (need < (size_t)screen + 1) need = (size_t)screen + 1;
  if (visInfoList.size() < need) visInfoList.resize(need);
  return visInfoList[(size_t)screen];
}

// What a capability scan found: hardware RGB, or a colormap group size.
struct Scan {
  bool hwRgb = false;
  unsigned long groupSize = 0;
};

Scan scan(Display *dpy, Visual *visual, Atom hwRgb, Atom cmapGroup) {
  Scan s;
  int n = 0;
  NmbxCapability *caps = pictor_nmbx::fetchCapabilities(dpy, visual, &n);
  for (int i = 0; caps && i < n; ++i) {
    Atom a = caps[i].capability;
    if (hwRgb != None && a == hwRgb) {
      s.hwRgb = true;
      break;
    }
    if (cmapGroup != None && a == cmapGroup) {
      s.groupSize = caps[i].value;
      break;
    }
  }
  std::free(caps);
  return s;
}

// A colormap for the visual.  Published colormaps are made on a second
// connection whose resources the server keeps after it closes.
Colormap createCmap(Display *dpy, int screen, Visual *visual, int local) {
  if (local) return XCreateColormap(dpy, RootWindow(dpy, screen), visual, AllocNone);
  Display *keep = XOpenDisplay(DisplayString(dpy));
  if (!keep) return 0;
  XSetCloseDownMode(keep, RetainPermanent);
  Colormap c = XCreateColormap(keep, RootWindow(keep, screen), visual, AllocNone);
  XCloseDisplay(keep);
  return c;
}

bool find_visual(Display *dpy, int screen, int depth, int c_class, XVisualInfo &out) {
  return XMatchVisualInfo(dpy, screen, depth, c_class, &out) != 0;
}

// The common chooser: the outputs start as the caller's own.
int choose(Display *dpy, int screen, Visual *own, Colormap ownCmap, int ownDepth, int slot,
           Visual **visual, Colormap *colormap, int *depth, int *fourth) {
  if (visual) *visual = own;
  if (colormap) *colormap = ownCmap;
  if (depth) *depth = ownDepth;
  if (fourth) *fourth = 0;
  Visual *root = DefaultVisual(dpy, screen);
  if (!own || !root || XVisualIDFromVisual(own) != XVisualIDFromVisual(root)) return 0;
  ScreenEntry &e = entry_for(dpy, screen);
  if (!e.valid) {
    Atom atom = XInternAtom(dpy, kPropertyName, True);
    if (atom == None) return 0;
    if (!read_property(dpy, RootWindow(dpy, screen), atom, e.values)) return 0;
    e.valid = true;
  }
  visualScreen = screen;
  if (slot < 0 || slot >= kSlots) return 0;
  const long *v = e.values + 4 * slot;
  if (v[0] == 0) return 0;
  if (!e.visuals[slot]) {
    XVisualInfo templ;
    std::memset(&templ, 0, sizeof templ);
    templ.visualid = (VisualID)v[0];
    templ.screen = screen;
    int n = 0;
    XVisualInfo *list = XGetVisualInfo(dpy, VisualIDMask | VisualScreenMask, &templ, &n);
    if (list && n > 0) e.visuals[slot] = list[0].visual;
    if (list) XFree(list);
    if (!e.visuals[slot]) return 0;
  }
  if (visual) *visual = e.visuals[slot];
  if (colormap) *colormap = (Colormap)v[1];
  if (depth) *depth = (int)v[2];
  if (fourth) *fourth = (int)v[3];
  return 1;
}

}  // namespace

void _fiSetVisualInfo(Display *dpy, const long values[kValues]) {
  ScreenEntry &e = entry_for(dpy, DefaultScreen(dpy));
  e = ScreenEntry{};
  std::memcpy(e.values, values, sizeof e.values);
  e.valid = true;
  visualScreen = DefaultScreen(dpy);
}

extern "C" {

void fiInitializeIconVisuals(Display *dpy, Window root, int local) {
  Atom atom = XInternAtom(dpy, kPropertyName, False);
  long values[kValues] = {0};
  if (read_property(dpy, root, atom, values)) return;
  std::memset(values, 0, sizeof values);
  int screen = screen_of_root(dpy, root);
  const char *vendor = pictor_x::vendorString(dpy);
  Atom hwRgb = XInternAtom(dpy, "HW_RGB", True);
  Atom cmapGroup = XInternAtom(dpy, "CMAP_GROUP_SIZE", True);
  XWindowAttributes wa;
  bool chosen = vendor && std::strncmp(vendor, kVendor, 16) == 0 &&
                (hwRgb != None || cmapGroup != None) && XGetWindowAttributes(dpy, root, &wa) &&
                wa.visual && wa.visual->c_class == PseudoColor;
  if (chosen) {
    XVisualInfo eight, deep;
    bool haveEight = find_visual(dpy, screen, 8, TrueColor, eight) ||
                     find_visual(dpy, screen, 8, StaticColor, eight);
    if (haveEight) {
      Scan s = scan(dpy, eight.visual, hwRgb, cmapGroup);
      if (eight.c_class == StaticColor || s.hwRgb || s.groupSize >= 3) {
        Colormap c = createCmap(dpy, screen, eight.visual, local);
        values[4] = c ? (long)eight.visualid : 0;
        values[5] = (long)c;
        values[6] = 8;
        values[7] = 0;
      }
    }
    std::memcpy(values + 8, values + 4, 4 * sizeof(long));
    if (find_visual(dpy, screen, 24, TrueColor, deep)) {
      Scan s = scan(dpy, deep.visual, hwRgb, cmapGroup);
      if (s.hwRgb || s.groupSize >= 3) {
        Colormap c = createCmap(dpy, screen, deep.visual, local);
        values[8] = c ? (long)deep.visualid : 0;
        values[9] = (long)c;
        values[10] = 24;
        values[11] = 0;
      }
    }
  }
  if (!local) {
    XChangeProperty(dpy, root, atom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(values), kValues);
    XFlush(dpy);
  } else {
    if (values[9]) XInstallColormap(dpy, (Colormap)values[9]);
    _fiSetVisualInfo(dpy, values);
  }
}

int fiChooseVisual(Display *dpy, Window window, int slot, Visual **visual, Colormap *colormap,
                   int *depth, int *fourth) {
  XWindowAttributes wa;
  if (!dpy || !XGetWindowAttributes(dpy, window, &wa)) {
    if (visual) *visual = nullptr;
    if (colormap) *colormap = 0;
    if (depth) *depth = 0;
    if (fourth) *fourth = 0;
    return 0;
  }
  return choose(dpy, XScreenNumberOfScreen(wa.screen), wa.visual, wa.colormap, wa.depth, slot,
                visual, colormap, depth, fourth);
}

int fiChooseVisualArgs(Widget widget, int slot, ArgList args, Cardinal *count, int *fourth) {
  if (fourth) *fourth = 0;
  Widget shell = widget;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (!shell || !args || !count) return 0;
  Visual *own = nullptr;
  Colormap ownCmap = 0;
  int ownDepth = 0;
  Arg get[3];
  XtSetArg(get[0], XtNvisual, &own);
  XtSetArg(get[1], XtNcolormap, &ownCmap);
  XtSetArg(get[2], XtNdepth, &ownDepth);
  XtGetValues(shell, get, 3);
  Screen *scr = XtScreen(shell);
  if (!own) own = DefaultVisualOfScreen(scr);
  Visual *visual = nullptr;
  Colormap colormap = 0;
  int depth = 0;
  if (!choose(XtDisplay(shell), XScreenNumberOfScreen(scr), own, ownCmap, ownDepth, slot, &visual,
              &colormap, &depth, fourth))
    return 0;
  XtSetArg(args[*count], XtNvisual, visual);
  XtSetArg(args[*count + 1], XtNcolormap, colormap);
  XtSetArg(args[*count + 2], XtNdepth, depth);
  *count += 3;
  return 1;
}

}  // extern "C"
