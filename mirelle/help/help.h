/* libmirelle's help request client: help requests to the desktop help
 * server, as in libaskel, with a separator of the caller's choice.
 *
 * The help server owns the X selection "QEL_HELP_SERVER" (followed by "_"
 * and the locale name in a named locale); a request is the property
 * "QEL_HELP_REQUEST" on the server's window.  Without a server the help
 * server program is started with the request; without the program a
 * warning dialog shows the Pelmora resource file.  State is process-wide;
 * call the functions from the thread that owns the display connection. */
#ifndef MIRELLE_HELP_HELP_H
#define MIRELLE_HELP_HELP_H

#include <X11/Xlib.h>

#include "mirelle/mirelle_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Remembers the display, fixes the server selection name (first call of
 * the process only), interns the atoms, keeps copies of the application
 * class (NULL clears it) and of the separator (NULL or "" means "."), and
 * reads the class's help resources "helpTitle" and "helpSubSys".  Returns
 * 1.  With a NULL display the request functions return 0. */
MIRELLE_API int DEZUvozInit(Display *display, const char *clientClass, const char *separator);

/* Asks for help on key in book (command "view"), with optional user data.
 * Returns 0 before DEZUvozInit has been given a display, otherwise 1,
 * whatever becomes of the request.  NULL texts count as empty. */
MIRELLE_API int QELAskel(const char *key, const char *book, const char *userData);

/* Asks for the index of book (command "list").  Results as QELAskel. */
MIRELLE_API int DEZUvozIndexMsg(const char *key, const char *book);

#ifdef __cplusplus
}
#endif

#endif
