// SoHideableTransformManip: a transform manipulator that the hide element
// turns into a plain transform.  Defines SoHideableTransformManip::initClass,
// the constructor and destructor, GLRender, callback, getBoundingBox,
// handleEvent and pick.
#include "glossel/manips/SoHideableTransformManip.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/misc/SoState.h>

#include "glossel/manips/SoHideManipElement.h"
#include "glossel/manips/type_registration.hpp"

SO_NODE_SOURCE(SoHideableTransformManip);

void SoHideableTransformManip::initClass(void) {
  if (SoHideableTransformManip::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_NODE(SoHideableTransformManip, SoTransformManip,
                               "HideableTransformManip");
}

SoHideableTransformManip::SoHideableTransformManip(void) {
  SO_NODE_CONSTRUCTOR(SoHideableTransformManip);
}

SoHideableTransformManip::~SoHideableTransformManip(void) {}

namespace {
// Whether a SoHideManip has set the element in this traversal.  An element
// that is not registered or not enabled in the action (SoHideManip not
// registered yet) cannot have been set.
bool hidden(SoAction *action) {
  if (SoHideManipElement::getClassTypeId() == SoType::badType()) return false;
  SoState *state = action->getState();
  const int index = SoHideManipElement::getClassStackIndex();
  if (!state->isElementEnabled(index)) return false;
  return SoInt32Element::get(index, state) != 0;
}
}  // namespace

void SoHideableTransformManip::GLRender(SoGLRenderAction *action) {
  if (hidden(action))
    SoTransform::GLRender(action);
  else
    inherited::GLRender(action);
}

void SoHideableTransformManip::callback(SoCallbackAction *action) {
  if (hidden(action))
    SoTransform::callback(action);
  else
    inherited::callback(action);
}

void SoHideableTransformManip::getBoundingBox(SoGetBoundingBoxAction *action) {
  if (hidden(action))
    SoTransform::getBoundingBox(action);
  else
    inherited::getBoundingBox(action);
}

void SoHideableTransformManip::handleEvent(SoHandleEventAction *action) {
  if (hidden(action))
    SoNode::handleEvent(action);
  else
    inherited::handleEvent(action);
}

void SoHideableTransformManip::pick(SoPickAction *action) {
  if (hidden(action))
    SoTransform::pick(action);
  else
    inherited::pick(action);
}
