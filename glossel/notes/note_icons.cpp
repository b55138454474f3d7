// NkNote's icons: setIconData, setActiveIconData, the bounding box of the
// icon (computeBBox), generatePrimitives, and projectToWindow and
// unprojectFromWindow.
#include <Inventor/SbBox.h>
#include <Inventor/actions/SoAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/note_projection.hpp"

namespace glossel_notes {

SbVec3f projectToWindow(const SbVec3f &point, const SbMatrix &matrix,
                        const SbViewportRegion &region) {
  double v[4] = {point[0], point[1], point[2], 1.0};
  double r[4];
  for (int j = 0; j < 4; ++j) {
    r[j] = 0;
    for (int i = 0; i < 4; ++i) r[j] += v[i] * matrix[i][j];
  }
  if (r[3] != 0) {
    r[0] /= r[3];
    r[1] /= r[3];
    r[2] /= r[3];
  }
  const SbVec2s size = region.getWindowSize();
  return SbVec3f(static_cast<float>((r[0] + 1) * size[0] / 2),
                 static_cast<float>((r[1] + 1) * size[1] / 2), static_cast<float>(r[2]));
}

SbVec3f unprojectFromWindow(const SbVec3f &windowPoint, const SbMatrix &inverse,
                            const SbViewportRegion &region) {
  const SbVec2s size = region.getWindowSize();
  SbVec3f n(windowPoint[0] * 2 / size[0] - 1, windowPoint[1] * 2 / size[1] - 1, windowPoint[2]);
  SbVec3f out;
  inverse.multVecMatrix(n, out);
  return out;
}

}  // namespace glossel_notes

void NkNote::setIconData(int width, int height, char *pixels) {
  iconWidth = static_cast<short>(width);
  iconHeight = static_cast<short>(height);
  currentIcon = pixels;
  inactiveIcon = pixels;
}

void NkNote::setActiveIconData(char *pixels) { activeIcon = pixels; }

void NkNote::computeBBox(SoAction *action, SbBox3f &box, SbVec3f &center) {
  SoState *state = action->getState();
  const SbMatrix m = SoModelMatrixElement::get(state) * SoViewingMatrixElement::get(state) *
                     SoProjectionMatrixElement::get(state);
  const SbMatrix inv = m.inverse();
  const SbViewportRegion &region = SoViewportRegionElement::get(state);
  const SbVec3f p = glossel_notes::projectToWindow(offset, m, region);
  SbBox3f win;
  win.extendBy(p);
  win.extendBy(SbVec3f(p[0] + iconWidth, p[1] + iconHeight, 0));
  const SbVec3f lo = win.getMin(), hi = win.getMax();
  box.makeEmpty();
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(lo[0], lo[1], p[2]), inv, region));
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(hi[0], hi[1], p[2]), inv, region));
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(lo[0], hi[1], p[2]), inv, region));
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(hi[0], lo[1], p[2]), inv, region));
  center.setValue(0, 0, 0);
}

// The icon is drawn in window pixels and picked by its rectangle; it
// makes no primitives.
void NkNote::generatePrimitives(SoAction *) {}
