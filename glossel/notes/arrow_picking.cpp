// Ray picking of the arrow, part by part and analytically.  Defines
// NkArrow::rayPick, rayPickConeHead, rayPickCylShaft, rayPickSphereTail,
// rayPickLineShaft, rayPickLineHead and intersectInfiniteCone.
#include <Inventor/SbCylinder.h>
#include <Inventor/SbLine.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbSphere.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoMaterialBindingElement.h>
#include <cmath>

#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowDetail.h"
#include "glossel/notes/arrow_tessellation.hpp"

namespace {

// Offers point to the action when it lies between the clipping planes;
// an accepted point gets its normal and a detail naming the part.  The
// picked point, or null.
SoPickedPoint *offer(SoRayPickAction *action, NkArrow *arrow, const SbVec3f &point,
                     const SbVec3f &normal, int part) {
  if (!action->isBetweenPlanes(point)) return nullptr;
  SoPickedPoint *pp = action->addIntersection(point);
  if (!pp) return nullptr;
  pp->setObjectNormal(normal);
  NkArrowDetail *detail = new NkArrowDetail;
  detail->part = part;
  pp->setDetail(detail, arrow);
  return pp;
}

const SbVec3f kUp(0.0f, 1.0f, 0.0f);
const SbVec3f kFacing(0.0f, 0.0f, 1.0f);

}  // namespace

void NkArrow::rayPick(SoRayPickAction *action) {
  if (!this->shouldRayPick(action)) return;
  const unsigned p = glossel_notes::arrow_forms::effectiveParts(*this);
  switch (this->type.getValue()) {
    case ARROW:
      if (p & HEAD) this->rayPickConeHead(action);
      if (p & SHAFT) this->rayPickCylShaft(action);
      break;
    case LINE_ARROW:
      if (p & HEAD) this->rayPickLineHead(action);
      if (p & SHAFT) this->rayPickLineShaft(action);
      break;
    case PUSHPIN:
      if (p & TAIL) this->rayPickSphereTail(action);
      if (p & SHAFT) this->rayPickLineShaft(action);
      break;
    default:
      break;
  }
}

SbBool NkArrow::intersectInfiniteCone(const SbLine &line, SbVec3f &enter, SbVec3f &exit) const {
  const float sx = 1.0f / this->headRadius.getValue();
  const float sy = 1.0f / this->headLength.getValue();
  const SbVec3f &pos = line.getPosition(), &dir = line.getDirection();
  const SbVec3f p(pos[0] * sx, pos[1] * sy, pos[2] * sx);
  const SbVec3f d(dir[0] * sx, dir[1] * sy, dir[2] * sx);
  const float a = d[0] * d[0] - d[1] * d[1] + d[2] * d[2];
  const float b = 2.0f * (p[0] * d[0] - p[1] * d[1] + p[2] * d[2]);
  const float c = p[0] * p[0] - p[1] * p[1] + p[2] * p[2];
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return FALSE;
  const float s = std::sqrt(disc);
  float t0, t1;
  if (b > 0.0f) {
    t0 = -2.0f * c / (s + b);
    t1 = -(s + b) / (2.0f * a);
  } else {
    t0 = 2.0f * c / (s - b);
    t1 = (s - b) / (2.0f * a);
  }
  enter = pos + t0 * dir;
  exit = pos + t1 * dir;
  return TRUE;
}

void NkArrow::rayPickConeHead(SoRayPickAction *action) {
  this->computeObjectSpaceRay(action);
  const SbLine &line = action->getLine();
  SbVec3f ends[2];
  if (!this->intersectInfiniteCone(line, ends[0], ends[1])) return;
  const float h = this->headLength.getValue(), r = this->headRadius.getValue();
  int hits = 0;
  for (const SbVec3f &q : ends) {
    // A root at infinity (a ray along a cone line) fails this test.
    if (!(q[1] >= 0.0f && q[1] <= h)) continue;
    ++hits;
    SbVec3f n(q[0] * q[1], -(q[0] * q[0] + q[2] * q[2]), q[1] * q[2]);
    n.normalize();
    offer(action, this, q, n, HEAD);
  }
  if (hits < 2) {
    SbVec3f q;
    if (SbPlane(kUp, h).intersect(line, q) && q[0] * q[0] + q[2] * q[2] <= r * r) {
      offer(action, this, q, kUp, HEAD);
    }
  }
}

void NkArrow::rayPickCylShaft(SoRayPickAction *action) {
  this->computeObjectSpaceRay(action);
  const SbLine &line = action->getLine();
  const int binding = SoMaterialBindingElement::get(action->getState());
  const bool perPart = binding == SoMaterialBindingElement::PER_PART ||
                       binding == SoMaterialBindingElement::PER_PART_INDEXED;
  const float r = this->shaftRadius.getValue();
  const float h = this->headLength.getValue(), len = this->length.getValue();
  SbVec3f ends[2];
  const SbCylinder cylinder(SbLine(SbVec3f(0.0f, 0.0f, 0.0f), kUp), r);
  if (!cylinder.intersect(line, ends[0], ends[1])) return;
  int hits = 0;
  for (const SbVec3f &q : ends) {
    if (!(q[1] >= h && q[1] <= len)) continue;
    ++hits;
    SbVec3f n(q[0], 0.0f, q[2]);
    n.normalize();
    SoPickedPoint *pp = offer(action, this, q, n, SHAFT);
    if (pp && perPart) pp->setMaterialIndex(1);
  }
  if (hits < 2) {
    SbVec3f q;
    if (SbPlane(kUp, len).intersect(line, q) && q[0] * q[0] + q[2] * q[2] <= r * r) {
      SoPickedPoint *pp = offer(action, this, q, kUp, SHAFT);
      if (pp && perPart) pp->setMaterialIndex(1);
    }
  }
}

void NkArrow::rayPickSphereTail(SoRayPickAction *action) {
  this->computeObjectSpaceRay(action);
  const SbLine &line = action->getLine();
  const float r = this->tailDiameter.getValue() / 2.0f;
  const SbVec3f centre(0.0f, this->length.getValue() - r, 0.0f);
  SbVec3f ends[2];
  if (!SbSphere(centre, r).intersect(line, ends[0], ends[1])) return;
  for (const SbVec3f &q : ends) {
    SbVec3f n = q - centre;
    n.normalize();
    offer(action, this, q, n, TAIL);
  }
}

void NkArrow::rayPickLineShaft(SoRayPickAction *action) {
  this->computeObjectSpaceRay(action);
  const float top =
      this->length.getValue() - this->tailDiameter.getValue() - this->headLength.getValue();
  SbVec3f q;
  if (action->intersect(SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(0.0f, top, 0.0f), q)) {
    offer(action, this, q, kFacing, SHAFT);
  }
}

void NkArrow::rayPickLineHead(SoRayPickAction *action) {
  this->computeObjectSpaceRay(action);
  for (int i = 0; i < 14; ++i) {
    if (i == 8) continue;  // the two strokes are not joined
    SbVec3f q;
    if (!action->intersect(lineHeadCoords[i], lineHeadCoords[i + 1], q)) continue;
    if (offer(action, this, q, kFacing, HEAD)) return;
  }
}
