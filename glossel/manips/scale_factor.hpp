// glossel_manips::looseScaleFactor and axisScaleFactor (hidden): the
// factor of one axis of a reference-plane scale step, from the offsets of
// the projected point (d) and of the start point (e) from the scale centre.
//
// The loose two-axis scale keeps 1 while either offset is below 0.0001;
// the one-axis scale divides only when both exceed 0.00001.  Either way a
// factor below the toolkit's minimum scale (a handle dragged onto or past
// the fixed side) becomes that minimum, so the plane never mirrors or
// collapses.
#ifndef GLOSSEL_MANIPS_SCALE_FACTOR_HPP
#define GLOSSEL_MANIPS_SCALE_FACTOR_HPP

#include <cmath>

namespace glossel_manips {

inline float clampToMinScale(float f, float minScale) { return f < minScale ? minScale : f; }

inline float looseScaleFactor(float d, float e, float minScale) {
  float f = 1.0f;
  if (!(std::fabs(static_cast<double>(d)) < 0.0001) && !(std::fabs(static_cast<double>(e)) < 0.0001))
    f = d / e;
  return clampToMinScale(f, minScale);
}

inline float axisScaleFactor(float d, float e, float minScale) {
  float f = 1.0f;
  if (std::fabs(static_cast<double>(d)) > 0.00001 && std::fabs(static_cast<double>(e)) > 0.00001)
    f = d / e;
  return clampToMinScale(f, minScale);
}

}  // namespace glossel_manips

#endif
