/* gallery.h: libpictor's gallery stubs.  The thumbnails of image files are
 * drawn by libthumbra, which libpictor loads ("libthumbra.so", found by the
 * loader's search) at the first stub that needs it; each stub forwards to
 * the function of the same name there (the directory stubs to
 * imageIconDirectoryOpen / imageIconDirectoryClose).  Without the library
 * every stub returns 0 and icons are drawn without thumbnails.
 *
 * Call fiGallerySupportX before any other stub to have thumbnails drawn by
 * the X back-end.  Not for use together with libthumbra's own headers,
 * which declare the targets under the same names. */
#ifndef PICTOR_GALLERY_GALLERY_H
#define PICTOR_GALLERY_GALLERY_H

#include "pictor/fileicon.h"
#include "pictor/gallery/gallery_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Asks for X drawing of thumbnails; takes effect at the library's load. */
PICTOR_API void fiGallerySupportX(void);
/* Hangs a thumbnail of the image at path (or of the type's "ImageIcon"
 * variable composed with path) on the instance: 1 made, else 0. */
PICTOR_API int fiCreateGalleryView(IconInstance *icon, const char *path);
/* Turns the instance's thumbnail on (nonzero) or off; a zero flag before
 * the library is loaded does nothing.  The result carries no meaning. */
PICTOR_API int fiEnableGalleryView(IconInstance *icon, unsigned char flag);
/* Copies the parameters selected by mask into the gallery; 0 without it. */
PICTOR_API int fiGallerySetParameters(int mask, fiGalleryParameters *parameters);
/* Fills all six parameters from the gallery; 0 without it. */
PICTOR_API int fiGalleryGetParameters(fiGalleryParameters *parameters);
/* Opens a directory for overview thumbnails: the directory handle, or 0. */
PICTOR_API void *fiGalleryImageIconDirectoryOpen(const char *path);
/* Closes a directory once: its remaining open count, 0 when closed, not
 * open or without the library (which this call never loads). */
PICTOR_API int fiGalleryImageIconDirectoryClose(const char *path);

#ifdef __cplusplus
}
#endif

#endif
