/* gallery.h: libthumbra's gallery: thumbnail views hung on libpictor's icon
 * instances, the gallery parameters and the render table through which
 * libpictor draws, masks and frees views.  libpictor reaches these through
 * its stubs of the same names (pictor/gallery/gallery.h, not to be included
 * together with this header).  While fiCreateGalleryView or
 * fiEnableGalleryView runs, the instance's type field holds its type
 * record. */
#ifndef THUMBRA_GALLERY_H
#define THUMBRA_GALLERY_H

#include <X11/Xlib.h>

#include "pictor/fileicon.h"
#include "pictor/gallery/gallery_types.h"
#include "thumbra/thumbra_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The six slots of the render table (X render, empty, X mask, free view,
 * X free, extra free). */
typedef struct GalleryRenderTable GalleryRenderTable;

/* Makes a thumbnail view of the image at path and hangs it on the instance
 * (freeing its earlier view): 1, or 0 with the instance unchanged. */
THUMBRA_API int fiCreateGalleryView(IconInstance *icon, const char *path);
/* Sets the instance's gallery flag. */
THUMBRA_API void fiEnableGalleryView(IconInstance *icon, unsigned char flag);
/* Copies each parameter whose mask bit is set (0x1 max width, 0x2 max
 * height, 0x4 crop, 0x8 dither mode, 0x20 border, 0x40 selected border). */
THUMBRA_API void fiGallerySetParameters(int mask, fiGalleryParameters *parameters);
/* Fills all six parameters. */
THUMBRA_API void fiGalleryGetParameters(fiGalleryParameters *parameters);
/* Installs the X render, mask and free functions into the render table. */
THUMBRA_API void fiGallerySupportX(void);

/* The gallery parameters (defaults 200, 200, 0, 0, 1, 2). */
THUMBRA_API extern int _fiGalleryMaxWidth;
THUMBRA_API extern int _fiGalleryMaxHeight;
THUMBRA_API extern int _fiGalleryCropToFit;
THUMBRA_API extern int _fiGalleryDitherMode;
THUMBRA_API extern int _fiGalleryBorderWidth;
THUMBRA_API extern int _fiGallerySelectedBorderWidth;
/* The render table every view points to. */
THUMBRA_API extern GalleryRenderTable _fiGalleryRenderFuncs;

#ifdef __cplusplus
}
#endif

#endif
