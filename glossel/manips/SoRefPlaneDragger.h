/* SoRefPlaneDragger: a square reference plane that the user moves, turns
 * and resizes ("RefPlaneDragger" in scene files, parent SoGestureDragger).
 *
 * Box space: the plane is the square from -1 to 1 in x and z at y = 0,
 * normal +y.  Handles: the plane itself (translator), an arrow along the
 * normal (normalSnapper), four rotators just outside the edge middles,
 * four corner scalers and four edge scalers.  Each handle switch shows
 * child 0 (the normal look inside its locate-highlight group) or child 1
 * (the active look), -1 when hidden.  Axis feedback switches: 0 normal,
 * 1 active, 2 select; circle switches 0 shown; -1 everywhere when idle.
 *
 * Gesture states (currentState): 0 INACTIVE, 1 ROTATE_RIGHT (rotator2),
 * 2 ROTATE_FRONT (rotator3), 3 ROTATE_LEFT (rotator1), 4 ROTATE_BACK
 * (rotator4), 5 to 8 SCALE_CORNER_1 to 4, 9 SCALE_RIGHT, 10 SCALE_LEFT,
 * 11 SCALE_FRONT, 12 SCALE_BACK, 13 TRANSLATE, 14 NORMAL_SNAP.  Pressing
 * or releasing Shift or Control mid-drag finishes the gesture and starts
 * it again in the same state.
 *
 * The graph paper (part graphPaper) lies level at the plane's height,
 * sized to it; shadows (shadowList) and shadow draggers
 * (shadowDraggerList) follow the plane's translation and rotation.
 * The default parts come from the built-in scene "refPlaneDragger.iv". */
#ifndef GLOSSEL_MANIPS_SOREFPLANEDRAGGER_H
#define GLOSSEL_MANIPS_SOREFPLANEDRAGGER_H

#include <Inventor/SbMatrix.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"
#include "glossel/manips/SoGestureDragger.h"

class SbCylinderPlaneProjector;
class SbLineProjector;
class SbPlaneProjector;
class SbSphereSectionProjector;
class SoFieldSensor;
class SoNodeKitListPart;
class SoPath;
class SoSensor;
class SoShadow;
class SoShadowDragger;

class GLOSSEL_API SoRefPlaneDragger : public SoGestureDragger {
  typedef SoGestureDragger inherited;
  SO_KIT_HEADER(SoRefPlaneDragger);

  SO_KIT_CATALOG_ENTRY_HEADER(graphPaperSep);
  SO_KIT_CATALOG_ENTRY_HEADER(graphPaperPickStyle);
  SO_KIT_CATALOG_ENTRY_HEADER(graphPaper);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowList);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowDraggerList);
  SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
  SO_KIT_CATALOG_ENTRY_HEADER(overallStyle);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(translator);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorActive);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapper);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperActive);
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
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner1Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner1LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner1);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner1Active);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner2Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner2LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner2);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner2Active);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner3Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner3LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner3);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner3Active);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner4Switch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner4LocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner4);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleCorner4Active);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleRightSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleRightLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleRight);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleRightActive);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleLeftSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleLeftLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleLeft);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleLeftActive);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleFrontSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleFrontLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleFront);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleFrontActive);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleBackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleBackLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleBack);
  SO_KIT_CATALOG_ENTRY_HEADER(scaleBackActive);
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
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackSep);
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackAntiSquishSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(circleFeedbackAntiSquish);
  SO_KIT_CATALOG_ENTRY_HEADER(xCircleFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(xCircleFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(yCircleFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(yCircleFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(zCircleFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(zCircleFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperFeedbackStyle);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperFeedbackCoord3);
  SO_KIT_CATALOG_ENTRY_HEADER(normalSnapperFeedbackLine);

public:
  /* The gesture states. */
  enum State {
    INACTIVE = 0,
    ROTATE_RIGHT = 1,
    ROTATE_FRONT = 2,
    ROTATE_LEFT = 3,
    ROTATE_BACK = 4,
    SCALE_CORNER_1 = 5,
    SCALE_CORNER_2 = 6,
    SCALE_CORNER_3 = 7,
    SCALE_CORNER_4 = 8,
    SCALE_RIGHT = 9,
    SCALE_LEFT = 10,
    SCALE_FRONT = 11,
    SCALE_BACK = 12,
    TRANSLATE = 13,
    NORMAL_SNAP = 14
  };

  /* Registers SoShadow, SoShadowDragger and SoGraphPaper where still
   * unregistered, then "RefPlaneDragger"; does nothing when that is
   * registered already. */
  static void initClass(void);

  /* An idle dragger with its default parts, graph paper shown,
   * connected. */
  SoRefPlaneDragger(void);

  SoSFVec3f translation;   /* plane centre in local space (0 0 0) */
  SoSFVec3f scaleFactor;   /* plane half-size (1 1 1) */
  SoSFRotation rotation;   /* plane orientation (identity) */
  SoSFBool useBoxShadows;  /* shadows drawn as boxes (TRUE) */

  /* The default part geometry: "refPlaneDragger.iv" as ASCII scene text. */
  static const unsigned char geomBuffer[];
  /* The number of bytes of geomBuffer. */
  static const int geomBufferSize;

  /* Shows (non-zero) or hides the four rotators. */
  void showRotationStuff(int show);
  /* Shows or hides the normal snapper. */
  void showNormalSnapper(int show);
  /* Adds (a fitted, unpickable graph paper) or removes the graph paper. */
  void showGraph(int show);
  /* 1: locate highlighting AUTO on the fourteen handles; other: OFF. */
  void setLocateHighlighting(int onOff);

  /* Appends shadow to shadowList, with renderAsBox from useBoxShadows. */
  void addShadow(SoShadow *shadow);
  /* A new shadow of objectPath (moved by transformPath) in shadowList. */
  void addShadow(SoPath *objectPath, SoPath *transformPath);
  /* Detaches shadow from its paths and takes it out of shadowList. */
  void removeShadow(SoShadow *shadow);
  /* Removes every shadow whose object path contains path or lies in it. */
  void removeShadow(SoPath *path);
  /* Detaches and removes every shadow. */
  void removeAllShadows(void);
  /* The same operations on shadowDraggerList. */
  void addShadowDragger(SoShadowDragger *dragger);
  void addShadowDragger(SoPath *objectPath, SoPath *transformPath);
  void removeShadowDragger(SoShadowDragger *dragger);
  void removeShadowDragger(SoPath *path);
  void removeAllShadowDraggers(void);

  /* Every shadow's lightDir to minus the plane normal and its
   * projectionPlane to the plane (set only where they differ). */
  void updateShadowDirections(void);
  /* Fits the graph paper (when shown) to translation and scaleFactor. */
  void updateGraphFields(void);

  /* Sensor callbacks; data is the dragger. */
  static void shadowChangingFieldSensorCB(void *data, SoSensor *sensor);
  static void useBoxShadowsFieldSensorCB(void *data, SoSensor *sensor);
  /* Folds the fields into the motion matrix, then fits the graph paper;
   * also called with a NULL sensor. */
  static void fieldSensorCB(void *data, SoSensor *sensor);

  /* The dragger callbacks; the user data is not used. */
  static void startCB(void *data, SoDragger *dragger);
  static void motionCB(void *data, SoDragger *dragger);
  static void finishCB(void *data, SoDragger *dragger);
  /* Restarts the gesture on a Shift or Control press or release while
   * this dragger is active. */
  static void metaKeyChangeCB(void *data, SoDragger *dragger);
  /* Motion matrix to fields (only those that changed), then shadows and
   * graph paper. */
  static void valueChangedCB(void *data, SoDragger *dragger);

  /* onOff TRUE: fields into the motion matrix, shadows updated, sensors
   * attached; FALSE: sensors detached.  With doItAlways FALSE nothing
   * happens when already in that state (returns onOff); otherwise returns
   * !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
  /* surroundScale, axisFeedbackLocation and circleFeedbackAntiSquish are
   * never written. */
  virtual void setDefaultOnNonWritingFields(void);

  /* Installs the default parts (called by the constructor). */
  void setAllDefaultParts(void);
  /* The state of the current pick (or surrogate part name), 0 for none. */
  int getStateFromPick(void);
  /* The gesture: start, one motion step, end. */
  void dragStart(void);
  void drag(void);
  void dragFinish(void);
  /* Handle looks and feedback for currentState. */
  void setHighlights(void);
  void setFeedback(void);
  void setFeedbackForTranslate(void);
  void setFeedbackForScale(void);
  void setFeedbackForRotate(void);
  /* Every shown handle switch to 1 (onOff TRUE) or 0. */
  void setAllPartsActive(int onOff);

  /* The motions of the states, each an init routine run by dragStart and
   * a drag routine run by drag; they act only through the motion matrix
   * and return TRUE when the gesture went ahead (callers ignore it).
   * translate: the plane slides in itself; Control moves it along its
   * normal, Shift along box x or z once the gesture shows which.
   * normalSnap: the plane is laid onto the surface under the cursor.
   * rotate: free turn on a sphere; rotateConstrainedDiscDrag turns about
   * the box axis of getConstrainedRotationAxis.  loose2DScale: a corner
   * scales x and z apart; scale: one axis (edges, Shift corners). */
  SbBool translateInit(void);
  SbBool translateDrag(void);
  SbBool normalSnapInit(void);
  SbBool normalSnapDrag(void);
  SbBool rotateInit(void);
  SbBool rotateDrag(void);
  SbBool rotateConstrainedDiscDrag(void);
  SbBool scaleInit(void);
  SbBool scaleDrag(void);
  SbBool loose2DScaleInit(void);
  SbBool loose2DScaleDrag(void);
  /* Box axis of the disc rotation: rotators 1 and 3 about z (2), 2 and 4
   * about x (0), with Control about y (1); -1 in other states. */
  int getConstrainedRotationAxis(void);

  int currentState;        /* gesture state */
  int restartState;        /* state resumed by a modifier restart, 0 none */
  int constraintAxis;      /* -1 undetermined, 0 x, 1 y, 2 z */
  SbVec3f worldRestartPoint; /* world point a restart continues from */
  SbVec3f snapStartNormal;   /* box y (unit, world) when a normal snap began */
  SbVec3f snapStartCenter;   /* box centre (world) when a normal snap began */
  SbMatrix snapWorldToLocal; /* world-to-local matrix when a normal snap began */
  SbVec3f prevRotatePoint;   /* world point reached by the last rotation step */
  SbMatrix prevMotionMatrix; /* motion matrix after the last rotation step */
  SbPlaneProjector *planeProjector;
  SbLineProjector *lineProjector;
  SbSphereSectionProjector *sphereProjector;
  SbCylinderPlaneProjector *cylinderProjector;
  SoFieldSensor *translationSensor;
  SoFieldSensor *scaleFactorSensor;
  SoFieldSensor *rotationSensor;
  SoFieldSensor *useBoxShadowsSensor;
  SbBool ctrlDown;         /* Control at the gesture's start */
  SbBool shiftDown;        /* Shift at the gesture's start */
  SbBool constrained;      /* the gesture is constrained */
  SbBool rotationStuffShown;
  SbBool normalSnapperShown;
  SbBool graphShown;
  SbBool locateHighlightingOn;

protected:
  virtual ~SoRefPlaneDragger(void);

private:
  /* The part named name when it holds a node (never creates it). */
  SoNode *existingPart(const char *name);
  /* Sets the switch part named name, skipping an empty part. */
  void setSwitchPart(const char *name, int value);
  /* Moves the axis feedback to a box-space point, remaking its
   * translation part when the application emptied it. */
  void placeAxisFeedback(const SbVec3f &where);
  /* The list part named name, made when needed. */
  SoNodeKitListPart *listPart(const char *name);
};

#endif
