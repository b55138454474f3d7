// The matrices of SoShadow: object transform, projection onto the plane,
// box placement, the lazy update and the bounding-box merge.  Defines
// SoShadow::updateXformNodes, computeObjectXform, computeShadowXform,
// computeObjectBboxXform and getBoundingBox.
#include <Inventor/SbBox3f.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SbXfBox3f.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include "glossel/manips/SoShadow.h"
#include "glossel/manips/full_path.hpp"
#include "glossel/manips/shadow_traversal.hpp"

namespace {

// Shared by every shadow of the process, used only from the thread that
// traverses the scene.  The matrix action lives as long as the process;
// the box action is replaced after each measurement that set a reset path
// (the action keeps that path).
SoGetMatrixAction *matrixAction = NULL;
SoGetBoundingBoxAction *bboxAction = NULL;

SoGetMatrixAction *theMatrixAction() {
  if (matrixAction == NULL) matrixAction = new SoGetMatrixAction(SbViewportRegion());
  return matrixAction;
}

// The light's component against the plane's normal below this hides the
// shadow (about 5 degrees above the plane for a unit light direction).
const float kGrazing = 0.087f;

}  // namespace

void SoShadow::updateXformNodes(void) {
  this->enableNotify(FALSE);
  if (!this->objectXformValid) this->computeObjectXform();
  if (!this->shadowXformValid) this->computeShadowXform();
  this->objectXformValid = TRUE;
  this->shadowXformValid = TRUE;
  this->enableNotify(TRUE);
}

void SoShadow::computeObjectXform(void) {
  SoMatrixTransform *xf =
      static_cast<SoMatrixTransform *>(this->getAnyPart("objectXform", TRUE, FALSE, FALSE));
  if (xf == NULL) return;
  const bool box = this->renderAsBox.getValue() != FALSE;
  SoPath *path = box ? this->transformPath : this->objectPath;
  SbMatrix m = SbMatrix::identity();
  if (path && glossel_manips::fullLength(path) > 0) {
    SoGetMatrixAction *ma = theMatrixAction();
    ma->apply(path);
    m = ma->getMatrix();
    if (!box) {
      // The object's node is traversed again as shadowedObject: take its
      // own transformation out.
      ma->apply(glossel_manips::fullTail(path));
      m.multLeft(ma->getInverse());
    }
  }
  xf->matrix.setValue(m);
}

void SoShadow::computeShadowXform(void) {
  const SbPlane plane = this->projectionPlane.getValue();
  const SbVec3f n = plane.getNormal();
  const float d = plane.getDistanceFromOrigin();
  const SbVec3f up(0.0f, 1.0f, 0.0f);

  SbMatrix toUp, fromUp;
  toUp.setRotate(SbRotation(n, up));
  fromUp.setRotate(SbRotation(up, n));
  SbMatrix down, back;
  down.setTranslate(SbVec3f(0.0f, -d, 0.0f));
  back.setTranslate(SbVec3f(0.0f, d, 0.0f));

  SbVec3f light;
  toUp.multDirMatrix(this->lightDir.getValue(), light);
  const SbVec3f towards = -light;
  const float k = up.dot(towards);

  SoSwitch *sw = static_cast<SoSwitch *>(this->shadowSwitch.getValue());
  if (!(k >= kGrazing)) {
    if (sw && sw->whichChild.getValue() != SO_SWITCH_NONE) sw->whichChild.setValue(SO_SWITCH_NONE);
    return;
  }
  if (sw && sw->whichChild.getValue() != SO_SWITCH_ALL) sw->whichChild.setValue(SO_SWITCH_ALL);

  // Along the light onto y = 0, keeping heightScale / k of the height.
  SbMatrix p;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) p[i][j] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float v = -towards[j] * up[i];
      if (i == j) {
        v += k;
        if (v < this->heightScale) v = this->heightScale;
      }
      p[i][j] = v;
    }
  }
  p[3][3] = k;

  SbMatrix s = toUp;
  s.multRight(down);
  s.multRight(p);
  s.multRight(back);
  s.multRight(fromUp);
  SoMatrixTransform *xf =
      static_cast<SoMatrixTransform *>(this->getAnyPart("shadowXform", TRUE, FALSE, FALSE));
  if (xf) xf->matrix.setValue(s);
}

void SoShadow::computeObjectBboxXform(void) {
  SoTransform *xf =
      static_cast<SoTransform *>(this->getAnyPart("shadowedObjectXf", TRUE, FALSE, FALSE));
  if (xf == NULL) return;
  SbVec3f center(0.0f, 0.0f, 0.0f), half(1.0f, 1.0f, 1.0f);
  if (this->objectPath && glossel_manips::fullLength(this->objectPath) > 0) {
    if (bboxAction == NULL) bboxAction = new SoGetBoundingBoxAction(SbViewportRegion());
    const bool reset = this->resetPath != NULL;
    if (reset)
      bboxAction->setResetPath(this->resetPath, this->resetBefore, SoGetBoundingBoxAction::ALL);
    bboxAction->apply(this->objectPath);
    const SbBox3f box = bboxAction->getXfBoundingBox().project();
    // An object with nothing to measure keeps the unit placement.
    if (!box.isEmpty()) {
      const SbVec3f lo = box.getMin(), hi = box.getMax();
      center = (lo + hi) * 0.5f;
      half = (hi - lo) * 0.5f;
    }
    if (reset) {
      delete bboxAction;
      bboxAction = NULL;
    }
  }
  if (xf->translation.getValue() != center) xf->translation.setValue(center);
  if (xf->scaleFactor.getValue() != half) xf->scaleFactor.setValue(half);
}

void SoShadow::getBoundingBox(SoGetBoundingBoxAction *action) {
  glossel_manips::ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  // The projection is not affine: the kit's extent enters the action only
  // as the axis-aligned box of the projected parts.
  SbXfBox3f kept = action->getXfBoundingBox();
  action->getXfBoundingBox().makeEmpty();
  action->getXfBoundingBox().setTransform(SbMatrix::identity());
  inherited::getBoundingBox(action);
  const SbBox3f mine = action->getXfBoundingBox().project();
  if (!mine.isEmpty()) kept.extendBy(SbXfBox3f(mine));
  // The merged box goes back as it is: extendBy would carry it through the
  // transformations above the kit once more, moving both the shadow (drawn
  // in world coordinates) and whatever the action had measured before.
  action->getXfBoundingBox() = kept;
}
