// SoScreenPlaneDragger: the screen-plane dragger, its parts, connections
// and drag gesture.  Defines SoScreenPlaneDragger::initClass, the
// constructor and destructor, geomBuffer, the static callbacks,
// setUpConnections, calculateWorldSpaceMajorAxes,
// calculateFeedbackRotation, dragStart, drag and dragFinish.
#include "glossel/manips/SoScreenPlaneDragger.h"
#include "glossel/manips/sensor_connections.hpp"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/projectors/SbPlaneProjector.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <cmath>

#include "glossel/manips/dragger_restart.hpp"
#include "glossel/manips/matrix_translation.hpp"
#include "glossel/manips/part_defaults.hpp"
#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoScreenPlaneDragger);

// The text of glossel/manips/screenPlaneDragger.iv: the nine resources and
// the octahedron, axis styles and arrow they share.
const unsigned char SoScreenPlaneDragger::geomBuffer[] = {
#include "glossel/manips/screenPlaneDragger_iv.hpp"
};
const int SoScreenPlaneDragger::geomBufferSize =
    static_cast<int>(sizeof(SoScreenPlaneDragger::geomBuffer));

void SoScreenPlaneDragger::initClass(void) {
  if (SoScreenPlaneDragger::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoScreenPlaneDragger, SoDragger, "ScreenPlaneDragger");
}

SoScreenPlaneDragger::SoScreenPlaneDragger(void) {
  SO_KIT_CONSTRUCTOR(SoScreenPlaneDragger);

  SO_KIT_ADD_CATALOG_ENTRY(translatorSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(translatorHilite, SoLocateHighlight, TRUE, translatorSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(translator, SoSeparator, TRUE, translatorHilite, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(translatorActive, SoSeparator, TRUE, translatorSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(feedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(feedback, SoSeparator, TRUE, feedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(feedbackActive, SoSeparator, TRUE, feedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackRotation, SoMatrixTransform, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackAntiSquishSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackAntiSquish, SoAntiSquish, FALSE,
                           axisFeedbackAntiSquishSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisFeedback, SoSeparator, TRUE, xAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(xAxisSelectFeedback, SoSeparator, TRUE, xAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisFeedback, SoSeparator, TRUE, yAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(yAxisSelectFeedback, SoSeparator, TRUE, yAxisFeedbackSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(inOutFeedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(inOutFeedback, SoSeparator, TRUE, inOutFeedbackSwitch, "", TRUE);

  if (SO_KIT_IS_FIRST_INSTANCE()) {
    SoInteractionKit::readDefaultParts(
        "screenPlaneDragger.iv", reinterpret_cast<const char *>(SoScreenPlaneDragger::geomBuffer),
        SoScreenPlaneDragger::geomBufferSize);
  }

  SO_KIT_ADD_FIELD(translation, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(inOutMultiplyFactor, (2.0f));
  SO_KIT_ADD_FIELD(inOutTowardsEye, (TRUE));

  SO_KIT_INIT_INSTANCE();

  glossel_manips::setPartAsDefaultIfDefault(this, "translator", "screenPlaneTranslator");
  glossel_manips::setPartAsDefaultIfDefault(this, "translatorActive",
                                            "screenPlaneTranslatorActive");
  glossel_manips::setPartAsDefaultIfDefault(this, "feedback", "screenPlaneFeedback");
  glossel_manips::setPartAsDefaultIfDefault(this, "feedbackActive", "screenPlaneFeedbackActive");
  glossel_manips::setPartAsDefaultIfDefault(this, "xAxisFeedback", "screenPlaneXAxisFeedback");
  glossel_manips::setPartAsDefaultIfDefault(this, "yAxisFeedback", "screenPlaneYAxisFeedback");
  glossel_manips::setPartAsDefaultIfDefault(this, "xAxisSelectFeedback",
                                            "screenPlaneXAxisSelectFeedback");
  glossel_manips::setPartAsDefaultIfDefault(this, "yAxisSelectFeedback",
                                            "screenPlaneYAxisSelectFeedback");
  glossel_manips::setPartAsDefaultIfDefault(this, "inOutFeedback", "screenPlaneInOutFeedback");

  SoLocateHighlight *hilite =
      static_cast<SoLocateHighlight *>(this->getAnyPart("translatorHilite", TRUE, FALSE, FALSE));
  if (hilite) {
    hilite->color.setValue(0.8f, 0.3f, 0.1f);
    hilite->style.setValue(SoLocateHighlight::EMISSIVE_DIFFUSE);
  }

  SoInteractionKit::setSwitchValue(this->translatorSwitch.getValue(), 0);
  SoInteractionKit::setSwitchValue(this->feedbackSwitch.getValue(), 0);
  SoInteractionKit::setSwitchValue(this->axisFeedbackAntiSquishSwitch.getValue(), SO_SWITCH_NONE);
  SoInteractionKit::setSwitchValue(this->xAxisFeedbackSwitch.getValue(), SO_SWITCH_NONE);
  SoInteractionKit::setSwitchValue(this->yAxisFeedbackSwitch.getValue(), SO_SWITCH_NONE);
  SoInteractionKit::setSwitchValue(this->inOutFeedbackSwitch.getValue(), SO_SWITCH_NONE);

  SoAntiSquish *squish =
      static_cast<SoAntiSquish *>(this->getAnyPart("axisFeedbackAntiSquish", TRUE, FALSE, FALSE));
  if (squish) squish->sizing.setValue(SoAntiSquish::AVERAGE_DIMENSION);

  this->restartPoint.setValue(0.0f, 0.0f, 0.0f);
  this->constraintAxis = -1;
  this->shiftDownAtStart = FALSE;
  this->ctrlDownAtStart = FALSE;
  this->worldSpaceMajorAxes[0].setValue(1.0f, 0.0f, 0.0f);
  this->worldSpaceMajorAxes[1].setValue(0.0f, 1.0f, 0.0f);
  this->worldSpaceMajorAxes[2].setValue(0.0f, 0.0f, -1.0f);
  this->screenPlaneProjector = new SbPlaneProjector(FALSE);

  this->addStartCallback(SoScreenPlaneDragger::startCB, NULL);
  this->addMotionCallback(SoScreenPlaneDragger::motionCB, NULL);
  this->addFinishCallback(SoScreenPlaneDragger::finishCB, NULL);
  this->addOtherEventCallback(SoScreenPlaneDragger::metaKeyChangeCB, NULL);
  this->addValueChangedCallback(SoScreenPlaneDragger::valueChangedCB, NULL);

  this->translationSensor = new SoFieldSensor(SoScreenPlaneDragger::fieldSensorCB, this);
  this->translationSensor->setPriority(0);

  this->setUpConnections(TRUE, TRUE);
}

SoScreenPlaneDragger::~SoScreenPlaneDragger(void) {
  delete this->screenPlaneProjector;
  delete this->translationSensor;
}

SbBool SoScreenPlaneDragger::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  if (onOff) {
    SoInteractionKit::setUpConnections(TRUE, FALSE);
    SoScreenPlaneDragger::fieldSensorCB(this, NULL);
    glossel_manips::attachSensor(this->translationSensor, &this->translation);
  } else {
    glossel_manips::detachSensor(this->translationSensor);
    SoInteractionKit::setUpConnections(FALSE, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

void SoScreenPlaneDragger::fieldSensorCB(void *data, SoSensor *) {
  SoScreenPlaneDragger *d = static_cast<SoScreenPlaneDragger *>(data);
  SbMatrix m = d->getMotionMatrix();
  d->workFieldsIntoTransform(m);
  d->setMotionMatrix(m);
}

void SoScreenPlaneDragger::valueChangedCB(void *, SoDragger *dragger) {
  SoScreenPlaneDragger *d = static_cast<SoScreenPlaneDragger *>(dragger);
  const SbVec3f t = glossel_manips::matrixTranslation(d->getMotionMatrix());
  d->translationSensor->detach();
  if (d->translation.getValue() != t) d->translation.setValue(t);
  d->translationSensor->attach(&d->translation);
}

void SoScreenPlaneDragger::startCB(void *, SoDragger *dragger) {
  static_cast<SoScreenPlaneDragger *>(dragger)->dragStart();
}

void SoScreenPlaneDragger::motionCB(void *, SoDragger *dragger) {
  static_cast<SoScreenPlaneDragger *>(dragger)->drag();
}

void SoScreenPlaneDragger::finishCB(void *, SoDragger *dragger) {
  static_cast<SoScreenPlaneDragger *>(dragger)->dragFinish();
}

void SoScreenPlaneDragger::metaKeyChangeCB(void *, SoDragger *dragger) {
  SoScreenPlaneDragger *d = static_cast<SoScreenPlaneDragger *>(dragger);
  SoHandleEventAction *ha = d->getHandleEventAction();
  if (ha == NULL || ha->getGrabber() != d) return;
  const SoEvent *event = ha->getEvent();
  if (event == NULL || !event->isOfType(SoKeyboardEvent::getClassTypeId())) return;
  const SoKeyboardEvent *key = static_cast<const SoKeyboardEvent *>(event);
  if (key->getState() != SoButtonEvent::DOWN && key->getState() != SoButtonEvent::UP) return;
  switch (key->getKey()) {
    case SoKeyboardEvent::LEFT_SHIFT:
    case SoKeyboardEvent::RIGHT_SHIFT:
    case SoKeyboardEvent::LEFT_CONTROL:
    case SoKeyboardEvent::RIGHT_CONTROL:
      break;
    default:
      return;
  }
  // Ends this gesture (finish callbacks) and starts the next at the last
  // projected point (start callbacks, which read the key's modifiers).
  glossel_manips::restartDragGesture(d, ha, d->restartPoint);
}

void SoScreenPlaneDragger::calculateWorldSpaceMajorAxes(void) {
  SbViewVolume vv = this->getViewVolume();
  SbVec3f right = vv.getPlanePoint(vv.getNearDist(), SbVec2f(1.0f, 0.0f)) -
                  vv.getPlanePoint(vv.getNearDist(), SbVec2f(0.0f, 0.0f));
  SbVec3f up = vv.getPlanePoint(vv.getNearDist(), SbVec2f(0.0f, 1.0f)) -
               vv.getPlanePoint(vv.getNearDist(), SbVec2f(0.0f, 0.0f));
  SbVec3f view = vv.getProjectionDirection();
  right.normalize();
  up.normalize();
  view.normalize();
  this->worldSpaceMajorAxes[0] = right;
  this->worldSpaceMajorAxes[1] = up;
  this->worldSpaceMajorAxes[2] = view;
}

void SoScreenPlaneDragger::calculateFeedbackRotation(void) {
  const SbMatrix worldToLocal = this->getWorldToLocalMatrix();
  SbVec3f axes[3];
  for (int i = 0; i < 3; ++i) {
    worldToLocal.multDirMatrix(this->worldSpaceMajorAxes[i], axes[i]);
    axes[i].normalize();
  }
  const SbMatrix rows(axes[0][0], axes[0][1], axes[0][2], 0.0f,  //
                      axes[1][0], axes[1][1], axes[1][2], 0.0f,  //
                      axes[2][0], axes[2][1], axes[2][2], 0.0f,  //
                      0.0f, 0.0f, 0.0f, 1.0f);
  SoMatrixTransform *rotation = static_cast<SoMatrixTransform *>(
      this->getAnyPart("axisFeedbackRotation", TRUE, FALSE, FALSE));
  if (rotation) rotation->matrix.setValue(rows);
}

void SoScreenPlaneDragger::dragStart(void) {
  SoInteractionKit::setSwitchValue(this->translatorSwitch.getValue(), 1);
  SoInteractionKit::setSwitchValue(this->feedbackSwitch.getValue(), 1);
  this->calculateWorldSpaceMajorAxes();
  this->calculateFeedbackRotation();
  const SoEvent *event = this->getEvent();
  this->shiftDownAtStart = event ? event->wasShiftDown() : FALSE;
  this->ctrlDownAtStart = event ? event->wasCtrlDown() : FALSE;
  if (this->ctrlDownAtStart) {
    SoInteractionKit::setSwitchValue(this->inOutFeedbackSwitch.getValue(), SO_SWITCH_ALL);
  } else if (this->shiftDownAtStart) {
    SoInteractionKit::setSwitchValue(this->xAxisFeedbackSwitch.getValue(), 1);
    SoInteractionKit::setSwitchValue(this->yAxisFeedbackSwitch.getValue(), 1);
  } else {
    SoInteractionKit::setSwitchValue(this->xAxisFeedbackSwitch.getValue(), 0);
    SoInteractionKit::setSwitchValue(this->yAxisFeedbackSwitch.getValue(), 0);
  }
  this->constraintAxis = -1;
  const SbVec3f start = this->getWorldStartingPoint();
  this->restartPoint = start;
  // The plane facing the viewer through the starting point.
  const SbVec3f towardsViewer = -this->getViewVolume().getProjectionDirection();
  this->screenPlaneProjector->setPlane(SbPlane(towardsViewer, start));
}

void SoScreenPlaneDragger::drag(void) {
  const SbViewVolume &vv = this->getViewVolume();
  this->screenPlaneProjector->setViewVolume(vv);
  this->screenPlaneProjector->setWorkingSpace(SbMatrix::identity());
  const SbVec3f hit = this->screenPlaneProjector->project(this->getNormalizedLocaterPosition());
  this->restartPoint = hit;
  const SbVec3f start = this->getWorldStartingPoint();
  SbVec3f motion = hit - start;
  const SbVec3f &right = this->worldSpaceMajorAxes[0];
  const SbVec3f &up = this->worldSpaceMajorAxes[1];
  const SbVec3f &view = this->worldSpaceMajorAxes[2];

  if (!this->shiftDownAtStart) {
    this->constraintAxis = -1;
  } else if (!this->ctrlDownAtStart && this->constraintAxis == -1) {
    if (!this->isAdequateConstraintMotion()) return;
    const double alongRight = std::fabs(static_cast<double>(motion[0]) * right[0] +
                                        static_cast<double>(motion[1]) * right[1] +
                                        static_cast<double>(motion[2]) * right[2]);
    const double alongUp = std::fabs(static_cast<double>(motion[0]) * up[0] +
                                     static_cast<double>(motion[1]) * up[1] +
                                     static_cast<double>(motion[2]) * up[2]);
    if (alongUp < alongRight) {
      this->constraintAxis = 0;
      SoInteractionKit::setSwitchValue(this->xAxisFeedbackSwitch.getValue(), 0);
      SoInteractionKit::setSwitchValue(this->yAxisFeedbackSwitch.getValue(), SO_SWITCH_NONE);
    } else {
      this->constraintAxis = 1;
      SoInteractionKit::setSwitchValue(this->xAxisFeedbackSwitch.getValue(), SO_SWITCH_NONE);
      SoInteractionKit::setSwitchValue(this->yAxisFeedbackSwitch.getValue(), 0);
    }
  }

  if (this->ctrlDownAtStart) {
    float amount = motion.dot(up) * this->inOutMultiplyFactor.getValue();
    const bool perspective = vv.getProjectionType() == SbViewVolume::PERSPECTIVE;
    SbVec3f dir = view;
    if (perspective) {
      const SbVec3f d = start - vv.getProjectionPoint();
      const float dist = d.length();
      if (dist > 0.0f) dir = d / dist;
      const float limit = this->inOutTowardsEye.getValue() ? -dist : -dir.dot(view) * dist;
      if (amount < limit) amount = limit;
    }
    motion = (perspective && this->inOutTowardsEye.getValue() ? dir : view) * amount;
  } else if (this->constraintAxis == 0 || this->constraintAxis == 1) {
    const SbVec3f &axis = this->worldSpaceMajorAxes[this->constraintAxis];
    motion = axis * motion.dot(axis);
  }

  const SbMatrix worldToLocal = this->getWorldToLocalMatrix();
  this->setMotionMatrix(
      SoDragger::appendTranslation(this->getStartMotionMatrix(), motion, &worldToLocal));
}

void SoScreenPlaneDragger::dragFinish(void) {
  SoInteractionKit::setSwitchValue(this->translatorSwitch.getValue(), 0);
  SoInteractionKit::setSwitchValue(this->feedbackSwitch.getValue(), 0);
  SoInteractionKit::setSwitchValue(this->axisFeedbackAntiSquishSwitch.getValue(), SO_SWITCH_NONE);
  SoInteractionKit::setSwitchValue(this->xAxisFeedbackSwitch.getValue(), SO_SWITCH_NONE);
  SoInteractionKit::setSwitchValue(this->yAxisFeedbackSwitch.getValue(), SO_SWITCH_NONE);
  SoInteractionKit::setSwitchValue(this->inOutFeedbackSwitch.getValue(), SO_SWITCH_NONE);
}
