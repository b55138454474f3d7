// SoHideManipElement: the hide value on the traversal state.  Defines
// SoHideManipElement::initClass, init, the constructor, createInstance and
// the destructor.
#include "glossel/manips/SoHideManipElement.h"

#include <cassert>

SO_ELEMENT_SOURCE(SoHideManipElement);

void SoHideManipElement::initClass(void) {
  if (SoHideManipElement::classTypeId != SoType::badType()) return;
  SO_ELEMENT_INIT_CLASS(SoHideManipElement, inherited);
}

void SoHideManipElement::init(SoState *state) {
  inherited::init(state);
  this->data = 0;
}

SoHideManipElement::~SoHideManipElement(void) {}
