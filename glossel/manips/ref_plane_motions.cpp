// The motions of SoRefPlaneDragger: translation and normal snapping,
// rotation and scaling.  Defines SoRefPlaneDragger::translateInit,
// translateDrag, normalSnapInit, normalSnapDrag, rotateInit, rotateDrag,
// rotateConstrainedDiscDrag, getConstrainedRotationAxis, loose2DScaleInit,
// loose2DScaleDrag, scaleInit and scaleDrag.
//
// Every routine changes the dragger only through its motion matrix.
// Translation, snapping and scaling rebuild it from the start motion
// matrix at each step; rotation appends one step at a time to
// prevMotionMatrix.
#include "glossel/manips/SoRefPlaneDragger.h"

#include <Inventor/SbLine.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbSphere.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoPickedPointList.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/projectors/SbLineProjector.h>
#include <Inventor/projectors/SbPlaneProjector.h>
#include <Inventor/projectors/SbSphereSectionProjector.h>
#include <cmath>

#include "glossel/manips/full_path.hpp"
#include "glossel/manips/scale_factor.hpp"

namespace {

// Box axis i (0 x, 1 y, 2 z) as a unit world direction.
SbVec3f boxAxis(SoRefPlaneDragger *d, int i) {
  SbVec3f unit(0.0f, 0.0f, 0.0f);
  unit[i < 0 || i > 2 ? 2 : i] = 1.0f;
  SbVec3f a = d->getBoxDirInWorldSpace(unit);
  a.normalize();
  return a;
}

// The part-to-local matrix of surroundScale: the identity while the part
// is empty, box space then being the dragger's local space.
SbMatrix surroundToLocal(SoRefPlaneDragger *d) {
  SbMatrix toLocal = SbMatrix::identity();
  SoField *f = d->getField("surroundScale");
  if (f && f->isOfType(SoSFNode::getClassTypeId()) && static_cast<SoSFNode *>(f)->getValue()) {
    SbMatrix fromLocal;
    d->getPartToLocalMatrix("surroundScale", toLocal, fromLocal);
  }
  return toLocal;
}

bool isFinite(const SbMatrix &m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

// The point of the line through c along unit direction n closest to p.
SbVec3f closestOnAxis(const SbVec3f &c, const SbVec3f &n, const SbVec3f &p) {
  return SbLine(c, c + n).getClosestPoint(p);
}

}  // namespace

// ---- translation -------------------------------------------------------

SbBool SoRefPlaneDragger::translateInit(void) {
  const SbVec3f p0 = this->getWorldStartingPoint();
  const SbVec3f n = boxAxis(this, 1);
  this->planeProjector->setPlane(SbPlane(n, p0));
  this->planeProjector->setWorkingSpace(SbMatrix::identity());
  if (this->ctrlDown) {
    this->lineProjector->setLine(SbLine(p0, p0 + n));
    this->lineProjector->setWorkingSpace(SbMatrix::identity());
  }
  return TRUE;
}

SbBool SoRefPlaneDragger::translateDrag(void) {
  const SbViewVolume &vv = this->getViewVolume();
  const SbVec2f cursor = this->getNormalizedLocaterPosition();
  this->planeProjector->setViewVolume(vv);
  SbVec3f hit;
  if (!this->ctrlDown) {
    hit = this->planeProjector->project(cursor);
    this->worldRestartPoint = hit;
  } else {
    // Along the normal; the plane of a later restart moves with it, so a
    // released Control goes on from the point under the cursor there.
    this->lineProjector->setViewVolume(vv);
    hit = this->lineProjector->project(cursor);
    const SbVec3f n = this->planeProjector->getPlane().getNormal();
    this->planeProjector->setPlane(SbPlane(n, hit));
    this->worldRestartPoint = this->planeProjector->project(cursor);
  }
  SbVec3f motion = hit - this->getWorldStartingPoint();
  if (this->constrained && !this->ctrlDown) {
    if (this->constraintAxis == -1) {
      if (!this->isAdequateConstraintMotion()) return FALSE;
      this->constraintAxis = this->getMouseGestureDirection(TRUE, FALSE, TRUE);
      this->setFeedback();
    }
    const SbVec3f a = boxAxis(this, this->constraintAxis == 0 ? 0 : this->constraintAxis == 1 ? 1 : 2);
    motion = a * a.dot(motion);
  } else {
    this->constraintAxis = -1;
  }
  const SbMatrix worldToLocal = this->getWorldToLocalMatrix();
  this->setMotionMatrix(
      SoDragger::appendTranslation(this->getStartMotionMatrix(), motion, &worldToLocal));
  return TRUE;
}

// ---- normal snapping ----------------------------------------------------

SbBool SoRefPlaneDragger::normalSnapInit(void) {
  this->snapStartNormal = boxAxis(this, 1);
  this->snapStartCenter = this->getBoxPointInWorldSpace(SbVec3f(0.0f, 0.0f, 0.0f));
  this->snapWorldToLocal = this->getWorldToLocalMatrix();
  SoCoordinate3 *line = static_cast<SoCoordinate3 *>(
      this->getAnyPart("normalSnapperFeedbackCoord3", TRUE, FALSE, FALSE));
  if (line && line->isOfType(SoCoordinate3::getClassTypeId())) {
    line->point.set1Value(0, SbVec3f(0.0f, 0.0f, 0.0f));
    line->point.set1Value(1, SbVec3f(0.0f, 0.0f, 0.0f));
  }
  return TRUE;
}

SbBool SoRefPlaneDragger::normalSnapDrag(void) {
  SoCoordinate3 *line = static_cast<SoCoordinate3 *>(
      this->getAnyPart("normalSnapperFeedbackCoord3", TRUE, FALSE, FALSE));
  if (line && !line->isOfType(SoCoordinate3::getClassTypeId())) line = NULL;

  // The nearest surface along the cursor ray that is not this dragger's.
  const SoPickedPoint *target = NULL;
  SoHandleEventAction *ha = this->getHandleEventAction();
  if (ha) {
    const SoPickedPointList &picks = ha->getPickedPointList();
    for (int i = 0; i < picks.getLength(); ++i) {
      const SoPickedPoint *pp = picks[i];
      if (pp == NULL) continue;
      const SoPath *path = pp->getPath();
      if (path == NULL || glossel_manips::fullContains(path, this)) continue;
      target = pp;
      break;
    }
  }

  if (target) {
    if (line) {
      line->point.set1Value(0, SbVec3f(0.0f, 0.0f, 0.0f));
      line->point.set1Value(1, SbVec3f(0.0f, 0.0f, 0.0f));
    }
    SbVec3f normal = target->getNormal();
    normal.normalize();
    const SbRotation r(this->snapStartNormal, normal);
    // The turn about the start centre also carries the grabbed point off
    // its place; the translation makes up for it, so that the grabbed
    // point lands on the surface point.
    const SbVec3f start = this->getWorldStartingPoint();
    SbVec3f turned;
    r.multVec(start - this->snapStartCenter, turned);
    const SbVec3f motion = target->getPoint() - (this->snapStartCenter + turned);
    SbMatrix m = SoDragger::appendTranslation(this->getStartMotionMatrix(), motion,
                                              &this->snapWorldToLocal);
    m = SoDragger::appendRotation(m, r, this->snapStartCenter, &this->snapWorldToLocal);
    if (isFinite(m)) this->setMotionMatrix(m);
  } else if (line) {
    // The rubber band from the plane's centre to the cursor, both ends on
    // the plane across the view at the near distance.
    const SbViewVolume &vv = this->getViewVolume();
    SbVec3f s;
    vv.projectToScreen(this->getBoxPointInWorldSpace(SbVec3f(0.0f, 0.0f, 0.0f)), s);
    const float nearDist = vv.getNearDist();
    const SbVec3f e0 = vv.getPlanePoint(nearDist, SbVec2f(s[0], s[1]));
    const SbVec3f e1 = vv.getPlanePoint(nearDist, this->getNormalizedLocaterPosition());
    line->point.set1Value(0, this->getWorldPointInBoxSpace(e0));
    line->point.set1Value(1, this->getWorldPointInBoxSpace(e1));
  }
  return TRUE;
}

// ---- rotation -----------------------------------------------------------

int SoRefPlaneDragger::getConstrainedRotationAxis(void) {
  switch (this->currentState) {
    case ROTATE_RIGHT:
    case ROTATE_LEFT:
      return this->ctrlDown ? 1 : 2;
    case ROTATE_FRONT:
    case ROTATE_BACK:
      return this->ctrlDown ? 1 : 0;
    default:
      return -1;
  }
}

SbBool SoRefPlaneDragger::rotateInit(void) {
  const SbVec3f p0 = this->getWorldStartingPoint();
  const SbVec3f c = this->getBoxPointInWorldSpace(SbVec3f(0.0f, 0.0f, 0.0f));
  this->sphereProjector->setSphere(SbSphere(c, (p0 - c).length()));
  this->sphereProjector->setViewVolume(this->getViewVolume());
  this->sphereProjector->setWorkingSpace(SbMatrix::identity());
  this->sphereProjector->setFront(this->sphereProjector->isPointInFront(p0));
  this->prevRotatePoint = this->sphereProjector->project(this->getNormalizedLocaterPosition());
  this->prevMotionMatrix = this->getMotionMatrix();
  return TRUE;
}

SbBool SoRefPlaneDragger::rotateDrag(void) {
  this->sphereProjector->setViewVolume(this->getViewVolume());
  const SbVec3f p = this->sphereProjector->project(this->getNormalizedLocaterPosition());
  this->worldRestartPoint = p;
  const SbRotation rot = this->sphereProjector->getRotation(this->prevRotatePoint, p);
  const SbVec3f c = this->getBoxPointInWorldSpace(SbVec3f(0.0f, 0.0f, 0.0f));
  const SbMatrix worldToLocal = this->getWorldToLocalMatrix();
  const SbMatrix m = SoDragger::appendRotation(this->prevMotionMatrix, rot, c, &worldToLocal);
  if (!isFinite(m)) return TRUE;
  this->prevRotatePoint = p;
  this->prevMotionMatrix = m;
  this->setMotionMatrix(m);
  return TRUE;
}

SbBool SoRefPlaneDragger::rotateConstrainedDiscDrag(void) {
  const SbVec3f p0 = this->getWorldStartingPoint();
  const SbVec3f c = this->getBoxPointInWorldSpace(SbVec3f(0.0f, 0.0f, 0.0f));
  const int a = this->getConstrainedRotationAxis();
  if (a != this->constraintAxis) {
    // The disc through the start point, across the axis.
    this->constraintAxis = a;
    const SbVec3f ax = boxAxis(this, a == 0 ? 0 : a == 1 ? 1 : 2);
    const SbVec3f q = closestOnAxis(c, ax, p0);
    this->planeProjector->setViewVolume(this->getViewVolume());
    this->planeProjector->setWorkingSpace(SbMatrix::identity());
    this->planeProjector->setPlane(SbPlane(ax, q));
  }
  const SbVec3f p = this->planeProjector->project(this->getNormalizedLocaterPosition());
  this->worldRestartPoint = p;
  const SbVec3f n = this->planeProjector->getPlane().getNormal();
  const SbVec3f o = closestOnAxis(c, n, p0);
  SbVec3f u = this->prevRotatePoint - o;
  SbVec3f w = p - o;
  u -= n * u.dot(n);
  w -= n * w.dot(n);
  // A point on the axis has no angle about it: that step turns nothing.
  // When only the previous point was on it, the new point is where the
  // next step measures from.
  if (!(w.length() > 1e-6f)) return TRUE;
  if (!(u.length() > 1e-6f)) {
    this->prevRotatePoint = p;
    return TRUE;
  }
  u.normalize();
  w.normalize();
  const SbRotation rot(u, w);
  const SbMatrix worldToLocal = this->getWorldToLocalMatrix();
  const SbMatrix m = SoDragger::appendRotation(this->prevMotionMatrix, rot, c, &worldToLocal);
  if (!isFinite(m)) return TRUE;
  this->prevRotatePoint = p;
  this->prevMotionMatrix = m;
  this->setMotionMatrix(m);
  return TRUE;
}

// ---- scaling --------------------------------------------------------------

SbBool SoRefPlaneDragger::loose2DScaleInit(void) {
  const SbVec3f sb = this->getWorldPointInBoxSpace(this->getWorldStartingPoint());
  this->planeProjector->setPlane(SbPlane(SbVec3f(0.0f, 1.0f, 0.0f), sb));
  return TRUE;
}

SbBool SoRefPlaneDragger::loose2DScaleDrag(void) {
  const SbMatrix toLocal = surroundToLocal(this);
  SbMatrix boxToWorld = toLocal;
  boxToWorld.multRight(this->getLocalToWorldMatrix());
  this->planeProjector->setViewVolume(this->getViewVolume());
  this->planeProjector->setWorkingSpace(boxToWorld);
  const SbVec3f nb = this->planeProjector->project(this->getNormalizedLocaterPosition());
  const SbVec3f sb = this->getWorldPointInBoxSpace(this->getWorldStartingPoint());
  this->worldRestartPoint = this->getBoxPointInWorldSpace(nb);

  // The corner opposite the grabbed one, or the centre with Control.
  SbVec3f c(0.0f, 0.0f, 0.0f);
  if (!this->ctrlDown) {
    switch (this->currentState) {
      case SCALE_CORNER_1: c.setValue(-1.0f, 0.0f, -1.0f); break;
      case SCALE_CORNER_2: c.setValue(-1.0f, 0.0f, 1.0f); break;
      case SCALE_CORNER_3: c.setValue(1.0f, 0.0f, -1.0f); break;
      case SCALE_CORNER_4: c.setValue(1.0f, 0.0f, 1.0f); break;
      default: break;
    }
  }
  const float minScale = SoDragger::getMinScale();
  const SbVec3f scale(glossel_manips::looseScaleFactor(nb[0] - c[0], sb[0] - c[0], minScale), 1.0f,
                      glossel_manips::looseScaleFactor(nb[2] - c[2], sb[2] - c[2], minScale));
  const SbMatrix m = SoDragger::appendScale(this->getStartMotionMatrix(), scale, c, &toLocal);
  if (isFinite(m)) this->setMotionMatrix(m);
  return TRUE;
}

SbBool SoRefPlaneDragger::scaleInit(void) {
  this->lineProjector->setLine(
      SbLine(this->getBoxPointInWorldSpace(SbVec3f(0.0f, 0.0f, 0.0f)), this->getWorldStartingPoint()));
  this->lineProjector->setWorkingSpace(SbMatrix::identity());
  switch (this->currentState) {
    case SCALE_RIGHT:
    case SCALE_LEFT:
      this->constraintAxis = 0;
      this->setHighlights();
      break;
    case SCALE_FRONT:
    case SCALE_BACK:
      this->constraintAxis = 2;
      this->setHighlights();
      break;
    default:
      break;
  }
  return TRUE;
}

SbBool SoRefPlaneDragger::scaleDrag(void) {
  if (this->constraintAxis == -1) {
    if (!this->isAdequateConstraintMotion()) return FALSE;
    this->constraintAxis = this->getMouseGestureDirection(TRUE, FALSE, TRUE);
    this->setHighlights();
  }
  const SbVec3f start = this->getWorldStartingPoint();
  const SbVec3f sb = this->getWorldPointInBoxSpace(start);
  const int s = this->currentState;
  SbVec3f c = sb;
  if (this->constraintAxis == 0) {
    if (this->ctrlDown)
      c[0] = 0.0f;
    else if (s == SCALE_CORNER_1 || s == SCALE_CORNER_2 || s == SCALE_RIGHT)
      c[0] = -1.0f;
    else if (s == SCALE_CORNER_3 || s == SCALE_CORNER_4 || s == SCALE_LEFT)
      c[0] = 1.0f;
  } else if (this->constraintAxis == 2) {
    if (this->ctrlDown)
      c[2] = 0.0f;
    else if (s == SCALE_CORNER_1 || s == SCALE_CORNER_3 || s == SCALE_FRONT)
      c[2] = -1.0f;
    else if (s == SCALE_CORNER_2 || s == SCALE_CORNER_4 || s == SCALE_BACK)
      c[2] = 1.0f;
  }
  const SbVec3f cw = this->getBoxPointInWorldSpace(c);
  this->lineProjector->setViewVolume(this->getViewVolume());
  this->lineProjector->setLine(SbLine(cw, start));
  const SbVec3f p = this->lineProjector->project(this->getNormalizedLocaterPosition());
  const SbVec3f nb = this->getWorldPointInBoxSpace(p);
  this->worldRestartPoint = p;
  const float minScale = SoDragger::getMinScale();
  SbVec3f scale;
  for (int i = 0; i < 3; ++i) scale[i] = glossel_manips::axisScaleFactor(nb[i] - c[i], sb[i] - c[i], minScale);
  const SbMatrix toLocal = surroundToLocal(this);
  const SbMatrix m = SoDragger::appendScale(this->getStartMotionMatrix(), scale, c, &toLocal);
  if (isFinite(m)) this->setMotionMatrix(m);
  return TRUE;
}
