/* libaskel: help requests from an X application to the desktop help server.
 *
 * The help server owns the X selection "QEL_HELP_SERVER" (followed by "_"
 * and the locale name when the program runs in a named locale); a request
 * is written as the property "QEL_HELP_REQUEST" on the server's window.
 * When no server runs, the library starts the help server program with the
 * request on its command line; when that program is not installed, it
 * shows a warning dialog.  State is process-wide; call the functions from
 * the thread that owns the display connection. */
#ifndef ASKEL_ASKEL_H
#define ASKEL_ASKEL_H

#include <X11/Xlib.h>

#include "askel/askel_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Remembers the display, fixes the server selection name (first call of
 * the process only), interns the atoms, keeps a copy of the application
 * class (NULL clears it) and reads the class's help resources "helpTitle"
 * and "helpSubSys".  Returns 1.  With a NULL display the request functions
 * return 0. */
ASKEL_API int DEZUvozInit(Display *display, const char *clientClass);

/* Asks for help on key in book (command "view"), with optional user data.
 * Returns 0 before DEZUvozInit has been given a display, otherwise 1,
 * whatever becomes of the request.  NULL texts count as empty. */
ASKEL_API int QELAskel(const char *key, const char *book, const char *userData);

/* Asks for the index of book (command "list").  Results as QELAskel. */
ASKEL_API int DEZUvozIndexMsg(const char *key, const char *book);

#ifdef __cplusplus
}
#endif

#endif
