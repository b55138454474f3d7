// NkBulletMarker: the class and its catalog, the shared geometry and
// dragger, and the kind operations.  Defines NkBulletMarker::initClass,
// the constructor and destructor, defaultColor, bulletDragger, geomBuffer,
// bulletGeom, getDraggerTransform, setDefaultNoteAnchor, getDefaultColor,
// getUndoWeight, getDragger, attachDragger, detachDragger and
// readInstance.
#include "glossel/notes/NkBulletMarker.h"

#include <Inventor/SbRotation.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstring>

#include "glossel/manips/SoScreenCompoundDragger.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNoteList.h"

SO_KIT_SOURCE(NkBulletMarker);

SbColor NkBulletMarker::defaultColor(0.0f, 1.0f, 1.0f);
SoScreenCompoundDragger *NkBulletMarker::bulletDragger = nullptr;
SoNode *NkBulletMarker::bulletGeom = nullptr;

// The text of glossel/notes/bulletMarker.iv, ended by a null character.
const char NkBulletMarker::geomBuffer[] = {
#include "glossel/notes/bulletMarker_iv.hpp"
    0};

void NkBulletMarker::initClass(void) {
  if (NkMarker::getClassTypeId() == SoType::badType()) NkMarker::initClass();
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (NkBulletMarker::classTypeId == SoType::badType()) {
    SO_KIT_INIT_CLASS(NkBulletMarker, NkMarker, "NkMarker");
  }
  NkInit::initClasses();
}

NkBulletMarker::NkBulletMarker(void) {
  SO_KIT_CONSTRUCTOR(NkBulletMarker);
  // The dragger's type is registered under its scene-file name, so the
  // catalog takes it by class, not by name.
  if (SoScreenCompoundDragger::getClassTypeId() == SoType::badType())
    SoScreenCompoundDragger::initClass();

  SO_KIT_ADD_CATALOG_ENTRY(localTransform, SoTransform, TRUE, topSeparator, geomSeparator, TRUE);
  if (SO_KIT_IS_FIRST_INSTANCE()) {
    const SoType draggerType = SoScreenCompoundDragger::getClassTypeId();
    classcatalog->addEntry("dragger", draggerType, draggerType, TRUE, "topSeparator",
                           "geomSeparator", FALSE, SoType::badType(), SoType::badType(), TRUE);
  }
  SO_NODE_ADD_FIELD(dragger, (NULL));
  SO_KIT_ADD_CATALOG_ENTRY(draggerTransform, SoTransform, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(bullet, SoSeparator, TRUE, geomSeparator, \x0, TRUE);

  SO_KIT_INIT_INSTANCE();

  if (bulletGeom == nullptr) {
    SoInput in;
    in.setBuffer(geomBuffer, std::strlen(geomBuffer));
    bulletGeom = SoDB::readAll(&in);
    if (bulletGeom != nullptr) bulletGeom->ref();
  }
  if (bulletGeom != nullptr) setPartAsDefault("bullet", bulletGeom, TRUE);

  SoMaterial *material = SO_GET_ANY_PART(this, "material", SoMaterial);
  material->diffuseColor = defaultColor * 0.6f;
  material->ambientColor = defaultColor * 0.5f;

  setDefaultNoteAnchor();
}

NkBulletMarker::~NkBulletMarker(void) {}

SoTransform *NkBulletMarker::getDraggerTransform(void) {
  return SO_GET_ANY_PART(this, "draggerTransform", SoTransform);
}

void NkBulletMarker::setDefaultNoteAnchor(void) {
  SbVec3f anchor(0.0f, 0.0f, 0.0f);
  SO_GET_ANY_PART(this, "notes", NkNoteList)->setAnchor(anchor, 0.0f, 1.2f);
}

SbColor *NkBulletMarker::getDefaultColor(void) { return &defaultColor; }

int NkBulletMarker::getUndoWeight(void) { return inherited::getUndoWeight() + 548; }

SoDragger *NkBulletMarker::getDragger(void) {
  if (bulletDragger == nullptr) {
    bulletDragger = new SoScreenCompoundDragger;
    bulletDragger->ref();
  }
  return bulletDragger;
}

void NkBulletMarker::attachDragger(void) {
  SoScreenCompoundDragger *d = static_cast<SoScreenCompoundDragger *>(getDragger());
  SoTransform *t = getDraggerTransform();
  setAnyPart("dragger", d, FALSE);
  d->translation = t->translation.getValue();
  d->scaleFactor = t->scaleFactor.getValue();
  t->translation.connectFrom(&d->translation);
  t->scaleFactor.connectFrom(&d->scaleFactor);
  d->translation.connectFrom(&t->translation);
  d->scaleFactor.connectFrom(&t->scaleFactor);
}

void NkBulletMarker::detachDragger(void) {
  if (bulletDragger != nullptr) {
    bulletDragger->translation.disconnect();
    bulletDragger->scaleFactor.disconnect();
  }
  SoTransform *t = SO_CHECK_ANY_PART(this, "draggerTransform", SoTransform);
  if (t != nullptr) {
    t->translation.disconnect();
    t->scaleFactor.disconnect();
  }
  setAnyPart("dragger", nullptr, FALSE);
}

namespace {

bool isIdentity(const SoTransform *t) {
  return t->translation.getValue() == SbVec3f(0, 0, 0) &&
         t->rotation.getValue() == SbRotation::identity() &&
         t->scaleFactor.getValue() == SbVec3f(1, 1, 1) &&
         t->scaleOrientation.getValue() == SbRotation::identity() &&
         t->center.getValue() == SbVec3f(0, 0, 0);
}

}  // namespace

SbBool NkBulletMarker::readInstance(SoInput *in, unsigned short flags) {
  const SbBool ok = inherited::readInstance(in, flags);
  if (!ok) return FALSE;
  // Older files placed the bullet with localTransform; the dragger moves
  // draggerTransform only, so the placement goes there.
  SoTransform *local = SO_CHECK_ANY_PART(this, "localTransform", SoTransform);
  if (local != nullptr && !isIdentity(local)) getDraggerTransform()->combineRight(local);
  setAnyPart("localTransform", nullptr, FALSE);
  return ok;
}
