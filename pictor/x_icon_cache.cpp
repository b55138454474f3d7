// x_icon_cache.cpp: drawing icons with the X back-end: the per-type pixmap
// and mask caches, the gallery hand-over, fiXGetPixmap, fiXGetMask and the
// back-end slots xDrawIcon, xUseIconCache, xClearIconCache.
#include <X11/Xlib.h>
#include <cstdlib>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/x_state.hpp"

namespace pictor_x {

namespace {

void free_entry(IconCacheEntry *&e) {
  if (!e) return;
  if (e->pixmap && st.dpy) XFreePixmap(st.dpy, e->pixmap);
  std::free(e);
  e = nullptr;
}

// Runs the icon program of `prog` (a type of db) into the current drawable.
void run_program(fiFileIconDB *db, fiType *prog) {
  pictor_interp::drawingInterpret(db, prog->iconCode, prog->iconData, prog->iconStrings);
}

// Runs with the origin at 0, 0 into `target` (and GC `gc`), then restores.
void run_into(fiFileIconDB *db, fiType *prog, Drawable target, GC gc) {
  Drawable d = st.drawable;
  GC g = st.gc;
  int ox = st.originx, oy = st.originy;
  st.drawable = target;
  st.gc = gc;
  st.originx = st.originy = 0;
  run_program(db, prog);
  st.drawable = d;
  st.gc = g;
  st.originx = ox;
  st.originy = oy;
}

bool drawable_size_ok() { return st.dpy && st.drawable && st.scaleWidth > 0 && st.scaleHeight > 0; }

// The cached icon pixmap of `prog`, made or remade for the current key.
Pixmap cached_pixmap(fiFileIconDB *db, fiType *prog) {
  if (!drawable_size_ok() || xdepth <= 0) return 0;
  IconCacheEntry *&e = prog->pixmapCache;
  if (e && e->pixmap && e->width == st.scaleWidth && e->height == st.scaleHeight &&
      e->depth == xdepth && e->state == db->iconState && e->color0 == db->iconColor0 &&
      e->color1 == db->iconColor1 && e->color2 == db->iconColor2 &&
      e->background == st.background)
    return e->pixmap;
  if (!e) {
    e = static_cast<IconCacheEntry *>(std::calloc(1, sizeof(IconCacheEntry)));
    if (!e) return 0;
  }
  if (e->pixmap) XFreePixmap(st.dpy, e->pixmap);
  e->pixmap = XCreatePixmap(st.dpy, st.drawable, (unsigned)st.scaleWidth, (unsigned)st.scaleHeight,
                            (unsigned)xdepth);
  e->width = st.scaleWidth;
  e->height = st.scaleHeight;
  e->depth = xdepth;
  e->state = db->iconState;
  e->background = st.background;
  e->color0 = db->iconColor0;
  e->color1 = db->iconColor1;
  e->color2 = db->iconColor2;
  if (st.gc) {
    XSetForeground(st.dpy, st.gc, st.background);
    XSetFillStyle(st.dpy, st.gc, FillSolid);
    XFillRectangle(st.dpy, e->pixmap, st.gc, 0, 0, (unsigned)st.scaleWidth + 1,
                   (unsigned)st.scaleHeight + 1);
  }
  run_into(db, prog, e->pixmap, st.gc);
  return e->pixmap;
}

Pixmap cached_mask(fiFileIconDB *db, fiType *prog) {
  if (!drawable_size_ok()) return 0;
  IconCacheEntry *&e = prog->maskCache;
  if (e && e->pixmap && e->width == st.scaleWidth && e->height == st.scaleHeight &&
      e->depth == 1 && e->state == db->iconState)
    return e->pixmap;
  if (!e) {
    e = static_cast<IconCacheEntry *>(std::calloc(1, sizeof(IconCacheEntry)));
    if (!e) return 0;
  }
  if (e->pixmap) XFreePixmap(st.dpy, e->pixmap);
  e->pixmap =
      XCreatePixmap(st.dpy, st.drawable, (unsigned)st.scaleWidth, (unsigned)st.scaleHeight, 1);
  e->width = st.scaleWidth;
  e->height = st.scaleHeight;
  e->depth = 1;
  e->state = db->iconState;
  if (!st.maskgc) {
    XGCValues v;
    v.graphics_exposures = False;
    st.maskgc = XCreateGC(st.dpy, e->pixmap, GCGraphicsExposures, &v);
  }
  XSetForeground(st.dpy, st.maskgc, 0);
  XSetFillStyle(st.dpy, st.maskgc, FillSolid);
  XFillRectangle(st.dpy, e->pixmap, st.maskgc, 0, 0, (unsigned)st.scaleWidth + 1,
                 (unsigned)st.scaleHeight + 1);
  XSetForeground(st.dpy, st.maskgc, 1);
  st.generateMask = 1;
  run_into(db, prog, e->pixmap, st.maskgc);
  st.generateMask = 0;
  return e->pixmap;
}

void draw_from_cache(fiFileIconDB *db, fiType *prog) {
  Pixmap p = cached_pixmap(db, prog);
  if (!p || !st.gc) return;
  Pixmap mask = st.useMask ? cached_mask(db, prog) : 0;
  if (mask) {
    XSetClipOrigin(st.dpy, st.gc, st.originx, st.originy);
    XSetClipMask(st.dpy, st.gc, mask);
  }
  XCopyArea(st.dpy, p, st.drawable, st.gc, 0, 0, (unsigned)st.scaleWidth, (unsigned)st.scaleHeight,
            st.originx, st.originy);
  if (mask) {
    XSetClipOrigin(st.dpy, st.gc, 0, 0);
    XSetClipMask(st.dpy, st.gc, None);
  }
}

GalleryRenderTable *gallery_table(IconInstance *icon) {
  if (!icon->galleryEnabled || !icon->galleryView) return nullptr;
  return icon->galleryView->renderTable;
}

}  // namespace

void dropTypeCaches(fiType *type) {
  free_entry(type->pixmapCache);
  free_entry(type->maskCache);
}

void xUseIconCache(int flag) { st.useIconCache = flag; }

void xClearIconCache(IconInstance *icon) {
  fiType *t = _fiInstanceType(icon);
  if (!t) return;
  dropTypeCaches(t);
}

void xDrawIcon(IconInstance *icon) {
  fiType *type = _fiInstanceType(icon);
  if (!type) return;
  fiFileIconDB *db = type->db;
  fiType *prog = _fiIconProgramType(type);
  _fiFillIconDb(icon);
  GalleryRenderTable *table = gallery_table(icon);
  if (table && table->renderX) {
    intptr_t index = icon->typeIndex;
    icon->typeIndex = reinterpret_cast<intptr_t>(type);
    int drawn = table->renderX(icon, st.originx, st.originy, st.scaleWidth, st.scaleHeight, st.dpy,
                               st.drawable, st.reference, st.gc, 0);
    icon->typeIndex = index;
    if (drawn) return;
  }
  if (st.useIconCache && !(icon->state & _fiDisabledCacheStates))
    draw_from_cache(db, prog);
  else
    run_program(db, prog);
}

}  // namespace pictor_x

using pictor_x::st;

extern "C" Pixmap fiXGetPixmap(IconInstance *icon) {
  fiType *type = _fiInstanceType(icon);
  if (!type) return 0;
  fiType *prog = _fiIconProgramType(type);
  _fiFillIconDb(icon);
  return pictor_x::cached_pixmap(type->db, prog);
}

extern "C" Pixmap fiXGetMask(IconInstance *icon) {
  fiType *type = _fiInstanceType(icon);
  if (!type) return 0;
  fiType *prog = _fiIconProgramType(type);
  type->db->iconState = icon->state;
  GalleryRenderTable *table = pictor_x::gallery_table(icon);
  if (table && table->xMask) {
    intptr_t index = icon->typeIndex;
    icon->typeIndex = reinterpret_cast<intptr_t>(type);
    Pixmap m = table->xMask(icon, st.scaleWidth, st.scaleHeight, st.dpy, st.reference, st.gc);
    icon->typeIndex = index;
    if (m) return m;
  }
  return pictor_x::cached_mask(type->db, prog);
}
