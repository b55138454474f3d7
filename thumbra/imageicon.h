/* imageicon.h: libthumbra's image icons: thumbnails of image files and of
 * the pictures of a directory's overview file, cached once at the gallery's
 * largest size and drawn into X drawables (dithered to the visual) or
 * handed out as ABGR buffers.
 *
 * Failures give 0 or NULL, with messages beginning "imageIcon" on standard
 * error; the colour-allocation and visual messages only while
 * imageIcon::verbose is nonzero.  Process-wide state without locks: use
 * from one thread. */
#ifndef THUMBRA_IMAGEICON_H
#define THUMBRA_IMAGEICON_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "thumbra/thumbra_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A colour cube with additional colours: the index of levels r, g, b is
 * base + r * redMult + g * greenMult + b * blueMult; additional colour k
 * has index extraBase + k; pixels (when not NULL) turns indexes into X
 * pixels; bitsPerPixel (8, 16, 32) is the size of one output index. */
typedef struct ColorCubeAndAdditionalColors {
  unsigned int redMax, greenMax, blueMax;
  int redMult, greenMult, blueMult;
  int base;
  int extraCount;
  unsigned char (*extraColors)[3];
  int extraBase;
  unsigned long *pixels;
  int bitsPerPixel;
} ColorCubeAndAdditionalColors;

/* Allocates every cube and additional colour in the colormap and stores the
 * pixels in cube->pixels (0 for a failed one); returns the failures. */
THUMBRA_API int XAllocColorCubeAndAdditionalColors(Display *display, Colormap colormap,
                                                   ColorCubeAndAdditionalColors *cube);

#ifdef __cplusplus
}

class oxImage;
class oxFileImg;
class oxMemoryImg;
class oxRotZoomImg;
class imageIconDirectory;
class imageIconDirectoryList;

/* An image icon: the thumbnail source behind a gallery view. */
class THUMBRA_API imageIcon {
public:
  virtual ~imageIcon();
  /* The picture's size (PhotoCD pictures 96 by 64 or 64 by 96); 1 or 0. */
  virtual int GetPreferredMaxIconSize(int *width, int *height) = 0;
  /* Scales the picture once to fit (crop 0) or fill (crop 1) the box, keeps
   * it and closes the file; 1, or 0 (no file, or cached already). */
  virtual int CacheImageAndCloseFile(int maxWidth, int maxHeight, int crop) = 0;

  /* A new icon for path (its directory's overview picture when the
   * directory is open and has one), or NULL. */
  static imageIcon *Create(const char *path, imageIconDirectory *directory, int lookUpDirectory);
  /* Draws the cached thumbnail scaled for the box, centred in it; 1 or 0. */
  int DrawX(Display *display, Drawable drawable, GC gc, XVisualInfo *visualInfo,
            Colormap colormap, int x, int y, int width, int height, int crop, int *outX,
            int *outY, int *outWidth, int *outHeight, int ditherMode,
            ColorCubeAndAdditionalColors *cube);
  /* A new pixmap of exactly the thumbnail's size for the box, or 0. */
  Pixmap GetXPixmap(Display *display, Drawable drawable, GC gc, XVisualInfo *visualInfo,
                    Colormap colormap, int maxWidth, int maxHeight, int crop, int *width,
                    int *height, int ditherMode, ColorCubeAndAdditionalColors *cube);
  /* A malloc'ed ABGR buffer (rows bottom-up) of the thumbnail, or NULL. */
  unsigned char *GetGLIcon(int maxWidth, int maxHeight, int crop, int *width, int *height);
  /* Makes the shared 16-colour cube valid for the display and colormap. */
  static void XAllocColors(Display *display, Colormap colormap);

  /* Opens a directory (or counts one more open): the directory, or NULL. */
  static imageIconDirectory *directoryOpen(const char *path);
  /* Closes once: the remaining count, 0 when closed or not open. */
  static int directoryClose(const char *path);
  static int directoryClose(imageIconDirectory *directory);
  /* The directory's open count, 0 when not open. */
  static int directoryIsOpen(const char *path);

  /* Nonzero: print the colour-allocation and visual messages. */
  static int verbose;
  /* The open directories, newest first. */
  static imageIconDirectoryList theDirectoryList;

protected:
  imageIcon();
};

/* The holder of a directory's open overview picture file. */
struct imageIconOverview {
  oxFileImg *image;
};

/* A thumbnail of an image file. */
class THUMBRA_API imageIconP : public imageIcon {
public:
  explicit imageIconP(const char *path);
  ~imageIconP() override;
  int GetPreferredMaxIconSize(int *width, int *height) override;
  int CacheImageAndCloseFile(int maxWidth, int maxHeight, int crop) override;
  /* True when construction failed. */
  virtual bool bad() const;
  /* The image to draw for a box and its final size (size[0] by size[1]). */
  int get_fromimg_and_final_size(int maxWidth, int maxHeight, int crop, oxImage **image,
                                 int size[2]);
  /* The zoom that fits (crop 0) or fills (crop 1) the box. */
  static double calczoom(int width, int height, int maxWidth, int maxHeight, int crop);

protected:
  imageIconP();
  // Steps shared by both kinds of caching: zoom, convert, cut and copy.
  int cachePicture(oxFileImg *picture, int maxWidth, int maxHeight, int crop);

  char *path;
  oxFileImg *file;
  oxMemoryImg *cached;
  oxRotZoomImg *zoom;
};

/* A thumbnail taken from a picture of a directory's overview file. */
class THUMBRA_API imageIconPfromOverview : public imageIconP {
public:
  imageIconPfromOverview(const char *path, imageIconOverview *overview);
  ~imageIconPfromOverview() override;
  int GetPreferredMaxIconSize(int *width, int *height) override;
  int CacheImageAndCloseFile(int maxWidth, int maxHeight, int crop) override;
  bool bad() const override;
  int index() const { return overviewIndex; }

protected:
  imageIconOverview *overview;
  int overviewIndex;
};

/* An open directory with its overview (NULL when it has none). */
class THUMBRA_API imageIconDirectory {
public:
  explicit imageIconDirectory(const char *path);
  ~imageIconDirectory();
  bool bad() const { return path == nullptr; }

  char *path;
  imageIconOverview *overview;
  imageIconDirectory *next;
  int refCount;
};

/* The list of open directories, newest first. */
class THUMBRA_API imageIconDirectoryList {
public:
  imageIconDirectoryList();
  ~imageIconDirectoryList();
  /* The directory of exactly that path (moved to the front when asked), or
   * NULL. */
  imageIconDirectory *lookup(const char *path, int moveToFront);
  void insert(imageIconDirectory *directory);
  void remove(imageIconDirectory *directory);

private:
  imageIconDirectory *first;
};

extern "C" {
#else
typedef struct imageIcon imageIcon;
typedef struct imageIconDirectory imageIconDirectory;
#endif

/* imageIcon::Create(path, NULL, 1). */
THUMBRA_API imageIcon *imageIconCreate(const char *path);
/* Deletes an icon (NULL: nothing). */
THUMBRA_API void imageIconDelete(imageIcon *icon);
/* The icon's GetPreferredMaxIconSize; 1 or 0. */
THUMBRA_API int imageIconGetPreferredMaxIconSize(imageIcon *icon, int *width, int *height);
/* The icon's CacheImageAndCloseFile; 1 or 0. */
THUMBRA_API int imageIconCacheImageAndCloseFile(imageIcon *icon, int maxWidth, int maxHeight,
                                                int crop);
/* imageIcon::directoryOpen. */
THUMBRA_API imageIconDirectory *imageIconDirectoryOpen(const char *path);
/* imageIcon::directoryClose by path: the remaining count, 0 when closed. */
THUMBRA_API int imageIconDirectoryClose(const char *path);
/* The same by handle (NULL: 0). */
THUMBRA_API int imageIconDirectoryCloseP(imageIconDirectory *directory);
/* The directory's open count, 0 when not open. */
THUMBRA_API int imageIconDirectoryIsOpen(const char *path);
/* icon->GetXPixmap(...). */
THUMBRA_API Pixmap imageIconGetXPixmap(imageIcon *icon, Display *display, Drawable drawable,
                                       GC gc, XVisualInfo *visualInfo, Colormap colormap,
                                       int maxWidth, int maxHeight, int crop, int *width,
                                       int *height, int ditherMode,
                                       ColorCubeAndAdditionalColors *cube);
/* icon->DrawX(...). */
THUMBRA_API int imageIconDrawX(imageIcon *icon, Display *display, Drawable drawable, GC gc,
                               XVisualInfo *visualInfo, Colormap colormap, int x, int y,
                               int width, int height, int crop, int *outX, int *outY,
                               int *outWidth, int *outHeight, int ditherMode,
                               ColorCubeAndAdditionalColors *cube);
/* icon->GetGLIcon(...): a malloc'ed ABGR buffer, or NULL. */
THUMBRA_API unsigned char *imageIconGetGLIcon(imageIcon *icon, int maxWidth, int maxHeight,
                                              int crop, int *width, int *height);
/* No effect; returns 1. */
THUMBRA_API int imageIconDrawGL(imageIcon *icon, int x, int y, int width, int height, int crop);

#ifdef __cplusplus
}
#endif

#endif
