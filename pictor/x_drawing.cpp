// x_drawing.cpp: the X back-end's drawing state and colours:
// fiXSetDrawingParameters, fiXColormapInfo, fiXScale, fiXGetScale,
// fiXOffset, fiXAddOffset, fiXDrawUsingMask, fiXGetUseMask,
// fiXUseGLCoordinates, _fiWithStdXColor and the exported variables xdepth,
// _fiCurColormapInfo, _fiColormapType, stipplePixmap, shadowStipplePixmap,
// nullStipplePixmap.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/x_state.hpp"

extern "C" {
int xdepth = 0;
ColormapInfo *_fiCurColormapInfo = nullptr;
int _fiColormapType = 0;
Pixmap stipplePixmap = 0;
Pixmap shadowStipplePixmap = 0;
Pixmap nullStipplePixmap = 0;
}

namespace pictor_x {

State st;

namespace {

const char *serverVendor(Display *dpy) { return ServerVendor(dpy); }

const unsigned char stipple_bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
const unsigned char shadow_stipple_bits[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
const unsigned char null_stipple_bits[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// The 16 standard icon colours.
const unsigned short kStandard[16][3] = {
    {0, 0, 0},                {0xFFFF, 0, 0},           {0, 0xFFFF, 0},
    {0xFFFF, 0xFFFF, 0},      {0, 0, 0xFFFF},           {0xFFFF, 0, 0xFFFF},
    {0, 0xFFFF, 0xFFFF},      {0xFFFF, 0xFFFF, 0xFFFF}, {0x5555, 0x5555, 0x5555},
    {0xC6C6, 0x7171, 0x7171}, {0x7171, 0xC6C6, 0x7171}, {0x8E8E, 0x8E8E, 0x3838},
    {0x7171, 0x7171, 0xC6C6}, {0x8E8E, 0x3838, 0x8E8E}, {0x3838, 0x8E8E, 0x8E8E},
    {0xAAAA, 0xAAAA, 0xAAAA}};

void set_rgb(XColor &c, unsigned short r, unsigned short g, unsigned short b) {
  c.red = r;
  c.green = g;
  c.blue = b;
  c.flags = DoRed | DoGreen | DoBlue;
}

// Allocates a cell; a refused allocation leaves pixel 0.
void alloc_cell(Display *dpy, Colormap cmap, XColor &c) {
  XColor want = c;
  if (XAllocColor(dpy, cmap, &want))
    c.pixel = want.pixel;
  else
    c.pixel = 0;
}

void query_cells(Display *dpy, ColormapInfo *info) {
  for (int i = 0; i < 16; ++i) info->colors[i].pixel = (unsigned long)i;
  XQueryColors(dpy, info->colormap, info->colors, 16);
  info->colorsQueried = 1;
}

void fill_standard(Display *dpy, ColormapInfo *info) {
  for (int i = 0; i < 16; ++i) set_rgb(info->colors[i], kStandard[i][0], kStandard[i][1], kStandard[i][2]);
  const char *vendor = vendorString(dpy);
  Visual *root = DefaultVisual(dpy, DefaultScreen(dpy));
  if (vendor && std::strncmp(vendor, "Orvanemultimedia", 16) == 0 && root &&
      root->c_class == PseudoColor) {
    XColor probe[8];
    for (int i = 0; i < 8; ++i) probe[i].pixel = (unsigned long)i;
    XQueryColors(dpy, info->colormap, probe, 8);
    bool same = true;
    for (int i = 0; i < 8 && same; ++i)
      same = probe[i].red == kStandard[i][0] && probe[i].green == kStandard[i][1] &&
             probe[i].blue == kStandard[i][2];
    if (same) {
      query_cells(dpy, info);
      return;
    }
  }
  for (int i = 0; i < 16; ++i) alloc_cell(dpy, info->colormap, info->colors[i]);
}

ColormapInfo *find_colormap(Colormap cmap) {
  for (ColormapInfo *c = st.colormapInfo; c; c = c->next)
    if (c->colormap == cmap) return c;
  return nullptr;
}

unsigned long cell_pixel(int index) {
  ColormapInfo *info = _fiCurColormapInfo;
  return info ? info->colors[index & 15].pixel : 0;
}

void set_stipple(Display *dpy, GC gc, Pixmap p) {
  if (p) XSetStipple(dpy, gc, p);
}

}  // namespace

const char *(*vendorString)(Display *) = serverVendor;

int mapX(float x) {
  return (int)((uint32_t)pictor_interp::bitpat(x * st.scalex) + (uint32_t)st.originx);
}
int mapY(float y) {
  return (int)((uint32_t)pictor_interp::bitpat((100.0f - y) * st.scaley) + (uint32_t)st.originy);
}

}  // namespace pictor_x

using pictor_x::st;

extern "C" void fiXColormapInfo(Display *dpy, Colormap colormap, int type) {
  if (!dpy || pictor_x::find_colormap(colormap)) return;
  auto *info = static_cast<ColormapInfo *>(std::calloc(1, sizeof(ColormapInfo)));
  if (!info) return;
  info->colormap = colormap;
  info->colormapType = type;
  info->next = st.colormapInfo;
  st.colormapInfo = info;
  if (type == 0) {
    pictor_x::fill_standard(dpy, info);
  } else if (type == 1) {
    pictor_x::set_rgb(info->colors[1], 0xFFFF, 0, 0);
    pictor_x::set_rgb(info->colors[2], 0, 0, 0);
    pictor_x::set_rgb(info->colors[3], 0xFFFF, 0xFFFF, 0);
    for (int i = 1; i <= 3; ++i) pictor_x::alloc_cell(dpy, colormap, info->colors[i]);
    info->colors[0].pixel = 0;
    for (int i = 4; i < 16; ++i) info->colors[i] = info->colors[i % 4];
  } else if (type == 3) {
    pictor_x::query_cells(dpy, info);
  }
}

extern "C" void fiXSetDrawingParameters(Display *dpy, Drawable drawable, Window reference, GC gc,
                                        unsigned long background, int winHeight) {
  st.dpy = dpy;
  st.drawable = drawable;
  st.reference = reference;
  st.gc = gc;
  st.background = background;
  st.winHeight = winHeight;
  if (!dpy || reference == st.lastRef) return;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, reference, &attrs)) return;
  xdepth = attrs.depth;
  ColormapInfo *info = pictor_x::find_colormap(attrs.colormap);
  if (!info) {
    // A colormap nobody registered gets the standard colours.
    fiXColormapInfo(dpy, attrs.colormap, 0);
    info = pictor_x::find_colormap(attrs.colormap);
  }
  _fiCurColormapInfo = info;
  if (info) {
    info->visual = attrs.visual;
    _fiColormapType = info->colormapType;
  }
  if (!st.pixmapInitialized) {
    auto bits = [](const unsigned char *b) { return reinterpret_cast<const char *>(b); };
    stipplePixmap = XCreateBitmapFromData(dpy, reference, bits(pictor_x::stipple_bits), 8, 8);
    shadowStipplePixmap =
        XCreateBitmapFromData(dpy, reference, bits(pictor_x::shadow_stipple_bits), 8, 8);
    nullStipplePixmap = XCreateBitmapFromData(dpy, reference, bits(pictor_x::null_stipple_bits), 8, 8);
    st.pixmapInitialized = 1;
  }
  st.lastRef = reference;
}

extern "C" void fiXScale(float sx, float sy) {
  st.scalex = sx;
  st.scaley = sy;
  st.scaleWidth = pictor_interp::bitpat(100.0f * sx);
  st.scaleHeight = pictor_interp::bitpat(100.0f * sy);
}

extern "C" void fiXGetScale(float *sx, float *sy) {
  if (sx) *sx = st.scalex;
  if (sy) *sy = st.scaley;
}

extern "C" void fiXOffset(int x, int y) {
  st.originx = x;
  st.originy = st.useGLCoordinates
                   ? (int)((uint32_t)st.winHeight - (uint32_t)y - (uint32_t)st.scaleHeight)
                   : y;
}

extern "C" void fiXAddOffset(int dx, int dy) {
  st.originx = (int)((uint32_t)st.originx + (uint32_t)pictor_interp::bitpat(st.scalex * (float)dx));
  uint32_t ddy = (uint32_t)pictor_interp::bitpat(st.scaley * (float)dy);
  st.originy = (int)(st.useGLCoordinates ? (uint32_t)st.originy - ddy : (uint32_t)st.originy + ddy);
}

extern "C" void fiXDrawUsingMask(int flag) { st.useMask = flag; }
extern "C" int fiXGetUseMask(void) { return st.useMask; }
extern "C" void fiXUseGLCoordinates(int flag) { st.useGLCoordinates = flag; }

extern "C" void _fiWithStdXColor(Display *dpy, GC gc, int index) {
  if (!dpy || !gc) return;
  if (index == -1) {
    pictor_x::set_stipple(dpy, gc, nullStipplePixmap);
    XSetFillStyle(dpy, gc, FillStippled);
    return;
  }
  if (st.generateMask) {
    if (index > 0 && (index & 0x40)) {
      pictor_x::set_stipple(dpy, gc, shadowStipplePixmap);
      XSetFillStyle(dpy, gc, FillStippled);
    } else {
      XSetFillStyle(dpy, gc, FillSolid);
    }
    return;
  }
  if (index > 0 && (index & 0x40)) {
    XSetForeground(dpy, gc, pictor_x::cell_pixel(index & ~0x40));
    pictor_x::set_stipple(dpy, gc, shadowStipplePixmap);
    XSetFillStyle(dpy, gc, FillStippled);
  } else if (index > 0) {
    XSetForeground(dpy, gc, pictor_x::cell_pixel(index));
    XSetFillStyle(dpy, gc, FillSolid);
  } else {
    unsigned v = 0u - (unsigned)index;
    XSetForeground(dpy, gc, pictor_x::cell_pixel((int)(v & 15)));
    XSetBackground(dpy, gc, pictor_x::cell_pixel((int)((v >> 4) & 15)));
    pictor_x::set_stipple(dpy, gc, stipplePixmap);
    XSetFillStyle(dpy, gc, FillOpaqueStippled);
  }
}
