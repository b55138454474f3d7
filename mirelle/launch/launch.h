/* libmirelle: program launching.
 *
 * desktopLaunch2 runs a shell command line, detached from the caller's
 * terminal and process group, with the desktop environment and umask of
 * the display (desktop_env.h) applied as any client set them, and with its
 * standard output and error handed to the desktop's output daemon, which
 * shows them under a label.  The daemon owns the selection
 * "_QEL_FERND_CONNECTION"+root; on the same host the channels are FIFOs
 * (a pair the daemon offers in "_QEL_FERND_FIFO", or a new pair), on
 * another host TCP listeners that take one connection from the daemon's
 * host.  Each launch appends one record to "_QEL_FERND_COMMAND": label
 * (at most 100 characters), NUL, output channel, NUL, error channel, NUL,
 * NUL.  Without a daemon the command writes to the caller's output.
 *
 * The command line is run as the single argument after "-c" of the shell,
 * through "/usr/lib/desktop/openburst" (flags bit 0) or
 * "/usr/lib/desktop/holdmap" when they are installed. */
#ifndef MIRELLE_LAUNCH_LAUNCH_H
#define MIRELLE_LAUNCH_LAUNCH_H

#include <X11/Xlib.h>

#include "mirelle/mirelle_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* desktopLaunch2 with flags 0. */
MIRELLE_API int desktopLaunch(Display *display, char *command, char *label, char *shell);

/* Starts command (a shell command line) under label with shell ("/bin/sh"
 * when NULL).  A NULL display uses neither the desktop environment, nor
 * its umask, nor the daemon.  Bit 0 of flags runs it through the launch
 * effect wrapper when that is installed.  Returns the started process's
 * id without waiting for it (the caller reaps it), -1 when no process
 * could be made or command is NULL. */
MIRELLE_API int desktopLaunch2(Display *display, char *command, char *label, char *shell, int flags);

/* This host's canonical name (the official name of its host entry, else
 * the plain host name), kept for the process; NULL when the host name
 * cannot be read. */
MIRELLE_API char *findHostName(void);

#ifdef __cplusplus
}
#endif

#endif
