// SoShadowDragger: the shadow dragger, its parts, connections, gesture and
// file form.  Defines SoShadowDragger::initClass, the constructor and
// destructor, geomBuffer, dragMatrixAction, setPaths, updateShadowBoxSize,
// handleEvent, the six static callbacks, setUpConnections, dragStart, drag,
// dragFinish, write and readInstance.
#include "glossel/manips/SoShadowDragger.h"
#include "glossel/manips/sensor_connections.hpp"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/projectors/SbPlaneProjector.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <cmath>

#include "glossel/manips/dragger_restart.hpp"
#include "glossel/manips/matrix_translation.hpp"
#include "glossel/manips/full_path.hpp"
#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoShadowDragger);

// A Separator of three named Materials, in binary form (the bytes of
// glossel/manips/shadowDragger.iv):
//   DEF shadowDragMaterial Material { diffuseColor 0.1 0.1 0.1 transparency 0.5 }
//   DEF shadowDragLocateMaterial Material { emissiveColor 0.72 0.27 0.09 }
//   DEF shadowDragActiveMaterial Material { diffuseColor 0.5 0.5 0.1 transparency 0.5 }
const unsigned char SoShadowDragger::geomBuffer[384] = {
#include "glossel/manips/shadowDragger_iv.hpp"
};

SoGetMatrixAction *SoShadowDragger::dragMatrixAction = NULL;

void SoShadowDragger::initClass(void) {
  if (SoShadow::getClassTypeId() == SoType::badType()) SoShadow::initClass();
  if (SoShadowDragger::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoShadowDragger, SoDragger, "ShadowDragger");
}

namespace {

// The named material of the default parts, or NULL when the name is
// missing or names another kind of node.
SoMaterial *namedMaterial(const char *name) {
  SoNode *node = SoNode::getByName(name);
  if (node == NULL || !node->isOfType(SoMaterial::getClassTypeId())) return NULL;
  return static_cast<SoMaterial *>(node);
}

}  // namespace

SoShadowDragger::SoShadowDragger(void) {
  SO_KIT_CONSTRUCTOR(SoShadowDragger);

  SO_KIT_ADD_CATALOG_ENTRY(activeOverrideMaterialSwitch, SoSwitch, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(activeOverrideMaterial, SoMaterial, TRUE, activeOverrideMaterialSwitch,
                           "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(shadowLocateGroup, SoLocateHighlight, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(shadow, SoShadow, TRUE, shadowLocateGroup, "", FALSE);

  if (SO_KIT_IS_FIRST_INSTANCE()) {
    SoInteractionKit::readDefaultParts("shadowDragger.iv",
                                       reinterpret_cast<const char *>(SoShadowDragger::geomBuffer),
                                       static_cast<int>(sizeof(SoShadowDragger::geomBuffer)));
  }

  SO_KIT_ADD_FIELD(translation, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(lightDir, (0.0f, -1.0f, 0.0f));
  SO_KIT_ADD_FIELD(projectionPlane, (SbPlane(SbVec3f(0.0f, 1.0f, 0.0f), 0.0f)));
  SO_KIT_ADD_FIELD(renderAsBox, (TRUE));
  SO_KIT_ADD_FIELD(pathToObjectField, (NULL));
  SO_KIT_ADD_FIELD(pathToTransformField, (NULL));

  this->objectPath = NULL;
  this->transformPath = NULL;
  this->constraintAxis = -1;
  this->shiftDownAtStart = FALSE;

  SO_KIT_INIT_INSTANCE();

  SoShadow *theShadow = static_cast<SoShadow *>(this->getAnyPart("shadow", TRUE, FALSE, FALSE));
  SoMaterial *look = namedMaterial("shadowDragMaterial");
  if (look && theShadow) {
    look->setOverride(TRUE);
    theShadow->setPart("material", look);
  }
  SoMaterial *locate = namedMaterial("shadowDragLocateMaterial");
  if (locate) {
    SoLocateHighlight *hl = static_cast<SoLocateHighlight *>(
        this->getAnyPart("shadowLocateGroup", TRUE, FALSE, FALSE));
    if (hl && locate->emissiveColor.getNum() > 0) {
      hl->color.setValue(locate->emissiveColor[0]);
      hl->style.setValue(SoLocateHighlight::EMISSIVE_DIFFUSE);
    }
  }
  SoMaterial *active = namedMaterial("shadowDragActiveMaterial");
  if (active) {
    active->setOverride(TRUE);
    this->setAnyPartAsDefault("activeOverrideMaterial", active, TRUE, TRUE);
  }
  SoInteractionKit::setSwitchValue(this->activeOverrideMaterialSwitch.getValue(), SO_SWITCH_NONE);

  this->planeProjector = new SbPlaneProjector(FALSE);

  this->addStartCallback(SoShadowDragger::startCB, NULL);
  this->addMotionCallback(SoShadowDragger::motionCB, NULL);
  this->addFinishCallback(SoShadowDragger::finishCB, NULL);
  this->addOtherEventCallback(SoShadowDragger::metaKeyChangeCB, NULL);
  this->addValueChangedCallback(SoShadowDragger::valueChangedCB, NULL);

  this->translationSensor = new SoFieldSensor(SoShadowDragger::fieldSensorCB, this);
  this->translationSensor->setPriority(0);

  this->setUpConnections(TRUE, TRUE);
}

SoShadowDragger::~SoShadowDragger(void) {
  delete this->planeProjector;
  delete this->translationSensor;
  // The paths keep the nodes they reach alive: give them back.
  if (this->objectPath) this->objectPath->unref();
  if (this->transformPath) this->transformPath->unref();
}

void SoShadowDragger::setPaths(SoPath *newObjectPath, SoPath *newTransformPath) {
  if (newObjectPath) newObjectPath->ref();
  if (newTransformPath) newTransformPath->ref();
  if (this->objectPath) this->objectPath->unref();
  if (this->transformPath) this->transformPath->unref();
  this->objectPath = newObjectPath;
  this->transformPath = newTransformPath;
  SoShadow *theShadow = static_cast<SoShadow *>(this->getAnyPart("shadow", TRUE, FALSE, FALSE));
  if (theShadow) theShadow->setPaths(this->objectPath, this->transformPath);
}

void SoShadowDragger::updateShadowBoxSize(void) {
  SoShadow *theShadow = static_cast<SoShadow *>(this->getAnyPart("shadow", TRUE, FALSE, FALSE));
  if (theShadow) theShadow->updateShadowBoxSize();
}

SbBool SoShadowDragger::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  SoShadow *theShadow = static_cast<SoShadow *>(this->getAnyPart("shadow", TRUE, FALSE, FALSE));
  if (onOff) {
    inherited::setUpConnections(TRUE, FALSE);
    if (theShadow) {
      theShadow->pickable.setValue(TRUE);
      theShadow->lightDir.connectFrom(&this->lightDir);
      theShadow->projectionPlane.connectFrom(&this->projectionPlane);
      theShadow->renderAsBox.connectFrom(&this->renderAsBox);
      theShadow->setPaths(this->objectPath, this->transformPath);
    }
    SoShadowDragger::fieldSensorCB(this, NULL);
    glossel_manips::attachSensor(this->translationSensor, &this->translation);
  } else {
    if (theShadow) {
      theShadow->lightDir.disconnect();
      theShadow->projectionPlane.disconnect();
      theShadow->renderAsBox.disconnect();
      theShadow->setPaths(NULL, NULL);
    }
    glossel_manips::detachSensor(this->translationSensor);
    inherited::setUpConnections(FALSE, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

void SoShadowDragger::fieldSensorCB(void *data, SoSensor *) {
  SoShadowDragger *d = static_cast<SoShadowDragger *>(data);
  SbMatrix m = d->getMotionMatrix();
  d->workFieldsIntoTransform(m);
  d->setMotionMatrix(m);
}

void SoShadowDragger::valueChangedCB(void *, SoDragger *dragger) {
  SoShadowDragger *d = static_cast<SoShadowDragger *>(dragger);
  const SbVec3f t = glossel_manips::matrixTranslation(d->getMotionMatrix());
  d->translationSensor->detach();
  if (d->translation.getValue() != t) d->translation.setValue(t);
  d->translationSensor->attach(&d->translation);
}

void SoShadowDragger::handleEvent(SoHandleEventAction *action) {
  const SoEvent *event = action->getEvent();
  const bool press = SO_MOUSE_PRESS_EVENT(event, BUTTON1);
  bool onThis = false;
  if (press) {
    const SoPickedPoint *pp = action->getPickedPoint();
    onThis = pp && pp->getPath() && pp->getPath()->containsPath(action->getCurPath());
  }
  inherited::handleEvent(action);
  // The toolkit grabs only at the first motion: grab at the press, so that
  // a Shift change before any motion still reaches this dragger, and free
  // a grab that a click without motion leaves behind.
  if (onThis && action->getGrabber() != this) action->setGrabber(this);
  if (SO_MOUSE_RELEASE_EVENT(event, BUTTON1) && action->getGrabber() == this)
    action->releaseGrabber();
}

void SoShadowDragger::startCB(void *, SoDragger *dragger) {
  static_cast<SoShadowDragger *>(dragger)->dragStart();
}

void SoShadowDragger::motionCB(void *, SoDragger *dragger) {
  static_cast<SoShadowDragger *>(dragger)->drag();
}

void SoShadowDragger::finishCB(void *, SoDragger *dragger) {
  static_cast<SoShadowDragger *>(dragger)->dragFinish();
}

void SoShadowDragger::metaKeyChangeCB(void *, SoDragger *dragger) {
  SoShadowDragger *d = static_cast<SoShadowDragger *>(dragger);
  SoHandleEventAction *ha = d->getHandleEventAction();
  if (ha == NULL || ha->getGrabber() != d) return;
  const SoEvent *event = ha->getEvent();
  if (event == NULL || !event->isOfType(SoKeyboardEvent::getClassTypeId())) return;
  const SoKeyboardEvent *key = static_cast<const SoKeyboardEvent *>(event);
  if (key->getState() != SoButtonEvent::DOWN && key->getState() != SoButtonEvent::UP) return;
  if (key->getKey() != SoKeyboardEvent::LEFT_SHIFT && key->getKey() != SoKeyboardEvent::RIGHT_SHIFT)
    return;
  glossel_manips::restartDragGesture(d, ha, d->restartPoint);
}

void SoShadowDragger::dragStart(void) {
  SoInteractionKit::setSwitchValue(this->activeOverrideMaterialSwitch.getValue(), 0);
  this->constraintAxis = -1;
  const SoEvent *event = this->getEvent();
  this->shiftDownAtStart = event ? event->wasShiftDown() : FALSE;
  this->restartPoint = this->getWorldStartingPoint();
  this->lastLocalPoint = this->getLocalStartingPoint();
  const SbPlane plane = this->projectionPlane.getValue();
  this->planeProjector->setPlane(plane);
  const SbRotation toNormal(SbVec3f(0.0f, 0.0f, 1.0f), plane.getNormal());
  toNormal.multVec(SbVec3f(1.0f, 0.0f, 0.0f), this->planeAxes[0]);
  toNormal.multVec(SbVec3f(0.0f, 1.0f, 0.0f), this->planeAxes[1]);
}

void SoShadowDragger::drag(void) {
  const SbMatrix localToWorld = this->getLocalToWorldMatrix();
  this->planeProjector->setViewVolume(this->getViewVolume());
  this->planeProjector->setWorkingSpace(localToWorld);
  const SbVec3f p = this->planeProjector->project(this->getNormalizedLocaterPosition());
  localToWorld.multVecMatrix(p, this->restartPoint);
  SbVec3f delta = p - this->lastLocalPoint;

  if (!this->shiftDownAtStart) {
    this->constraintAxis = -1;
  } else {
    if (this->constraintAxis == -1) {
      if (!this->isAdequateConstraintMotion()) return;
      const float along0 = std::fabs(delta.dot(this->planeAxes[0]));
      const float along1 = std::fabs(delta.dot(this->planeAxes[1]));
      this->constraintAxis = along1 < along0 ? 0 : 1;
    }
    const SbVec3f &axis = this->planeAxes[this->constraintAxis];
    delta = axis * delta.dot(axis);
  }

  SoNode *tail = glossel_manips::fullTail(this->transformPath);
  if (tail && tail->isOfType(SoTransform::getClassTypeId())) {
    SoTransform *xf = static_cast<SoTransform *>(tail);
    SbVec3f w, v;
    localToWorld.multDirMatrix(delta, w);
    if (SoShadowDragger::dragMatrixAction == NULL)
      SoShadowDragger::dragMatrixAction = new SoGetMatrixAction(this->getViewportRegion());
    else
      SoShadowDragger::dragMatrixAction->setViewportRegion(this->getViewportRegion());
    SoGetMatrixAction *ma = SoShadowDragger::dragMatrixAction;
    ma->apply(this->transformPath);
    ma->getInverse().multDirMatrix(w, v);
    ma->apply(xf);
    SbVec3f parent;
    ma->getMatrix().multDirMatrix(v, parent);
    xf->translation.setValue(xf->translation.getValue() + parent);
  }
  this->lastLocalPoint = p;
}

void SoShadowDragger::dragFinish(void) {
  SoInteractionKit::setSwitchValue(this->activeOverrideMaterialSwitch.getValue(), SO_SWITCH_NONE);
}

// The toolkit counts the references of a write through addWriteReference
// and calls write only for the writing stage (and for the node the action
// was applied to): the paths go into their fields here, before counting.
void SoShadowDragger::addWriteReference(SoOutput *out, SbBool isFromField) {
  const SbBool notifying = this->enableNotify(FALSE);
  this->pathToObjectField.setValue(this->objectPath);
  this->pathToTransformField.setValue(this->transformPath);
  this->enableNotify(notifying);
  inherited::addWriteReference(out, isFromField);
}

void SoShadowDragger::write(SoWriteAction *action) {
  SoOutput *out = action->getOutput();
  // The path fields change without notifying: a notification would reach
  // the paths' heads and the sensors on them, and the scene must not
  // change between the counting and the writing stage.
  if (out->getStage() == SoOutput::COUNT_REFS) {
    const SbBool notifying = this->enableNotify(FALSE);
    this->pathToObjectField.setValue(this->objectPath);
    this->pathToTransformField.setValue(this->transformPath);
    this->enableNotify(notifying);
  }
  inherited::write(action);
  if (out->getStage() == SoOutput::WRITE) {
    const SbBool notifying = this->enableNotify(FALSE);
    this->pathToObjectField.setValue(NULL);
    this->pathToTransformField.setValue(NULL);
    this->enableNotify(notifying);
  }
}

SbBool SoShadowDragger::readInstance(SoInput *in, unsigned short flags) {
  const SbBool ok = inherited::readInstance(in, flags);
  if (ok) {
    this->setPaths(this->pathToObjectField.getValue(), this->pathToTransformField.getValue());
    this->pathToObjectField.setValue(NULL);
    this->pathToTransformField.setValue(NULL);
  }
  return ok;
}
