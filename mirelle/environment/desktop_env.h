/* libmirelle: the desktop environment.
 *
 * Environment variables and a file-creation mask that apply to every
 * program the desktop launches live on the root window of the display's
 * default screen: "_QEL_DESKTOP_ENV" (STRING, 8: NAME=value entries, each
 * ended by a NUL) and "_QEL_DESKTOP_UMASK" (INTEGER, 32, one item).  Any
 * client may set them, and the launcher applies them as they are.  On
 * request they are also kept in the shell fragment "desktopenv" of the
 * desktop directory, one keyed line per variable ("NAME=\"value\"; export
 * NAME") and one under the key "umask". */
#ifndef MIRELLE_ENVIRONMENT_DESKTOP_ENV_H
#define MIRELLE_ENVIRONMENT_DESKTOP_ENV_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "mirelle/mirelle_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The "_QEL_DESKTOP_ENV" atom, kept once it is known; 0 when onlyIfExists
 * is set and the atom does not exist yet. */
MIRELLE_API Atom __getDesktopEnvAtom(Display *display, int onlyIfExists);

/* The "_QEL_DESKTOP_UMASK" atom, likewise. */
MIRELLE_API Atom __getDesktopUmaskAtom(Display *display, int onlyIfExists);

/* Reads "_QEL_DESKTOP_ENV" of the default root window into out (release
 * out->value with XFree): non-zero when it exists as a STRING of format
 * 8, else 0. */
MIRELLE_API int __getDesktopEnvProperty(Display *display, XTextProperty *out);

/* A new record filled from "_QEL_DESKTOP_ENV", NULL when there is none;
 * release it with desktopFreeFullEnv. */
MIRELLE_API XTextProperty *desktopGetFullEnv(Display *display);

/* Puts each NAME=value entry of env into the process environment, in
 * order (entries without '=' are skipped); NULL does nothing.  The entry
 * texts stay allocated, as the environment refers to them. */
MIRELLE_API void desktopPutFullEnv(XTextProperty *env);

/* Releases a record of desktopGetFullEnv; NULL does nothing. */
MIRELLE_API void desktopFreeFullEnv(XTextProperty *env);

/* A copy (the caller frees it) of the value of name in the desktop
 * environment; failing that, with useProcessEnv, of the process's own
 * value; else NULL. */
MIRELLE_API char *desktopGetenv(Display *display, const char *name, int useProcessEnv);

/* Stores the desktop umask in *mask: 1 when "_QEL_DESKTOP_UMASK" is one
 * INTEGER item of format 32; 0 (and *mask untouched) otherwise. */
MIRELLE_API int desktopGetUmask(Display *display, int *mask);

/* With save, first records "umask %o" in desktopenv; then replaces
 * "_QEL_DESKTOP_UMASK" by mask (not flushed).  The property request's
 * result. */
MIRELLE_API int desktopSetUmask(Display *display, int mask, int save);

/* Sets one NAME=value entry: replaced in place when the name is present,
 * appended otherwise, other entries kept in order.  With save the
 * desktopenv line is written first.  0 for an entry without '='. */
MIRELLE_API int desktopPutenv(Display *display, char *entry, int save);

/* Replaces "_QEL_DESKTOP_ENV" by the n entries of list and flushes: 1; 0
 * when they cannot be converted. */
MIRELLE_API int saveStringList(Display *display, char **list, int n);

/* Records entry in desktopenv as "NAME=\"value\"; export NAME" (the
 * value's \, ", $ and ` escaped) under the key NAME.  Only names of
 * letters, digits and '_' not beginning with a digit, and values without
 * a newline, are written; 1 when the file was written. */
MIRELLE_API int __desktopSaveEnvToFile(char *entry);

/* Records "umask %o" of mask in desktopenv under the key "umask"; 1 when
 * the file was written. */
MIRELLE_API int __desktopSaveUmaskToFile(int mask);

#ifdef __cplusplus
}
#endif

#endif
