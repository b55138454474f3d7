// SoGestureDragger: gesture axis choice and box/world/pixel conversions.
// Defines SoGestureDragger::initClass, the constructor and destructor,
// getMouseGestureDirection, getIgnoreAxis,
// makeMinorAxisPerpendicularIfColinear, isColinear,
// getBoxPointInWorldSpace, getBoxDirInWorldSpace, getWorldPointInBoxSpace,
// getWorldPointInPixelSpace and SoGestureDragger::colinearThreshold.
#include "glossel/manips/SoGestureDragger.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/fields/SoSFNode.h>
#include <cmath>

#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoGestureDragger);

int SoGestureDragger::colinearThreshold = 4;

void SoGestureDragger::initClass(void) {
  if (SoGestureDragger::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoGestureDragger, SoDragger, "GestureDragger");
}

SoGestureDragger::SoGestureDragger(void) {
  SO_KIT_CONSTRUCTOR(SoGestureDragger);
  SO_KIT_INIT_INSTANCE();
}

SoGestureDragger::~SoGestureDragger(void) {}

namespace {

// The "surroundScale" part of the dragger, without making it: NULL when the
// catalogue has no such part or it is empty.  Coin's getPartToLocalMatrix
// cannot handle an empty part, and then box space is the local space.
bool hasSurroundScale(SoDragger *dragger) {
  SoField *f = dragger->getField("surroundScale");
  if (!f || !f->isOfType(SoSFNode::getClassTypeId())) return false;
  return static_cast<SoSFNode *>(f)->getValue() != NULL;
}

void boxToLocal(SoDragger *dragger, SbMatrix &toLocal, SbMatrix &fromLocal) {
  if (hasSurroundScale(dragger)) {
    dragger->getPartToLocalMatrix("surroundScale", toLocal, fromLocal);
  } else {
    toLocal.makeIdentity();
    fromLocal.makeIdentity();
  }
}

SbMatrix boxToWorld(SoDragger *dragger) {
  SbMatrix toLocal, fromLocal;
  boxToLocal(dragger, toLocal, fromLocal);
  SbMatrix m = toLocal;
  m.multRight(dragger->getLocalToWorldMatrix());
  return m;
}

}  // namespace

SbVec3f SoGestureDragger::getBoxPointInWorldSpace(const SbVec3f &p) {
  SbVec3f r;
  boxToWorld(this).multVecMatrix(p, r);
  return r;
}

SbVec3f SoGestureDragger::getBoxDirInWorldSpace(const SbVec3f &d) {
  SbVec3f r;
  boxToWorld(this).multDirMatrix(d, r);
  return r;
}

SbVec3f SoGestureDragger::getWorldPointInBoxSpace(const SbVec3f &p) {
  SbMatrix toLocal, fromLocal;
  boxToLocal(this, toLocal, fromLocal);
  SbMatrix m = this->getWorldToLocalMatrix();
  m.multRight(fromLocal);
  SbVec3f r;
  m.multVecMatrix(p, r);
  return r;
}

SbVec2f SoGestureDragger::getWorldPointInPixelSpace(const SbVec3f &p) {
  SbVec3f screen;
  this->getViewVolume().projectToScreen(p, screen);
  const SbVec2s size = this->getViewportRegion().getViewportSizePixels();
  return SbVec2f(screen[0] * static_cast<float>(size[0]),
                 screen[1] * static_cast<float>(size[1]));
}

int SoGestureDragger::getMouseGestureDirection(int xAllowed, int yAllowed, int zAllowed) {
  const SbVec3f start = this->getWorldStartingPoint();
  const SbVec2f origin = this->getWorldPointInPixelSpace(start);

  // World directions of the six box directions, negative end of each axis
  // first.
  SbVec3f dirs[6];
  for (int i = 0; i < 3; ++i) {
    SbVec3f unit(0.0f, 0.0f, 0.0f);
    unit[i] = -1.0f;
    dirs[2 * i] = this->getBoxDirInWorldSpace(unit);
    unit[i] = 1.0f;
    dirs[2 * i + 1] = this->getBoxDirInWorldSpace(unit);
  }
  // A tiny box: lengthen the directions so that their projections stay
  // apart from the starting point.
  bool tiny = false;
  for (const SbVec3f &d : dirs) {
    if (std::fabs(static_cast<double>(d.dot(d))) < 0.001) tiny = true;
  }
  if (tiny) {
    for (SbVec3f &d : dirs) d *= 1000.0f;
  }
  SbVec2f ends[3][2];
  for (int i = 0; i < 3; ++i) {
    ends[i][0] = this->getWorldPointInPixelSpace(start + dirs[2 * i]);
    ends[i][1] = this->getWorldPointInPixelSpace(start + dirs[2 * i + 1]);
  }

  const int ignore = getIgnoreAxis(ends, xAllowed, yAllowed, zAllowed);
  if (!xAllowed) {
    makeMinorAxisPerpendicularIfColinear(origin, ends, 1, 2);
  } else if (!yAllowed) {
    makeMinorAxisPerpendicularIfColinear(origin, ends, 0, 2);
  } else if (!zAllowed) {
    makeMinorAxisPerpendicularIfColinear(origin, ends, 0, 1);
  }

  const SbVec2s locater = this->getLocaterPosition();
  SbVec2f gesture(static_cast<float>(locater[0]) - origin[0],
                  static_cast<float>(locater[1]) - origin[1]);
  gesture.normalize();

  const int allowed[3] = {xAllowed, yAllowed, zAllowed};
  int best = -1;
  float bestValue = -2.0f;
  for (int i = 0; i < 3; ++i) {
    if (i == ignore || !allowed[i]) continue;
    for (int e = 0; e < 2; ++e) {
      SbVec2f v = ends[i][e] - origin;
      v.normalize();
      const float value = static_cast<float>(std::fabs(static_cast<double>(gesture.dot(v))));
      if (bestValue <= value) {
        best = i;
        bestValue = value;
      }
    }
  }
  return best;
}

int SoGestureDragger::getIgnoreAxis(SbVec2f axisEnds[3][2], int xAllowed, int yAllowed,
                                    int zAllowed) {
  if (!xAllowed) return 0;
  if (!yAllowed) return 1;
  if (!zAllowed) return 2;
  float len[3];
  for (int i = 0; i < 3; ++i) len[i] = (axisEnds[i][1] - axisEnds[i][0]).length();
  if (isColinear(axisEnds[0], axisEnds[1], colinearThreshold)) return len[0] < len[1] ? 0 : 1;
  if (isColinear(axisEnds[0], axisEnds[2], colinearThreshold)) return len[0] < len[2] ? 0 : 2;
  if (isColinear(axisEnds[1], axisEnds[2], colinearThreshold)) return len[1] < len[2] ? 1 : 2;
  return -1;
}

void SoGestureDragger::makeMinorAxisPerpendicularIfColinear(SbVec2f origin,
                                                            SbVec2f axisEnds[3][2], int a,
                                                            int b) {
  if (!isColinear(axisEnds[a], axisEnds[b], 1)) return;
  const float la = (axisEnds[a][1] - axisEnds[a][0]).length();
  const float lb = (axisEnds[b][1] - axisEnds[b][0]).length();
  const int major = lb < la ? a : b;
  const int minor = lb < la ? b : a;
  const SbVec2f d0 = axisEnds[major][0] - origin;
  const SbVec2f d1 = axisEnds[major][1] - origin;
  axisEnds[minor][0] = origin + SbVec2f(-d0[1], d0[0]);
  axisEnds[minor][1] = origin + SbVec2f(-d1[1], d1[0]);
}

int SoGestureDragger::isColinear(SbVec2f line[2], SbVec2f points[2], int threshold) {
  float dx = line[0][0] - line[1][0];
  if (dx == 0.0f) dx = 0.0001f;
  const float dy = line[0][1] - line[1][1];
  const float m = dy / dx;
  const float c = line[0][1] - m * line[0][0];
  const float n = sqrtf(m * m + 1.0f);
  for (int i = 0; i < 2; ++i) {
    const float dist = std::fabs(-m * points[i][0] + points[i][1] - c) / n;
    if (static_cast<float>(threshold) < dist) return 0;
  }
  return 1;
}
