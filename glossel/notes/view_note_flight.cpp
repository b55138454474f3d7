// The camera flight of the view note: NkViewNote::interpolateNewView.
//
// At eased fraction s the focal point moves on the line from the start
// focal point F0 to the stored one F1, and the camera swings on an arc
// around their midpoint M from the start position to the stored one, its
// distance to M changing linearly.  The camera looks from its position at
// the current focal point.  Vectors that lose their direction (a position
// at M, or the camera at its focal point when the focal distance is 0)
// fall back to the straight line between the positions and to the
// interpolated view directions, so no step is NaN; the last step sets the
// stored view itself.
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <cmath>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkViewNote.h"

namespace {

// Below this a length has no direction.
const float kTiny = 0.0001f;

SbVec3f row(const SbMatrix &m, int i) { return SbVec3f(m[i][0], m[i][1], m[i][2]); }

// A unit vector in some direction perpendicular to unit vector z.
SbVec3f anyPerpendicular(const SbVec3f &z) {
  const SbVec3f h = std::fabs(z[1]) > 0.9999f ? SbVec3f(0, 0, 1) : SbVec3f(0, 1, 0);
  SbVec3f x = h.cross(z);
  x.normalize();
  return x;
}

void setHeight(SoCamera *camera, float value) {
  if (camera->isOfType(SoPerspectiveCamera::getClassTypeId()))
    static_cast<SoPerspectiveCamera *>(camera)->heightAngle.setValue(value);
  else if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
    static_cast<SoOrthographicCamera *>(camera)->height.setValue(value);
}

}  // namespace

void NkViewNote::interpolateNewView(float t) {
  if (alreadyInPlace) {
    alreadyInPlace = 0;
    setInterpMode(0);
    return;
  }
  SoCamera *camera = sceneCamera();
  if (camera == nullptr) return;
  const float target = targetHeightFor(camera);
  if (t >= 1.0f) {
    camera->position.setValue(position.getValue());
    camera->orientation.setValue(orientation.getValue());
    camera->focalDistance.setValue(focalDistance.getValue());
    setHeight(camera, target);
    return;
  }
  const float s = static_cast<float>(0.5 - std::cos(M_PI * static_cast<double>(t)) * 0.5);

  SbMatrix endOrientation;
  orientation.getValue().getValue(endOrientation);
  const SbVec3f d0 = -row(startOrientation, 2), u0 = row(startOrientation, 1);
  const SbVec3f d1 = -row(endOrientation, 2), u1 = row(endOrientation, 1);

  const SbVec3f p0 = startPosition, p1 = position.getValue();
  const float f0 = startFocalDistance, f1 = focalDistance.getValue();
  const SbVec3f F0 = p0 + d0 * f0;
  const SbVec3f F1 = p1 + d1 * f1;
  const SbVec3f M = F0 + (F1 - F0) * 0.5f;
  const SbVec3f Fs = F0 + (F1 - F0) * s;
  const float focal = f0 + (f1 - f0) * s;

  SbVec3f a = p0 - M, b = p1 - M;
  const float r0 = a.length(), r1 = b.length();
  SbVec3f P;
  if (r0 < kTiny || r1 < kTiny) {
    // An arm with no direction: no arc to swing on.
    P = p0 + (p1 - p0) * s;
  } else {
    a /= r0;
    b /= r1;
    SbVec3f n = a.cross(b);
    if (n.length() < kTiny) {
      const SbVec3f h = std::fabs(a[1]) > 0.9999f ? SbVec3f(0, 0, 1) : SbVec3f(0, 1, 0);
      n = a.cross(a.cross(h));
    }
    n.normalize();
    const SbVec3f w = a.cross(n);
    const float theta = std::atan2(b.dot(w), b.dot(a));
    const float phi = theta * s;
    P = M + (a * std::cos(phi) + w * std::sin(phi)) * (r0 + (r1 - r0) * s);
  }

  // The camera's z axis points away from what it looks at.
  SbVec3f z = P - Fs;
  if (z.length() < kTiny) {
    z = -(d0 + (d1 - d0) * s);
    if (z.length() < kTiny) z = lastAxisZ;
  }
  z.normalize();
  const SbVec3f up = u0 + (u1 - u0) * s;
  SbVec3f x = up.cross(z);
  if (x.length() < kTiny) {
    // No up to go by: keep the last step's x axis, made square to z.
    x = lastAxisX - z * lastAxisX.dot(z);
    if (x.length() < kTiny) x = anyPerpendicular(z);
  }
  x.normalize();
  SbVec3f y = z.cross(x);
  y.normalize();
  lastAxisZ = z;
  lastAxisX = x;
  const SbMatrix m(x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, z[0], z[1], z[2], 0, 0, 0, 0, 1);

  camera->position.setValue(P);
  camera->orientation.setValue(SbRotation(m));
  camera->focalDistance.setValue(focal);
  setHeight(camera, startHeight + (target - startHeight) * s);
}
