// StringToPixmap: background descriptions into pixmaps and colours, one
// shared object per screen and description.
#include "mirelle/background/StringToPixmap.h"

#include "mirelle/background/description.hpp"
#include "mirelle/background/x_error_trap.hpp"

#include <X11/Xutil.h>
#include <X11/xpm.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

StringToPixmap *StringToPixmap::head = nullptr;

namespace {

using mirelle_background::Description;
using mirelle_background::Source;

bool windowAttributes(Display *display, Window window, XWindowAttributes &wa) {
  mirelle_x::ErrorTrap trap(display);
  Status ok = XGetWindowAttributes(display, window, &wa);
  return trap.finish() && ok;
}

bool allocColor(Display *display, Colormap colormap, const std::string &name,
                unsigned long &pixel) {
  XColor c;
  if (!XParseColor(display, colormap, name.c_str(), &c)) return false;
  if (!XAllocColor(display, colormap, &c)) return false;
  pixel = c.pixel;
  return true;
}

bool isName(const char *name, const char *a, const char *b) {
  return strcasecmp(name, a) == 0 || strcasecmp(name, b) == 0;
}

}  // namespace

StringToPixmap *StringToPixmap::create(Display *display, Window window, char *description) {
  const char *text = description ? description : "";
  XWindowAttributes wa;
  if (windowAttributes(display, window, wa)) {
    for (StringToPixmap *p = head; p; p = p->next) {
      if (p->kind != Invalid && p->screen == wa.screen && std::strcmp(p->description, text) == 0) {
        ++p->refCount;
        return p;
      }
    }
  }
  return new StringToPixmap(display, window, description);
}

void StringToPixmap::destroy() {
  if (--refCount <= 0) delete this;
}

StringToPixmap::StringToPixmap(Display *dpy, Window window, char *desc)
    : display(dpy), screen(nullptr), colormap(None), pixmap(None), numPixels(0),
      pixels(nullptr), command(nullptr), description(strdup(desc ? desc : "")), kind(Invalid),
      refCount(1), next(head), prev(nullptr) {
  if (head) head->prev = this;
  head = this;

  XWindowAttributes wa;
  if (!description || !windowAttributes(display, window, wa)) return;
  screen = wa.screen;
  colormap = wa.colormap;

  Description d;
  if (!mirelle_background::parse(description, d)) return;

  // Colours: room for the background and the foreground.
  pixels = static_cast<unsigned long *>(std::calloc(2, sizeof(unsigned long)));
  if (!pixels) return;
  unsigned long fg = 0, bg = 0;
  if (d.source == Source::Solid) {
    if (!allocColor(display, colormap, d.solid, fg)) return;
    pixels[numPixels++] = fg;
    bg = fg;
  } else if (d.source != Source::Xpm) {
    if (!d.bg.empty()) {
      if (!allocColor(display, colormap, d.bg, bg)) return;
      pixels[numPixels++] = bg;
    }
    if (!d.fg.empty()) {
      if (!allocColor(display, colormap, d.fg, fg)) return;
      pixels[numPixels++] = fg;
    }
  }

  switch (d.source) {
  case Source::Bitmap: {
    unsigned int w = 0, h = 0;
    unsigned char *data = nullptr;
    int xhot, yhot;
    if (XReadBitmapFileData(d.file.c_str(), &w, &h, &data, &xhot, &yhot) != BitmapSuccess)
      return;
    pixmap = XCreatePixmapFromBitmapData(display, window, reinterpret_cast<char *>(data), w, h,
                                         fg, bg, static_cast<unsigned>(wa.depth));
    XFree(data);
    if (pixmap == None) return;
    kind = TwoColor;
    break;
  }
  case Source::Mod: {
    pixmap = XCreatePixmap(display, window, 16, 16, static_cast<unsigned>(wa.depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, bg);
    XFillRectangle(display, pixmap, gc, 0, 0, 16, 16);
    XSetForeground(display, gc, fg);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        if (r % d.modY == 0 || (15 - c) % d.modX == 0) XDrawPoint(display, pixmap, gc, c, r);
    XFreeGC(display, gc);
    kind = TwoColor;
    break;
  }
  case Source::Solid: {
    pixmap = XCreatePixmap(display, window, 1, 1, static_cast<unsigned>(wa.depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, fg);
    XFillRectangle(display, pixmap, gc, 0, 0, 1, 1);
    XFreeGC(display, gc);
    kind = SolidColor;
    break;
  }
  case Source::Execute:
    command = strdup(d.command.c_str());
    if (command) kind = Command;
    break;
  case Source::Xpm: {
    const bool overriding = d.haveFg || d.haveBg || d.haveColors;
    XpmAttributes attr;
    std::memset(&attr, 0, sizeof attr);
    attr.valuemask = XpmVisual | XpmColormap | XpmDepth | XpmReturnAllocPixels;
    if (overriding) attr.valuemask |= XpmReturnColorTable;
    attr.visual = wa.visual;
    attr.colormap = colormap;
    attr.depth = static_cast<unsigned>(wa.depth);
    Pixmap first = None;
    if (XpmReadFileToPixmap(display, window, const_cast<char *>(d.file.c_str()), &first,
                            nullptr, &attr) != XpmSuccess)
      return;
    std::vector<XpmColorSymbol> overrides;
    if (overriding) {
      size_t nextColor = 0;
      for (unsigned i = 0; i < attr.ncolors; ++i) {
        const char *name = attr.colorTable[i].symbolic;
        if (!name) continue;
        const std::string *value = nullptr;
        if (d.haveFg && isName(name, "fg", "foreground"))
          value = &d.fg;
        else if (d.haveBg && isName(name, "bg", "background"))
          value = &d.bg;
        else if (nextColor < d.colors.size())
          value = &d.colors[nextColor++];
        if (value)
          overrides.push_back({strdup(name), strdup(value->c_str()), 0});
      }
    }
    if (overrides.empty()) {
      pixmap = first;
    } else {
      XFreePixmap(display, first);
      if (attr.nalloc_pixels > 0)
        XFreeColors(display, colormap, attr.alloc_pixels, attr.nalloc_pixels, 0);
      XpmFreeAttributes(&attr);
      std::memset(&attr, 0, sizeof attr);
      attr.valuemask = XpmVisual | XpmColormap | XpmDepth | XpmReturnAllocPixels | XpmColorSymbols;
      attr.visual = wa.visual;
      attr.colormap = colormap;
      attr.depth = static_cast<unsigned>(wa.depth);
      attr.colorsymbols = overrides.data();
      attr.numsymbols = static_cast<unsigned>(overrides.size());
      int status = XpmReadFileToPixmap(display, window, const_cast<char *>(d.file.c_str()),
                                       &pixmap, nullptr, &attr);
      for (XpmColorSymbol &o : overrides) {
        std::free(o.name);
        std::free(o.value);
      }
      if (status != XpmSuccess) {
        pixmap = None;
        return;
      }
    }
    std::free(pixels);
    pixels = nullptr;
    if (attr.nalloc_pixels > 0) {
      pixels = static_cast<unsigned long *>(
          std::calloc(static_cast<size_t>(attr.nalloc_pixels), sizeof(unsigned long)));
      if (!pixels) {
        // Cannot keep the colours: give them back and leave no pixmap.
        XFreeColors(display, colormap, attr.alloc_pixels, attr.nalloc_pixels, 0);
        XpmFreeAttributes(&attr);
        XFreePixmap(display, pixmap);
        pixmap = None;
        return;
      }
      std::memcpy(pixels, attr.alloc_pixels,
                  static_cast<size_t>(attr.nalloc_pixels) * sizeof(unsigned long));
      numPixels = attr.nalloc_pixels;
    }
    XpmFreeAttributes(&attr);
    kind = XpmImage;
    break;
  }
  }
}

StringToPixmap::~StringToPixmap() {
  if (prev)
    prev->next = next;
  else if (head == this)
    head = next;
  if (next) next->prev = prev;
  if (pixmap != None) XFreePixmap(display, pixmap);
  if (numPixels > 0) XFreeColors(display, colormap, pixels, numPixels, 0);
  std::free(pixels);
  std::free(command);
  std::free(description);
}
