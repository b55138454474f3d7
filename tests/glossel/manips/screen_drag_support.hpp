// Shared pieces of the screen-plane and screen-compound dragger tests: part
// access, the switch rows of the gesture, and an independent computation
// of where a pixel's ray meets the plane facing the harness camera.
#ifndef TESTS_GLOSSEL_MANIPS_SCREEN_DRAG_SUPPORT_HPP
#define TESTS_GLOSSEL_MANIPS_SCREEN_DRAG_SUPPORT_HPP

#include <Inventor/SbLinear.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoSwitch.h>
#include <cmath>
#include <ostream>

#include "scene_harness.hpp"

namespace glossel_manips_test {

template <class T>
T *partOf(SoBaseKit *kit, const char *name) {
  SoField *f = kit->getField(name);
  if (!f || !f->isOfType(SoSFNode::getClassTypeId())) return nullptr;
  return static_cast<T *>(static_cast<SoSFNode *>(f)->getValue());
}

// The six switches of a screen-plane dragger, in the order translator,
// feedback, anti-squish, x axis, y axis, in/out.
struct SwitchRow {
  int translator, feedback, antiSquish, x, y, inOut;
  bool operator==(const SwitchRow &o) const {
    return translator == o.translator && feedback == o.feedback && antiSquish == o.antiSquish &&
           x == o.x && y == o.y && inOut == o.inOut;
  }
};
inline std::ostream &operator<<(std::ostream &os, const SwitchRow &r) {
  return os << "{" << r.translator << " " << r.feedback << " " << r.antiSquish << " " << r.x << " "
            << r.y << " " << r.inOut << "}";
}
const SwitchRow kIdle{0, 0, -1, -1, -1, -1};
const SwitchRow kFree{1, 1, -1, 0, 0, -1};
const SwitchRow kShiftPending{1, 1, -1, 1, 1, -1};
const SwitchRow kShiftHorizontal{1, 1, -1, 0, -1, -1};
const SwitchRow kShiftVertical{1, 1, -1, -1, 0, -1};
const SwitchRow kControl{1, 1, -1, -1, -1, -3};

inline int switchOf(SoBaseKit *kit, const char *name) {
  SoSwitch *s = partOf<SoSwitch>(kit, name);
  return s ? s->whichChild.getValue() : -99;
}
inline SwitchRow rowOf(SoBaseKit *kit) {
  return SwitchRow{switchOf(kit, "translatorSwitch"),    switchOf(kit, "feedbackSwitch"),
                   switchOf(kit, "axisFeedbackAntiSquishSwitch"),
                   switchOf(kit, "xAxisFeedbackSwitch"), switchOf(kit, "yAxisFeedbackSwitch"),
                   switchOf(kit, "inOutFeedbackSwitch")};
}

// The harness camera in its initial place: eye (0, 0, 10) looking down -z
// with y up; perspective with a 45 degree height angle, orthographic 10
// units high, in a square viewport.
const SbVec3f kEye(0.0f, 0.0f, 10.0f);
const SbVec3f kView(0.0f, 0.0f, -1.0f);

// Where the ray of pixel px meets the plane z = start z (the plane facing
// that camera through start), computed from the camera's definition.
inline SbVec3f planeHit(const SceneHarness &h, SceneHarness::CameraKind kind, SbVec2s px,
                        const SbVec3f &start) {
  SoLocation2Event e;
  e.setPosition(px);
  const SbVec2f n = e.getNormalizedPosition(h.viewport());
  const double sx = 2.0 * n[0] - 1.0, sy = 2.0 * n[1] - 1.0;
  if (kind == SceneHarness::ORTHOGRAPHIC)
    return SbVec3f(static_cast<float>(5.0 * sx), static_cast<float>(5.0 * sy), start[2]);
  const double t = std::tan(M_PI / 8.0);
  const double depth = 10.0 - start[2];  // along -z from the eye
  return SbVec3f(static_cast<float>(sx * t * depth), static_cast<float>(sy * t * depth), start[2]);
}

}  // namespace glossel_manips_test

#endif
