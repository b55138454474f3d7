/* iconvisuals.h: the X visuals and colormaps that desktop programs share
 * for icons.  The desktop's start-up publishes a visual, colormap and depth
 * for four icon slots (0 to 3) in the root-window property
 * "_QEL_ICONS_VISUALS" (CARDINAL, format 32, 16 items: visual id, colormap,
 * depth and a fourth value per slot); every other program asks the
 * choosers for a slot before it makes an icon window.  When nothing is
 * published the caller keeps its own visual.  A process reads the property
 * once per screen and keeps what it read. */
#ifndef PICTOR_ICONVISUALS_H
#define PICTOR_ICONVISUALS_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include "pictor/pictor_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Chooses and publishes the icon visuals of root's screen, unless root
 * already carries a valid "_QEL_ICONS_VISUALS".  Visuals are chosen only
 * on the platform's own server with its capability atoms and a PseudoColor
 * root; elsewhere every slot is published empty (16 zeros).  local 0
 * publishes the property with colormaps that outlive the program; local
 * nonzero keeps the result inside this process and installs slot 2's
 * colormap. */
PICTOR_API void fiInitializeIconVisuals(Display *dpy, Window root, int local);
/* The visual, colormap, depth and fourth value published for a slot, for
 * window's screen: 1 when found.  0 (also for a window whose visual is not
 * its screen's root visual, or a slot outside 0 to 3) with the window's
 * own visual, colormap and depth and a fourth value of 0.  Outputs may be
 * NULL. */
PICTOR_API int fiChooseVisual(Display *dpy, Window window, int slot, Visual **visual,
                              Colormap *colormap, int *depth, int *fourth);
/* As fiChooseVisual for the screen of the nearest shell widget at or above
 * widget (its "visual", "colormap" and "depth" resources; an unset visual
 * is the screen's root visual).  On success appends the three arguments
 * "visual", "colormap" and "depth" at args[*count], raises *count by 3 and
 * returns 1 (args must have room for them); otherwise leaves both alone
 * and returns 0. */
PICTOR_API int fiChooseVisualArgs(Widget widget, int slot, ArgList args, Cardinal *count,
                                  int *fourth);

#ifdef __cplusplus
}
#endif

#endif
