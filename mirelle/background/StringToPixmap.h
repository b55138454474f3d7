// StringToPixmap, validBackgroundPixmap, validPixmapErrorHandler,
// setBackgroundDescription, getBackgroundDescription: background
// descriptions turned into X pixmaps, shared per screen and description,
// and the description property of the background daemon's window.
//
// A description is a text of options: "-solid colour"; a bitmap in two
// colours ("-bitmap file", "-gray"/"-grey", "-def"/"-default", or no
// source option for "/usr/include/X11/bitmaps/root_weave") with "-fg" and
// "-bg" (black on white by default); "-xpm file" with "-fg", "-bg" and
// "-colors name..." for the image's symbolic colours; "-mod x y", a 16x16
// line pattern; "-execute command", stored for the caller to run.
#ifndef MIRELLE_BACKGROUND_STRINGTOPIXMAP_H
#define MIRELLE_BACKGROUND_STRINGTOPIXMAP_H

#include <X11/Xlib.h>

#include "mirelle/mirelle_api.h"

class MIRELLE_API StringToPixmap {
public:
  // Kinds of result.
  enum { Invalid = 0, SolidColor = 1, TwoColor = 2, Command = 3, XpmImage = 4 };

  // The shared object for description on window's screen: an existing valid
  // one with the same screen and the same description gains a reference;
  // otherwise a new one is made.  Never null, possibly of kind Invalid.
  static StringToPixmap *create(Display *display, Window window, char *description);

  // Gives up one reference; the last one deletes the object.
  void destroy();

  // Builds the pixmap for description (programs use create and destroy).
  StringToPixmap(Display *display, Window window, char *description);
  // Frees the pixmap and the colours and leaves the list.
  ~StringToPixmap();

  StringToPixmap(const StringToPixmap &) = delete;
  StringToPixmap &operator=(const StringToPixmap &) = delete;

  Display *display;
  Screen *screen;          // the window's screen; part of the sharing key
  Colormap colormap;       // the window's colormap, where the colours live
  Pixmap pixmap;           // the result, 0 when there is none
  int numPixels;           // colours allocated for this object
  unsigned long *pixels;   // those colours
  char *command;           // the "-execute" text (kind Command only)
  char *description;       // copy of the description; part of the sharing key
  int kind;                // Invalid, SolidColor, TwoColor, Command, XpmImage
  int refCount;            // starts at 1
  StringToPixmap *next;    // the process-wide list, newest first
  StringToPixmap *prev;

  // Head of the process-wide list of all objects.
  static StringToPixmap *head;
};

// True when pixmap exists on display, belongs to root and has depth; the X
// error of a pixmap that no longer exists is kept from the program's error
// handler.
MIRELLE_API bool validBackgroundPixmap(Display *display, Pixmap pixmap, Window root, int depth);

// The X error handler validBackgroundPixmap uses: ignores the BadDrawable
// error of the pixmap being checked, passes every other error on to the
// handler it replaced (or ignores it when there was none).
MIRELLE_API int validPixmapErrorHandler(Display *display, XErrorEvent *error);

// Writes description as "_QEL_DESKS_BACKGROUND_DESCRIPTION" (STRING, 8,
// replace) on the background daemon's window and flushes: 1.  0 when no
// background daemon window exists.
MIRELLE_API int setBackgroundDescription(Display *display, Window root, char *description);

// The "_QEL_DESKS_BACKGROUND_DESCRIPTION" of window (at most 16384 bytes,
// not deleted) when it is of type STRING, format 8 and was read whole;
// else NULL.  Release the text with XFree.
MIRELLE_API char *getBackgroundDescription(Display *display, Window window);

#endif
