// The locate highlight of push buttons: defines QeSetValues,
// QeGetPixmapLocateHighlight, QeGetLocatePixmap and QeGetLocatePixel.
#include "platform/motif-ext/motif_ext.hpp"

#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

struct Locate {
  Boolean highlight = False;
  Pixmap locatePixmap = XmUNSPECIFIED_PIXMAP;
  Pixmap normalPixmap = XmUNSPECIFIED_PIXMAP;  // the label pixmap while the locate one shows
  bool showing = false;                        // the locate pixmap is the label now
};

std::map<Widget, Locate> &records() {
  static std::map<Widget, Locate> r;
  return r;
}

Locate *find(Widget w) {
  auto it = records().find(w);
  return it == records().end() ? nullptr : &it->second;
}

void showLocate(Widget w, Locate &r) {
  if (r.showing || !r.highlight || r.locatePixmap == XmUNSPECIFIED_PIXMAP || !XtIsSensitive(w)) return;
  unsigned char type = XmSTRING;
  Pixmap normal = XmUNSPECIFIED_PIXMAP;
  XtVaGetValues(w, XmNlabelType, &type, XmNlabelPixmap, &normal, nullptr);
  if (type != XmPIXMAP) return;
  r.normalPixmap = normal;
  r.showing = true;
  XtVaSetValues(w, XmNlabelPixmap, r.locatePixmap, nullptr);
}

void showNormal(Widget w, Locate &r) {
  if (!r.showing) return;
  r.showing = false;
  XtVaSetValues(w, XmNlabelPixmap, r.normalPixmap, nullptr);
}

void crossingHandler(Widget w, XtPointer, XEvent *event, Boolean *) {
  Locate *r = find(w);
  if (r == nullptr) return;
  if (event->type == EnterNotify) showLocate(w, *r);
  else if (event->type == LeaveNotify) showNormal(w, *r);
}

void destroyed(Widget w, XtPointer, XtPointer) { records().erase(w); }

Locate &recordOf(Widget w) {
  Locate *r = find(w);
  if (r != nullptr) return *r;
  XtAddEventHandler(w, EnterWindowMask | LeaveWindowMask, False, crossingHandler, nullptr);
  XtAddCallback(w, XmNdestroyCallback, destroyed, nullptr);
  return records()[w];
}

}  // namespace

void QeSetValues(Widget w, ArgList args, Cardinal count) {
  if (w == nullptr) return;
  std::vector<Arg> rest;
  rest.reserve(count);
  const bool isButton = XmIsPushButton(w);
  Locate *r = nullptr;
  bool labelSet = false;
  for (Cardinal i = 0; i < count; ++i) {
    const char *name = args[i].name;
    if (isButton && std::strcmp(name, QeNpixmapLocateHighlight) == 0) {
      r = &recordOf(w);
      r->highlight = args[i].value != 0 ? True : False;
    } else if (isButton && std::strcmp(name, QeNlocatePixmap) == 0) {
      r = &recordOf(w);
      r->locatePixmap = static_cast<Pixmap>(args[i].value);
    } else {
      if (std::strcmp(name, XmNlabelPixmap) == 0) labelSet = true;
      rest.push_back(args[i]);
    }
  }
  if (r == nullptr) r = find(w);
  // A label pixmap set while the locate one shows is the new normal one:
  // it comes back on leave.
  if (r != nullptr && r->showing && labelSet) {
    for (Arg &a : rest)
      if (std::strcmp(a.name, XmNlabelPixmap) == 0) {
        r->normalPixmap = static_cast<Pixmap>(a.value);
        a.value = static_cast<XtArgVal>(r->locatePixmap);
      }
  }
  if (!rest.empty()) XtSetValues(w, rest.data(), static_cast<Cardinal>(rest.size()));
  if (r != nullptr && r->showing && (!r->highlight || r->locatePixmap == XmUNSPECIFIED_PIXMAP)) showNormal(w, *r);
}

Boolean QeGetPixmapLocateHighlight(Widget w) {
  const Locate *r = find(w);
  return r != nullptr ? r->highlight : False;
}

Pixmap QeGetLocatePixmap(Widget w) {
  const Locate *r = find(w);
  return r != nullptr ? r->locatePixmap : XmUNSPECIFIED_PIXMAP;
}

Pixel QeGetLocatePixel(Widget w, Pixel background) {
  if (w == nullptr) return background;
  Colormap colormap = 0;
  XtVaGetValues(w, XmNcolormap, &colormap, nullptr);
  if (colormap == 0) colormap = DefaultColormapOfScreen(XtScreen(w));
  XColor c;
  c.pixel = background;
  XQueryColor(XtDisplay(w), colormap, &c);
  auto lighter = [](unsigned short v) {
    return static_cast<unsigned short>(v + (65535 - v) / 3);
  };
  c.red = lighter(c.red);
  c.green = lighter(c.green);
  c.blue = lighter(c.blue);
  c.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(XtDisplay(w), colormap, &c)) return background;
  return c.pixel;
}
