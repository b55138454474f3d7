// libmirelle: the property functions of the desk code.
//
// Reads of properties that another program owns check type, format and
// item count; data handed out is released by the caller through XFree
// (string lists through XFreeStringList).
#ifndef MIRELLE_DESKS_DESKPROPERTIES_H
#define MIRELLE_DESKS_DESKPROPERTIES_H

#include <X11/Xlib.h>

#include "mirelle/mirelle_api.h"

// A window description decoded by unPickleProperty.  The two spare words
// are left as the caller set them.  (A plain record: nothing to export.)
struct _wininfo {
  Window window;
  int x;
  int y;
  int spare1;
  int spare2;
  unsigned int width;
  unsigned int height;
  int state;  // 1 normal, 3 iconic, 5 hidden, 4 anything else
  int local;  // 1 when the description says "Local", else 0
};

// Reads property (type WINDOW, format 32, at most 99999 items) of window,
// not deleting it.  True when it exists with that type and format and at
// least one item; *data and *count are then set.  Otherwise false, *data
// null and *count 0.
MIRELLE_API bool GetWindowProperty(Atom property, Display *display, Window window,
                                   unsigned long **data, unsigned long *count);

// The same with type ATOM; true when the property exists as ATOM, format
// 32, even with no items.
MIRELLE_API bool GetAtomProperty(Atom property, Display *display, Window window,
                                 unsigned long **data, unsigned long *count);

// Reads property of any type (at most 99999 32-bit units), reporting its
// type and format; true when it exists with at least one item.
MIRELLE_API bool GetDeskProperty(Display *display, Window window, Atom property, Atom *type,
                                 int *format, unsigned char **data, unsigned long *count);

// Changes property (mode PropModeReplace, PropModePrepend or
// PropModeAppend); returns XChangeProperty's result.
MIRELLE_API int SetDeskProperty(Display *display, Window window, Atom property, Atom type,
                                int format, int mode, unsigned char *data, int count);

// Deletes property from window.
MIRELLE_API void DeleteDeskProperty(Display *display, Window window, Atom property);

// Reads a text property and splits it into a string list; true only when
// it exists with encoding STRING and format 8 and could be split.
MIRELLE_API bool GetTextProperty(Atom property, Display *display, Window window, char ***list,
                                 int *count);
// GetTextProperty with the arguments in this order.
MIRELLE_API bool GetAppProperty(Display *display, Window window, Atom property, char ***list,
                                int *count);
// GetTextProperty with the arguments in this order.
MIRELLE_API bool GetDeskTextProperty(Display *display, Window window, Atom property,
                                     char ***list, int *count);

// Writes list as a STRING text property (replace); false, and nothing
// written, when the list cannot be converted.
MIRELLE_API bool SetDeskTextProperty(Display *display, Window window, Atom property,
                                     char **list, int count);

// The two words (state, icon window) of the window's "WM_STATE" when it
// holds exactly two of type "WM_STATE", format 32; else null.
MIRELLE_API unsigned long *GetWMState(Display *display, Window window);

// Decodes a window description of four strings: window id (decimal, "0x"
// hexadecimal or leading-0 octal), state ("Normal" 1, "Iconic" 3,
// "Hidden" 5, else 4), X geometry (parts it lacks keep info's old values),
// "Local" or anything else.  False, info untouched, when count is below 4.
MIRELLE_API bool unPickleProperty(char **strings, int count, _wininfo *info);

// Writes "_QEL_DESKS_HINTS" = the atom "_QEL_DESKS_ALWAYS_GLOBAL" (ATOM,
// 32, replace) on window.
MIRELLE_API void SetAlwaysGlobal(Display *display, Window window);

#endif
