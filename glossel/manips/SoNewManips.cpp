// SoNewManips: registration of the extension classes.  Defines
// SoNewManips::init and SoNewManips::initialized.
#include "glossel/manips/SoNewManips.h"

#include <Inventor/SoInteraction.h>

#include "glossel/manips/manips.h"

int32_t SoNewManips::initialized = 0;

void SoNewManips::init(void) {
  if (SoNewManips::initialized) return;
  SoInteraction::init();
  // Parents before the classes derived from them: the gesture dragger
  // before the reference-plane and rotate-jack draggers, the hide
  // manipulator (which enables the element the hideable manipulator
  // reads) before the hideable transform manipulator.  Each initClass
  // leaves a class that is registered already alone, so classes an
  // application registered on its own stay as they are.
  SoHideManip::initClass();
  SoGraphPaper::initClass();
  SoShadow::initClass();
  SoGestureDragger::initClass();
  SoShadowDragger::initClass();
  SoRefPlaneDragger::initClass();
  SoScreenPlaneDragger::initClass();
  SoScreenCompoundDragger::initClass();
  SoRotateJackDragger::initClass();
  SoHideableTransformManip::initClass();
  SoNewManips::initialized = 1;
}
