/* qelnmbx.h: the client of the X extension "QEL-NewMultibuffering", which
 * reports for each visual a list of capabilities (an atom naming the
 * capability and a 32-bit value) and lets a client enable and release
 * capabilities; and two calls that filter visuals by capability criteria.
 *
 * On a server without the extension every request call reports the
 * missing extension through Xlib (a message on standard error) and fails
 * without sending anything. */
#ifndef PICTOR_QELNMBX_H
#define PICTOR_QELNMBX_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "pictor/pictor_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One capability of a visual: the atom naming it, its value, and a word
 * that is always 0. */
typedef struct {
  unsigned int capability;
  unsigned int value;
  unsigned int reserved;
} NmbxCapability;

/* A criterion of the visual filters: capability atom (0 makes the
 * criterion void), value, and operator.  Against the visual's entries of
 * that capability (values compared as unsigned 32-bit numbers):
 *   0 it has the capability and every entry == value
 *   1 ... every entry != value    2 ... every entry > value
 *   3 ... every entry >= value    4 ... every entry < value
 *   5 ... every entry <= value    6 it has the capability (any value)
 *   7 it does not have the capability; any other operator never passes. */
typedef struct {
  unsigned int capability;
  unsigned int value;
  int op;
} NmbxCriterion;

/* The client-side record of the extension's two events (relative codes 0
 * and 1): value is byte 1 of event 0 (a state) or the word at offset 8 of
 * event 1. */
typedef struct {
  int type;
  unsigned long serial;
  Bool send_event;
  Display *display;
  XID id;
  int value;
} NmbxEvent;

/* "QEL-NewMultibuffering". */
PICTOR_API extern const char *_NMBX_extension_name;

/* 1 when the server has the extension, with its first event and first
 * error code stored into the outputs that are not NULL; else 0. */
PICTOR_API int qelXnmbxQueryExtension(Display *dpy, int *event_base, int *error_base);
/* Asks for the extension's version: 1 with the two numbers stored into the
 * outputs that are not NULL, 0 when no reply came. */
PICTOR_API int qelXnmbxGetVersion(Display *dpy, int *first, int *second);
/* The capabilities of a visual as a new array (free it with free()) and
 * their number; NULL when there is no reply or no memory. */
PICTOR_API NmbxCapability *qelXnmbxGetVisualCapabilities(Display *dpy, Visual *visual, int *count);
/* Enables / releases a capability; the two values are passed unchanged.
 * No reply. */
PICTOR_API void qelXnmbxEnableCapability(Display *dpy, unsigned int first, unsigned int second);
PICTOR_API void qelXnmbxReleaseCapability(Display *dpy, unsigned int first, unsigned int second);
/* The visuals XGetVisualInfo lists for mask and template that pass every
 * criterion, moved to the front of Xlib's list in their order (free it with
 * XFree), and their number; NULL with *count 0 when none passes.  A visual
 * whose capabilities cannot be had passes only when every criterion is
 * void or uses operator 7. */
PICTOR_API XVisualInfo *qelXnmbxGetExtendedVisualInfo(Display *dpy, long mask, XVisualInfo *templ,
                                                      int *count, int ncriteria,
                                                      const NmbxCriterion *criteria);
/* The first visual of that screen, depth and class (in the server's order)
 * that passes the criteria, copied to *result: 1; 0 when none. */
PICTOR_API int qelXnmbxMatchExtendedVisualInfo(Display *dpy, int screen, int depth, int c_class,
                                               int ncriteria, const NmbxCriterion *criteria,
                                               XVisualInfo *result);

#ifdef __cplusplus
}
#endif

#endif
