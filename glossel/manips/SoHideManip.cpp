// SoHideManip: sets the hide element.  Defines SoHideManip::initClass, the
// constructor and destructor, GLRender, callback, getBoundingBox,
// handleEvent and pick.
#include "glossel/manips/SoHideManip.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoPickAction.h>

#include "glossel/manips/SoHideManipElement.h"
#include "glossel/manips/type_registration.hpp"

SO_NODE_SOURCE(SoHideManip);

void SoHideManip::initClass(void) {
  if (SoHideManip::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_NODE(SoHideManip, SoNode, "HideManip");
  SoHideManipElement::initClass();
  SO_ENABLE(SoCallbackAction, SoHideManipElement);
  SO_ENABLE(SoGLRenderAction, SoHideManipElement);
  SO_ENABLE(SoGetBoundingBoxAction, SoHideManipElement);
  SO_ENABLE(SoHandleEventAction, SoHideManipElement);
  SO_ENABLE(SoPickAction, SoHideManipElement);
}

SoHideManip::SoHideManip(void) { SO_NODE_CONSTRUCTOR(SoHideManip); }

SoHideManip::~SoHideManip(void) {}

namespace {
void hide(SoAction *action) {
  SoInt32Element::set(SoHideManipElement::getClassStackIndex(), action->getState(), 1);
}
}  // namespace

void SoHideManip::GLRender(SoGLRenderAction *action) { hide(action); }
void SoHideManip::callback(SoCallbackAction *action) { hide(action); }
void SoHideManip::getBoundingBox(SoGetBoundingBoxAction *action) { hide(action); }
void SoHideManip::handleEvent(SoHandleEventAction *action) { hide(action); }
void SoHideManip::pick(SoPickAction *action) { hide(action); }
