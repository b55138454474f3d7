// SoRotateJackDragger: the rotate-jack dragger, its parts, field
// connections, gestures, projectors and feedback.  Defines
// SoRotateJackDragger::initClass, the constructor and destructor,
// geomBuffer and every operation of the class.
#include "glossel/manips/SoRotateJackDragger.h"
#include "glossel/manips/sensor_connections.hpp"

#include <Inventor/SbLine.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbSphere.h>
#include <Inventor/SbCylinder.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/projectors/SbCylinderPlaneProjector.h>
#include <Inventor/projectors/SbPlaneProjector.h>
#include <Inventor/projectors/SbSphereSectionProjector.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <cmath>

#include "glossel/manips/dragger_restart.hpp"
#include "glossel/manips/full_path.hpp"
#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoRotateJackDragger);

// The default scene as ASCII text (the bytes of
// glossel/manips/rotateJackDragger.iv, without a terminating NUL).
const unsigned char SoRotateJackDragger::geomBuffer[11413] = {
#include "glossel/manips/rotateJackDragger_iv.hpp"
};

namespace {
// The same bytes once more, only to check that the declared size is the
// file's (a shorter file would leave zero bytes at the end of the buffer).
[[maybe_unused]] const unsigned char kGeomText[] = {
#include "glossel/manips/rotateJackDragger_iv.hpp"
};
static_assert(sizeof(kGeomText) == sizeof(SoRotateJackDragger::geomBuffer),
              "geomBuffer's size must be that of rotateJackDragger.iv");
}  // namespace

void SoRotateJackDragger::initClass(void) {
  if (SoRotateJackDragger::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoRotateJackDragger, SoGestureDragger, "RotateJackDragger");
}

namespace {

typedef SoRotateJackDragger RJ;

// Names of the switches that the feedback hides, in the order it hides
// them.
const char *const kFeedbackSwitches[13] = {
    "xAxisFeedbackSwitch",    "yAxisFeedbackSwitch",    "zAxisFeedbackSwitch",
    "posXWallFeedbackSwitch", "posYWallFeedbackSwitch", "posZWallFeedbackSwitch",
    "negXWallFeedbackSwitch", "negYWallFeedbackSwitch", "negZWallFeedbackSwitch",
    "circleFeedbackTransformSwitch", "xCircleFeedbackSwitch", "yCircleFeedbackSwitch",
    "zCircleFeedbackSwitch"};

// The box axis a rotate state turns about when it is X (0), Y (1) or Z (2)
// that the picked face is normal to.
int faceAxis(RJ::DragState s) {
  switch (s) {
    case RJ::ROTATE_POS_X:
    case RJ::ROTATE_NEG_X:
      return 0;
    case RJ::ROTATE_POS_Y:
    case RJ::ROTATE_NEG_Y:
      return 1;
    case RJ::ROTATE_POS_Z:
    case RJ::ROTATE_NEG_Z:
      return 2;
    default:
      return -1;
  }
}

// The centre of the face opposite the picked rotator, in box space.
SbVec3f oppositeFaceCentre(RJ::DragState s) {
  switch (s) {
    case RJ::ROTATE_POS_X: return SbVec3f(-1.0f, 0.0f, 0.0f);
    case RJ::ROTATE_NEG_X: return SbVec3f(1.0f, 0.0f, 0.0f);
    case RJ::ROTATE_POS_Y: return SbVec3f(0.0f, -1.0f, 0.0f);
    case RJ::ROTATE_NEG_Y: return SbVec3f(0.0f, 1.0f, 0.0f);
    case RJ::ROTATE_POS_Z: return SbVec3f(0.0f, 0.0f, -1.0f);
    case RJ::ROTATE_NEG_Z: return SbVec3f(0.0f, 0.0f, 1.0f);
    default: return SbVec3f(0.0f, 0.0f, 0.0f);
  }
}

// The point 0.25 outside the picked face, in box space.
SbVec3f outsidePickedFace(RJ::DragState s) { return oppositeFaceCentre(s) * -1.25f; }

// The unit vector of box axis k (0 X, 1 Y, anything else Z).
SbVec3f boxAxis(int k) {
  if (k == 0) return SbVec3f(1.0f, 0.0f, 0.0f);
  if (k == 1) return SbVec3f(0.0f, 1.0f, 0.0f);
  return SbVec3f(0.0f, 0.0f, 1.0f);
}

bool isRotateState(RJ::DragState s) { return s >= RJ::ROTATE_POS_X && s <= RJ::ROTATE_NEG_Z; }

bool isFinite(const SbMatrix &m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

// The point of the line through origin along the unit direction dir that
// lies closest to p.
SbVec3f closestOnAxis(const SbVec3f &origin, const SbVec3f &dir, const SbVec3f &p) {
  return origin + dir * (p - origin).dot(dir);
}

// Finish callback added for the length of one restart: stores the kept
// side after dragFinish has cleared both states.
void storeRestartState(void *data, SoDragger *dragger) {
  static_cast<RJ *>(dragger)->restartState = *static_cast<RJ::DragState *>(data);
}

}  // namespace

SoRotateJackDragger::SoRotateJackDragger(void) {
  SO_KIT_CONSTRUCTOR(SoRotateJackDragger);

  SO_KIT_ADD_CATALOG_ENTRY(surroundScale, SoSurroundScale, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(overallStyle, SoGroup, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotatorSep, SoSeparator, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator1Switch, SoSwitch, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator1LocateGroup, SoLocateHighlight, TRUE, rotator1Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator1, SoSeparator, TRUE, rotator1LocateGroup, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator1Active, SoSeparator, TRUE, rotator1Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator2Switch, SoSwitch, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator2LocateGroup, SoLocateHighlight, TRUE, rotator2Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator2, SoSeparator, TRUE, rotator2LocateGroup, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator2Active, SoSeparator, TRUE, rotator2Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator3Switch, SoSwitch, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator3LocateGroup, SoLocateHighlight, TRUE, rotator3Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator3, SoSeparator, TRUE, rotator3LocateGroup, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator3Active, SoSeparator, TRUE, rotator3Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator4Switch, SoSwitch, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator4LocateGroup, SoLocateHighlight, TRUE, rotator4Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator4, SoSeparator, TRUE, rotator4LocateGroup, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator4Active, SoSeparator, TRUE, rotator4Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator5Switch, SoSwitch, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator5LocateGroup, SoLocateHighlight, TRUE, rotator5Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator5, SoSeparator, TRUE, rotator5LocateGroup, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator5Active, SoSeparator, TRUE, rotator5Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator6Switch, SoSwitch, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator6LocateGroup, SoLocateHighlight, TRUE, rotator6Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator6, SoSeparator, TRUE, rotator6LocateGroup, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator6Active, SoSeparator, TRUE, rotator6Switch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackSep, SoSeparator, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackLocation, SoTranslation, TRUE, axisFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisFeedbackSwitch, SoSwitch, TRUE, axisFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisFeedback, SoSeparator, TRUE, xAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisFeedbackActive, SoSeparator, TRUE, xAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisFeedbackSelect, SoSeparator, TRUE, xAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisFeedbackSwitch, SoSwitch, TRUE, axisFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisFeedback, SoSeparator, TRUE, yAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisFeedbackActive, SoSeparator, TRUE, yAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisFeedbackSelect, SoSeparator, TRUE, yAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(zAxisFeedbackSwitch, SoSwitch, TRUE, axisFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(zAxisFeedback, SoSeparator, TRUE, zAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(zAxisFeedbackActive, SoSeparator, TRUE, zAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(zAxisFeedbackSelect, SoSeparator, TRUE, zAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(posXWallFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(posXRoundWallFeedback, SoSeparator, TRUE, posXWallFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(posYWallFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(posYRoundWallFeedback, SoSeparator, TRUE, posYWallFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(posZWallFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(posZRoundWallFeedback, SoSeparator, TRUE, posZWallFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(negXWallFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(negXRoundWallFeedback, SoSeparator, TRUE, negXWallFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(negYWallFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(negYRoundWallFeedback, SoSeparator, TRUE, negYWallFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(negZWallFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(negZRoundWallFeedback, SoSeparator, TRUE, negZWallFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackSep, SoSeparator, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackTransformSwitch, SoSwitch, TRUE, circleFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackAntiSquish, SoAntiSquish, TRUE, circleFeedbackTransformSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackTransform, SoTransform, TRUE, circleFeedbackTransformSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(xCircleFeedbackSwitch, SoSwitch, TRUE, circleFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(xCircleFeedback, SoSeparator, TRUE, xCircleFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(yCircleFeedbackSwitch, SoSwitch, TRUE, circleFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(yCircleFeedback, SoSeparator, TRUE, yCircleFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(zCircleFeedbackSwitch, SoSwitch, TRUE, circleFeedbackSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(zCircleFeedback, SoSeparator, TRUE, zCircleFeedbackSwitch, "", TRUE);

  if (SO_KIT_IS_FIRST_INSTANCE()) {
    SoInteractionKit::readDefaultParts("rotateJackDragger.iv",
                                       reinterpret_cast<const char *>(SoRotateJackDragger::geomBuffer),
                                       static_cast<int>(sizeof(SoRotateJackDragger::geomBuffer)));
  }

  SO_KIT_ADD_FIELD(translation, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(scaleFactor, (1.0f, 1.0f, 1.0f));
  SO_KIT_ADD_FIELD(rotation, (0.0f, 0.0f, 0.0f, 1.0f));
  SO_KIT_ADD_FIELD(minDiscRotDot, (0.025f));

  // Members read by the callbacks that the set-up below may run.
  this->translationSensor = NULL;
  this->scaleFactorSensor = NULL;
  this->rotationSensor = NULL;
  this->dragState = INACTIVE;
  this->restartState = INACTIVE;
  this->constraintAxis = -1;
  this->rotatingAsDisc = TRUE;
  this->discProjector = NULL;
  this->sphereProjector = NULL;
  this->cylinderProjector = NULL;
  this->restartPoint.setValue(0.0f, 0.0f, 0.0f);
  this->accumulatedMotion.makeIdentity();
  this->lastProjectedPoint.setValue(0.0f, 0.0f, 0.0f);
  this->pivotInBox.setValue(0.0f, 0.0f, 0.0f);
  this->startLocaterPosition.setValue(0.0f, 0.0f);
  this->pivotOnOppositeFace = FALSE;
  this->shiftAtStart = FALSE;
  this->constrainedDrag = FALSE;
  this->projectorSide = SIDE_FROM_START_POINT;
  this->locateHighlightingOn = TRUE;
  this->controlPivotDisabled = FALSE;
  this->shiftFreesRotation = TRUE;

  SO_KIT_INIT_INSTANCE();
  this->setAllDefaultParts();

  for (const char *name : kFeedbackSwitches)
    SoInteractionKit::setSwitchValue(this->getAnyPart(name, FALSE, FALSE, FALSE), SO_SWITCH_NONE);

  this->discProjector = new SbPlaneProjector(FALSE);
  this->sphereProjector = new SbSphereSectionProjector(0.85f, TRUE);
  this->cylinderProjector = new SbCylinderPlaneProjector(0.9f, TRUE);
  this->dragState = INACTIVE;
  this->restartState = INACTIVE;

  this->addStartCallback(SoRotateJackDragger::startCB, NULL);
  this->addMotionCallback(SoRotateJackDragger::motionCB, NULL);
  this->addFinishCallback(SoRotateJackDragger::finishCB, NULL);
  this->addOtherEventCallback(SoRotateJackDragger::metaKeyChangeCB, NULL);
  this->addValueChangedCallback(SoRotateJackDragger::valueChangedCB, NULL);

  this->translationSensor = new SoFieldSensor(SoRotateJackDragger::fieldSensorCB, this);
  this->translationSensor->setPriority(0);
  this->scaleFactorSensor = new SoFieldSensor(SoRotateJackDragger::fieldSensorCB, this);
  this->scaleFactorSensor->setPriority(0);
  this->rotationSensor = new SoFieldSensor(SoRotateJackDragger::fieldSensorCB, this);
  this->rotationSensor->setPriority(0);

  this->setUpConnections(TRUE, TRUE);

  this->setMinGesture(15);
}

SoRotateJackDragger::~SoRotateJackDragger(void) {
  delete this->discProjector;
  delete this->sphereProjector;
  delete this->cylinderProjector;
  delete this->translationSensor;
  delete this->scaleFactorSensor;
  delete this->rotationSensor;
}

// ---- parts and connections ----

void SoRotateJackDragger::setAllDefaultParts(void) {
  static const char *const locateGroups[6] = {
      "rotator1LocateGroup", "rotator2LocateGroup", "rotator3LocateGroup",
      "rotator4LocateGroup", "rotator5LocateGroup", "rotator6LocateGroup"};
  SoNode *locate = SoNode::getByName("rotateJackLocateMaterial");
  if (locate && locate->isOfType(SoMaterial::getClassTypeId()) &&
      static_cast<SoMaterial *>(locate)->emissiveColor.getNum() > 0) {
    const SbColor colour = static_cast<SoMaterial *>(locate)->emissiveColor[0];
    for (const char *name : locateGroups) {
      SoNode *n = this->getAnyPart(name, TRUE, FALSE, FALSE);
      if (!n || !n->isOfType(SoLocateHighlight::getClassTypeId())) continue;
      SoLocateHighlight *hl = static_cast<SoLocateHighlight *>(n);
      hl->color.setValue(colour);
      hl->style.setValue(SoLocateHighlight::EMISSIVE_DIFFUSE);
    }
  }

  this->setAnyPartAsDefault("overallStyle", "rotateJackOverallStyle", TRUE, TRUE);

  static const char *const rotators[12][2] = {
      {"rotator1", "rotateJackRotator1"}, {"rotator1Active", "rotateJackRotator1Active"},
      {"rotator2", "rotateJackRotator2"}, {"rotator2Active", "rotateJackRotator2Active"},
      {"rotator3", "rotateJackRotator3"}, {"rotator3Active", "rotateJackRotator3Active"},
      {"rotator4", "rotateJackRotator4"}, {"rotator4Active", "rotateJackRotator4Active"},
      {"rotator5", "rotateJackRotator5"}, {"rotator5Active", "rotateJackRotator5Active"},
      {"rotator6", "rotateJackRotator6"}, {"rotator6Active", "rotateJackRotator6Active"}};
  for (const auto &r : rotators) {
    if (SoNode::getByName(r[1])) this->setPartAsDefault(r[0], r[1], TRUE);
  }

  this->setAllPartsActive(FALSE);

  this->setAnyPart("axisFeedbackLocation", new SoTranslation, TRUE);
  this->setAnyPart("circleFeedbackAntiSquish", new SoAntiSquish, TRUE);
  this->setAnyPart("circleFeedbackTransform", new SoTransform, TRUE);

  static const char *const feedback[18][2] = {
      {"posXRoundWallFeedback", "rotateJackPosXRoundWallFeedback"},
      {"posYRoundWallFeedback", "rotateJackPosYRoundWallFeedback"},
      {"posZRoundWallFeedback", "rotateJackPosZRoundWallFeedback"},
      {"negXRoundWallFeedback", "rotateJackNegXRoundWallFeedback"},
      {"negYRoundWallFeedback", "rotateJackNegYRoundWallFeedback"},
      {"negZRoundWallFeedback", "rotateJackNegZRoundWallFeedback"},
      {"xAxisFeedback", "rotateJackXAxisFeedback"},
      {"yAxisFeedback", "rotateJackYAxisFeedback"},
      {"zAxisFeedback", "rotateJackZAxisFeedback"},
      {"xAxisFeedbackActive", "rotateJackXAxisFeedbackActive"},
      {"yAxisFeedbackActive", "rotateJackYAxisFeedbackActive"},
      {"zAxisFeedbackActive", "rotateJackZAxisFeedbackActive"},
      {"xAxisFeedbackSelect", "rotateJackXAxisFeedbackSelect"},
      {"yAxisFeedbackSelect", "rotateJackYAxisFeedbackSelect"},
      {"zAxisFeedbackSelect", "rotateJackZAxisFeedbackSelect"},
      {"xCircleFeedback", "rotateJackXCircleFeedback"},
      {"yCircleFeedback", "rotateJackYCircleFeedback"},
      {"zCircleFeedback", "rotateJackZCircleFeedback"}};
  for (const auto &f : feedback) {
    if (SoNode::getByName(f[1])) this->setPartAsDefault(f[0], f[1], TRUE);
  }
}

void SoRotateJackDragger::setLocateHighlighting(int onOff) {
  if (onOff == this->locateHighlightingOn) return;
  const SoLocateHighlight::Modes mode = onOff == 1 ? SoLocateHighlight::AUTO : SoLocateHighlight::OFF;
  static const char *const locateGroups[6] = {
      "rotator1LocateGroup", "rotator2LocateGroup", "rotator3LocateGroup",
      "rotator4LocateGroup", "rotator5LocateGroup", "rotator6LocateGroup"};
  const SbBool notifying = this->enableNotify(FALSE);
  for (const char *name : locateGroups) {
    SoNode *n = this->getAnyPart(name, FALSE, FALSE, FALSE);
    if (n && n->isOfType(SoLocateHighlight::getClassTypeId()))
      static_cast<SoLocateHighlight *>(n)->mode.setValue(mode);
  }
  this->locateHighlightingOn = onOff;
  this->enableNotify(notifying);
  this->touch();
}

SbBool SoRotateJackDragger::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  if (onOff) {
    inherited::setUpConnections(TRUE, FALSE);
    SoRotateJackDragger::fieldSensorCB(this, NULL);
    glossel_manips::attachSensor(this->translationSensor, &this->translation);
    glossel_manips::attachSensor(this->scaleFactorSensor, &this->scaleFactor);
    glossel_manips::attachSensor(this->rotationSensor, &this->rotation);
  } else {
    glossel_manips::detachSensor(this->translationSensor);
    glossel_manips::detachSensor(this->scaleFactorSensor);
    glossel_manips::detachSensor(this->rotationSensor);
    inherited::setUpConnections(FALSE, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

void SoRotateJackDragger::setDefaultOnNonWritingFields(void) {
  this->surroundScale.setDefault(TRUE);
  this->axisFeedbackLocation.setDefault(TRUE);
  this->circleFeedbackAntiSquish.setDefault(TRUE);
  inherited::setDefaultOnNonWritingFields();
}

void SoRotateJackDragger::fieldSensorCB(void *data, SoSensor *) {
  SoRotateJackDragger *d = static_cast<SoRotateJackDragger *>(data);
  SbMatrix m = d->getMotionMatrix();
  d->workFieldsIntoTransform(m);
  d->setMotionMatrix(m);
}

void SoRotateJackDragger::valueChangedCB(void *, SoDragger *dragger) {
  SoRotateJackDragger *d = static_cast<SoRotateJackDragger *>(dragger);
  const SbMatrix m = d->getMotionMatrix();
  // SbMatrix's own decomposition: the libCoin in use fills the matrix
  // from the (unset) parts in SoDragger::getTransformFast instead of
  // decomposing it.
  SbVec3f t(0.0f, 0.0f, 0.0f), s(1.0f, 1.0f, 1.0f);
  SbRotation r = SbRotation::identity(), so = SbRotation::identity();
  m.getTransform(t, r, s, so);
  d->translationSensor->detach();
  d->scaleFactorSensor->detach();
  d->rotationSensor->detach();
  if (d->translation.getValue() != t) d->translation.setValue(t);
  if (d->scaleFactor.getValue() != s) d->scaleFactor.setValue(s);
  if (d->rotation.getValue() != r) d->rotation.setValue(r);
  d->translationSensor->attach(&d->translation);
  d->scaleFactorSensor->attach(&d->scaleFactor);
  d->rotationSensor->attach(&d->rotation);
}

// ---- callbacks and the drag ----

void SoRotateJackDragger::startCB(void *, SoDragger *dragger) {
  static_cast<SoRotateJackDragger *>(dragger)->dragStart();
}

void SoRotateJackDragger::motionCB(void *, SoDragger *dragger) {
  static_cast<SoRotateJackDragger *>(dragger)->drag();
}

void SoRotateJackDragger::finishCB(void *, SoDragger *dragger) {
  static_cast<SoRotateJackDragger *>(dragger)->dragFinish();
}

void SoRotateJackDragger::metaKeyChangeCB(void *, SoDragger *dragger) {
  SoRotateJackDragger *d = static_cast<SoRotateJackDragger *>(dragger);
  SoHandleEventAction *ha = d->getHandleEventAction();
  if (ha == NULL || ha->getGrabber() != d) return;
  const SoEvent *event = ha->getEvent();
  if (event == NULL || !event->isOfType(SoKeyboardEvent::getClassTypeId())) return;
  const SoKeyboardEvent *key = static_cast<const SoKeyboardEvent *>(event);
  if (key->getState() != SoButtonEvent::DOWN && key->getState() != SoButtonEvent::UP) return;
  switch (key->getKey()) {
    case SoKeyboardEvent::LEFT_CONTROL:
    case SoKeyboardEvent::RIGHT_CONTROL:
    case SoKeyboardEvent::LEFT_SHIFT:
    case SoKeyboardEvent::RIGHT_SHIFT:
      break;
    default:
      return;
  }
  // The side is read before the finish step clears it and stored after
  // it, so that the new start keeps it.
  DragState kept = d->dragState;
  d->addFinishCallback(storeRestartState, &kept);
  glossel_manips::restartDragGesture(d, ha, d->restartPoint);
  d->removeFinishCallback(storeRestartState, &kept);
}

SoRotateJackDragger::DragState SoRotateJackDragger::getStateFromPick(void) {
  const SoPath *pick = this->getPickPath();
  SoNode *sw = NULL;
  const int n = glossel_manips::fullLength(pick);
  bool passed = false;
  for (int i = 0; i < n && !sw; ++i) {
    SoNode *node = pick->getNode(i);
    if (passed && node->isOfType(SoSwitch::getClassTypeId())) sw = node;
    if (node == this) passed = true;
  }
  if (sw) {
    if (sw == this->rotator1Switch.getValue()) return ROTATE_POS_Y;
    if (sw == this->rotator2Switch.getValue()) return ROTATE_NEG_Y;
    if (sw == this->rotator3Switch.getValue()) return ROTATE_NEG_X;
    if (sw == this->rotator4Switch.getValue()) return ROTATE_POS_X;
    if (sw == this->rotator5Switch.getValue()) return ROTATE_POS_Z;
    if (sw == this->rotator6Switch.getValue()) return ROTATE_NEG_Z;
  }
  const SbName &surrogate = this->getSurrogatePartPickedName();
  if (surrogate == "rotator1") return ROTATE_POS_Y;
  if (surrogate == "rotator2") return ROTATE_NEG_Y;
  if (surrogate == "rotator3") return ROTATE_NEG_X;
  if (surrogate == "rotator4") return ROTATE_POS_X;
  if (surrogate == "rotator5") return ROTATE_POS_Z;
  if (surrogate == "rotator6") return ROTATE_NEG_Z;
  return INACTIVE;
}

void SoRotateJackDragger::dragStart(void) {
  SoNode *ss = this->surroundScale.getValue();
  if (ss && ss->isOfType(SoSurroundScale::getClassTypeId()))
    static_cast<SoSurroundScale *>(ss)->invalidate();
  const SoEvent *event = this->getEvent();
  this->pivotOnOppositeFace =
      this->controlPivotDisabled ? FALSE : (event ? event->wasCtrlDown() : FALSE);
  this->shiftAtStart = event ? event->wasShiftDown() : FALSE;
  this->dragState = this->restartState;
  if (this->dragState == INACTIVE) this->dragState = this->getStateFromPick();
  this->constrainedDrag = this->shiftFreesRotation ? !this->shiftAtStart : this->shiftAtStart;
  if (this->restartState == INACTIVE || !this->constrainedDrag) this->constraintAxis = -1;
  this->setHighlights();
  this->restartPoint = this->getWorldStartingPoint();
  if (isRotateState(this->dragState)) this->rotateInit();
}

void SoRotateJackDragger::drag(void) {
  if (!isRotateState(this->dragState)) return;
  if (this->constrainedDrag)
    this->rotateConstrainedDrag();
  else
    this->rotateDrag();
}

void SoRotateJackDragger::dragFinish(void) {
  this->dragState = INACTIVE;
  this->restartState = INACTIVE;
  this->setHighlights();
  SoNode *ss = this->surroundScale.getValue();
  if (ss && ss->isOfType(SoSurroundScale::getClassTypeId()))
    static_cast<SoSurroundScale *>(ss)->invalidate();
}

SbBool SoRotateJackDragger::rotateInit(void) {
  this->pivotInBox = this->pivotOnOppositeFace ? oppositeFaceCentre(this->dragState)
                                               : SbVec3f(0.0f, 0.0f, 0.0f);
  if (!this->constrainedDrag) {
    this->initSphereProjector();
    this->lastProjectedPoint = this->sphereProjector->project(this->getNormalizedLocaterPosition());
  } else {
    this->lastProjectedPoint = this->getWorldStartingPoint();
    // The toolkit's start locater is the pixel of the press (or of the
    // restart), where the gesture began.
    const SbViewportRegion &vp = this->getViewportRegion();
    const SbVec2s start = this->getStartLocaterPosition();
    const SbVec2s origin = vp.getViewportOriginPixels();
    const SbVec2s size = vp.getViewportSizePixels();
    this->startLocaterPosition.setValue(
        (static_cast<float>(start[0]) - static_cast<float>(origin[0])) /
            static_cast<float>(size[0] > 0 ? size[0] : 1),
        (static_cast<float>(start[1]) - static_cast<float>(origin[1])) /
            static_cast<float>(size[1] > 0 ? size[1] : 1));
  }
  this->accumulatedMotion = this->getMotionMatrix();
  return TRUE;
}

// Appends the world rotation rot about the pivot to the motion so far and
// makes it the motion matrix; newPoint becomes the previous projection.
// A rotation that would make the matrix invalid is dropped.
static void applyRotation(SoRotateJackDragger *d, const SbRotation &rot, const SbVec3f &newPoint) {
  const SbVec3f pivot = d->getBoxPointInWorldSpace(d->pivotInBox);
  const SbMatrix conversion = d->getWorldToLocalMatrix();
  const SbMatrix m = SoDragger::appendRotation(d->accumulatedMotion, rot, pivot, &conversion);
  if (!isFinite(m)) return;
  d->lastProjectedPoint = newPoint;
  d->accumulatedMotion = m;
  d->setMotionMatrix(m);
}

void SoRotateJackDragger::initSphereProjector(void) {
  const SbVec3f pivot = this->getBoxPointInWorldSpace(this->pivotInBox);
  const SbVec3f start = this->getWorldStartingPoint();
  const float radius = (start - pivot).length();
  this->sphereProjector->setSphere(SbSphere(pivot, radius));
  this->sphereProjector->setViewVolume(this->getViewVolume());
  this->sphereProjector->setWorkingSpace(SbMatrix::identity());
  switch (this->projectorSide) {
    case SIDE_FROM_START_POINT:
      this->sphereProjector->setFront(this->sphereProjector->isPointInFront(start));
      break;
    case SIDE_FRONT:
      this->sphereProjector->setFront(TRUE);
      break;
    case SIDE_BACK:
      this->sphereProjector->setFront(FALSE);
      break;
    default:
      break;
  }
}

SbBool SoRotateJackDragger::rotateDrag(void) {
  this->sphereProjector->setViewVolume(this->getViewVolume());
  const SbVec3f p = this->sphereProjector->project(this->getNormalizedLocaterPosition());
  this->restartPoint = p;
  const SbRotation r = this->sphereProjector->getRotation(this->lastProjectedPoint, p);
  applyRotation(this, r, p);
  return TRUE;
}

SbBool SoRotateJackDragger::rotateConstrainedDrag(void) {
  if (this->constraintAxis == -1) {
    if (!this->isAdequateConstraintMotion()) return FALSE;
    this->constraintAxis = this->getConstrainedRotationAxis();
    this->setHighlights();
    this->rotatingAsDisc = this->getShouldRotateAsDisc();
    if (this->rotatingAsDisc)
      this->initDiscProjector();
    else
      this->initCylinderProjector();
  }
  if (this->rotatingAsDisc) return this->rotateConstrainedDiscDrag();
  return this->rotateConstrainedCylindricalDrag();
}

int SoRotateJackDragger::getConstrainedRotationAxis(void) {
  switch (faceAxis(this->dragState)) {
    case 0:
      return this->getMouseGestureDirection(0, 1, 1) == 1 ? 2 : 1;
    case 1:
      return this->getMouseGestureDirection(1, 0, 1) == 0 ? 2 : 0;
    case 2:
      return this->getMouseGestureDirection(1, 1, 0) == 0 ? 1 : 0;
    default:
      return -1;
  }
}

SbBool SoRotateJackDragger::getShouldRotateAsDisc(void) {
  SbVec3f a = this->getBoxDirInWorldSpace(boxAxis(this->constraintAxis));
  a.normalize();
  SbVec3f v = this->getBoxPointInWorldSpace(this->pivotInBox) -
              this->getViewVolume().getProjectionPoint();
  v.normalize();
  return std::fabs(a.dot(v)) > this->minDiscRotDot.getValue();
}

void SoRotateJackDragger::initDiscProjector(void) {
  SbVec3f d = this->getBoxDirInWorldSpace(boxAxis(this->constraintAxis));
  d.normalize();
  const SbVec3f c = closestOnAxis(this->getBoxPointInWorldSpace(this->pivotInBox), d,
                                  this->getWorldStartingPoint());
  this->discProjector->setViewVolume(this->getViewVolume());
  this->discProjector->setWorkingSpace(SbMatrix::identity());
  this->discProjector->setPlane(SbPlane(d, c));
}

SbBool SoRotateJackDragger::rotateConstrainedDiscDrag(void) {
  const SbVec3f p = this->discProjector->project(this->getNormalizedLocaterPosition());
  this->restartPoint = p;
  const SbVec3f n = this->discProjector->getPlane().getNormal();
  const SbVec3f c = closestOnAxis(this->getBoxPointInWorldSpace(this->pivotInBox), n,
                                  this->getWorldStartingPoint());
  SbVec3f a = this->lastProjectedPoint - c;
  SbVec3f b = p - c;
  a -= n * a.dot(n);
  b -= n * b.dot(n);
  const float la = a.length(), lb = b.length();
  // A point on the axis has no direction about it: such a step turns
  // nothing, and a new point off the axis is where the next step starts.
  if (!(lb > 1e-6f)) return TRUE;
  if (!(la > 1e-6f)) {
    this->lastProjectedPoint = p;
    return TRUE;
  }
  a /= la;
  b /= lb;
  applyRotation(this, SbRotation(a, b), p);
  return TRUE;
}

void SoRotateJackDragger::initCylinderProjector(void) {
  SbVec3f d = this->getBoxDirInWorldSpace(boxAxis(this->constraintAxis));
  d.normalize();
  const SbVec3f pivot = this->getBoxPointInWorldSpace(this->pivotInBox);
  const SbVec3f start = this->getWorldStartingPoint();
  const SbLine axis(pivot, pivot + d);
  const float radius = (start - closestOnAxis(pivot, d, start)).length();
  this->cylinderProjector->setViewVolume(this->getViewVolume());
  this->cylinderProjector->setWorkingSpace(SbMatrix::identity());
  this->cylinderProjector->setCylinder(SbCylinder(axis, radius));
  switch (this->projectorSide) {
    case SIDE_FROM_START_POINT:
      this->cylinderProjector->setFront(this->cylinderProjector->isPointInFront(start));
      break;
    case SIDE_FRONT:
      this->cylinderProjector->setFront(TRUE);
      break;
    case SIDE_BACK:
      this->cylinderProjector->setFront(FALSE);
      break;
    default:
      break;
  }
  this->lastProjectedPoint = this->cylinderProjector->project(this->startLocaterPosition);
}

SbBool SoRotateJackDragger::rotateConstrainedCylindricalDrag(void) {
  const SbVec3f p = this->cylinderProjector->project(this->getNormalizedLocaterPosition());
  this->restartPoint = p;
  const SbRotation r = this->cylinderProjector->getRotation(this->lastProjectedPoint, p);
  applyRotation(this, r, p);
  return TRUE;
}

// ---- feedback ----

void SoRotateJackDragger::setHighlights(void) {
  this->enableNotify(FALSE);
  this->setFeedback();
  this->setAllPartsActive(FALSE);
  switch (faceAxis(this->dragState)) {
    case 0:
      this->highlightAxisForScale(POS_X);
      this->highlightAxisForScale(NEG_X);
      break;
    case 1:
      this->highlightAxisForScale(POS_Y);
      this->highlightAxisForScale(NEG_Y);
      break;
    case 2:
      this->highlightAxisForScale(POS_Z);
      this->highlightAxisForScale(NEG_Z);
      break;
    default:
      break;
  }
  this->enableNotify(TRUE);
  this->touch();
}

void SoRotateJackDragger::setAllPartsActive(int onOff) {
  const int child = onOff == 1 ? 1 : 0;
  SoInteractionKit::setSwitchValue(this->rotator1Switch.getValue(), child);
  SoInteractionKit::setSwitchValue(this->rotator2Switch.getValue(), child);
  SoInteractionKit::setSwitchValue(this->rotator3Switch.getValue(), child);
  SoInteractionKit::setSwitchValue(this->rotator4Switch.getValue(), child);
  SoInteractionKit::setSwitchValue(this->rotator5Switch.getValue(), child);
  SoInteractionKit::setSwitchValue(this->rotator6Switch.getValue(), child);
}

void SoRotateJackDragger::highlightAxisForScale(WhichAxis which) {
  SoSFNode *first = NULL, *second = NULL;
  switch (which) {
    case POS_X: first = &this->rotator4Switch; second = &this->rotator3Switch; break;
    case POS_Y: first = &this->rotator1Switch; second = &this->rotator2Switch; break;
    case POS_Z: first = &this->rotator5Switch; second = &this->rotator6Switch; break;
    case NEG_X: first = &this->rotator3Switch; second = &this->rotator4Switch; break;
    case NEG_Y: first = &this->rotator2Switch; second = &this->rotator1Switch; break;
    case NEG_Z: first = &this->rotator6Switch; second = &this->rotator5Switch; break;
    default: return;
  }
  SoInteractionKit::setSwitchValue(first->getValue(), 1);
  if (!this->pivotOnOppositeFace) SoInteractionKit::setSwitchValue(second->getValue(), 1);
}

void SoRotateJackDragger::setFeedback(void) {
  for (const char *name : kFeedbackSwitches)
    SoInteractionKit::setSwitchValue(this->getAnyPart(name, FALSE, FALSE, FALSE), SO_SWITCH_NONE);
  const int face = faceAxis(this->dragState);
  if (face < 0) return;

  SoInteractionKit::setSwitchValue(this->circleFeedbackTransformSwitch.getValue(), SO_SWITCH_ALL);
  SoNode *squish = this->circleFeedbackAntiSquish.getValue();
  if (squish && squish->isOfType(SoAntiSquish::getClassTypeId())) {
    static const SoAntiSquish::Sizing sizing[3] = {SoAntiSquish::X, SoAntiSquish::Y,
                                                   SoAntiSquish::Z};
    static_cast<SoAntiSquish *>(squish)->sizing.setValue(sizing[face]);
  }
  SoNode *xfNode = this->circleFeedbackTransform.getValue();
  if (xfNode && xfNode->isOfType(SoTransform::getClassTypeId())) {
    SoTransform *xf = static_cast<SoTransform *>(xfNode);
    if (this->pivotOnOppositeFace) {
      xf->translation.setValue(oppositeFaceCentre(this->dragState));
      xf->scaleFactor.setValue(1.8f, 1.8f, 1.8f);
    } else {
      xf->translation.setValue(0.0f, 0.0f, 0.0f);
      xf->scaleFactor.setValue(1.0f, 1.0f, 1.0f);
    }
  }

  SoSFNode *circles[3] = {&this->xCircleFeedbackSwitch, &this->yCircleFeedbackSwitch,
                          &this->zCircleFeedbackSwitch};
  SoSFNode *arrows[3] = {&this->xAxisFeedbackSwitch, &this->yAxisFeedbackSwitch,
                         &this->zAxisFeedbackSwitch};
  // The two box axes lying in the picked face.
  const int inSide[2] = {face == 0 ? 1 : 0, face == 2 ? 1 : 2};
  if (!this->constrainedDrag) {
    for (SoSFNode *c : circles) SoInteractionKit::setSwitchValue(c->getValue(), 0);
  }
  if (this->constraintAxis >= 0 && this->constraintAxis <= 2) {
    SoInteractionKit::setSwitchValue(circles[this->constraintAxis]->getValue(), 0);
  } else if (this->constraintAxis == -1) {
    SoInteractionKit::setSwitchValue(circles[inSide[0]]->getValue(), 0);
    SoInteractionKit::setSwitchValue(circles[inSide[1]]->getValue(), 0);
  }

  if (this->pivotOnOppositeFace) {
    static const char *const walls[7] = {NULL,
                                         "negXWallFeedbackSwitch",
                                         "negYWallFeedbackSwitch",
                                         "negZWallFeedbackSwitch",
                                         "posXWallFeedbackSwitch",
                                         "posYWallFeedbackSwitch",
                                         "posZWallFeedbackSwitch"};
    SoInteractionKit::setSwitchValue(this->getAnyPart(walls[this->dragState], FALSE, FALSE, FALSE),
                                     0);
  }

  if (this->constrainedDrag) {
    if (this->constraintAxis == -1) {
      SoInteractionKit::setSwitchValue(arrows[inSide[0]]->getValue(), 2);
      SoInteractionKit::setSwitchValue(arrows[inSide[1]]->getValue(), 2);
    } else if (this->constraintAxis >= 0 && this->constraintAxis <= 2) {
      // The gesture direction: the in-side axis other than the rotation
      // axis.
      const int gesture = inSide[0] == this->constraintAxis ? inSide[1] : inSide[0];
      SoInteractionKit::setSwitchValue(arrows[gesture]->getValue(), 1);
    }
    SoNode *loc = this->axisFeedbackLocation.getValue();
    if (!loc || !loc->isOfType(SoTranslation::getClassTypeId())) {
      loc = new SoTranslation;
      this->setAnyPart("axisFeedbackLocation", loc, TRUE);
    }
    static_cast<SoTranslation *>(loc)->translation.setValue(outsidePickedFace(this->dragState));
  }
}
