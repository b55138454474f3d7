// Push-button resources of the extended Motif that plain Motif 2.3 lacks.
// Defines (in locate_highlight.cpp) QeSetValues, QeGetPixmapLocateHighlight,
// QeGetLocatePixmap and QeGetLocatePixel.
//
// "pixmapLocateHighlight" (Boolean) and "locatePixmap" (Pixmap): while the
// pointer is over a sensitive push button whose label is a pixmap and
// whose locate highlight is on, the button shows its locate pixmap in
// place of its label pixmap.  Enter and leave handlers on the button swap
// the two; the label pixmap set by the application is restored on leave.
// Motif ignores resource names it does not know, so the two are set
// through QeSetValues, which takes them out of the list and passes the
// rest to XtSetValues.  The record of a button goes with the button.
#ifndef PLATFORM_MOTIF_EXT_MOTIF_EXT_HPP
#define PLATFORM_MOTIF_EXT_MOTIF_EXT_HPP

#include <X11/Intrinsic.h>

// Resource names as Xt's String, like Motif's own.
#define QeNpixmapLocateHighlight const_cast<char *>("pixmapLocateHighlight")
#define QeNlocatePixmap const_cast<char *>("locatePixmap")

// XtSetValues with the two resources above understood on push buttons.
void QeSetValues(Widget w, ArgList args, Cardinal count);
Boolean QeGetPixmapLocateHighlight(Widget w);
// The button's locate pixmap; XmUNSPECIFIED_PIXMAP when none was set.
Pixmap QeGetLocatePixmap(Widget w);
// A lighter shade of background in the colormap of w: each component a
// third of the way from its value to full intensity.  background itself
// when the colour cannot be allocated.
Pixel QeGetLocatePixel(Widget w, Pixel background);

#endif
