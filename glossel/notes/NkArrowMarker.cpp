// NkArrowMarker: the class and its catalog, following the object, the
// shared dragger, and the scene-file form.  Defines
// NkArrowMarker::initClass, the constructor and destructor, defaultColor,
// arrowDragger, setPathToObject, setArrowType, getArrowType,
// isAttachedToNode, appendObjectPath, resetObjectTransform,
// saveCurrentObjectXformInverse, pathChanged, pathSensorCB,
// draggerChangedCB, draggerFinishCB, getObjectTransform,
// getDraggerTransform, setDefaultNoteAnchor, getDefaultColor,
// getUndoWeight, getDragger, attachDragger, detachDragger,
// addWriteReference, write and readInstance.
#include "glossel/notes/NkArrowMarker.h"

#include <Inventor/SbRotation.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoPathSensor.h>

#include "glossel/manips/full_path.hpp"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowDragger.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNoteList.h"

SO_KIT_SOURCE(NkArrowMarker);

SbColor NkArrowMarker::defaultColor(1.0f, 0.0f, 0.0f);
NkArrowDragger *NkArrowMarker::arrowDragger = nullptr;

namespace {

SbMatrix matrixOf(const SoTransform *t) {
  SbMatrix m;
  m.setTransform(t->translation.getValue(), t->rotation.getValue(), t->scaleFactor.getValue(),
                 t->scaleOrientation.getValue(), t->center.getValue());
  return m;
}

bool isIdentity(const SoTransform *t) {
  return t->translation.getValue() == SbVec3f(0, 0, 0) &&
         t->rotation.getValue() == SbRotation::identity() &&
         t->scaleFactor.getValue() == SbVec3f(1, 1, 1) &&
         t->scaleOrientation.getValue() == SbRotation::identity() &&
         t->center.getValue() == SbVec3f(0, 0, 0);
}

// Folds the transform that stands above placement in the graph (moved,
// the object's motion or an old file's placement) into placement, so that
// what placement carries stays where it is once moved is gone.
void foldAbove(SoTransform *placement, const SoTransform *moved) {
  if (isIdentity(moved)) return;
  SbMatrix m = matrixOf(placement);
  m.multRight(matrixOf(moved));
  placement->setMatrix(m);
}

}  // namespace

void NkArrowMarker::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (NkArrowMarker::classTypeId != SoType::badType()) return;
  if (NkMarker::getClassTypeId() == SoType::badType()) NkMarker::initClass();
  SO_KIT_INIT_CLASS(NkArrowMarker, NkMarker, "NkMarker");
  NkInit::initClasses();
}

NkArrowMarker::NkArrowMarker(void) {
  SO_KIT_CONSTRUCTOR(NkArrowMarker);
  // The catalog names the dragger's and the arrow's types.
  if (NkArrowDragger::getClassTypeId() == SoType::badType()) NkArrowDragger::initClass();

  SO_KIT_ADD_CATALOG_ENTRY(localTransform, SoTransform, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(antiScale, SoTransform, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(objectTransform, SoTransform, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(dragger, NkArrowDragger, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(draggerTransform, SoTransform, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(arrow, NkArrow, FALSE, geomSeparator, \x0, TRUE);

  SO_KIT_ADD_FIELD(objectPathField, (NULL));

  SO_KIT_INIT_INSTANCE();

  this->objectPathField.enableNotify(FALSE);
  this->objectPath = nullptr;
  this->pathSensor = nullptr;
  this->matrixAction = nullptr;
  this->objectXformInverse.makeIdentity();

  SoMaterial *material = SO_GET_ANY_PART(this, "material", SoMaterial);
  material->diffuseColor.setValue(defaultColor);

  this->setDefaultNoteAnchor();
}

NkArrowMarker::~NkArrowMarker(void) {
  // The shared dragger lives on: it must not keep this marker as the data
  // of its callbacks, nor drive this marker's fields.
  if (arrowDragger != nullptr && SO_CHECK_ANY_PART(this, "dragger", NkArrowDragger) == arrowDragger)
    this->detachDragger();
  if (this->objectPath != nullptr) this->objectPath->unref();
  delete this->pathSensor;
  delete this->matrixAction;
}

SoTransform *NkArrowMarker::getObjectTransform(void) {
  return SO_GET_ANY_PART(this, "objectTransform", SoTransform);
}

SoTransform *NkArrowMarker::getDraggerTransform(void) {
  return SO_GET_ANY_PART(this, "draggerTransform", SoTransform);
}

void NkArrowMarker::setDefaultNoteAnchor(void) {
  NkArrow *arrow = SO_GET_ANY_PART(this, "arrow", NkArrow);
  SbVec3f anchor(0.0f, arrow->length.getValue(), 0.0f);
  SO_GET_ANY_PART(this, "notes", NkNoteList)->setAnchor(anchor, 0.3f, 0.0f);
}

SbColor *NkArrowMarker::getDefaultColor(void) { return &defaultColor; }

int NkArrowMarker::getUndoWeight(void) { return inherited::getUndoWeight() + 1028; }

SoDragger *NkArrowMarker::getDragger(void) {
  if (arrowDragger == nullptr) {
    arrowDragger = new NkArrowDragger;
    arrowDragger->ref();
  }
  return arrowDragger;
}

void NkArrowMarker::setArrowType(int type) {
  SO_GET_ANY_PART(this, "arrow", NkArrow)->setType(type);
  static_cast<NkArrowDragger *>(this->getDragger())->setArrowType(type);
}

int NkArrowMarker::getArrowType(void) { return SO_GET_ANY_PART(this, "arrow", NkArrow)->getType(); }

int NkArrowMarker::isAttachedToNode(SoNode *node) {
  if (this->objectPath == nullptr) return FALSE;
  return glossel_manips::fullContains(this->objectPath, node) ? TRUE : FALSE;
}

void NkArrowMarker::appendObjectPath(SoNode *node) {
  if (this->objectPath != nullptr) {
    this->objectPath->append(node);
  } else {
    this->objectPath = new SoPath(node);
    this->objectPath->ref();
  }
}

void NkArrowMarker::saveCurrentObjectXformInverse(void) {
  if (this->matrixAction == nullptr) this->matrixAction = new SoGetMatrixAction(SbViewportRegion());
  if (this->objectPath != nullptr) {
    this->matrixAction->apply(this->objectPath);
    this->objectXformInverse = this->matrixAction->getMatrix().inverse();
  } else {
    this->objectXformInverse.makeIdentity();
  }
}

void NkArrowMarker::pathChanged(void) {
  if (this->objectPath == nullptr) return;
  if (this->matrixAction == nullptr) this->matrixAction = new SoGetMatrixAction(SbViewportRegion());
  this->matrixAction->apply(this->objectPath);
  SbMatrix motion = this->objectXformInverse;
  motion.multRight(this->matrixAction->getMatrix());
  this->getObjectTransform()->setMatrix(motion);
}

void NkArrowMarker::resetObjectTransform(void) {
  SoTransform *object = this->getObjectTransform();
  foldAbove(this->getDraggerTransform(), object);
  object->setToDefaults();
  this->saveCurrentObjectXformInverse();
}

void NkArrowMarker::setPathToObject(SoPath *path) {
  // The copy first: path may be the one held.
  SoPath *copy = nullptr;
  if (path != nullptr) {
    copy = glossel_manips::fullCopy(path);
    copy->ref();
  }
  if (this->objectPath != nullptr) this->objectPath->unref();
  this->objectPath = nullptr;
  if (this->pathSensor != nullptr) {
    this->pathSensor->detach();
  } else {
    this->pathSensor = new SoPathSensor(NkArrowMarker::pathSensorCB, this);
    this->pathSensor->setPriority(0);
    if (this->matrixAction == nullptr)
      this->matrixAction = new SoGetMatrixAction(SbViewportRegion());
  }
  SoTransform *object = SO_CHECK_ANY_PART(this, "objectTransform", SoTransform);
  if (object != nullptr) {
    foldAbove(this->getDraggerTransform(), object);
    this->setAnyPart("objectTransform", nullptr, FALSE);
  }
  if (copy == nullptr) return;
  this->objectPath = copy;
  this->saveCurrentObjectXformInverse();
  this->pathSensor->attach(this->objectPath);
}

void NkArrowMarker::pathSensorCB(void *data, SoSensor *) {
  static_cast<NkArrowMarker *>(data)->pathChanged();
}

void NkArrowMarker::draggerChangedCB(void *data, SoDragger *) {
  static_cast<NkArrowMarker *>(data)->setDefaultNoteAnchor();
}

void NkArrowMarker::draggerFinishCB(void *data, SoDragger *dragger) {
  NkArrowMarker *m = static_cast<NkArrowMarker *>(data);
  SoPath *path = static_cast<NkArrowDragger *>(dragger)->getAttachedPath();
  if (path == nullptr) return;
  if (m->objectPath != nullptr && *path == *m->objectPath) return;
  m->setPathToObject(path);
}

void NkArrowMarker::attachDragger(void) {
  NkArrowDragger *d = static_cast<NkArrowDragger *>(this->getDragger());
  // The callbacks once only, however often the marker is selected: they
  // are there exactly while the dragger part holds the dragger.
  if (SO_CHECK_ANY_PART(this, "dragger", NkArrowDragger) != d) {
    this->setAnyPart("dragger", d, FALSE);
    d->addValueChangedCallback(NkArrowMarker::draggerChangedCB, this);
    d->addFinishCallback(NkArrowMarker::draggerFinishCB, this);
  }
  d->setAttachedPath(this->objectPath);
  const SbBool markerNotify = this->enableNotify(FALSE);
  const SbBool draggerNotify = d->enableNotify(FALSE);
  if (d->getArrowType() != this->getArrowType()) d->setArrowType(this->getArrowType());
  this->resetObjectTransform();
  SoTransform *t = this->getDraggerTransform();
  d->translation.setValue(t->translation.getValue());
  t->translation.connectFrom(&d->translation);
  d->scaleFactor.setValue(t->scaleFactor.getValue());
  t->scaleFactor.connectFrom(&d->scaleFactor);
  d->rotation.setValue(t->rotation.getValue());
  t->rotation.connectFrom(&d->rotation);
  NkArrow *a = SO_GET_ANY_PART(this, "arrow", NkArrow);
  d->arrowLength.setValue(a->length.getValue());
  a->length.connectFrom(&d->arrowLength);
  d->translation.connectFrom(&t->translation);
  d->enableNotify(draggerNotify);
  d->touch();
  this->enableNotify(markerNotify);
  this->touch();
}

void NkArrowMarker::detachDragger(void) {
  const SbBool markerNotify = this->enableNotify(FALSE);
  NkArrowDragger *d = arrowDragger;
  // Only a marker that holds the dragger has its callbacks there (the
  // toolkit's callback lists must not be asked to remove what they lack).
  const bool holding = d != nullptr && SO_CHECK_ANY_PART(this, "dragger", NkArrowDragger) == d;
  if (holding) d->translation.disconnect();
  SoTransform *t = SO_CHECK_ANY_PART(this, "draggerTransform", SoTransform);
  if (t != nullptr) {
    t->translation.disconnect();
    t->scaleFactor.disconnect();
    t->rotation.disconnect();
  }
  NkArrow *a = SO_CHECK_ANY_PART(this, "arrow", NkArrow);
  if (a != nullptr) a->length.disconnect();
  this->setAnyPart("dragger", nullptr, FALSE);
  if (holding) {
    d->setAttachedPath(nullptr);
    d->removeValueChangedCallback(NkArrowMarker::draggerChangedCB, this);
    d->removeFinishCallback(NkArrowMarker::draggerFinishCB, this);
  }
  this->resetObjectTransform();
  this->enableNotify(markerNotify);
  this->touch();
}

// The toolkit counts a kit's references without calling its write: the
// path goes into its field as the counting reaches the marker.
void NkArrowMarker::addWriteReference(SoOutput *out, SbBool isFromField) {
  if (out->getStage() == SoOutput::COUNT_REFS && this->objectPath != nullptr &&
      this->objectPathField.getValue() != this->objectPath)
    this->objectPathField.setValue(this->objectPath);
  inherited::addWriteReference(out, isFromField);
}

void NkArrowMarker::write(SoWriteAction *action) {
  SoOutput *out = action->getOutput();
  if (out->getStage() == SoOutput::COUNT_REFS) this->objectPathField.setValue(this->objectPath);
  inherited::write(action);
  if (out->getStage() == SoOutput::WRITE) {
    this->objectPathField.setValue(nullptr);
    this->objectPathField.setDefault(TRUE);
  }
}

SbBool NkArrowMarker::readInstance(SoInput *in, unsigned short flags) {
  const SbBool ok = inherited::readInstance(in, flags);
  if (!ok) return FALSE;
  SoTransform *local = SO_GET_ANY_PART(this, "localTransform", SoTransform);
  SoTransform *anti = SO_GET_ANY_PART(this, "antiScale", SoTransform);
  SoTransform *placement = this->getDraggerTransform();
  // The graph has localTransform, then antiScale, above draggerTransform.
  foldAbove(placement, anti);
  foldAbove(placement, local);
  this->setAnyPart("localTransform", nullptr, FALSE);
  this->setAnyPart("antiScale", nullptr, FALSE);
  SoPath *path = this->objectPathField.getValue();
  if (path != nullptr) {
    path->ref();
    this->setPathToObject(path);
    this->objectPathField.setValue(nullptr);
    this->objectPathField.setDefault(TRUE);
    path->unref();
  }
  return ok;
}
