/* SoGestureDragger: base class of the draggers that move along one axis of
 * their box, the axis chosen from the direction of the mouse motion since
 * the drag started ("GestureDragger" in scene files).
 *
 * Box space is the local space of the part "surroundScale" of the derived
 * dragger's catalogue; while that part is empty (or the catalogue has
 * none), box space is the dragger's local space, which includes its motion
 * matrix.  Box axis 0 is x, 1 is y, 2 is z.  Pixel positions are measured
 * from the lower left corner of the viewport, without its origin. */
#ifndef GLOSSEL_MANIPS_SOGESTUREDRAGGER_H
#define GLOSSEL_MANIPS_SOGESTUREDRAGGER_H

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API SoGestureDragger : public SoDragger {
  typedef SoDragger inherited;
  SO_KIT_HEADER(SoGestureDragger);

public:
  /* Registers the type "GestureDragger" (parent SoDragger); does nothing
   * when it is registered already. */
  static void initClass(void);

  /* A dragger with SoDragger's catalogue and no parts of its own. */
  SoGestureDragger(void);

  /* The box axis (0, 1 or 2) whose projected direction best matches the
   * mouse motion from the drag's starting point to the current locater
   * position, among the axes whose flag is nonzero; -1 when none
   * qualifies.  Valid during a drag, once the starting point and the
   * locater position are known. */
  int getMouseGestureDirection(int xAllowed, int yAllowed, int zAllowed);

  /* The axis left out of the gesture choice: the first disallowed axis,
   * else the shorter of two axes whose projections lie within
   * colinearThreshold pixels of one line, else -1.  axisEnds[i] holds the
   * pixel positions of the negative and the positive end of axis i. */
  static int getIgnoreAxis(SbVec2f axisEnds[3][2], int xAllowed, int yAllowed,
                           int zAllowed);

  /* When axes a and b project within 1 pixel of one line, replaces the
   * ends of the shorter (a on a tie) by those of the longer turned a
   * quarter turn counter-clockwise about origin. */
  static void makeMinorAxisPerpendicularIfColinear(SbVec2f origin, SbVec2f axisEnds[3][2],
                                                   int a, int b);

  /* 1 when both points lie within threshold pixels (inclusive) of the
   * line through line[0] and line[1], else 0.  A vertical line is taken
   * with a run of 0.0001 pixel. */
  static int isColinear(SbVec2f line[2], SbVec2f points[2], int threshold);

  /* A point of box space in world space. */
  SbVec3f getBoxPointInWorldSpace(const SbVec3f &p);
  /* A direction of box space in world space (translation left out). */
  SbVec3f getBoxDirInWorldSpace(const SbVec3f &d);
  /* A world point in box space. */
  SbVec3f getWorldPointInBoxSpace(const SbVec3f &p);
  /* A world point in pixels of the dragger's viewport (from its lower left
   * corner, the viewport origin not added). */
  SbVec2f getWorldPointInPixelSpace(const SbVec3f &p);

  /* Distance in pixels within which two projected axes count as one line
   * in getIgnoreAxis; 4 by default. */
  static int colinearThreshold;

protected:
  virtual ~SoGestureDragger(void);
};

#endif
