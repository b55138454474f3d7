/* SoRotateJackDragger: a dragger that turns an object about its bounding
 * box ("RotateJackDragger" in scene files, parent SoGestureDragger).
 *
 * Six rotator handles stand out from the centres of the six faces of the
 * box (box space: the space of the part surroundScale, faces at -1 and +1;
 * while that part is empty, the dragger's local space).  Dragging a handle
 * turns the motion matrix about one of the two box axes lying in the
 * picked face, chosen from the first 15 pixels of mouse gesture (on a
 * disc, or on a cylinder while the axis stands nearly perpendicular to the
 * line of sight), or with Shift held freely on a sphere.  Control held at
 * the start moves the rotation centre to the face opposite the handle.
 * Pressing or releasing Shift or Control during a drag restarts the
 * gesture from the current point on the same side.
 *
 * The default parts come from the built-in scene "rotateJackDragger.iv" (a
 * file of that name in the dragger resource directory SO_DRAGGER_DIR takes
 * precedence), whose named nodes rotateJackRotator1 ... rotateJackRotator6,
 * rotateJackRotator1Active ..., rotateJackXAxisFeedback ...,
 * rotateJackXCircleFeedback ..., rotateJackPosXRoundWallFeedback ...,
 * rotateJackOverallStyle and rotateJackLocateMaterial become the parts and
 * the highlight colour. */
#ifndef GLOSSEL_MANIPS_SOROTATEJACKDRAGGER_H
#define GLOSSEL_MANIPS_SOROTATEJACKDRAGGER_H

#include <Inventor/SbMatrix.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"
#include "glossel/manips/SoGestureDragger.h"

class SbCylinderPlaneProjector;
class SbPlaneProjector;
class SbSphereSectionProjector;
class SoFieldSensor;
class SoSensor;

class GLOSSEL_API SoRotateJackDragger : public SoGestureDragger {
  typedef SoGestureDragger inherited;
  SO_KIT_HEADER(SoRotateJackDragger);

  SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
  SO_KIT_CATALOG_ENTRY_HEADER(overallStyle);
  SO_KIT_CATALOG_ENTRY_HEADER(rotatorSep);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator1Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator1LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator1);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator1Active);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator2Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator2LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator2);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator2Active);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator3Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator3LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator3);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator3Active);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator4Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator4LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator4);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator4Active);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator5Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator5LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator5);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator5Active);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator6Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator6LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator6);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator6Active);
  SO_KIT_CATALOG_ENTRY_HEADER(axisFeedbackSep);
  SO_KIT_CATALOG_ENTRY_HEADER(axisFeedbackLocation);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisFeedbackActive);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisFeedbackSelect);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisFeedbackActive);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisFeedbackSelect);
  SO_KIT_CATALOG_ENTRY_HEADER(zAxisFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(zAxisFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(zAxisFeedbackActive);
  SO_KIT_CATALOG_ENTRY_HEADER(zAxisFeedbackSelect);
  SO_KIT_CATALOG_ENTRY_HEADER(posXWallFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(posXRoundWallFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(posYWallFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(posYRoundWallFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(posZWallFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(posZRoundWallFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(negXWallFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(negXRoundWallFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(negYWallFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(negYRoundWallFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(negZWallFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(negZRoundWallFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackSep);
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackTransformSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackAntiSquish);
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(xCircleFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(xCircleFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(yCircleFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(yCircleFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(zCircleFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(zCircleFeedback);

public:
  /* The side being dragged; 0 while no rotator is dragged. */
  enum DragState {
    INACTIVE = 0,
    ROTATE_POS_X = 1,
    ROTATE_POS_Y = 2,
    ROTATE_POS_Z = 3,
    ROTATE_NEG_X = 4,
    ROTATE_NEG_Y = 5,
    ROTATE_NEG_Z = 6
  };
  /* A side of the box, as used by the highlighting. */
  enum WhichAxis { POS_X = 0, POS_Y = 1, POS_Z = 2, NEG_X = 3, NEG_Y = 4, NEG_Z = 5 };
  /* Values of projectorSide. */
  enum { SIDE_FRONT = 0, SIDE_BACK = 1, SIDE_FROM_START_POINT = 2 };

  /* Registers "RotateJackDragger" (parent SoGestureDragger, which must be
   * registered first); does nothing when registered already. */
  static void initClass(void);

  /* A dragger at the identity, feedback hidden, rotators plain,
   * connected. */
  SoRotateJackDragger(void);

  SoSFVec3f translation;   /* translation of the motion matrix (0 0 0) */
  SoSFVec3f scaleFactor;   /* scale of the motion matrix (1 1 1) */
  SoSFRotation rotation;   /* rotation of the motion matrix (identity) */
  SoSFFloat minDiscRotDot; /* |axis . line of sight| above which a constrained
                              drag uses the disc, else the cylinder (0.025) */

  /* The default part geometry: one scene in ASCII scene-file form, all
   * of its bytes the text (no terminating NUL). */
  static const unsigned char geomBuffer[11413];

  /* onOff exactly 1: the rotators highlight (AUTO) under the pointer; any
   * other value: not (OFF).  Nothing happens, not even a notification,
   * when the value is the last one given. */
  void setLocateHighlighting(int onOff);

  /* Attaches (onOff TRUE) or detaches the field sensors, after folding the
   * fields into the motion matrix.  With doItAlways FALSE nothing happens
   * when already in that state (returns onOff); otherwise returns !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
  /* Marks surroundScale, axisFeedbackLocation and circleFeedbackAntiSquish
   * as default, so that they are never written, then SoDragger's rule. */
  virtual void setDefaultOnNonWritingFields(void);

  /* Folds translation, scaleFactor and rotation into the motion matrix;
   * data is the dragger, the sensor is not used. */
  static void fieldSensorCB(void *data, SoSensor *sensor);
  /* Writes the decomposed motion matrix into the fields that differ. */
  static void valueChangedCB(void *data, SoDragger *dragger);

  /* Installs the default parts from the named nodes of the default scene
   * (each only over a part still holding its default). */
  void setAllDefaultParts(void);

  /* The dragger callbacks: dragStart, drag and dragFinish of the dragger
   * argument; the user data is not used. */
  static void startCB(void *data, SoDragger *dragger);
  static void motionCB(void *data, SoDragger *dragger);
  static void finishCB(void *data, SoDragger *dragger);
  /* Restarts the gesture in place when Shift or Control is pressed or
   * released while the dragger holds the grab. */
  static void metaKeyChangeCB(void *data, SoDragger *dragger);

  /* Begins a drag: side, modifiers, pivot, highlights. */
  void dragStart(void);
  /* One motion step of a rotate state. */
  void drag(void);
  /* Ends the drag: states INACTIVE, feedback hidden. */
  void dragFinish(void);
  /* The DragState of the rotator on the pick path (or the picked
   * surrogate part), INACTIVE for anything else. */
  DragState getStateFromPick(void);
  /* Sets the pivot, the first projected point and the start matrix. */
  SbBool rotateInit(void);
  /* One step of free rotation on the sphere. */
  SbBool rotateDrag(void);
  /* One step of constrained rotation; FALSE while the gesture is still
   * too short to choose the axis. */
  SbBool rotateConstrainedDrag(void);
  /* One step of constrained rotation on the disc. */
  SbBool rotateConstrainedDiscDrag(void);
  /* One step of constrained rotation on the cylinder. */
  SbBool rotateConstrainedCylindricalDrag(void);
  /* Sets up the sphere through the start point around the pivot. */
  void initSphereProjector(void);
  /* Sets up the plane through the start point normal to the axis. */
  void initDiscProjector(void);
  /* Sets up the cylinder about the axis through the start point. */
  void initCylinderProjector(void);
  /* Whether the chosen axis faces the viewer enough for the disc. */
  SbBool getShouldRotateAsDisc(void);
  /* The rotation axis chosen by the gesture (0, 1, 2), -1 for no side. */
  int getConstrainedRotationAxis(void);

  /* Shows the feedback and the active rotators of the drag state; the
   * dragger's notification is on afterwards. */
  void setHighlights(void);
  /* Sets the feedback switches and transforms from the drag state. */
  void setFeedback(void);
  /* onOff exactly 1: every rotator in its active look, else plain. */
  void setAllPartsActive(int onOff);
  /* Shows the active look of the rotator on that side (and of the one
   * opposite, unless the pivot lies on the opposite face). */
  void highlightAxisForScale(WhichAxis which);

protected:
  virtual ~SoRotateJackDragger(void);

public:
  SoFieldSensor *translationSensor; /* on translation, priority 0 */
  SoFieldSensor *scaleFactorSensor; /* on scaleFactor, priority 0 */
  SoFieldSensor *rotationSensor;    /* on rotation, priority 0 */
  DragState dragState;              /* side being dragged */
  int constraintAxis;               /* rotation axis: -1 not chosen, 0 X, 1 Y, 2 Z */
  SbBool rotatingAsDisc;            /* the constrained drag uses discProjector */
  SbPlaneProjector *discProjector;
  SbSphereSectionProjector *sphereProjector;
  SbCylinderPlaneProjector *cylinderProjector;
  DragState restartState;       /* side carried over a Shift/Control restart */
  SbVec3f restartPoint;         /* world point a restarted drag begins from */
  SbMatrix accumulatedMotion;   /* motion matrix after the last motion event */
  SbVec3f lastProjectedPoint;   /* world point of the previous projection */
  SbVec3f pivotInBox;           /* rotation centre in box space */
  SbVec2f startLocaterPosition; /* normalized locater at a constrained start */
  SbBool pivotOnOppositeFace;   /* Control was down at the start */
  SbBool shiftAtStart;          /* Shift was down at the start */
  SbBool constrainedDrag;       /* rotation about one box axis */
  int projectorSide;            /* SIDE_FRONT, SIDE_BACK or SIDE_FROM_START_POINT */
  SbBool locateHighlightingOn;  /* last value given to setLocateHighlighting */
  SbBool controlPivotDisabled;  /* Control at the start has no effect */
  SbBool shiftFreesRotation;    /* TRUE: constrained unless Shift; FALSE: only with Shift */
};

#endif
