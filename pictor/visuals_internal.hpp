// visuals_internal.hpp: the icon-visual chooser's per-process cache.
#ifndef PICTOR_VISUALS_INTERNAL_HPP
#define PICTOR_VISUALS_INTERNAL_HPP

#include <X11/Xlib.h>
#include <vector>

namespace pictor_visuals {

constexpr int kSlots = 4;
constexpr int kValues = 16;

// One screen: its 16 property values (read once) and the visual found for
// each slot (found once).
struct ScreenEntry {
  bool valid = false;
  long values[kValues] = {};
  Visual *visuals[kSlots] = {};
};

// One entry per screen, and the screen last used.
extern std::vector<ScreenEntry> visInfoList;
extern int visualScreen;

}  // namespace pictor_visuals

// Makes the values the cached entry of the display's default screen, as if
// read from the property.
void _fiSetVisualInfo(Display *dpy, const long values[pictor_visuals::kValues]);

#endif
