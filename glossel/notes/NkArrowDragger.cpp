// NkArrowDragger: the arrow dragger, its parts, handle connections, field
// sensors, stretch, turn and translate gestures.  Defines
// NkArrowDragger::initClass, the constructor and destructor, geomBuffer,
// geomBufferSize, setArrowType, getArrowType, setAttachedPath,
// addTargetNode, clearTargetNodes, setUpConnections,
// setDefaultOnNonWritingFields, readInstance, dragStart, drag,
// stretcherDragStart, stretcherDrag, stretcherDragFinish, rotatorDrag and
// the static callbacks.
#include "glossel/notes/NkArrowDragger.h"

#include <Inventor/SbLine.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoRotateSphericalDragger.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/events/SoEvent.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include "glossel/manips/full_path.hpp"
#include "glossel/manips/sensor_connections.hpp"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowDetail.h"

SO_KIT_SOURCE(NkArrowDragger);

// The text of glossel/notes/nkArrowDragger.iv: the handles of the three
// styles and the groups they share.
const unsigned char NkArrowDragger::geomBuffer[] = {
#include "glossel/notes/nkArrowDragger_iv.hpp"
};
const int NkArrowDragger::geomBufferSize = static_cast<int>(sizeof(NkArrowDragger::geomBuffer));

namespace {

// The resource-name prefix of a handle style; a style outside 0 to 2 (from
// a file, before readInstance clamps it) has the solid-arrow handles.
const char *stylePrefix(int type) {
  switch (type) {
    case NkArrowDragger::LINE_ARROW:
      return "lineArrow";
    case NkArrowDragger::PUSHPIN:
      return "pushpin";
    default:
      return "arrow";
  }
}

// A referenced copy (without connections) of the node named prefix+suffix,
// or NULL when no node has that name.
SoNode *copyResource(const char *prefix, const char *suffix) {
  SbString name(prefix);
  name += suffix;
  SoNode *original = SoNode::getByName(SbName(name.getString()));
  if (original == NULL) return NULL;
  SoNode *copy = original->copy(FALSE);
  copy->ref();
  // Inner nodes are found by the place they hold in the original.
  return copy;
}

// In copy (made from the resource named resource), the node standing where
// the first node named inner stands in the resource; NULL when there is
// none.  The place is found in the original, which keeps its names.
SoNode *innerNode(const char *resource, SoNode *copy, const char *inner) {
  SoNode *original = SoNode::getByName(SbName(resource));
  if (original == NULL || copy == NULL) return NULL;
  SoSearchAction search;
  search.setName(SbName(inner));
  search.setInterest(SoSearchAction::FIRST);
  search.setSearchingAll(TRUE);
  search.apply(original);
  SoPath *path = search.getPath();
  if (path == NULL) return NULL;
  SoNode *node = copy;
  for (int i = 1; i < glossel_manips::fullLength(path); ++i) {
    SoChildList *children = node->getChildren();
    const int index = path->getIndex(i);
    if (children == NULL || index >= children->getLength()) return NULL;
    node = (*children)[index];
  }
  return node;
}

// Connects the first field of the node named inner inside copy (of the
// resource prefix+suffix) from master.  A missing node leaves it so.
void connectInner(const char *prefix, const char *suffix, SoNode *copy, const char *inner,
                  SoField *master) {
  SbString name(prefix);
  name += suffix;
  SoNode *node = innerNode(name.getString(), copy, inner);
  if (node == NULL) return;
  SoFieldList fields;
  if (node->getFields(fields) < 1) return;
  fields[0]->connectFrom(master);
}

// Installs copy as the default of the kit's part, or, without a copy, the
// resource fallback (the child dragger's own handle) when one is named.
void installHandle(SoInteractionKit *kit, const char *part, SoNode *copy, const char *fallback) {
  if (copy != NULL) {
    kit->setPartAsDefault(part, copy);
  } else if (fallback != NULL && SoNode::getByName(SbName(fallback)) != NULL) {
    kit->setPartAsDefault(part, fallback);
  }
}

// A child dragger's two feedback parts from the style's resources
// prefix+kind+"Feedback" and prefix+kind+"FeedbackActive".
void installFeedback(SoInteractionKit *kit, const char *prefix, const char *kind) {
  SbString feedback(prefix);
  feedback += kind;
  feedback += "Feedback";
  installHandle(kit, "feedback", NULL, feedback.getString());
  feedback += "Active";
  installHandle(kit, "feedbackActive", NULL, feedback.getString());
}

void releaseNode(SoNode *&node) {
  if (node != NULL) node->unref();
  node = NULL;
}

// The gesture of a child dragger (a grab of an arrow through the
// stretcher's surrogate) runs this dragger's callbacks with the child's
// event: the event, action, pointer and view are taken from the active
// child when there is one.
SoHandleEventAction *gestureAction(SoDragger *dragger, SoDragger *child) {
  SoHandleEventAction *ha = child ? child->getHandleEventAction() : NULL;
  return ha ? ha : dragger->getHandleEventAction();
}

SbMatrix translationMatrix(const SbVec3f &t) {
  SbMatrix m;
  m.setTranslate(t);
  return m;
}

}  // namespace

void NkArrowDragger::initClass(void) {
  if (NkArrowDragger::classTypeId != SoType::badType()) return;
  // Registering the arrow registers every annotation class, this one
  // included (NkInit::initClasses).
  if (NkArrow::getClassTypeId() == SoType::badType()) NkArrow::initClass();
  if (NkArrowDragger::classTypeId != SoType::badType()) return;
  SO_KIT_INIT_CLASS(NkArrowDragger, SoDragger, "Dragger");
}

NkArrowDragger::NkArrowDragger(void) {
  SO_KIT_CONSTRUCTOR(NkArrowDragger);

  SO_KIT_ADD_CATALOG_ENTRY(stretcherSep, SoSeparator, FALSE, topSeparator, geomSeparator, FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(stretcherRotFromRot, SoRotation, TRUE, stretcherSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(stretcherRotAxis, SoRotation, TRUE, stretcherSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(stretcher, SoTranslate1Dragger, TRUE, stretcherSep, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(rotatorSep, SoSeparator, FALSE, topSeparator, geomSeparator, FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotatorTrans, SoTranslation, TRUE, rotatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(rotator, SoRotateSphericalDragger, TRUE, rotatorSep, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(translatorSep, SoSeparator, FALSE, topSeparator, geomSeparator, FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(translatorRot, SoRotation, TRUE, translatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(translatorSwitch, SoSwitch, FALSE, translatorSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(translator, SoSeparator, TRUE, translatorSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(translatorActive, SoSeparator, TRUE, translatorSwitch, "", TRUE);

  if (SO_KIT_IS_FIRST_INSTANCE()) {
    SoInteractionKit::readDefaultParts("nkArrowDragger.iv",
                                       reinterpret_cast<const char *>(NkArrowDragger::geomBuffer),
                                       NkArrowDragger::geomBufferSize);
  }

  SO_KIT_ADD_FIELD(arrowLength, (4.0f));
  SO_KIT_ADD_FIELD(rotation, (0.0f, 0.0f, 0.0f, 1.0f));
  SO_KIT_ADD_FIELD(translation, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(scaleFactor, (1.0f, 1.0f, 1.0f));
  SO_KIT_ADD_FIELD(arrowType, (ARROW));
  SO_KIT_DEFINE_ENUM_VALUE(ArrowType, ARROW);
  SO_KIT_DEFINE_ENUM_VALUE(ArrowType, LINE_ARROW);
  SO_KIT_DEFINE_ENUM_VALUE(ArrowType, PUSHPIN);
  SO_KIT_SET_SF_ENUM_TYPE(arrowType, ArrowType);

  SO_KIT_INIT_INSTANCE();

  this->attachedPath = NULL;
  this->stretcherGeom = this->stretcherActiveGeom = NULL;
  this->rotatorGeom = this->rotatorActiveGeom = NULL;
  this->translatorGeom = this->translatorActiveGeom = NULL;

  this->lengthTranslation = new SoTranslation;
  this->lengthTranslation->ref();
  this->minusDraggerTranslation = new SoTranslation;
  this->minusDraggerTranslation->ref();

  this->getAnyPart("rotator", TRUE, FALSE, FALSE);
  this->getAnyPart("stretcher", TRUE, FALSE, FALSE);

  // The stretcher moves along its x axis: turned onto the arrow's y axis,
  // then with the arrow.
  SoRotation *axis = new SoRotation;
  axis->rotation.setValue(SbVec3f(0.0f, 0.0f, 1.0f), 1.5707964f);
  this->setPartAsDefault("stretcherRotAxis", axis);
  SoRotation *fromRot = new SoRotation;
  fromRot->rotation.connectFrom(&this->rotation);
  this->setPartAsDefault("stretcherRotFromRot", fromRot);
  SoRotation *translatorRotation = new SoRotation;
  translatorRotation->rotation.connectFrom(&this->rotation);
  this->setPartAsDefault("translatorRot", translatorRotation);

  this->rotSensor = new SoFieldSensor(NkArrowDragger::rotFieldCB, this);
  this->rotSensor->setPriority(0);
  this->lengthSensor = new SoFieldSensor(NkArrowDragger::lengthFieldCB, this);
  this->lengthSensor->setPriority(0);
  this->translSensor = new SoFieldSensor(NkArrowDragger::translFieldCB, this);
  this->translSensor->setPriority(0);

  this->getAnyPart("translator", TRUE, FALSE, FALSE);
  this->getAnyPart("translatorSwitch", TRUE, FALSE, FALSE);
  SoInteractionKit::setSwitchValue(this->translatorSwitch.getValue(), 0);

  this->targetRoot = new SoSeparator;
  this->targetRoot->ref();
  this->targetRoot->addChild(new SoPerspectiveCamera);
  this->translating = FALSE;
  this->stretching = FALSE;
  this->startLength = 4.0f;
  this->startScale = 1.0f;
  this->pickAction = NULL;

  this->addStartCallback(NkArrowDragger::startCB, NULL);
  this->addMotionCallback(NkArrowDragger::motionCB, NULL);
  this->addFinishCallback(NkArrowDragger::finishCB, NULL);

  this->setUpConnections(TRUE, TRUE);
}

NkArrowDragger::~NkArrowDragger(void) {
  delete this->rotSensor;
  delete this->lengthSensor;
  delete this->translSensor;
  this->lengthTranslation->unref();
  this->minusDraggerTranslation->unref();
  releaseNode(this->stretcherGeom);
  releaseNode(this->stretcherActiveGeom);
  releaseNode(this->rotatorGeom);
  releaseNode(this->rotatorActiveGeom);
  releaseNode(this->translatorGeom);
  releaseNode(this->translatorActiveGeom);
  this->targetRoot->unref();
  if (this->attachedPath != NULL) this->attachedPath->unref();
  delete this->pickAction;
}

void NkArrowDragger::setArrowType(int t) {
  if (t < ARROW || t > PUSHPIN) t = ARROW;
  if (t == this->arrowType.getValue()) return;
  this->setUpConnections(FALSE, TRUE);
  this->arrowType.setValue(t);
  this->setUpConnections(TRUE, TRUE);
}

int NkArrowDragger::getArrowType(void) { return this->arrowType.getValue(); }

void NkArrowDragger::setAttachedPath(SoPath *path) {
  // The copy is taken before the held path goes, in case it is the same.
  SoPath *copy = NULL;
  if (path != NULL) {
    copy = glossel_manips::fullCopy(path);
    copy->ref();
  }
  if (this->attachedPath != NULL) this->attachedPath->unref();
  this->attachedPath = copy;
}

void NkArrowDragger::addTargetNode(SoNode *node) {
  if (node != NULL) this->targetRoot->addChild(node);
}

void NkArrowDragger::clearTargetNodes(void) {
  while (this->targetRoot->getNumChildren() > 1) this->targetRoot->removeChild(1);
}

SbBool NkArrowDragger::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  SoTranslate1Dragger *st =
      static_cast<SoTranslate1Dragger *>(this->getAnyPart("stretcher", FALSE, FALSE, FALSE));
  SoRotateSphericalDragger *rot =
      static_cast<SoRotateSphericalDragger *>(this->getAnyPart("rotator", FALSE, FALSE, FALSE));
  if (onOff) {
    SoInteractionKit::setUpConnections(TRUE, FALSE);
    const char *S = stylePrefix(this->arrowType.getValue());

    if (st != NULL) {
      this->stretcherGeom = copyResource(S, "Stretcher");
      this->stretcherActiveGeom = copyResource(S, "StretcherActive");
      struct {
        const char *suffix;
        SoNode *copy;
      } stretchers[] = {{"Stretcher", this->stretcherGeom},
                        {"StretcherActive", this->stretcherActiveGeom}};
      for (auto &s : stretchers) {
        connectInner(S, s.suffix, s.copy, "STRETCHER_TRANSLATE_MINUS_DRAGGER",
                     &this->minusDraggerTranslation->translation);
        connectInner(S, s.suffix, s.copy, "STRETCHER_TRANSLATE_ARROW_LENGTH",
                     &this->lengthTranslation->translation);
        connectInner(S, s.suffix, s.copy, "STRETCHER_SCALE", &this->scaleFactor);
      }
      installHandle(st, "translator", this->stretcherGeom, "translate1Translator");
      installHandle(st, "translatorActive", this->stretcherActiveGeom,
                    "translate1TranslatorActive");
      installFeedback(st, S, "Stretcher");
      this->registerChildDraggerMovingIndependently(st);
      st->addStartCallback(NkArrowDragger::stretcherStartCB, this);
      st->addFinishCallback(NkArrowDragger::stretcherFinishCB, this);
      st->addValueChangedCallback(NkArrowDragger::stretcherChangedCB, this);
    }

    if (rot != NULL) {
      this->rotatorGeom = copyResource(S, "Rotator");
      this->rotatorActiveGeom = copyResource(S, "RotatorActive");
      struct {
        const char *suffix;
        SoNode *copy;
      } rotators[] = {{"Rotator", this->rotatorGeom}, {"RotatorActive", this->rotatorActiveGeom}};
      for (auto &r : rotators) {
        connectInner(S, r.suffix, r.copy, "ROTATOR_TRANSLATE_ARROW_LENGTH",
                     &this->lengthTranslation->translation);
        connectInner(S, r.suffix, r.copy, "ROTATOR_SCALE", &this->scaleFactor);
      }
      installHandle(rot, "rotator", this->rotatorGeom, "rotateSphericalRotator");
      installHandle(rot, "rotatorActive", this->rotatorActiveGeom, "rotateSphericalRotatorActive");
      installFeedback(rot, S, "Rotator");
      this->registerChildDraggerMovingIndependently(rot);
      rot->addValueChangedCallback(NkArrowDragger::rotatorChangedCB, this);
    }

    this->translatorGeom = copyResource(S, "Translator");
    this->translatorActiveGeom = copyResource(S, "TranslatorActive");
    struct {
      const char *suffix;
      SoNode *copy;
      const char *part;
    } translators[] = {{"Translator", this->translatorGeom, "translator"},
                       {"TranslatorActive", this->translatorActiveGeom, "translatorActive"}};
    for (auto &tr : translators) {
      connectInner(S, tr.suffix, tr.copy, "TRANSLATOR_SCALE", &this->scaleFactor);
      if (tr.copy != NULL) this->setPartAsDefault(tr.part, tr.copy);
    }

    NkArrowDragger::rotFieldCB(this, NULL);
    NkArrowDragger::lengthFieldCB(this, NULL);
    NkArrowDragger::translFieldCB(this, NULL);
    glossel_manips::attachSensor(this->rotSensor, &this->rotation);
    glossel_manips::attachSensor(this->lengthSensor, &this->arrowLength);
    glossel_manips::attachSensor(this->translSensor, &this->translation);
  } else {
    releaseNode(this->stretcherGeom);
    releaseNode(this->stretcherActiveGeom);
    releaseNode(this->rotatorGeom);
    releaseNode(this->rotatorActiveGeom);
    releaseNode(this->translatorGeom);
    releaseNode(this->translatorActiveGeom);
    // The callbacks go with the registration, so that connecting again
    // does not call them twice; only what was set up is undone (the
    // toolkit's callback lists must not be asked to remove what they
    // lack).
    if (!this->connectionsSetUp) {
      st = NULL;
      rot = NULL;
    }
    if (st != NULL) {
      this->unregisterChildDraggerMovingIndependently(st);
      st->removeStartCallback(NkArrowDragger::stretcherStartCB, this);
      st->removeFinishCallback(NkArrowDragger::stretcherFinishCB, this);
      st->removeValueChangedCallback(NkArrowDragger::stretcherChangedCB, this);
    }
    if (rot != NULL) {
      this->unregisterChildDraggerMovingIndependently(rot);
      rot->removeValueChangedCallback(NkArrowDragger::rotatorChangedCB, this);
    }
    glossel_manips::detachSensor(this->rotSensor);
    glossel_manips::detachSensor(this->lengthSensor);
    glossel_manips::detachSensor(this->translSensor);
    SoInteractionKit::setUpConnections(FALSE, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

void NkArrowDragger::setDefaultOnNonWritingFields(void) { inherited::setDefaultOnNonWritingFields(); }

SbBool NkArrowDragger::readInstance(SoInput *in, unsigned short flags) {
  const SbBool ok = inherited::readInstance(in, flags);
  const int t = this->arrowType.getValue();
  // The handles of a value outside 0 to 2 are the solid arrow's already.
  if (t < ARROW || t > PUSHPIN) this->arrowType.setValue(ARROW);
  return ok;
}

void NkArrowDragger::rotFieldCB(void *data, SoSensor *) {
  NkArrowDragger *d = static_cast<NkArrowDragger *>(data);
  SoRotateSphericalDragger *rot =
      static_cast<SoRotateSphericalDragger *>(d->getAnyPart("rotator", FALSE, FALSE, FALSE));
  if (rot != NULL) rot->rotation.setValue(d->rotation.getValue());
}

void NkArrowDragger::lengthFieldCB(void *data, SoSensor *) {
  NkArrowDragger *d = static_cast<NkArrowDragger *>(data);
  d->lengthTranslation->translation.setValue(d->arrowLength.getValue(), 0.0f, 0.0f);
}

void NkArrowDragger::translFieldCB(void *data, SoSensor *) {
  NkArrowDragger *d = static_cast<NkArrowDragger *>(data);
  const SbMatrix m = translationMatrix(d->translation.getValue());
  if (m != d->getMotionMatrix()) d->setMotionMatrix(m);
}

void NkArrowDragger::startCB(void *, SoDragger *dragger) {
  static_cast<NkArrowDragger *>(dragger)->dragStart();
}

void NkArrowDragger::motionCB(void *, SoDragger *dragger) {
  static_cast<NkArrowDragger *>(dragger)->drag();
}

void NkArrowDragger::finishCB(void *, SoDragger *dragger) {
  NkArrowDragger *d = static_cast<NkArrowDragger *>(dragger);
  d->translating = FALSE;
  SoInteractionKit::setSwitchValue(d->translatorSwitch.getValue(), 0);
}

void NkArrowDragger::stretcherStartCB(void *data, SoDragger *) {
  static_cast<NkArrowDragger *>(data)->stretcherDragStart();
}

void NkArrowDragger::stretcherChangedCB(void *data, SoDragger *) {
  static_cast<NkArrowDragger *>(data)->stretcherDrag();
}

void NkArrowDragger::stretcherFinishCB(void *data, SoDragger *) {
  static_cast<NkArrowDragger *>(data)->stretcherDragFinish();
}

void NkArrowDragger::rotatorChangedCB(void *data, SoDragger *) {
  static_cast<NkArrowDragger *>(data)->rotatorDrag();
}

void NkArrowDragger::rotatorDrag(void) {
  SoRotateSphericalDragger *rot =
      static_cast<SoRotateSphericalDragger *>(this->getAnyPart("rotator", FALSE, FALSE, FALSE));
  if (rot == NULL) return;
  this->rotSensor->detach();
  this->rotation.setValue(rot->rotation.getValue());
  this->rotSensor->attach(&this->rotation);
}

void NkArrowDragger::stretcherDragStart(void) {
  if (this->translating) return;
  this->stretching = TRUE;
  SoTranslate1Dragger *st =
      static_cast<SoTranslate1Dragger *>(this->getAnyPart("stretcher", FALSE, FALSE, FALSE));
  if (st == NULL) return;
  const SoPath *pick = st->getPickPath();
  const SbName &surrogate = st->getSurrogatePartPickedName();
  SoNode *picked = glossel_manips::fullTail(pick);
  if (picked != NULL && (surrogate == "translator" || surrogate == "translatorActive") &&
      picked->isOfType(NkArrow::getClassTypeId())) {
    // Through the arrow itself only its shaft stretches.
    SoHandleEventAction *ha = st->getHandleEventAction();
    const SoPickedPoint *pp = ha ? ha->getPickedPoint() : NULL;
    if (pp == NULL) {
      this->stretching = FALSE;
    } else {
      const SoDetail *detail = pp->getDetail();
      if (detail != NULL && detail->isOfType(NkArrowDetail::getClassTypeId()) &&
          static_cast<const NkArrowDetail *>(detail)->part != NkArrow::SHAFT)
        this->stretching = FALSE;
    }
  }
  if (this->stretching) {
    this->startScale = this->scaleFactor.getValue()[0];
    this->startLength = this->arrowLength.getValue();
  }
}

void NkArrowDragger::stretcherDrag(void) {
  if (!this->stretching) return;
  SoTranslate1Dragger *st =
      static_cast<SoTranslate1Dragger *>(this->getAnyPart("stretcher", FALSE, FALSE, FALSE));
  if (st == NULL) return;
  const float t = st->translation.getValue()[0];
  if (t == 0.0f) return;
  const SoEvent *event = st->getEvent();
  if (event == NULL || !event->wasShiftDown()) {
    float s = this->scaleFactor.getValue()[0];
    if (s == 0.0f) s = 1.0f;
    const float length = t / s + this->startLength;
    if (length >= 2.2f) this->arrowLength.setValue(length);
  } else {
    const float length = this->arrowLength.getValue();
    const float s = (t + length * this->startScale) / length;
    if (s >= 0.001f) this->scaleFactor.setValue(s, s, s);
  }
  this->minusDraggerTranslation->translation.setValue(-t, 0.0f, 0.0f);
  // The stretcher's own value change reached this dragger's callbacks
  // before the length or scale above changed: they run again now, so that
  // what follows the arrow (a marker's note anchor) sees the new values.
  this->valueChanged();
}

void NkArrowDragger::stretcherDragFinish(void) {
  SoTranslate1Dragger *st =
      static_cast<SoTranslate1Dragger *>(this->getAnyPart("stretcher", FALSE, FALSE, FALSE));
  if (st != NULL) st->translation.setValue(0.0f, 0.0f, 0.0f);
  this->minusDraggerTranslation->translation.setValue(0.0f, 0.0f, 0.0f);
  this->stretching = FALSE;
}

void NkArrowDragger::dragStart(void) {
  this->translating = FALSE;
  SoDragger *child = this->getActiveChildDragger();
  SoHandleEventAction *ha = gestureAction(this, child);
  const SoPickedPoint *pp = ha ? ha->getPickedPoint() : NULL;
  if (pp == NULL) return;
  SoPath *path = pp->getPath();
  SoNode *tail = glossel_manips::fullTail(path);
  if (glossel_manips::fullContains(path, this->translatorSwitch.getValue())) {
    this->translating = TRUE;
  } else if (tail != NULL && tail->isOfType(NkArrow::getClassTypeId())) {
    const SoDetail *detail = pp->getDetail();
    if (detail != NULL && detail->isOfType(NkArrowDetail::getClassTypeId()) &&
        static_cast<const NkArrowDetail *>(detail)->part == NkArrow::HEAD)
      this->translating = TRUE;
  }
  if (!this->translating) return;

  SoSearchAction search;
  search.setType(SoCamera::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(path);
  SoPath *cameraPath = search.getPath();
  SoNode *camera = glossel_manips::fullTail(cameraPath);

  // The arrow's axis in world space.
  SbVec3f axis;
  this->rotation.getValue().multVec(SbVec3f(0.0f, 1.0f, 0.0f), axis);
  SbVec3f worldAxis;
  this->getLocalToWorldMatrix().multDirMatrix(axis, worldAxis);
  worldAxis.normalize();
  const SbVec3f p = pp->getPoint();
  const SbViewVolume &vv = child ? child->getViewVolume() : this->getViewVolume();
  this->lineProj.setLine(SbLine(p, p + worldAxis));
  this->planeProj.setPlane(SbPlane(worldAxis, p));
  this->lineProj.setViewVolume(vv);
  this->planeProj.setViewVolume(vv);
  this->lineProj.setWorkingSpace(SbMatrix::identity());
  this->planeProj.setWorkingSpace(SbMatrix::identity());
  const SbVec2f locater = this->locaterPosition();
  this->lineProj.setStartPosition(locater);
  this->planeProj.setStartPosition(locater);

  if (this->pickAction == NULL)
    this->pickAction = new SoRayPickAction(ha->getViewportRegion());
  else
    this->pickAction->setViewportRegion(ha->getViewportRegion());
  if (camera != NULL && camera != this->targetRoot->getChild(0))
    this->targetRoot->replaceChild(0, camera);
  SoInteractionKit::setSwitchValue(this->translatorSwitch.getValue(), 1);
}

void NkArrowDragger::drag(void) {
  if (!this->translating) return;
  SoDragger *child = this->getActiveChildDragger();
  const SoEvent *event = child ? child->getEvent() : this->getEvent();
  const SbBool alt = event != NULL && event->wasAltDown();
  const SbBool shift = event != NULL && event->wasShiftDown();
  const SbVec2f locater = this->locaterPosition();
  const SbMatrix worldToLocal = this->getWorldToLocalMatrix();

  if (alt || shift) {
    SbVec3f d = alt ? this->lineProj.getVector(locater) : this->planeProj.getVector(locater);
    SbVec3f local;
    worldToLocal.multDirMatrix(d, local);
    const SbVec3f t = this->translation.getValue() + local;
    this->setMotionMatrix(translationMatrix(t));
    this->translSensor->detach();
    this->translation.setValue(t);
    this->translSensor->attach(&this->translation);
  } else if (this->targetRoot->getNumChildren() > 1 && this->pickAction != NULL) {
    this->pickAction->setNormalizedPoint(locater);
    this->pickAction->apply(this->targetRoot);
    const SoPickedPoint *pp = this->pickAction->getPickedPoint();
    if (pp != NULL) {
      const SbVec3f p = pp->getPoint();
      const SbVec3f n = pp->getNormal();
      SbVec3f local;
      worldToLocal.multVecMatrix(p, local);
      const SbVec3f t = local + this->translation.getValue();
      this->setMotionMatrix(translationMatrix(t));
      this->translSensor->detach();
      this->translation.setValue(t);
      this->translSensor->attach(&this->translation);

      const SbViewVolume &vv = child ? child->getViewVolume() : this->getViewVolume();
      SbVec3f e = vv.getProjectionPoint() - p;
      e.normalize();
      SbVec3f facing = n;
      const float en = e.dot(n);
      if (en < 0.0f) {
        facing = -n;
      } else if (en == 0.0f) {
        SbVec3f back = -vv.getProjectionDirection();
        back.normalize();
        if (back.dot(n) < 0.0f) facing = -n;
      }
      SbVec3f localFacing;
      worldToLocal.multDirMatrix(facing, localFacing);
      localFacing.normalize();
      SoRotateSphericalDragger *rot =
          static_cast<SoRotateSphericalDragger *>(this->getAnyPart("rotator", FALSE, FALSE, FALSE));
      if (rot != NULL) {
        this->unregisterChildDraggerMovingIndependently(rot);
        rot->rotation.setValue(SbRotation(SbVec3f(0.0f, 1.0f, 0.0f), localFacing));
        this->registerChildDraggerMovingIndependently(rot);
      }
      // The path below the target node; a hit on a target node itself
      // leaves no path below it.
      const SoPath *picked = pp->getPath();
      const int length = glossel_manips::fullLength(picked);
      if (length > 2) {
        SoPath *below = new SoPath(picked->getNode(2));
        below->ref();
        for (int i = 3; i < length; ++i) below->append(picked->getIndex(i));
        this->setAttachedPath(below);
        below->unref();
      } else {
        this->setAttachedPath(NULL);
      }
    }
  }
  // Both follow the pointer whatever the mode (their last points are set
  // here), so a change of modifiers goes on from here without a jump.
  this->lineProj.setStartPosition(locater);
  this->planeProj.setStartPosition(locater);
  this->valueChanged();
}

SbVec2f NkArrowDragger::locaterPosition(void) {
  SoDragger *child = this->getActiveChildDragger();
  if (child != NULL && child->getEvent() != NULL)
    return child->getEvent()->getNormalizedPosition(child->getViewportRegion());
  return this->getNormalizedLocaterPosition();
}
