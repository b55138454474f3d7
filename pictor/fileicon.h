/* fileicon.h: the C interface of libpictor: loading compiled file-type
 * databases, icon instances and their colours, the icon program
 * interpreter, the render switch and the X drawing back-end.
 *
 * Failures are reported by a 0 or NULL result with a code left where
 * oserror() (errno) reads it:
 *   22  a name argument is NULL or empty
 *   135 the handle is not a database
 *   136 the file is not a compiled file-type database
 *   137 a refused record (tag 33 or 34) was met while decoding
 *   138 the handle is not an icon instance
 *   139 / 140 / 141 the node is not a string list / conversion / command
 *
 * The library keeps process-wide tables without locks: use it from one
 * thread at a time (normally the X toolkit loop). */
#ifndef PICTOR_FILEICON_H
#define PICTOR_FILEICON_H

#include <X11/Xlib.h>

#include "pictor/pictor_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A loaded database, one type of it, an icon instance (the record layouts
 * are internal to the library and libthumbra). */
typedef struct fiFileIconDB fiFileIconDB;
typedef struct fiType fiType;
typedef struct IconInstance IconInstance;
/* The per-colormap record of the 16 standard icon colours. */
typedef struct ColormapInfo ColormapInfo;
/* The four slots through which interpret and the drawing entries reach the
 * back-end in force. */
typedef struct RenderSwitch RenderSwitch;

/* ---- databases ---- */

/* Loads the compiled database at path, or returns the handle already loaded
 * from the same path (exact string) with one more reference.  NULL on
 * failure: the open's error, or 136 for a file that is no database.
 * Chooses the no-drawing back-end when none was chosen yet. */
PICTOR_API fiFileIconDB *fiLoadDB(const char *path);
/* Drops one reference; the last one unmaps the file and frees every record
 * of the database.  NULL does nothing; a handle that is no live database
 * sets 135. */
PICTOR_API void fiFreeDB(fiFileIconDB *db);

/* ---- icon instances ---- */

/* A new instance of the same type (state 0, same colours), or NULL (138). */
PICTOR_API IconInstance *fiDuplicateIcon(IconInstance *icon);
/* Frees an instance (NULL: nothing; not an instance: 138).  Freeing the
 * last instance of a type drops the type's cached pixmaps. */
PICTOR_API void fiFreeIconType(IconInstance *icon);
/* Sets the three colour values and stops choosing colours from the state. */
PICTOR_API void fiIconColors(IconInstance *icon, int color0, int color1, int color2);
/* Chooses the colours from the state again when drawing. */
PICTOR_API void fiUseDefaultIconColors(IconInstance *icon);
/* state = (value & mask) | (state & ~mask). */
PICTOR_API void fiIconState(IconInstance *icon, unsigned int value, unsigned int mask);
/* First colour of a two-colour mix value: (-c) & 0xF. */
PICTOR_API int fiDecodeColor0(int color);
/* Second colour of a two-colour mix value: ((-c) & 0xF0) >> 4. */
PICTOR_API int fiDecodeColor1(int color);
/* Accepted for compatibility; changes nothing and returns 0. */
PICTOR_API int fiEncodeRGBColor(int red, int green, int blue);
/* Draws the instance's icon through the back-end in force. */
PICTOR_API void fiDrawIcon(IconInstance *icon);
/* Turns the back-end's pixmap cache on (nonzero) or off. */
PICTOR_API void fiUseIconCache(int flag);
/* Drops the cached pixmap and mask of the instance's type. */
PICTOR_API void fiClearIconCache(IconInstance *icon);
/* Instances whose state has any of these bits are drawn without the cache
 * (initially 0x7E). */
PICTOR_API void fiDisableCacheOnStates(unsigned int mask);

/* ---- interpreter and render switch ---- */

/* Runs an icon or match program of db with its data area and string pool
 * through the back-end in force; 1 or 0.  A NULL program gives 0. */
PICTOR_API int interpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings);
/* Chooses the X back-end. */
PICTOR_API void fiRenderX(void);
/* Chooses the no-drawing back-end (typing only). */
PICTOR_API void fiRenderNone(void);
/* The render switch in force. */
PICTOR_API extern RenderSwitch *_fiRenderSwitch;

/* ---- X back-end ---- */

/* Sets the display, destination drawable, reference window, GC, background
 * pixel and window height of the following draws.  A new reference window
 * makes its colormap's record current (registering it as type 0 when it
 * was not registered) and sets xdepth. */
PICTOR_API void fiXSetDrawingParameters(Display *dpy, Drawable drawable, Window reference, GC gc,
                                        unsigned long background, int winHeight);
/* Registers a colormap: type 0 the 16 standard colours, 1 the red, black
 * and yellow set, 2 no cells, 3 cell i at pixel i.  A colormap registered
 * before is left unchanged. */
PICTOR_API void fiXColormapInfo(Display *dpy, Colormap colormap, int type);
/* Device pixels per icon unit; the icon square is (int)(100 * s) pixels. */
PICTOR_API void fiXScale(float sx, float sy);
/* Returns the scales set by fiXScale. */
PICTOR_API void fiXGetScale(float *sx, float *sy);
/* Puts the icon square's top-left corner at (x, y); with GL coordinates y
 * measures the square's bottom edge from the window's bottom. */
PICTOR_API void fiXOffset(int x, int y);
/* Moves the icon square by (dx, dy) icon units. */
PICTOR_API void fiXAddOffset(int dx, int dy);
/* Clips cached draws with the icon's mask (nonzero) or not. */
PICTOR_API void fiXDrawUsingMask(int flag);
/* Returns the flag of fiXDrawUsingMask. */
PICTOR_API int fiXGetUseMask(void);
/* Makes fiXOffset take GL-style (bottom-up) y coordinates. */
PICTOR_API void fiXUseGLCoordinates(int flag);
/* The instance's icon as a cached pixmap (owned by the cache), or 0. */
PICTOR_API Pixmap fiXGetPixmap(IconInstance *icon);
/* The instance's 1-bit icon mask (owned by the cache or the gallery), or 0. */
PICTOR_API Pixmap fiXGetMask(IconInstance *icon);
/* Sets the GC's colours, stipple and fill style for an icon colour index:
 * -1 nothing, positive with 0x40 the shadow of a cell, other positive a
 * solid cell, 0 or negative the checkerboard of cells v & 15 and v >> 4
 * (v = -index). */
PICTOR_API void _fiWithStdXColor(Display *dpy, GC gc, int index);

/* Depth of the last reference window. */
PICTOR_API extern int xdepth;
/* The colormap record in force and its type. */
PICTOR_API extern ColormapInfo *_fiCurColormapInfo;
PICTOR_API extern int _fiColormapType;
/* The 8 by 8 checkerboard, every-other-row and empty stipples. */
PICTOR_API extern Pixmap stipplePixmap;
PICTOR_API extern Pixmap shadowStipplePixmap;
PICTOR_API extern Pixmap nullStipplePixmap;

#ifdef __cplusplus
}
#endif

#endif
