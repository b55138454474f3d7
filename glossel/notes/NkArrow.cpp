// NkArrow: the arrow shape's class, fields, type table, bounding box and
// scene-file reading.  Defines NkArrow::initClass, the constructor and
// destructor, setType, getType, addPart, removePart, hasPart,
// updateLocalFields, computeBBox, readInstance and the class data
// lineHeadCoords, ringCoordsArray, maxRingCoords, headNormsArray and
// maxHeadNorms.  Drawing, primitives and picking are in arrow_*.cpp.
#include "glossel/notes/NkArrow.h"

#include <Inventor/SoInput.h>
#include <Inventor/fields/SoFieldData.h>

#include "glossel/notes/NkArrowDetail.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/class_fields_guard.hpp"

SO_NODE_SOURCE(NkArrow);

const SbVec3f NkArrow::lineHeadCoords[15] = {
    SbVec3f(-0.002851f, -0.010312f, 0.0f), SbVec3f(0.005008f, 0.182017f, 0.0f),
    SbVec3f(0.022237f, 0.320533f, 0.0f),   SbVec3f(0.053011f, 0.439797f, 0.0f),
    SbVec3f(0.082998f, 0.531261f, 0.0f),   SbVec3f(0.127772f, 0.624089f, 0.0f),
    SbVec3f(0.195677f, 0.721824f, 0.0f),   SbVec3f(0.266090f, 0.794555f, 0.0f),
    SbVec3f(0.343599f, 0.840086f, 0.0f),   SbVec3f(-0.000586f, 0.005845f, 0.0f),
    SbVec3f(-0.042810f, 0.290890f, 0.0f),  SbVec3f(-0.084252f, 0.522881f, 0.0f),
    SbVec3f(-0.122566f, 0.678436f, 0.0f),  SbVec3f(-0.174369f, 0.832639f, 0.0f),
    SbVec3f(-0.247062f, 0.991816f, 0.0f),
};

SbVec2f *NkArrow::ringCoordsArray = nullptr;
int NkArrow::maxRingCoords = 0;
SbVec3f *NkArrow::headNormsArray = nullptr;
int NkArrow::maxHeadNorms = 0;

void NkArrow::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice, so a registered class stays as it is.
  if (NkArrow::classTypeId == SoType::badType()) {
    SO_NODE_INIT_CLASS(NkArrow, SoShape, "Shape");
  }
  NkArrowDetail::initClass();
  NkInit::initClasses();
}

NkArrow::NkArrow(void) {
  SO_NODE_CONSTRUCTOR(NkArrow);
  SO_NODE_ADD_FIELD(parts, (7));
  SO_NODE_ADD_FIELD(type, (ARROW));
  SO_NODE_ADD_FIELD(length, (4.0f));
  this->headLength.setValue(0.0f);
  this->headRadius.setValue(0.0f);
  this->shaftRadius.setValue(0.0f);
  this->tailDiameter.setValue(0.0f);
  this->updateLocalFields(ARROW);
}

NkArrow::~NkArrow(void) {}

SbBool NkArrow::updateLocalFields(int t) {
  switch (t) {
    case ARROW:
      this->parts.setValue(HEAD | SHAFT);
      this->headLength.setValue(1.0f);
      this->headRadius.setValue(0.4f);
      this->shaftRadius.setValue(0.13f);
      this->tailDiameter.setValue(0.0f);
      return TRUE;
    case LINE_ARROW:
      this->parts.setValue(HEAD | SHAFT);
      this->headLength.setValue(0.0f);
      this->headRadius.setValue(0.8f);
      this->tailDiameter.setValue(0.0f);
      return TRUE;
    case PUSHPIN:
      this->parts.setValue(SHAFT | TAIL);
      this->headLength.setValue(0.0f);
      this->tailDiameter.setValue(0.4f);
      return TRUE;
    default:
      return FALSE;
  }
}

void NkArrow::setType(int t) {
  if (this->updateLocalFields(t)) this->type.setValue(static_cast<short>(t));
}

int NkArrow::getType(void) { return this->type.getValue(); }

void NkArrow::addPart(Part p) {
  this->parts.setValue(static_cast<unsigned short>(this->parts.getValue() | p));
}

void NkArrow::removePart(Part p) {
  this->parts.setValue(static_cast<unsigned short>(this->parts.getValue() & ~p));
}

SbBool NkArrow::hasPart(Part p) const { return (this->parts.getValue() & p) != 0; }

void NkArrow::computeBBox(SoAction *, SbBox3f &box, SbVec3f &center) {
  const float len = this->length.getValue();
  const int t = this->type.getValue();
  const float r = (t == ARROW || t == LINE_ARROW) ? this->headRadius.getValue()
                                                  : this->tailDiameter.getValue() / 2.0f;
  box.setBounds(-r, 0.0f, -r, r, len, r);
  center.setValue(0.0f, len / 2.0f, 0.0f);
}

SbBool NkArrow::readInstance(SoInput *in, unsigned short flags) {
  // Fields a file describes ("fields [ ... ]", or the binary field
  // descriptions) stay with this read, not with the class.
  glossel_notes::ClassFieldsGuard ownFields(this);
  const SbBool ok = inherited::readInstance(in, flags);
  ownFields.restore();
  if (ok) this->updateLocalFields(this->type.getValue());
  // Binary files before 2.1 carry one more word after an arrow's fields.
  if (in->isBinary() && in->getIVVersion() < 2.1f) {
    int32_t discarded;
    in->read(discarded);
  }
  return ok;
}
