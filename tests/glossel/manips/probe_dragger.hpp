// ProbeDragger: a gesture dragger for the tests, with a "surroundScale"
// part and a cube handle; its start callback can put the starting point at
// a fixed world point, and its motion callback runs a caller's check.
#ifndef TESTS_GLOSSEL_MANIPS_PROBE_DRAGGER_HPP
#define TESTS_GLOSSEL_MANIPS_PROBE_DRAGGER_HPP

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <functional>

#include "glossel/manips/SoGestureDragger.h"

namespace glossel_manips_test {

class ProbeDragger : public SoGestureDragger {
  typedef SoGestureDragger inherited;
  SO_KIT_HEADER(ProbeDragger);
  SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
  SO_KIT_CATALOG_ENTRY_HEADER(handle);

public:
  static void initClass(void);
  ProbeDragger(void);

  bool fixStart = false;
  SbVec3f startPoint;                       // used when fixStart
  std::function<void(ProbeDragger *)> onMotion;
  int starts = 0, motions = 0, finishes = 0;

  SoCube *handleCube();

  using SoDragger::getLocaterPosition;

protected:
  virtual ~ProbeDragger(void);

private:
  static void startCB(void *, SoDragger *);
  static void motionCB(void *, SoDragger *);
  static void finishCB(void *, SoDragger *);
};

}  // namespace glossel_manips_test

#endif
