/* SoNewManips: registration of every extension dragger and manipulator of
 * libglossel with the toolkit's type system.  An application calls
 * SoNewManips::init once before it makes or reads any of them. */
#ifndef GLOSSEL_MANIPS_SONEWMANIPS_H
#define GLOSSEL_MANIPS_SONEWMANIPS_H

#include <stdint.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API SoNewManips {
public:
  /* The toolkit's own draggers (SoInteraction::init), then "HideManip"
   * (with its element), "GraphPaper", "Shadow", "GestureDragger",
   * "ShadowDragger", "RefPlaneDragger", "ScreenPlaneDragger",
   * "ScreenCompoundDragger", "RotateJackDragger" and
   * "HideableTransformManip"; does nothing once initialized is set.  Not
   * guarded against concurrent first calls. */
  static void init(void);

  /* 0 until the first init has run, then 1. */
  static int32_t initialized;

private:
  SoNewManips(void);
};

#endif
