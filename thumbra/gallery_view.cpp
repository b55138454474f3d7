// gallery_view.cpp: gallery views hung on icon instances and the render
// table: fiCreateGalleryView, fiEnableGalleryView, fiGallerySetParameters,
// fiGalleryGetParameters, fiGallerySupportX, the parameters
// _fiGalleryMaxWidth ... _fiGallerySelectedBorderWidth,
// _fiGalleryRenderFuncs and its slots (fiGalleryRenderX, fiGalleryXMask,
// galleryFree, fiGalleryFreeX).
#include "thumbra/gallery.h"

#include <X11/Xutil.h>

#include <cstdlib>

#include "pictor/fileicon_records.hpp"
#include "thumbra/imageicon.h"

namespace thumbra_gallery {

// The thumbnail view of one instance.
struct GalleryViewRecord {
  GalleryRenderTable *renderTable;
  imageIcon *icon;
  Pixmap pixmap;
  int boxWidth, boxHeight;
  int pixmapWidth, pixmapHeight;
  Colormap pixmapColormap;
  Display *pixmapDisplay;
  Pixmap maskPixmap;
  int maskWidth, maskHeight;
};

// Colour data of one ColormapInfo (its galleryData word).
struct galleryColormapData {
  XVisualInfo visualInfo;
  ColorCubeAndAdditionalColors *cube;
};

inline GalleryViewRecord *view_of(IconInstance *icon) {
  return reinterpret_cast<GalleryViewRecord *>(icon->galleryView);
}

inline fiType *type_of(IconInstance *icon) { return reinterpret_cast<fiType *>(icon->typeIndex); }

GC maskgc = nullptr;

int fiGalleryRenderX(IconInstance *, int, int, int, int, Display *, Drawable, Window, GC, int);
Pixmap fiGalleryXMask(IconInstance *, int, int, Display *, Drawable, GC);
void galleryFree(IconInstance *);
void fiGalleryFreeX(IconInstance *);

// The colour data of the current colormap record, made on first use; NULL
// for an unsupported colormap type.
galleryColormapData *colormap_data(Display *display) {
  ColormapInfo *info = _fiCurColormapInfo;
  if (!info) return nullptr;
  if (info->galleryData) return static_cast<galleryColormapData *>(info->galleryData);
  const int type = info->colormapType;
  XVisualInfo want;
  want.visualid = info->visual ? XVisualIDFromVisual(info->visual) : 0;
  int n = 0;
  XVisualInfo *found = XGetVisualInfo(display, VisualIDMask, &want, &n);
  if (!found || n < 1) {
    if (found) XFree(found);
    return nullptr;
  }
  XVisualInfo vi = found[0];
  XFree(found);
  ColorCubeAndAdditionalColors *cube = nullptr;
  auto make_cube = [](unsigned rm, unsigned gm, unsigned bm, int rmul, int gmul, int bmul,
                      int base) {
    auto *c = static_cast<ColorCubeAndAdditionalColors *>(calloc(1, sizeof(ColorCubeAndAdditionalColors)));
    if (!c) return c;
    c->redMax = rm, c->greenMax = gm, c->blueMax = bm;
    c->redMult = rmul, c->greenMult = gmul, c->blueMult = bmul, c->base = base;
    c->bitsPerPixel = 8;
    return c;
  };
  if (type == 1) {
    cube = make_cube(1, 1, 1, 1, 2, 4, 0);
    if (!cube) return nullptr;
    static const int cells[8] = {2, 1, 3, 3, 2, 1, 0, 0};
    cube->pixels = static_cast<unsigned long *>(calloc(8, sizeof(unsigned long)));
    for (int i = 0; i < 8 && cube->pixels; ++i) cube->pixels[i] = info->colors[cells[i]].pixel;
  } else if (type == 3) {
    cube = make_cube(4, 7, 4, 8, 1, 40, 56);
    if (!cube) return nullptr;
  } else if (type == 0) {
    if (vi.c_class != StaticColor && vi.c_class != PseudoColor && vi.c_class != TrueColor) {
      cube = make_cube(1, 1, 1, 1, 2, 4, 0);
      if (!cube) return nullptr;
      auto *extra = static_cast<unsigned char(*)[3]>(calloc(8, 3));
      cube->extraColors = extra;
      cube->extraCount = extra ? 8 : 0;
      cube->extraBase = 8;
      for (int k = 0; k < 8 && extra; ++k) {
        extra[k][0] = (unsigned char)(info->colors[8 + k].red >> 8);
        extra[k][1] = (unsigned char)(info->colors[8 + k].green >> 8);
        extra[k][2] = (unsigned char)(info->colors[8 + k].blue >> 8);
      }
      if (!info->colorsQueried) {
        cube->pixels = static_cast<unsigned long *>(calloc(16, sizeof(unsigned long)));
        for (int i = 0; i < 16 && cube->pixels; ++i) cube->pixels[i] = info->colors[i].pixel;
      }
    }
  } else {
    return nullptr;
  }
  auto *data = static_cast<galleryColormapData *>(calloc(1, sizeof(galleryColormapData)));
  if (!data) return nullptr;
  data->visualInfo = vi;
  data->cube = cube;
  info->galleryData = data;
  return data;
}

int fiGalleryRenderX(IconInstance *instance, int x, int y, int width, int height,
                     Display *display, Drawable drawable, Window, GC gc, int maskMode) {
  GalleryViewRecord *view = view_of(instance);
  if (!view || !display) return 0;
  galleryColormapData *cm = colormap_data(display);
  if (!cm) return 0;
  const int B = _fiGalleryBorderWidth;
  const Colormap colormap = _fiCurColormapInfo->colormap;
  if (width != view->boxWidth || height != view->boxHeight || colormap != view->pixmapColormap ||
      !view->pixmap) {
    if (view->pixmap) XFreePixmap(display, view->pixmap);
    view->pixmap = imageIconGetXPixmap(view->icon, display, drawable, gc, &cm->visualInfo,
                                       colormap, width - 2 * B, height - 2 * B,
                                       _fiGalleryCropToFit, &view->pixmapWidth,
                                       &view->pixmapHeight, _fiGalleryDitherMode, cm->cube);
    view->boxWidth = width;
    view->boxHeight = height;
    view->pixmapColormap = colormap;
    view->pixmapDisplay = display;
  }
  if (!view->pixmap) return 0;
  const int pw = view->pixmapWidth, ph = view->pixmapHeight;
  const int dx = (width - pw) / 2, dy = (height - ph) / 2;
  if (maskMode) {
    if (!maskgc) {
      XGCValues values;
      values.graphics_exposures = False;
      maskgc = XCreateGC(display, drawable, GCGraphicsExposures, &values);
    }
    XSetFillStyle(display, maskgc, FillSolid);
    XSetForeground(display, maskgc, 0);
    XFillRectangle(display, drawable, maskgc, 0, 0, unsigned(width), unsigned(height));
    XSetForeground(display, maskgc, 1);
    XFillRectangle(display, drawable, maskgc, dx - B, dy - B, unsigned(pw + 2 * B),
                   unsigned(ph + 2 * B));
    return 1;
  }
  fiFileIconDB *db = type_of(instance)->db;
  int colour, S;
  if (db->iconState & 0x2E) {
    colour = int(db->iconColor1);
    S = _fiGallerySelectedBorderWidth;
  } else {
    colour = int(db->iconColor2);
    S = _fiGalleryBorderWidth;
  }
  if (S > pw / 2) S = pw / 2;
  if (S > ph / 2) S = ph / 2;
  if (S <= 0) S = 1;
  _fiWithStdXColor(display, gc, colour);
  XCopyArea(display, view->pixmap, drawable, gc, 0, 0, unsigned(pw), unsigned(ph), x + dx, y + dy);
  for (int i = 0; i < S; ++i) {
    int rw = pw + 2 * B - 2 * i - 1, rh = ph + 2 * B - 2 * i - 1;
    if (rw < 0 || rh < 0) break;
    XDrawRectangle(display, drawable, gc, x + dx - B + i, y + dy - B + i, unsigned(rw),
                   unsigned(rh));
  }
  return 1;
}

Pixmap fiGalleryXMask(IconInstance *instance, int width, int height, Display *display,
                      Drawable drawable, GC gc) {
  GalleryViewRecord *view = view_of(instance);
  if (!view || !display || width <= 0 || height <= 0) return 0;
  if (width != view->maskWidth || height != view->maskHeight || !view->maskPixmap) {
    if (view->maskPixmap) XFreePixmap(display, view->maskPixmap);
    view->maskPixmap = XCreatePixmap(display, drawable, unsigned(width), unsigned(height), 1);
    view->maskWidth = width;
    view->maskHeight = height;
    view->pixmapDisplay = display;
    if (!fiGalleryRenderX(instance, 0, 0, width, height, display, view->maskPixmap, drawable, gc,
                          1)) {
      XFreePixmap(display, view->maskPixmap);
      view->maskPixmap = 0;
      view->maskWidth = view->maskHeight = -1;
    }
  }
  return view->maskPixmap;
}

void fiGalleryFreeX(IconInstance *instance) {
  GalleryViewRecord *view = view_of(instance);
  if (!view || !view->pixmapDisplay) return;
  if (view->pixmap) XFreePixmap(view->pixmapDisplay, view->pixmap);
  if (view->maskPixmap) XFreePixmap(view->pixmapDisplay, view->maskPixmap);
  view->pixmap = view->maskPixmap = 0;
}

void galleryFree(IconInstance *instance) {
  GalleryViewRecord *view = view_of(instance);
  if (!view) return;
  if (view->renderTable->freeX) view->renderTable->freeX(instance);
  if (view->renderTable->freeExtra) view->renderTable->freeExtra(instance);
  imageIconDelete(view->icon);
  free(view);
  instance->galleryView = nullptr;
}

}  // namespace thumbra_gallery

using thumbra_gallery::galleryFree;
using thumbra_gallery::view_of;
using ViewRecord = thumbra_gallery::GalleryViewRecord;

extern "C" {
int _fiGalleryMaxWidth = 200;
int _fiGalleryMaxHeight = 200;
int _fiGalleryCropToFit = 0;
int _fiGalleryDitherMode = 0;
int _fiGalleryBorderWidth = 1;
int _fiGallerySelectedBorderWidth = 2;
GalleryRenderTable _fiGalleryRenderFuncs = {nullptr, nullptr, nullptr, galleryFree, nullptr,
                                            nullptr};
}

extern "C" int fiCreateGalleryView(IconInstance *instance, const char *path) {
  if (!instance) return 0;
  auto *view = static_cast<ViewRecord *>(calloc(1, sizeof(ViewRecord)));
  if (!view) return 0;
  view->renderTable = &_fiGalleryRenderFuncs;
  view->boxWidth = view->boxHeight = -1;
  view->maskWidth = view->maskHeight = -1;
  view->icon = imageIconCreate(path);
  if (!view->icon || !imageIconCacheImageAndCloseFile(view->icon, _fiGalleryMaxWidth,
                                                      _fiGalleryMaxHeight, _fiGalleryCropToFit)) {
    imageIconDelete(view->icon);
    free(view);
    return 0;
  }
  if (ViewRecord *old = view_of(instance)) old->renderTable->freeView(instance);
  instance->galleryView = reinterpret_cast<::GalleryViewRecord *>(view);
  return 1;
}

extern "C" void fiEnableGalleryView(IconInstance *instance, unsigned char flag) {
  if (instance) instance->galleryEnabled = flag;
}

extern "C" void fiGallerySetParameters(int mask, fiGalleryParameters *p) {
  if (!p) return;
  if (mask & 0x1) _fiGalleryMaxWidth = p->maxWidth;
  if (mask & 0x2) _fiGalleryMaxHeight = p->maxHeight;
  if (mask & 0x4) _fiGalleryCropToFit = p->cropToFit;
  if (mask & 0x8) _fiGalleryDitherMode = p->ditherMode;
  if (mask & 0x20) _fiGalleryBorderWidth = p->borderWidth;
  if (mask & 0x40) _fiGallerySelectedBorderWidth = p->selectedBorderWidth;
}

extern "C" void fiGalleryGetParameters(fiGalleryParameters *p) {
  if (!p) return;
  *p = fiGalleryParameters{_fiGalleryMaxWidth,   _fiGalleryMaxHeight,   _fiGalleryCropToFit,
                           _fiGalleryDitherMode, _fiGalleryBorderWidth, _fiGallerySelectedBorderWidth};
}

extern "C" void fiGallerySupportX(void) {
  _fiGalleryRenderFuncs.renderX = thumbra_gallery::fiGalleryRenderX;
  _fiGalleryRenderFuncs.xMask = thumbra_gallery::fiGalleryXMask;
  _fiGalleryRenderFuncs.freeX = thumbra_gallery::fiGalleryFreeX;
}
