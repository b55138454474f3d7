// ProbeDragger of the gesture dragger tests (see probe_dragger.hpp).
#include "probe_dragger.hpp"

namespace glossel_manips_test {

SO_KIT_SOURCE(ProbeDragger);

void ProbeDragger::initClass(void) {
  if (ProbeDragger::getClassTypeId() != SoType::badType()) return;
  SO_KIT_INIT_CLASS(ProbeDragger, SoGestureDragger, "GestureDragger");
}

ProbeDragger::ProbeDragger(void) {
  SO_KIT_CONSTRUCTOR(ProbeDragger);
  SO_KIT_ADD_CATALOG_ENTRY(surroundScale, SoSurroundScale, TRUE, topSeparator, geomSeparator,
                           TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(handle, SoCube, FALSE, geomSeparator, "", TRUE);
  SO_KIT_INIT_INSTANCE();
  this->addStartCallback(&ProbeDragger::startCB, this);
  this->addMotionCallback(&ProbeDragger::motionCB, this);
  this->addFinishCallback(&ProbeDragger::finishCB, this);
}

ProbeDragger::~ProbeDragger(void) {}

SoCube *ProbeDragger::handleCube() {
  return static_cast<SoCube *>(this->getAnyPart("handle", TRUE));
}

void ProbeDragger::startCB(void *data, SoDragger *) {
  ProbeDragger *self = static_cast<ProbeDragger *>(data);
  ++self->starts;
  if (self->fixStart) self->setStartingPoint(self->startPoint);
}

void ProbeDragger::motionCB(void *data, SoDragger *) {
  ProbeDragger *self = static_cast<ProbeDragger *>(data);
  ++self->motions;
  if (self->onMotion) self->onMotion(self);
}

void ProbeDragger::finishCB(void *data, SoDragger *) {
  ++static_cast<ProbeDragger *>(data)->finishes;
}

}  // namespace glossel_manips_test
