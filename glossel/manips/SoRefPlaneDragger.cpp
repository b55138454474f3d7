// SoRefPlaneDragger: the reference-plane dragger's catalogue and default
// parts, drag cycle and restarts, highlights and feedback, display
// options, shadows and graph-paper following.
#include "glossel/manips/SoRefPlaneDragger.h"
#include "glossel/manips/sensor_connections.hpp"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/projectors/SbCylinderPlaneProjector.h>
#include <Inventor/projectors/SbLineProjector.h>
#include <Inventor/projectors/SbPlaneProjector.h>
#include <Inventor/projectors/SbSphereSectionProjector.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <cctype>
#include <cmath>
#include <string>

#include "glossel/manips/SoGraphPaper.h"
#include "glossel/manips/SoShadow.h"
#include "glossel/manips/SoShadowDragger.h"
#include "glossel/manips/full_path.hpp"
#include "glossel/manips/matrix_translation.hpp"
#include "glossel/manips/part_defaults.hpp"
#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoRefPlaneDragger);

// The text of glossel/manips/refPlaneDragger.iv: the named default parts
// and the styles and shapes they share.
const unsigned char SoRefPlaneDragger::geomBuffer[] = {
#include "glossel/manips/refPlaneDragger_iv.hpp"
};
const int SoRefPlaneDragger::geomBufferSize = static_cast<int>(sizeof(SoRefPlaneDragger::geomBuffer));

namespace {

// The fourteen handles in catalogue order with their gesture states.
struct Handle {
  const char *name;
  int state;
};
const Handle kHandles[14] = {
    {"translator", SoRefPlaneDragger::TRANSLATE},
    {"normalSnapper", SoRefPlaneDragger::NORMAL_SNAP},
    {"rotator1", SoRefPlaneDragger::ROTATE_LEFT},
    {"rotator2", SoRefPlaneDragger::ROTATE_RIGHT},
    {"rotator3", SoRefPlaneDragger::ROTATE_FRONT},
    {"rotator4", SoRefPlaneDragger::ROTATE_BACK},
    {"scaleCorner1", SoRefPlaneDragger::SCALE_CORNER_1},
    {"scaleCorner2", SoRefPlaneDragger::SCALE_CORNER_2},
    {"scaleCorner3", SoRefPlaneDragger::SCALE_CORNER_3},
    {"scaleCorner4", SoRefPlaneDragger::SCALE_CORNER_4},
    {"scaleRight", SoRefPlaneDragger::SCALE_RIGHT},
    {"scaleLeft", SoRefPlaneDragger::SCALE_LEFT},
    {"scaleFront", SoRefPlaneDragger::SCALE_FRONT},
    {"scaleBack", SoRefPlaneDragger::SCALE_BACK},
};

// Box-space location of the axis feedback for states 1 to 12.
const float kFeedbackLocation[13][3] = {
    {0, 0, 0},  {1, 0, 0},  {0, 0, 1},  {-1, 0, 0}, {0, 0, -1}, {1, 0, 1},  {1, 0, -1},
    {-1, 0, 1}, {-1, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1},  {0, 0, -1},
};

const char *const kFeedbackSwitches[8] = {
    "xAxisFeedbackSwitch",   "yAxisFeedbackSwitch",   "zAxisFeedbackSwitch",
    "circleFeedbackAntiSquishSwitch", "xCircleFeedbackSwitch", "yCircleFeedbackSwitch",
    "zCircleFeedbackSwitch", "normalSnapperFeedbackSwitch",
};

std::string partName(const char *handle, const char *suffix) {
  return std::string(handle) + suffix;
}

}  // namespace

void SoRefPlaneDragger::initClass(void) {
  if (SoRefPlaneDragger::classTypeId != SoType::badType()) return;
  SoShadow::initClass();
  SoShadowDragger::initClass();
  SoGraphPaper::initClass();
  SoGestureDragger::initClass();
  GLOSSEL_MANIPS_REGISTER_KIT(SoRefPlaneDragger, SoGestureDragger, "RefPlaneDragger");
}

SoRefPlaneDragger::SoRefPlaneDragger(void) {
  SO_KIT_CONSTRUCTOR(SoRefPlaneDragger);

  SO_KIT_ADD_CATALOG_ENTRY(graphPaperSep, SoSeparator, TRUE, topSeparator, motionMatrix, FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(graphPaperPickStyle, SoPickStyle, TRUE, graphPaperSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(graphPaper, SoGraphPaper, TRUE, graphPaperSep, "", FALSE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(shadowList, SoSeparator, TRUE, this, topSeparator, SoShadow, TRUE);
  SO_KIT_ADD_CATALOG_LIST_ENTRY(shadowDraggerList, SoSeparator, TRUE, this, topSeparator,
                                SoShadowDragger, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(surroundScale, SoSurroundScale, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(overallStyle, SoGroup, TRUE, geomSeparator, "", FALSE);
#define GLOSSEL_REFPLANE_HANDLE(_h_)                                                      \
  SO_KIT_ADD_CATALOG_ENTRY(_h_##Switch, SoSwitch, TRUE, geomSeparator, "", FALSE);        \
  SO_KIT_ADD_CATALOG_ENTRY(_h_##LocateGroup, SoLocateHighlight, TRUE, _h_##Switch, "", TRUE); \
  SO_KIT_ADD_CATALOG_ENTRY(_h_, SoSeparator, TRUE, _h_##LocateGroup, "", TRUE);           \
  SO_KIT_ADD_CATALOG_ENTRY(_h_##Active, SoSeparator, TRUE, _h_##Switch, "", TRUE)
  GLOSSEL_REFPLANE_HANDLE(translator);
  GLOSSEL_REFPLANE_HANDLE(normalSnapper);
  GLOSSEL_REFPLANE_HANDLE(rotator1);
  GLOSSEL_REFPLANE_HANDLE(rotator2);
  GLOSSEL_REFPLANE_HANDLE(rotator3);
  GLOSSEL_REFPLANE_HANDLE(rotator4);
  GLOSSEL_REFPLANE_HANDLE(scaleCorner1);
  GLOSSEL_REFPLANE_HANDLE(scaleCorner2);
  GLOSSEL_REFPLANE_HANDLE(scaleCorner3);
  GLOSSEL_REFPLANE_HANDLE(scaleCorner4);
  GLOSSEL_REFPLANE_HANDLE(scaleRight);
  GLOSSEL_REFPLANE_HANDLE(scaleLeft);
  GLOSSEL_REFPLANE_HANDLE(scaleFront);
  GLOSSEL_REFPLANE_HANDLE(scaleBack);
#undef GLOSSEL_REFPLANE_HANDLE
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackSep, SoSeparator, TRUE, geomSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(axisFeedbackLocation, SoTranslation, TRUE, axisFeedbackSep, "", FALSE);
#define GLOSSEL_REFPLANE_AXIS(_a_)                                                            \
  SO_KIT_ADD_CATALOG_ENTRY(_a_##AxisFeedbackSwitch, SoSwitch, TRUE, axisFeedbackSep, "", FALSE); \
  SO_KIT_ADD_CATALOG_ENTRY(_a_##AxisFeedback, SoSeparator, TRUE, _a_##AxisFeedbackSwitch, "", TRUE); \
  SO_KIT_ADD_CATALOG_ENTRY(_a_##AxisFeedbackActive, SoSeparator, TRUE, _a_##AxisFeedbackSwitch, "", \
                           TRUE);                                                             \
  SO_KIT_ADD_CATALOG_ENTRY(_a_##AxisFeedbackSelect, SoSeparator, TRUE, _a_##AxisFeedbackSwitch, "", \
                           TRUE)
  GLOSSEL_REFPLANE_AXIS(x);
  GLOSSEL_REFPLANE_AXIS(y);
  GLOSSEL_REFPLANE_AXIS(z);
#undef GLOSSEL_REFPLANE_AXIS
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackSep, SoSeparator, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackAntiSquishSwitch, SoSwitch, TRUE, circleFeedbackSep, "",
                           FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(circleFeedbackAntiSquish, SoAntiSquish, TRUE,
                           circleFeedbackAntiSquishSwitch, "", FALSE);
#define GLOSSEL_REFPLANE_CIRCLE(_a_)                                                              \
  SO_KIT_ADD_CATALOG_ENTRY(_a_##CircleFeedbackSwitch, SoSwitch, TRUE, circleFeedbackSep, "", FALSE); \
  SO_KIT_ADD_CATALOG_ENTRY(_a_##CircleFeedback, SoSeparator, TRUE, _a_##CircleFeedbackSwitch, "", TRUE)
  GLOSSEL_REFPLANE_CIRCLE(x);
  GLOSSEL_REFPLANE_CIRCLE(y);
  GLOSSEL_REFPLANE_CIRCLE(z);
#undef GLOSSEL_REFPLANE_CIRCLE
  SO_KIT_ADD_CATALOG_ENTRY(normalSnapperFeedbackSwitch, SoSwitch, TRUE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(normalSnapperFeedbackStyle, SoGroup, TRUE, normalSnapperFeedbackSwitch,
                           "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(normalSnapperFeedbackCoord3, SoCoordinate3, TRUE,
                           normalSnapperFeedbackSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(normalSnapperFeedbackLine, SoLineSet, TRUE, normalSnapperFeedbackSwitch,
                           "", FALSE);

  if (SO_KIT_IS_FIRST_INSTANCE()) {
    SoInteractionKit::readDefaultParts("refPlaneDragger.iv",
                                       reinterpret_cast<const char *>(SoRefPlaneDragger::geomBuffer),
                                       SoRefPlaneDragger::geomBufferSize);
  }

  SO_KIT_ADD_FIELD(translation, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(scaleFactor, (1.0f, 1.0f, 1.0f));
  SO_KIT_ADD_FIELD(rotation, (0.0f, 0.0f, 0.0f, 1.0f));
  SO_KIT_ADD_FIELD(useBoxShadows, (TRUE));

  SO_KIT_INIT_INSTANCE();

  this->rotationStuffShown = TRUE;
  this->normalSnapperShown = TRUE;
  this->graphShown = TRUE;
  this->locateHighlightingOn = TRUE;
  this->currentState = INACTIVE;
  this->restartState = INACTIVE;
  this->constraintAxis = -1;
  this->snapStartNormal.setValue(0.0f, 1.0f, 0.0f);
  this->snapStartCenter.setValue(0.0f, 0.0f, 0.0f);
  this->snapWorldToLocal.makeIdentity();
  this->prevRotatePoint.setValue(0.0f, 0.0f, 0.0f);
  this->prevMotionMatrix.makeIdentity();
  this->ctrlDown = FALSE;
  this->shiftDown = FALSE;
  this->constrained = FALSE;
  this->translationSensor = NULL;
  this->scaleFactorSensor = NULL;
  this->rotationSensor = NULL;
  this->useBoxShadowsSensor = NULL;

  this->setAllDefaultParts();

  for (const char *name : kFeedbackSwitches) this->setSwitchPart(name, SO_SWITCH_NONE);

  this->planeProjector = new SbPlaneProjector(FALSE);
  this->lineProjector = new SbLineProjector;
  this->sphereProjector = new SbSphereSectionProjector(0.9f, TRUE);
  this->sphereProjector->setRadialFactor(0.85f);
  this->cylinderProjector = new SbCylinderPlaneProjector(0.9f, TRUE);

  this->addStartCallback(&SoRefPlaneDragger::startCB, NULL);
  this->addMotionCallback(&SoRefPlaneDragger::motionCB, NULL);
  this->addFinishCallback(&SoRefPlaneDragger::finishCB, NULL);
  this->addOtherEventCallback(&SoRefPlaneDragger::metaKeyChangeCB, NULL);
  this->addValueChangedCallback(&SoRefPlaneDragger::valueChangedCB, NULL);

  this->translationSensor = new SoFieldSensor(&SoRefPlaneDragger::shadowChangingFieldSensorCB, this);
  this->translationSensor->setPriority(0);
  this->scaleFactorSensor = new SoFieldSensor(&SoRefPlaneDragger::fieldSensorCB, this);
  this->scaleFactorSensor->setPriority(0);
  this->rotationSensor = new SoFieldSensor(&SoRefPlaneDragger::shadowChangingFieldSensorCB, this);
  this->rotationSensor->setPriority(0);
  this->useBoxShadowsSensor = new SoFieldSensor(&SoRefPlaneDragger::useBoxShadowsFieldSensorCB, this);
  this->useBoxShadowsSensor->setPriority(0);

  this->setUpConnections(TRUE, TRUE);
  this->setMinGesture(15);
  this->showGraph(TRUE);
  this->locateHighlightingOn = TRUE;
}

SoRefPlaneDragger::~SoRefPlaneDragger(void) {
  delete this->planeProjector;
  delete this->lineProjector;
  delete this->sphereProjector;
  delete this->cylinderProjector;
  delete this->translationSensor;
  delete this->scaleFactorSensor;
  delete this->rotationSensor;
  delete this->useBoxShadowsSensor;
}

SoNode *SoRefPlaneDragger::existingPart(const char *name) {
  return this->getAnyPart(name, FALSE, FALSE, FALSE);
}

void SoRefPlaneDragger::setSwitchPart(const char *name, int value) {
  SoNode *node = this->existingPart(name);
  if (node && node->isOfType(SoSwitch::getClassTypeId()))
    SoInteractionKit::setSwitchValue(node, value);
}

void SoRefPlaneDragger::setAllDefaultParts(void) {
  // Locate colours from the two materials of the default geometry.
  SoNode *material = SoNode::getByName("refPlaneTranslatorLocateMaterial");
  if (material && material->isOfType(SoMaterial::getClassTypeId())) {
    SoLocateHighlight *group = static_cast<SoLocateHighlight *>(
        this->getAnyPart("translatorLocateGroup", TRUE, FALSE, FALSE));
    if (group) {
      group->color.setValue(static_cast<SoMaterial *>(material)->emissiveColor[0]);
      group->style.setValue(SoLocateHighlight::EMISSIVE);
    }
  }
  material = SoNode::getByName("refPlaneLocateMaterial");
  if (material && material->isOfType(SoMaterial::getClassTypeId())) {
    const char *const groups[13] = {
        "normalSnapperLocateGroup", "rotator1LocateGroup",     "rotator2LocateGroup",
        "rotator3LocateGroup",      "rotator4LocateGroup",     "scaleCorner1LocateGroup",
        "scaleCorner2LocateGroup",  "scaleCorner3LocateGroup", "scaleCorner4LocateGroup",
        "scaleLeftLocateGroup",     "scaleRightLocateGroup",   "scaleFrontLocateGroup",
        "scaleBackLocateGroup",
    };
    for (const char *name : groups) {
      SoLocateHighlight *group =
          static_cast<SoLocateHighlight *>(this->getAnyPart(name, TRUE, FALSE, FALSE));
      if (!group) continue;
      group->color.setValue(static_cast<SoMaterial *>(material)->emissiveColor[0]);
      group->style.setValue(SoLocateHighlight::EMISSIVE_DIFFUSE);
    }
  }

  SoField *overall = this->getField("overallStyle");
  if (overall && overall->isDefault())
    this->setAnyPartAsDefault("overallStyle", "refPlaneOverallStyle", TRUE, TRUE);

  for (const Handle &h : kHandles) {
    for (const char *suffix : {"", "Active"}) {
      std::string part = partName(h.name, suffix);
      std::string resource = std::string("refPlane") + part;
      resource[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(resource[8])));
      glossel_manips::setPartAsDefaultIfDefault(this, part.c_str(), resource.c_str());
    }
  }

  this->setAllPartsActive(FALSE);

  this->setAnyPart("axisFeedbackLocation", new SoTranslation, TRUE);
  this->setAnyPart("circleFeedbackAntiSquish", new SoAntiSquish, TRUE);

  const char *const feedback[13][2] = {
      {"xAxisFeedback", "refPlaneXAxisFeedback"},
      {"yAxisFeedback", "refPlaneYAxisFeedback"},
      {"zAxisFeedback", "refPlaneZAxisFeedback"},
      {"xAxisFeedbackActive", "refPlaneXAxisFeedbackActive"},
      {"yAxisFeedbackActive", "refPlaneYAxisFeedbackActive"},
      {"zAxisFeedbackActive", "refPlaneZAxisFeedbackActive"},
      {"xAxisFeedbackSelect", "refPlaneXAxisFeedbackSelect"},
      {"yAxisFeedbackSelect", "refPlaneYAxisFeedbackSelect"},
      {"zAxisFeedbackSelect", "refPlaneZAxisFeedbackSelect"},
      {"xCircleFeedback", "refPlaneXCircleFeedback"},
      {"yCircleFeedback", "refPlaneYCircleFeedback"},
      {"zCircleFeedback", "refPlaneZCircleFeedback"},
      {"normalSnapperFeedbackStyle", "refPlaneNormalSnapperFeedbackStyle"},
  };
  for (const auto &entry : feedback)
    glossel_manips::setPartAsDefaultIfDefault(this, entry[0], entry[1]);

  SoCoordinate3 *coords = new SoCoordinate3;
  coords->point.set1Value(0, SbVec3f(0.0f, 0.0f, 0.0f));
  coords->point.set1Value(1, SbVec3f(0.0f, 0.0f, 0.0f));
  SoField *field = this->getField("normalSnapperFeedbackCoord3");
  if (field && field->isDefault())
    this->setAnyPartAsDefault("normalSnapperFeedbackCoord3", coords, TRUE, TRUE);
  else
    coords->unref();  // never referenced: unref of a zero count deletes it
  SoLineSet *line = new SoLineSet;
  field = this->getField("normalSnapperFeedbackLine");
  if (field && field->isDefault())
    this->setAnyPartAsDefault("normalSnapperFeedbackLine", line, TRUE, TRUE);
  else
    line->unref();
}

void SoRefPlaneDragger::setDefaultOnNonWritingFields(void) {
  this->surroundScale.setDefault(TRUE);
  this->axisFeedbackLocation.setDefault(TRUE);
  this->circleFeedbackAntiSquish.setDefault(TRUE);
  inherited::setDefaultOnNonWritingFields();
}

SbBool SoRefPlaneDragger::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  if (onOff) {
    SoInteractionKit::setUpConnections(onOff, FALSE);
    SoRefPlaneDragger::fieldSensorCB(this, NULL);
    SoRefPlaneDragger::useBoxShadowsFieldSensorCB(this, NULL);
    this->updateShadowDirections();
    glossel_manips::attachSensor(this->translationSensor, &this->translation);
    glossel_manips::attachSensor(this->scaleFactorSensor, &this->scaleFactor);
    glossel_manips::attachSensor(this->rotationSensor, &this->rotation);
    glossel_manips::attachSensor(this->useBoxShadowsSensor, &this->useBoxShadows);
  } else {
    glossel_manips::detachSensor(this->translationSensor);
    glossel_manips::detachSensor(this->scaleFactorSensor);
    glossel_manips::detachSensor(this->rotationSensor);
    glossel_manips::detachSensor(this->useBoxShadowsSensor);
    SoInteractionKit::setUpConnections(onOff, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

// ---- the drag cycle --------------------------------------------------

int SoRefPlaneDragger::getStateFromPick(void) {
  const SoPath *pick = this->getPickPath();
  SoNode *found = NULL;
  if (pick) {
    const int n = glossel_manips::fullLength(pick);
    bool metThis = false;
    for (int i = 0; i < n; ++i) {
      SoNode *node = pick->getNode(i);
      if (!metThis) {
        metThis = node == this;
        continue;
      }
      if (node->isOfType(SoSwitch::getClassTypeId())) {
        found = node;
        break;
      }
    }
  }
  if (found) {
    for (const Handle &h : kHandles) {
      SoSFNode *field = static_cast<SoSFNode *>(this->getField(partName(h.name, "Switch").c_str()));
      if (field && field->getValue() == found) return h.state;
    }
  }
  const SbName &surrogate = this->getSurrogatePartPickedName();
  for (const Handle &h : kHandles)
    if (surrogate == h.name) return h.state;
  return INACTIVE;
}

void SoRefPlaneDragger::dragStart(void) {
  SoSurroundScale *ss = static_cast<SoSurroundScale *>(this->existingPart("surroundScale"));
  if (ss) ss->invalidate();
  const SoEvent *event = this->getEvent();
  this->ctrlDown = event ? event->wasCtrlDown() : FALSE;
  this->shiftDown = event ? event->wasShiftDown() : FALSE;
  this->currentState = this->restartState;
  if (this->currentState == INACTIVE) this->currentState = this->getStateFromPick();
  const int s = this->currentState;
  if (s >= ROTATE_RIGHT && s <= ROTATE_BACK)
    this->constrained = !this->shiftDown;
  else if (s >= SCALE_RIGHT && s <= SCALE_BACK)
    this->constrained = TRUE;
  else
    this->constrained = this->shiftDown;
  if (this->restartState == INACTIVE || !this->constrained) this->constraintAxis = -1;
  this->setHighlights();
  this->worldRestartPoint = this->getWorldStartingPoint();
  switch (s) {
    case ROTATE_RIGHT:
    case ROTATE_FRONT:
    case ROTATE_LEFT:
    case ROTATE_BACK:
      this->rotateInit();
      break;
    case SCALE_CORNER_1:
    case SCALE_CORNER_2:
    case SCALE_CORNER_3:
    case SCALE_CORNER_4:
      if (this->constrained)
        this->scaleInit();
      else
        this->loose2DScaleInit();
      break;
    case SCALE_RIGHT:
    case SCALE_LEFT:
    case SCALE_FRONT:
    case SCALE_BACK:
      this->scaleInit();
      break;
    case TRANSLATE:
      this->translateInit();
      break;
    case NORMAL_SNAP:
      this->normalSnapInit();
      break;
    default:
      break;
  }
}

void SoRefPlaneDragger::drag(void) {
  switch (this->currentState) {
    case ROTATE_RIGHT:
    case ROTATE_FRONT:
    case ROTATE_LEFT:
    case ROTATE_BACK:
      if (this->constrained || this->ctrlDown)
        this->rotateConstrainedDiscDrag();
      else
        this->rotateDrag();
      break;
    case SCALE_CORNER_1:
    case SCALE_CORNER_2:
    case SCALE_CORNER_3:
    case SCALE_CORNER_4:
      if (this->constrained)
        this->scaleDrag();
      else
        this->loose2DScaleDrag();
      break;
    case SCALE_RIGHT:
    case SCALE_LEFT:
    case SCALE_FRONT:
    case SCALE_BACK:
      this->scaleDrag();
      break;
    case TRANSLATE:
      this->translateDrag();
      break;
    case NORMAL_SNAP:
      this->normalSnapDrag();
      break;
    default:
      break;
  }
}

void SoRefPlaneDragger::dragFinish(void) {
  this->currentState = INACTIVE;
  this->restartState = INACTIVE;
  this->setHighlights();
  SoSurroundScale *ss = static_cast<SoSurroundScale *>(this->existingPart("surroundScale"));
  if (ss) ss->invalidate();
}

void SoRefPlaneDragger::startCB(void *, SoDragger *dragger) {
  static_cast<SoRefPlaneDragger *>(dragger)->dragStart();
}

void SoRefPlaneDragger::motionCB(void *, SoDragger *dragger) {
  static_cast<SoRefPlaneDragger *>(dragger)->drag();
}

void SoRefPlaneDragger::finishCB(void *, SoDragger *dragger) {
  static_cast<SoRefPlaneDragger *>(dragger)->dragFinish();
}

void SoRefPlaneDragger::metaKeyChangeCB(void *, SoDragger *dragger) {
  SoRefPlaneDragger *d = static_cast<SoRefPlaneDragger *>(dragger);
  SoHandleEventAction *ha = d->getHandleEventAction();
  // Coin grabs for a dragger only at its first motion and also calls this
  // for events over an inactive dragger: act only during this dragger's
  // own gesture, and never while another node holds the grab.
  if (ha == NULL || !d->isActive.getValue()) return;
  if (ha->getGrabber() != NULL && ha->getGrabber() != d) return;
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
  const int state = d->currentState;
  // The finish step empties the dragger's cached path; keep a copy.
  SoPath *pathToThis = d->createPathToThis();
  if (pathToThis) pathToThis->ref();
  SoDragger::childFinishCB(d, d);
  d->restartState = state;
  d->setStartingPoint(d->worldRestartPoint);
  d->setStartLocaterPosition(event->getPosition());
  // Saves the start parameters and runs the start callbacks; it takes the
  // dragger as its own active child, which is undone at once.
  SoDragger::childStartCB(d, d);
  d->setActiveChildDragger(NULL);
  if (pathToThis) {
    d->updateDraggerCache(pathToThis);
    pathToThis->unref();
  }
  ha->setHandled();
}

void SoRefPlaneDragger::valueChangedCB(void *, SoDragger *dragger) {
  SoRefPlaneDragger *d = static_cast<SoRefPlaneDragger *>(dragger);
  // Coin's getTransformFast leaves its translation and scale outputs unset
  // and changes the matrix it is given: the full decomposition of a copy
  // is used instead, the translation taken from the matrix itself.
  const SbMatrix motion = d->getMotionMatrix();
  SbVec3f t(0.0f, 0.0f, 0.0f), s(1.0f, 1.0f, 1.0f);
  SbRotation r, so;
  motion.getTransform(t, r, s, so);
  t = glossel_manips::matrixTranslation(motion);
  d->translationSensor->detach();
  d->scaleFactorSensor->detach();
  d->rotationSensor->detach();
  if (d->translation.getValue() != t) d->translation.setValue(t);
  if (d->scaleFactor.getValue() != s) d->scaleFactor.setValue(s);
  if (d->rotation.getValue() != r) d->rotation.setValue(r);
  d->translationSensor->attach(&d->translation);
  d->scaleFactorSensor->attach(&d->scaleFactor);
  d->rotationSensor->attach(&d->rotation);
  d->updateShadowDirections();
  d->updateGraphFields();
}

void SoRefPlaneDragger::fieldSensorCB(void *data, SoSensor *) {
  SoRefPlaneDragger *d = static_cast<SoRefPlaneDragger *>(data);
  SbMatrix m = d->getMotionMatrix();
  d->workFieldsIntoTransform(m);
  d->setMotionMatrix(m);
  d->updateGraphFields();
}

// ---- highlights and feedback ------------------------------------------

void SoRefPlaneDragger::setHighlights(void) {
  this->enableNotify(FALSE);
  this->setAllPartsActive(FALSE);
  this->setFeedback();
  for (const Handle &h : kHandles) {
    if (h.state == this->currentState) {
      this->setSwitchPart(partName(h.name, "Switch").c_str(), 1);
      break;
    }
  }
  this->enableNotify(TRUE);
  this->touch();
}

void SoRefPlaneDragger::setAllPartsActive(int onOff) {
  const int c = onOff == TRUE ? 1 : 0;
  for (const Handle &h : kHandles) {
    int value = c;
    if (h.state == NORMAL_SNAP && !this->normalSnapperShown) value = SO_SWITCH_NONE;
    if (h.state >= ROTATE_RIGHT && h.state <= ROTATE_BACK && !this->rotationStuffShown)
      value = SO_SWITCH_NONE;
    this->setSwitchPart(partName(h.name, "Switch").c_str(), value);
  }
}

void SoRefPlaneDragger::setFeedback(void) {
  for (const char *name : kFeedbackSwitches) this->setSwitchPart(name, SO_SWITCH_NONE);
  const int s = this->currentState;
  if (s == TRANSLATE)
    this->setFeedbackForTranslate();
  else if (s >= SCALE_CORNER_1 && s <= SCALE_BACK)
    this->setFeedbackForScale();
  else if (s >= ROTATE_RIGHT && s <= ROTATE_BACK)
    this->setFeedbackForRotate();
  else if (s == NORMAL_SNAP)
    this->setSwitchPart("normalSnapperFeedbackSwitch", SO_SWITCH_ALL);
}

// The axis-feedback location part, made anew when the application emptied it.
void SoRefPlaneDragger::placeAxisFeedback(const SbVec3f &where) {
  SoRefPlaneDragger *d = this;
  SoTranslation *t =
      static_cast<SoTranslation *>(d->getAnyPart("axisFeedbackLocation", FALSE, FALSE, FALSE));
  if (t == NULL) {
    d->setAnyPart("axisFeedbackLocation", new SoTranslation, TRUE);
    t = static_cast<SoTranslation *>(d->getAnyPart("axisFeedbackLocation", FALSE, FALSE, FALSE));
  }
  if (t) t->translation.setValue(where);
}

void SoRefPlaneDragger::setFeedbackForTranslate(void) {
  switch (this->constraintAxis) {
    case 0:
      this->setSwitchPart("xAxisFeedbackSwitch", 1);
      break;
    case 1:
      this->setSwitchPart("yAxisFeedbackSwitch", 1);
      break;
    case 2:
      this->setSwitchPart("zAxisFeedbackSwitch", 1);
      break;
    default:
      if (this->ctrlDown) {
        this->setSwitchPart("yAxisFeedbackSwitch", 1);
      } else {
        const int look = this->constrained ? 2 : 1;
        this->setSwitchPart("xAxisFeedbackSwitch", look);
        this->setSwitchPart("zAxisFeedbackSwitch", look);
      }
      break;
  }
  this->placeAxisFeedback(this->getWorldPointInBoxSpace(this->getWorldStartingPoint()));
}

void SoRefPlaneDragger::setFeedbackForScale(void) {
  const int s = this->currentState;
  if (!this->ctrlDown) {
    const bool xAllowed = this->constraintAxis == -1 || this->constraintAxis == 0;
    const bool zAllowed = this->constraintAxis == -1 || this->constraintAxis == 2;
    if (xAllowed && (s == SCALE_CORNER_3 || s == SCALE_CORNER_4 || s == SCALE_LEFT))
      this->setSwitchPart("scaleLeftSwitch", 1);
    if (zAllowed && (s == SCALE_CORNER_2 || s == SCALE_CORNER_4 || s == SCALE_BACK))
      this->setSwitchPart("scaleBackSwitch", 1);
    if (xAllowed && (s == SCALE_CORNER_1 || s == SCALE_CORNER_2 || s == SCALE_RIGHT))
      this->setSwitchPart("scaleRightSwitch", 1);
    if (zAllowed && (s == SCALE_CORNER_1 || s == SCALE_CORNER_3 || s == SCALE_FRONT))
      this->setSwitchPart("scaleFrontSwitch", 1);
  }
  if (this->constrained) {
    if (this->constraintAxis == 0) {
      this->setSwitchPart("xAxisFeedbackSwitch", 1);
    } else if (this->constraintAxis == 2) {
      this->setSwitchPart("zAxisFeedbackSwitch", 1);
    } else {
      this->setSwitchPart("xAxisFeedbackSwitch", 2);
      this->setSwitchPart("zAxisFeedbackSwitch", 2);
    }
    this->placeAxisFeedback(SbVec3f(kFeedbackLocation[s]));
  }
}

void SoRefPlaneDragger::setFeedbackForRotate(void) {
  const int s = this->currentState;
  const bool aboutX = s == ROTATE_FRONT || s == ROTATE_BACK;
  this->setSwitchPart("circleFeedbackAntiSquishSwitch", SO_SWITCH_ALL);
  SoAntiSquish *squish = static_cast<SoAntiSquish *>(this->existingPart("circleFeedbackAntiSquish"));
  if (squish) squish->sizing.setValue(aboutX ? SoAntiSquish::Z : SoAntiSquish::X);
  if (!this->constrained) {
    this->setSwitchPart("xCircleFeedbackSwitch", 0);
    this->setSwitchPart("yCircleFeedbackSwitch", 0);
    this->setSwitchPart("zCircleFeedbackSwitch", 0);
  } else if (this->ctrlDown) {
    this->setSwitchPart("yCircleFeedbackSwitch", 0);
  } else {
    this->setSwitchPart(aboutX ? "xCircleFeedbackSwitch" : "zCircleFeedbackSwitch", 0);
  }
  bool arrow = true;
  if (this->ctrlDown)
    this->setSwitchPart(aboutX ? "xAxisFeedbackSwitch" : "zAxisFeedbackSwitch", 1);
  else if (this->constrained)
    this->setSwitchPart("yAxisFeedbackSwitch", 1);
  else
    arrow = false;
  if (arrow) this->placeAxisFeedback(SbVec3f(kFeedbackLocation[s]));
}

// ---- display options --------------------------------------------------

void SoRefPlaneDragger::showRotationStuff(int show) {
  this->ref();
  this->rotationStuffShown = show ? TRUE : FALSE;
  for (const char *name : {"rotator1Switch", "rotator2Switch", "rotator3Switch", "rotator4Switch"})
    this->setSwitchPart(name, show ? 0 : SO_SWITCH_NONE);
  this->unrefNoDelete();
}

void SoRefPlaneDragger::showNormalSnapper(int show) {
  this->ref();
  this->normalSnapperShown = show ? TRUE : FALSE;
  this->setSwitchPart("normalSnapperSwitch", show ? 0 : SO_SWITCH_NONE);
  this->unrefNoDelete();
}

void SoRefPlaneDragger::showGraph(int show) {
  this->ref();
  this->graphShown = show ? TRUE : FALSE;
  if (show) {
    this->getAnyPart("graphPaper", TRUE, FALSE, FALSE);
    SoPickStyle *style =
        static_cast<SoPickStyle *>(this->getAnyPart("graphPaperPickStyle", TRUE, FALSE, FALSE));
    if (style) style->style.setValue(SoPickStyle::UNPICKABLE);
    this->updateGraphFields();
  } else {
    this->setAnyPart("graphPaper", NULL, TRUE);
  }
  this->unrefNoDelete();
}

void SoRefPlaneDragger::setLocateHighlighting(int onOff) {
  if (onOff == this->locateHighlightingOn) return;
  const int mode = onOff == TRUE ? SoLocateHighlight::AUTO : SoLocateHighlight::OFF;
  const SbBool notify = this->enableNotify(FALSE);
  for (const Handle &h : kHandles) {
    SoNode *group = this->existingPart(partName(h.name, "LocateGroup").c_str());
    if (group && group->isOfType(SoLocateHighlight::getClassTypeId()))
      static_cast<SoLocateHighlight *>(group)->mode.setValue(mode);
  }
  this->locateHighlightingOn = onOff;
  this->enableNotify(notify);
  this->touch();
}

// ---- shadows ----------------------------------------------------------

SoNodeKitListPart *SoRefPlaneDragger::listPart(const char *name) {
  SoNode *node = this->getAnyPart(name, TRUE, FALSE, FALSE);
  if (node == NULL || !node->isOfType(SoNodeKitListPart::getClassTypeId())) return NULL;
  return static_cast<SoNodeKitListPart *>(node);
}

namespace {

// Whether either path contains the other.
bool pathsOverlap(const SoPath *objectPath, const SoPath *path) {
  return objectPath != NULL && (objectPath->containsPath(path) || path->containsPath(objectPath));
}

// Removes the entries of list for which match holds, detaching each first.
template <class Item, class Match>
void removeMatching(SoNodeKitListPart *list, Match match) {
  if (list == NULL) return;
  int i = 0;
  while (i < list->getNumChildren()) {
    SoNode *node = list->getChild(i);
    if (node && node->isOfType(Item::getClassTypeId()) && match(static_cast<Item *>(node))) {
      static_cast<Item *>(node)->setPaths(NULL, NULL);
      list->removeChild(i);
    } else {
      ++i;
    }
  }
}

// Removes one given entry from list, detaching it first; the entry is
// kept alive until it is out of the list.
template <class Item>
void removeOne(SoNodeKitListPart *list, Item *item) {
  if (item == NULL) return;
  item->ref();
  item->setPaths(NULL, NULL);
  if (list) {
    const int i = list->findChild(item);
    if (i >= 0) list->removeChild(i);
  }
  item->unref();
}

}  // namespace

void SoRefPlaneDragger::addShadow(SoShadow *shadow) {
  if (shadow == NULL) return;
  SoNodeKitListPart *list = this->listPart("shadowList");
  if (list == NULL) return;
  list->addChild(shadow);
  shadow->renderAsBox.setValue(this->useBoxShadows.getValue());
  this->updateShadowDirections();
}

void SoRefPlaneDragger::addShadow(SoPath *objectPath, SoPath *transformPath) {
  if (objectPath) objectPath->ref();
  if (transformPath) transformPath->ref();
  SoNodeKitListPart *list = this->listPart("shadowList");
  if (list) {
    SoShadow *s = new SoShadow;
    list->addChild(s);
    s->renderAsBox.setValue(this->useBoxShadows.getValue());
    s->setPaths(objectPath, transformPath);
  }
  if (objectPath) objectPath->unrefNoDelete();
  if (transformPath) transformPath->unrefNoDelete();
  this->updateShadowDirections();
}

void SoRefPlaneDragger::removeShadow(SoShadow *shadow) {
  if (shadow) removeOne(this->listPart("shadowList"), shadow);
}

void SoRefPlaneDragger::removeShadow(SoPath *path) {
  if (path == NULL) return;
  path->ref();
  removeMatching<SoShadow>(this->listPart("shadowList"),
                           [path](SoShadow *s) { return pathsOverlap(s->objectPath, path); });
  path->unrefNoDelete();
}

void SoRefPlaneDragger::removeAllShadows(void) {
  removeMatching<SoShadow>(this->listPart("shadowList"), [](SoShadow *) { return true; });
}

void SoRefPlaneDragger::addShadowDragger(SoShadowDragger *dragger) {
  if (dragger == NULL) return;
  SoNodeKitListPart *list = this->listPart("shadowDraggerList");
  if (list == NULL) return;
  list->addChild(dragger);
  dragger->renderAsBox.setValue(this->useBoxShadows.getValue());
  this->updateShadowDirections();
}

void SoRefPlaneDragger::addShadowDragger(SoPath *objectPath, SoPath *transformPath) {
  if (objectPath) objectPath->ref();
  if (transformPath) transformPath->ref();
  SoNodeKitListPart *list = this->listPart("shadowDraggerList");
  if (list) {
    SoShadowDragger *s = new SoShadowDragger;
    list->addChild(s);
    s->setPaths(objectPath, transformPath);
    s->renderAsBox.setValue(this->useBoxShadows.getValue());
  }
  if (objectPath) objectPath->unrefNoDelete();
  if (transformPath) transformPath->unrefNoDelete();
  this->updateShadowDirections();
}

void SoRefPlaneDragger::removeShadowDragger(SoShadowDragger *dragger) {
  if (dragger) removeOne(this->listPart("shadowDraggerList"), dragger);
}

void SoRefPlaneDragger::removeShadowDragger(SoPath *path) {
  if (path == NULL) return;
  path->ref();
  removeMatching<SoShadowDragger>(
      this->listPart("shadowDraggerList"),
      [path](SoShadowDragger *s) { return pathsOverlap(s->objectPath, path); });
  path->unrefNoDelete();
}

void SoRefPlaneDragger::removeAllShadowDraggers(void) {
  removeMatching<SoShadowDragger>(this->listPart("shadowDraggerList"),
                                  [](SoShadowDragger *) { return true; });
}

void SoRefPlaneDragger::updateShadowDirections(void) {
  SbVec3f n;
  this->rotation.getValue().multVec(SbVec3f(0.0f, 1.0f, 0.0f), n);
  n.normalize();
  const SbPlane plane(n, this->translation.getValue());
  const SbVec3f light = -n;
  if (SoNodeKitListPart *list = this->listPart("shadowList")) {
    for (int i = 0; i < list->getNumChildren(); ++i) {
      SoNode *node = list->getChild(i);
      if (!node || !node->isOfType(SoShadow::getClassTypeId())) continue;
      SoShadow *s = static_cast<SoShadow *>(node);
      if (s->lightDir.getValue() != light) s->lightDir.setValue(light);
      if (s->projectionPlane.getValue() != plane) s->projectionPlane.setValue(plane);
    }
  }
  if (SoNodeKitListPart *list = this->listPart("shadowDraggerList")) {
    for (int i = 0; i < list->getNumChildren(); ++i) {
      SoNode *node = list->getChild(i);
      if (!node || !node->isOfType(SoShadowDragger::getClassTypeId())) continue;
      SoShadowDragger *s = static_cast<SoShadowDragger *>(node);
      if (s->lightDir.getValue() != light) s->lightDir.setValue(light);
      if (s->projectionPlane.getValue() != plane) s->projectionPlane.setValue(plane);
    }
  }
}

void SoRefPlaneDragger::useBoxShadowsFieldSensorCB(void *data, SoSensor *) {
  SoRefPlaneDragger *d = static_cast<SoRefPlaneDragger *>(data);
  const SbBool box = d->useBoxShadows.getValue();
  if (SoNodeKitListPart *list = d->listPart("shadowList")) {
    for (int i = 0; i < list->getNumChildren(); ++i) {
      SoNode *node = list->getChild(i);
      if (!node || !node->isOfType(SoShadow::getClassTypeId())) continue;
      SoShadow *s = static_cast<SoShadow *>(node);
      if (s->renderAsBox.getValue() != box) s->renderAsBox.setValue(box);
    }
  }
  if (SoNodeKitListPart *list = d->listPart("shadowDraggerList")) {
    for (int i = 0; i < list->getNumChildren(); ++i) {
      SoNode *node = list->getChild(i);
      if (!node || !node->isOfType(SoShadowDragger::getClassTypeId())) continue;
      SoShadowDragger *s = static_cast<SoShadowDragger *>(node);
      if (s->renderAsBox.getValue() != box) s->renderAsBox.setValue(box);
    }
  }
}

void SoRefPlaneDragger::shadowChangingFieldSensorCB(void *data, SoSensor *) {
  SoRefPlaneDragger *d = static_cast<SoRefPlaneDragger *>(data);
  SoRefPlaneDragger::fieldSensorCB(d, NULL);
  d->updateShadowDirections();
  d->updateGraphFields();
}

void SoRefPlaneDragger::updateGraphFields(void) {
  if (!this->graphShown) return;
  SoNode *node = this->existingPart("graphPaper");
  if (node == NULL || !node->isOfType(SoGraphPaper::getClassTypeId())) return;
  SoGraphPaper *paper = static_cast<SoGraphPaper *>(node);
  const SbVec3f t = this->translation.getValue();
  const SbVec3f s = this->scaleFactor.getValue();
  paper->left.setValue(t[0] - s[0]);
  paper->right.setValue(t[0] + s[0]);
  paper->far.setValue(t[2] - s[2]);
  paper->near.setValue(t[2] + s[2]);
  const float w = s[2] < s[0] ? 2.0f * s[0] : 2.0f * s[2];
  // A plane without a positive finite size keeps the spacing it had.
  if (w > 0.0f && std::isfinite(s[0]) && std::isfinite(s[2]) && std::isfinite(w)) {
    const float spacing = powf(5.0f, floorf(logf(w) / logf(5.0f)) - 1.0f);
    if (spacing > 0.0f && std::isfinite(spacing)) paper->gridSpacing.setValue(spacing);
  }
  paper->paperHeight.setValue(t[1]);
  paper->lineHeight.setValue(
      static_cast<float>(t[1] + 0.03 * static_cast<double>(paper->gridSpacing.getValue())));
}
