// SoScreenCompoundDragger: the screen-plane and uniform scale draggers in
// one.  Defines SoScreenCompoundDragger::initClass, the constructor and
// destructor, geomBuffer, valueChangedCB, fieldSensorCB, setUpConnections,
// setDefaultOnNonWritingFields and write.
#include "glossel/manips/SoScreenCompoundDragger.h"
#include "glossel/manips/sensor_connections.hpp"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/draggers/SoScaleUniformDragger.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include "glossel/manips/part_defaults.hpp"
#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoScreenCompoundDragger);

// The text of glossel/manips/screenCompoundDragger.iv: the screen-plane
// dragger's scene under screenCompoundTranslator names, and the scaler's.
const unsigned char SoScreenCompoundDragger::geomBuffer[] = {
#include "glossel/manips/screenCompoundDragger_iv.hpp"
};
const int SoScreenCompoundDragger::geomBufferSize =
    static_cast<int>(sizeof(SoScreenCompoundDragger::geomBuffer));

void SoScreenCompoundDragger::initClass(void) {
  if (SoScreenPlaneDragger::getClassTypeId() == SoType::badType())
    SoScreenPlaneDragger::initClass();
  if (SoScreenCompoundDragger::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoScreenCompoundDragger, SoDragger, "ScreenCompoundDragger");
}

SoScreenCompoundDragger::SoScreenCompoundDragger(void) {
  SO_KIT_CONSTRUCTOR(SoScreenCompoundDragger);

  // The entry types by class, not by C++ name: the screen-plane dragger is
  // registered under its scene-file name.
  SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(screenPlane, SoScreenPlaneDragger, SoScreenPlaneDragger, TRUE,
                                    topSeparator, "", TRUE);
  SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(scaler, SoScaleUniformDragger, SoScaleUniformDragger, TRUE,
                                    topSeparator, "", TRUE);

  if (SO_KIT_IS_FIRST_INSTANCE()) {
    SoInteractionKit::readDefaultParts(
        "screenCompoundDragger.iv",
        reinterpret_cast<const char *>(SoScreenCompoundDragger::geomBuffer),
        SoScreenCompoundDragger::geomBufferSize);
  }

  SO_KIT_ADD_FIELD(translation, (0.0f, 0.0f, 0.0f));
  SO_KIT_ADD_FIELD(scaleFactor, (1.0f, 1.0f, 1.0f));

  SO_KIT_INIT_INSTANCE();

  this->getAnyPart("screenPlane", TRUE, FALSE, FALSE);
  this->getAnyPart("scaler", TRUE, FALSE, FALSE);

  this->addValueChangedCallback(SoScreenCompoundDragger::valueChangedCB, NULL);

  this->translationSensor = new SoFieldSensor(SoScreenCompoundDragger::fieldSensorCB, this);
  this->translationSensor->setPriority(0);
  this->scaleFactorSensor = new SoFieldSensor(SoScreenCompoundDragger::fieldSensorCB, this);
  this->scaleFactorSensor->setPriority(0);

  this->setUpConnections(TRUE, TRUE);
}

SoScreenCompoundDragger::~SoScreenCompoundDragger(void) {
  delete this->translationSensor;
  delete this->scaleFactorSensor;
}

SbBool SoScreenCompoundDragger::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  SoDragger *plane = static_cast<SoDragger *>(this->getAnyPart("screenPlane", FALSE, FALSE, FALSE));
  SoDragger *scale = static_cast<SoDragger *>(this->getAnyPart("scaler", FALSE, FALSE, FALSE));
  if (onOff) {
    SoInteractionKit::setUpConnections(TRUE, FALSE);
    if (plane) {
      glossel_manips::setPartAsDefaultIfDefault(plane, "translator",
                                                "screenCompoundTranslatorTranslator");
      glossel_manips::setPartAsDefaultIfDefault(plane, "translatorActive",
                                                "screenCompoundTranslatorTranslatorActive");
      glossel_manips::setPartAsDefaultIfDefault(plane, "feedback",
                                                "screenCompoundTranslatorFeedback");
      glossel_manips::setPartAsDefaultIfDefault(plane, "feedbackActive",
                                                "screenCompoundTranslatorFeedbackActive");
      glossel_manips::setPartAsDefaultIfDefault(plane, "inOutFeedback",
                                                "screenCompoundTranslatorInOutFeedback");
      glossel_manips::setPartAsDefaultIfDefault(plane, "xAxisFeedback",
                                                "screenCompoundTranslatorXAxisFeedback");
      glossel_manips::setPartAsDefaultIfDefault(plane, "yAxisFeedback",
                                                "screenCompoundTranslatorYAxisFeedback");
      glossel_manips::setPartAsDefaultIfDefault(plane, "xAxisSelectFeedback",
                                                "screenCompoundTranslatorXAxisSelectFeedback");
      glossel_manips::setPartAsDefaultIfDefault(plane, "yAxisSelectFeedback",
                                                "screenCompoundTranslatorYAxisSelectFeedback");
      this->registerChildDragger(plane);
    }
    if (scale) {
      glossel_manips::setPartAsDefaultIfDefault(scale, "scaler",
                                                "screenCompoundScalerScaler");
      glossel_manips::setPartAsDefaultIfDefault(scale, "scalerActive",
                                                "screenCompoundScalerScalerActive");
      glossel_manips::setPartAsDefaultIfDefault(scale, "feedback",
                                                "screenCompoundScalerFeedback");
      glossel_manips::setPartAsDefaultIfDefault(scale, "feedbackActive",
                                                "screenCompoundScalerFeedbackActive");
      this->registerChildDragger(scale);
    }
    SoScreenCompoundDragger::fieldSensorCB(this, NULL);
    glossel_manips::attachSensor(this->scaleFactorSensor, &this->scaleFactor);
    glossel_manips::attachSensor(this->translationSensor, &this->translation);
  } else {
    if (plane) this->unregisterChildDragger(plane);
    if (scale) this->unregisterChildDragger(scale);
    glossel_manips::detachSensor(this->scaleFactorSensor);
    glossel_manips::detachSensor(this->translationSensor);
    SoInteractionKit::setUpConnections(FALSE, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

void SoScreenCompoundDragger::fieldSensorCB(void *data, SoSensor *) {
  SoScreenCompoundDragger *d = static_cast<SoScreenCompoundDragger *>(data);
  SbMatrix m = d->getMotionMatrix();
  d->workFieldsIntoTransform(m);
  d->setMotionMatrix(m);
}

void SoScreenCompoundDragger::valueChangedCB(void *, SoDragger *dragger) {
  SoScreenCompoundDragger *d = static_cast<SoScreenCompoundDragger *>(dragger);
  const SbMatrix m = d->getMotionMatrix();
  SbVec3f t, s;
  SbRotation r, so;
  m.getTransform(t, r, s, so);
  d->translationSensor->detach();
  d->scaleFactorSensor->detach();
  if (d->translation.getValue() != t) d->translation.setValue(t);
  if (d->scaleFactor.getValue() != s) d->scaleFactor.setValue(s);
  d->translationSensor->attach(&d->translation);
  d->scaleFactorSensor->attach(&d->scaleFactor);
}

void SoScreenCompoundDragger::setDefaultOnNonWritingFields(void) {
  this->screenPlane.setDefault(TRUE);
  this->scaler.setDefault(TRUE);
  inherited::setDefaultOnNonWritingFields();
}

void SoScreenCompoundDragger::write(SoWriteAction *action) {
  if (action->getOutput()->getStage() == SoOutput::WRITE) {
    this->screenPlane.setDefault(TRUE);
    this->scaler.setDefault(TRUE);
  }
  inherited::write(action);
}
