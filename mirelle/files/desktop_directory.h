/* libmirelle: file tests and the per-host desktop directory.
 *
 * The desktop keeps the user's state files in the desktop directory: the
 * value of _DESKTOP_DIR when that is set (used as it is, never tested or
 * made), otherwise HOME/.desktop-<hostname>. */
#ifndef MIRELLE_FILES_DESKTOP_DIRECTORY_H
#define MIRELLE_FILES_DESKTOP_DIRECTORY_H

#include <X11/Intrinsic.h>

#include "mirelle/mirelle_api.h"

#ifdef __cplusplus
/* 1 when the process may read and write path and it is not a directory. */
MIRELLE_API Boolean TestExistingFile(char *path);

/* TestExistingFile when the process may read and write path; otherwise 1
 * when the part of path before its last '/' is a directory the process may
 * read and write, 0 when it is not or path has no '/'. */
MIRELLE_API Boolean TestCreatingFile(char *path);

/* Fills buf (at least 1024 bytes) with the desktop directory's path and
 * returns buf.  HOME/.desktop-<hostname> is made (mode 0777 less the
 * umask) when it is missing and create is non-zero.  NULL without HOME or
 * host name, when the path does not fit in 1024 bytes, when it is missing
 * and create is 0, or when it cannot be made. */
MIRELLE_API char *getDotDesktopDirectory(char *buf, int create);

extern "C" {
#endif

/* getDotDesktopDirectory under a plain C name. */
MIRELLE_API char *getDotDesktopDirectory2(char *buf, int create);

#ifdef __cplusplus
}
#endif

#endif
