/* libmirelle: well-known windows, the launcher menu channels and run-once.
 *
 * Desktop programs find each other's windows through X selections named
 * by a stem followed by the root window's id in lower-case hexadecimal
 * ("%s%x"): the program that owns a well-known window owns the selection.
 * Names are built without a length limit. */
#ifndef MIRELLE_WINDOWS_WELL_KNOWN_H
#define MIRELLE_WINDOWS_WELL_KNOWN_H

#include <X11/Xlib.h>

#include "mirelle/mirelle_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The owner of the selection stem+root; 0 when its atom does not exist yet
 * (no atom is created) or nobody owns it. */
MIRELLE_API Window getWindowByProperty(Display *display, Window root, char *stem);

/* Makes window the owner of the selection stem+root (the atom is created
 * when missing; time CurrentTime). */
MIRELLE_API void setWindowAsProperty(Display *display, Window root, Window window, char *stem);

/* The background window ("_QEL_DESKS_BACKGROUND_WINDOW"), 0 when none. */
MIRELLE_API Window getBackgroundWindow(Display *display, Window root);

/* The background daemon's window ("_QEL_DESKS_BACKGROUND_DAEMON_WINDOW"),
 * 0 when none. */
MIRELLE_API Window getBackgroundDaemonWindow(Display *display, Window root);

/* The desktop window ("_QEL_DESKS_DESKTOP_WINDOW"), 0 when none. */
MIRELLE_API Window getDesktopWindow(Display *display, Window root);

/* Writes command as "_QEL_DESKS_DESKTOP_COMMAND" (STRING, 8, replace) on
 * the desktop window and flushes: 1.  0 when there is no desktop window
 * (or command is NULL); nothing is written then. */
MIRELLE_API int tellDesktop(Display *display, Window root, char *command);

/* The dynamic menu window when the root's "_QEL__MENU_WINDOW" names a
 * window whose own "_QEL__MENU_WINDOW" holds its id; else 0. */
MIRELLE_API Window getDynamicMenuWindowIfExists(Display *display, Window root);

/* The dynamic menu window: the one this process found or made before (kept
 * for the rest of the process), else an existing one, else a new one made
 * under a server grab on a second connection whose resources are kept
 * after it closes.  0 when it can neither be found nor made. */
MIRELLE_API Window getDynamicMenuWindow(Display *display, Window root);

/* Writes text (not NULL) or deletes (NULL) "_QEL_MENU_"+menu on the dynamic
 * menu window and flushes: 1.  0 when there is no dynamic menu window. */
MIRELLE_API int tellKitbinAboutMenu(Display *display, Window root, char *menu, char *text);

/* Sends the client message "_QEL_KITBIN_CONFIG" (format 8, byte 0 the
 * value, the rest 0) to the launcher menu's window ("_QEL_KITBIN_WINDOW"),
 * flushes and returns the send's status; 0 (nothing sent) when no window
 * owns the launcher menu's selection. */
MIRELLE_API char tellKitbinConfiguration(Display *display, Window root, char value);

/* The owner of the run-once selection "_QEL_<name>:<screen>", 0 when none
 * (the atom is created when missing). */
MIRELLE_API Window checkRunOnlyOnce(Display *display, char *name, int screen);

/* Makes window the owner of the run-once selection of name and screen. */
MIRELLE_API void setRunOnlyOnce(Display *display, char *name, int screen, Window window);

/* checkRunOnlyOnce; when there is an owner, maps and raises it and
 * flushes. */
MIRELLE_API Window checkAndRaiseRunOnlyOnce(Display *display, char *name, int screen);

/* X error handler of getDynamicMenuWindowIfExists: ignores the BadWindow
 * error of the window being checked, passes every other error on to the
 * handler it replaced (or ignores it when there was none). */
MIRELLE_API int dummyErrorHandler(Display *display, XErrorEvent *error);

#ifdef __cplusplus
}
#endif

#endif
