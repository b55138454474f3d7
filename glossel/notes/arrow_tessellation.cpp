// Tessellation sizes of the arrow and its shared buffers.  Defines
// NkArrow::computeRing, NkArrow::computeHeadNorms and NkArrow::computeDepth.
#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoAction.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <cmath>

#include "glossel/notes/NkArrow.h"
#include "glossel/notes/arrow_tessellation.hpp"

namespace glossel_notes {
namespace arrow_forms {

SbVec2f *ringBuffer(int n) {
  if (n > NkArrow::maxRingCoords) {
    delete[] NkArrow::ringCoordsArray;
    NkArrow::ringCoordsArray = new SbVec2f[static_cast<size_t>(n)];
    NkArrow::maxRingCoords = n;
  }
  return NkArrow::ringCoordsArray;
}

SbVec3f *normalBuffer(int n) {
  if (n > NkArrow::maxHeadNorms) {
    delete[] NkArrow::headNormsArray;
    NkArrow::headNormsArray = new SbVec3f[static_cast<size_t>(n)];
    NkArrow::maxHeadNorms = n;
  }
  return NkArrow::headNormsArray;
}

void fillRing(SbVec2f *ring, int n) {
  const float step = static_cast<float>(2.0 * M_PI / n);
  float theta = 0.0f;
  for (int i = 0; i < n; ++i) {
    ring[i].setValue(std::sin(theta), -std::cos(theta));
    theta += step;
  }
}

}  // namespace arrow_forms
}  // namespace glossel_notes

namespace {

// The complexity value, held to [0, 1]: outside it the side counts would
// be zero, negative or past int.
float complexityOf(SoState *state) {
  const float c = SoComplexityElement::get(state);
  if (!(c > 0.0f)) return 0.0f;
  return c > 1.0f ? 1.0f : c;
}

// The larger pixel size of box on the screen; a box that is not finite
// (a length that is not a number) counts as 0 pixels.
int screenSize(SoState *state, const SbVec3f &lo, const SbVec3f &hi) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return 0;
  }
  SbVec2s size;
  SoShape::getScreenSize(state, SbBox3f(lo, hi), size);
  const int m = size[0] > size[1] ? size[0] : size[1];
  return m > 0 ? m : 0;
}

}  // namespace

void NkArrow::computeRing(SoAction *action, int *numSides, int *numSections,
                          SbVec2f *&ring) const {
  SoState *state = action->getState();
  const double c = complexityOf(state);
  if (SoComplexityTypeElement::get(state) == SoComplexityTypeElement::OBJECT_SPACE) {
    if (c <= 0.5) {
      *numSections = 1;
      *numSides = static_cast<int>(14.0 * c + 3.0);
    } else {
      *numSections = static_cast<int>(6.0 * c - 2.0);
      *numSides = static_cast<int>(44.0 * c - 12.0);
    }
  } else {
    const float r = this->shaftRadius.getValue(), half = this->length.getValue() / 2.0f;
    const int m = screenSize(state, SbVec3f(-r, -half, -r), SbVec3f(r, half, r));
    *numSections = static_cast<int>(0.2 * c * m) + 1;
    *numSides = static_cast<int>(0.25 * c * m) + 3;
  }
  ring = glossel_notes::arrow_forms::ringBuffer(*numSides);
  glossel_notes::arrow_forms::fillRing(ring, *numSides);
}

void NkArrow::computeHeadNorms(int numSides, SbVec3f *&norms) const {
  norms = glossel_notes::arrow_forms::normalBuffer(numSides);
  const double r = this->headRadius.getValue(), h = this->headLength.getValue();
  const double s = std::sqrt(r * r + h * h);
  const float hs = static_cast<float>(h / s), rs = static_cast<float>(r / s);
  const float step = static_cast<float>(2.0 * M_PI / numSides);
  float theta = 0.0f;
  for (int i = 0; i < numSides; ++i) {
    norms[i].setValue(hs * std::sin(theta), -rs, -hs * std::cos(theta));
    theta += step;
  }
}

int NkArrow::computeDepth(SoAction *action) {
  SoState *state = action->getState();
  const float c = complexityOf(state);
  if (SoComplexityTypeElement::get(state) == SoComplexityTypeElement::SCREEN_SPACE) {
    const float h = this->tailDiameter.getValue() / 2.0f;
    const int m = screenSize(state, SbVec3f(-h, -h, -h), SbVec3f(h, h, h));
    return static_cast<int>(0.1 * c * m) + 1;
  }
  if (c <= 0.5f) return static_cast<int>(4.0f * c) + 1;
  return static_cast<int>(18.0 * c) - 6;
}
