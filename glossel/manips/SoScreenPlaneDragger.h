/* SoScreenPlaneDragger: a dragger that moves its object in the plane
 * facing the viewer through the point where the drag starts
 * ("ScreenPlaneDragger" in scene files, parent SoDragger).
 *
 * Modifier keys of the event that starts a gesture choose its mode:
 *   none     the object follows the pointer in that plane;
 *   Shift    once the pointer has moved far enough, the motion keeps to
 *            the screen's horizontal or vertical direction, whichever had
 *            the larger share (the vertical on a tie);
 *   Control  vertical pointer motion moves the object towards or away
 *            from the viewer, inOutMultiplyFactor times the distance moved
 *            in the plane (Control wins over Shift).
 * Pressing or releasing Shift or Control while the dragger holds the grab
 * ends the gesture and starts a new one at the pointer's last point in the
 * plane, in the mode of the key event's modifiers.
 *
 * Parts added to SoDragger's, each the last child of its parent when
 * added (all null by default; the public ones marked *):
 *   geomSeparator
 *     translatorSwitch (SoSwitch): 0 idle, 1 while dragging
 *       translatorHilite* (SoLocateHighlight)
 *         translator* (SoSeparator)
 *       translatorActive* (SoSeparator)
 *     feedbackSwitch (SoSwitch): 0 idle, 1 while dragging
 *       feedback*, feedbackActive* (SoSeparator)
 *     axisFeedbackRotation (SoMatrixTransform): local X and Y onto the
 *       screen's horizontal and vertical at the drag's start
 *     axisFeedbackAntiSquishSwitch (SoSwitch): always -1
 *       axisFeedbackAntiSquish (SoAntiSquish, made at construction)
 *     xAxisFeedbackSwitch, yAxisFeedbackSwitch (SoSwitch): child 0 shows
 *       the axis, child 1 its select look, -1 nothing
 *       xAxisFeedback*, xAxisSelectFeedback* / yAxisFeedback*,
 *       yAxisSelectFeedback* (SoSeparator)
 *     inOutFeedbackSwitch (SoSwitch): -3 in a Control gesture, else -1
 *       inOutFeedback* (SoSeparator)
 * The default parts come from the built-in scene "screenPlaneDragger.iv"
 * (a file of that name in the dragger resource directory SO_DRAGGER_DIR
 * takes precedence): the resources screenPlaneTranslator,
 * screenPlaneTranslatorActive, screenPlaneFeedback,
 * screenPlaneFeedbackActive, screenPlaneXAxisFeedback,
 * screenPlaneYAxisFeedback, screenPlaneXAxisSelectFeedback,
 * screenPlaneYAxisSelectFeedback and screenPlaneInOutFeedback, installed
 * only over parts that still hold their defaults. */
#ifndef GLOSSEL_MANIPS_SOSCREENPLANEDRAGGER_H
#define GLOSSEL_MANIPS_SOSCREENPLANEDRAGGER_H

#include <Inventor/SbVec3f.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"

class SbPlaneProjector;
class SoFieldSensor;
class SoSensor;

class GLOSSEL_API SoScreenPlaneDragger : public SoDragger {
  typedef SoDragger inherited;
  SO_KIT_HEADER(SoScreenPlaneDragger);

  SO_KIT_CATALOG_ENTRY_HEADER(translatorSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorHilite);
  SO_KIT_CATALOG_ENTRY_HEADER(translator);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorActive);
  SO_KIT_CATALOG_ENTRY_HEADER(feedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(feedback);
  SO_KIT_CATALOG_ENTRY_HEADER(feedbackActive);
  SO_KIT_CATALOG_ENTRY_HEADER(axisFeedbackRotation);
  SO_KIT_CATALOG_ENTRY_HEADER(axisFeedbackAntiSquishSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(axisFeedbackAntiSquish);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(xAxisSelectFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(yAxisSelectFeedback);
  SO_KIT_CATALOG_ENTRY_HEADER(inOutFeedbackSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(inOutFeedback);

public:
  /* Registers "ScreenPlaneDragger" (parent SoDragger); does nothing when
   * registered already. */
  static void initClass(void);

  /* An idle dragger at the origin, connected. */
  SoScreenPlaneDragger(void);

  SoSFVec3f translation;         /* kept equal to the motion matrix's translation */
  SoSFFloat inOutMultiplyFactor; /* in/out distance per unit of vertical motion (2.0) */
  SoSFBool inOutTowardsEye;      /* perspective in/out along the eye ray (TRUE) or the
                                    view direction (FALSE) */

  /* The default part geometry: the scene "screenPlaneDragger.iv" as
   * ASCII scene-file text (its length is the array's size). */
  static const unsigned char geomBuffer[];
  /* The number of bytes of geomBuffer. */
  static const int geomBufferSize;

  /* The dragger callbacks; the user data is not used. */
  static void startCB(void *data, SoDragger *dragger);
  static void motionCB(void *data, SoDragger *dragger);
  static void finishCB(void *data, SoDragger *dragger);
  /* Restarts the gesture when Shift or Control is pressed or released
   * while the dragger holds the grab; marks only those events handled. */
  static void metaKeyChangeCB(void *data, SoDragger *dragger);
  /* Writes the motion matrix's translation into translation (only when it
   * differs), with the field's sensor detached. */
  static void valueChangedCB(void *data, SoDragger *dragger);
  /* Folds the fields into the motion matrix; data is the dragger, the
   * sensor is not used. */
  static void fieldSensorCB(void *data, SoSensor *sensor);

  /* onOff TRUE: the motion matrix brought up to translation and the
   * field's sensor attached; FALSE: the sensor detached.  With doItAlways
   * FALSE nothing happens when already in that state (returns onOff);
   * otherwise returns !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);

protected:
  virtual ~SoScreenPlaneDragger(void);

  /* worldSpaceMajorAxes from the gesture's view volume: screen right,
   * screen up and the view direction, each of unit length. */
  void calculateWorldSpaceMajorAxes(void);
  /* Sets axisFeedbackRotation so that local X, Y and Z lie along the
   * three major axes in the dragger's local space. */
  void calculateFeedbackRotation(void);
  /* The gesture: set up, one motion step, end. */
  void dragStart(void);
  void drag(void);
  void dragFinish(void);

  SbVec3f restartPoint; /* world point of the pointer's latest projection */
  SbPlaneProjector *screenPlaneProjector;
  SoFieldSensor *translationSensor;
  int constraintAxis; /* -1 none, 0 screen horizontal, 1 screen vertical */
  SbBool shiftDownAtStart;
  SbBool ctrlDownAtStart;
  SbVec3f worldSpaceMajorAxes[3]; /* screen right, screen up, view direction */
};

#endif
