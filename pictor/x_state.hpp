// x_state.hpp: the X back-end's process-wide drawing state and the calls
// between the back-end's files, the interpreter and the loader.
#ifndef PICTOR_X_STATE_HPP
#define PICTOR_X_STATE_HPP

#include <X11/Xlib.h>

#include "pictor/fileicon_records.hpp"

namespace pictor_x {

struct State {
  Display *dpy = nullptr;
  Drawable drawable = 0;
  Window reference = 0;
  GC gc = nullptr;
  unsigned long background = 0;
  int winHeight = 0;
  float scalex = 0.0f, scaley = 0.0f;
  int scaleWidth = 0, scaleHeight = 0;
  int originx = 0, originy = 0;
  GC maskgc = nullptr;
  int useIconCache = 0;
  int generateMask = 0;
  int useMask = 0;
  int useGLCoordinates = 0;
  ColormapInfo *colormapInfo = nullptr;
  Window lastRef = 0;
  int pixmapInitialized = 0;
};
extern State st;

// Device coordinates of an icon point (100 by 100 units, y up).
int mapX(float x);
int mapY(float y);

// The server's vendor string; a seam the tests replace.
extern const char *(*vendorString)(Display *);

// Back-end slots of xRenderSwitch.
void xDrawIcon(IconInstance *icon);
void xUseIconCache(int flag);
void xClearIconCache(IconInstance *icon);
// Frees the cached pixmaps and records of a type.
void dropTypeCaches(fiType *type);
// Draws a character-coded pixel map (two characters a pixel).
void xpixwrite(const char *s, int width, int height, int targetWidth, int targetHeight, int slant,
               int x, int y, fiFileIconDB *db);

}  // namespace pictor_x

#endif
