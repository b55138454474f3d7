/* NkInit: registration of the scene annotation classes.  Defines (in
 * NkInit.cpp) NkInit::initClasses.
 *
 * An application calls NkInit::initClasses once after SoDB::init (and
 * SoInteraction::init, which the Xt component's SoXt::init does): it
 * registers, once per process and in a fixed order, every annotation node
 * class, the delayed-data field and the two draggers the annotations use.
 * Any number of later calls do nothing. */
#ifndef GLOSSEL_NOTES_NKINIT_H
#define GLOSSEL_NOTES_NKINIT_H

#include "glossel/glossel_api.h"

class GLOSSEL_API NkInit {
public:
  static void initClasses(void);

private:
  NkInit(void) = delete;
};

#endif
