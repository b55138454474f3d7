// glossel_manips::attachSensor / detachSensor (hidden): the field-sensor
// steps of every dragger's setUpConnections: attach a sensor to its field
// unless it already watches it, detach it if it watches anything.
#ifndef GLOSSEL_MANIPS_SENSOR_CONNECTIONS_HPP
#define GLOSSEL_MANIPS_SENSOR_CONNECTIONS_HPP

#include <Inventor/fields/SoField.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace glossel_manips {

inline void attachSensor(SoFieldSensor *sensor, SoField *field) {
  if (sensor->getAttachedField() != field) sensor->attach(field);
}

inline void detachSensor(SoFieldSensor *sensor) {
  if (sensor->getAttachedField()) sensor->detach();
}

}  // namespace glossel_manips

#endif
