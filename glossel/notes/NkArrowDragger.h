/* NkArrowDragger: the dragger that moves, stretches and turns the arrow of
 * an arrow marker ("NkArrowDragger", parent "Dragger").  Defines (in
 * NkArrowDragger.cpp) NkArrowDragger::initClass, the constructor and
 * destructor, geomBuffer, setArrowType, getArrowType, setAttachedPath,
 * addTargetNode, clearTargetNodes, setUpConnections,
 * setDefaultOnNonWritingFields, readInstance, dragStart, drag,
 * stretcherDragStart, stretcherDrag, stretcherDragFinish, rotatorDrag and
 * the static callbacks.
 *
 * The dragger's frame is the arrow's: the tip at the origin (moved by the
 * motion matrix, always the translation `translation`), the body along +y
 * turned by `rotation`.  Three handles, in the style of `arrowType`:
 *   stretcher  a sleeve on the shaft (child SoTranslate1Dragger along the
 *              arrow): changes arrowLength, or with Shift scaleFactor;
 *   rotator    a ball at the far end (child SoRotateSphericalDragger):
 *              turns the arrow about its tip;
 *   translator a cone at the tip (the dragger's own parts): moves the tip.
 *              Without modifiers the tip snaps onto the surface under the
 *              pointer among the target nodes (addTargetNode) and the arrow
 *              turns to that surface's normal, facing the viewer; with
 *              Shift it moves in the plane across the arrow, with Alt
 *              along the arrow.  A grab of an NkArrow's head (through a
 *              surrogate path) starts the same motion.
 * The handle geometry comes from the built-in scene "nkArrowDragger.iv" (a
 * file of that name in the dragger resource directory SO_DRAGGER_DIR takes
 * precedence): for S = "arrow", "lineArrow", "pushpin" the resources
 * S+"Stretcher", S+"StretcherActive", S+"Rotator", S+"RotatorActive",
 * S+"Translator", S+"TranslatorActive" (copied per dragger) and
 * S+"RotatorFeedback", S+"RotatorFeedbackActive" (and, when a file defines
 * them, S+"StretcherFeedback", S+"StretcherFeedbackActive").  A handle a
 * replacing file lacks keeps the child dragger's own part.
 *
 * Parts added to SoDragger's, under topSeparator before geomSeparator (all
 * null by default but the separators and the switch; public ones *):
 *   stretcherSep: stretcherRotFromRot, stretcherRotAxis, stretcher*
 *   rotatorSep: rotatorTrans, rotator*
 *   translatorSep: translatorRot, translatorSwitch { translator*,
 *     translatorActive* } */
#ifndef GLOSSEL_NOTES_NKARROWDRAGGER_H
#define GLOSSEL_NOTES_NKARROWDRAGGER_H

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>
#include <Inventor/projectors/SbLineProjector.h>
#include <Inventor/projectors/SbPlaneProjector.h>

#include "glossel/glossel_api.h"

class SoFieldSensor;
class SoPath;
class SoRayPickAction;
class SoSensor;
class SoSeparator;
class SoTranslation;

class GLOSSEL_API NkArrowDragger : public SoDragger {
  typedef SoDragger inherited;
  SO_KIT_HEADER(NkArrowDragger);

  SO_KIT_CATALOG_ENTRY_HEADER(stretcherSep);
  SO_KIT_CATALOG_ENTRY_HEADER(stretcherRotFromRot);
  SO_KIT_CATALOG_ENTRY_HEADER(stretcherRotAxis);
  SO_KIT_CATALOG_ENTRY_HEADER(stretcher);
  SO_KIT_CATALOG_ENTRY_HEADER(rotatorSep);
  SO_KIT_CATALOG_ENTRY_HEADER(rotatorTrans);
  SO_KIT_CATALOG_ENTRY_HEADER(rotator);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorSep);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorRot);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(translator);
  SO_KIT_CATALOG_ENTRY_HEADER(translatorActive);

public:
  /* The handle styles, as the arrow's types. */
  enum ArrowType { ARROW = 0, LINE_ARROW = 1, PUSHPIN = 2 };

  /* Registers NkArrow when it is not yet, then "NkArrowDragger" (parent
   * "Dragger"); does nothing when registered already. */
  static void initClass(void);

  /* An idle dragger with the solid-arrow handles, connected. */
  NkArrowDragger(void);

  SoSFFloat arrowLength;   /* length of the arrow (4) */
  SoSFRotation rotation;   /* orientation of the arrow's +y axis */
  SoSFVec3f translation;   /* the tip; the motion matrix is this translation */
  SoSFVec3f scaleFactor;   /* uniform scale (x used) of arrow and handles */
  SoSFEnum arrowType;      /* handle style: ARROW, LINE_ARROW, PUSHPIN */

  /* The handle scene "nkArrowDragger.iv" as ASCII scene-file text. */
  static const unsigned char geomBuffer[];
  /* The number of bytes of geomBuffer. */
  static const int geomBufferSize;

  /* Values other than 0, 1, 2 are 0.  A new value rebuilds the handles in
   * its style; the current value does nothing. */
  void setArrowType(int t);
  int getArrowType(void);

  /* Holds a referenced copy of path (NULL: none). */
  void setAttachedPath(SoPath *path);
  /* The path the arrow was last snapped to or given, or NULL. */
  SoPath *getAttachedPath(void) { return this->attachedPath; }

  /* Snap targets: appended to targetRoot (NULL is ignored); cleared all
   * but the camera at child 0. */
  void addTargetNode(SoNode *node);
  void clearTargetNodes(void);

  /* onOff TRUE: the handle copies of the style made, connected and given
   * to the parts, the child draggers registered, the field sensors run and
   * attached; FALSE: all undone.  With doItAlways FALSE nothing happens in
   * the state asked for (returns onOff); otherwise returns !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);

  /* The dragger's own gesture and the child draggers' callbacks. */
  static void startCB(void *data, SoDragger *dragger);
  static void motionCB(void *data, SoDragger *dragger);
  static void finishCB(void *data, SoDragger *dragger);
  static void stretcherStartCB(void *data, SoDragger *dragger);
  static void stretcherChangedCB(void *data, SoDragger *dragger);
  static void stretcherFinishCB(void *data, SoDragger *dragger);
  static void rotatorChangedCB(void *data, SoDragger *dragger);
  /* Field sensors (data is the dragger). */
  static void rotFieldCB(void *data, SoSensor *sensor);
  static void lengthFieldCB(void *data, SoSensor *sensor);
  static void translFieldCB(void *data, SoSensor *sensor);

protected:
  virtual ~NkArrowDragger(void);
  virtual void setDefaultOnNonWritingFields(void);
  /* The kit's read; an arrowType outside 0 to 2 becomes 0. */
  virtual SbBool readInstance(SoInput *in, unsigned short flags);

  void dragStart(void);
  void drag(void);
  void stretcherDragStart(void);
  void stretcherDrag(void);
  void stretcherDragFinish(void);
  void rotatorDrag(void);
  /* The normalised pointer position of the gesture (of the active child
   * dragger when one runs it). */
  SbVec2f locaterPosition(void);

  SoTranslation *lengthTranslation;       /* (arrowLength, 0, 0) */
  SoTranslation *minusDraggerTranslation; /* (-t, 0, 0) while stretching by t */
  SoFieldSensor *rotSensor;
  SoFieldSensor *lengthSensor;
  SoFieldSensor *translSensor;
  SoSeparator *targetRoot; /* camera, then the snap targets */
  SoRayPickAction *pickAction;
  SbLineProjector lineProj;
  SbPlaneProjector planeProj;
  SbBool translating;
  SbBool stretching;
  float startLength;
  float startScale;
  SoPath *attachedPath;
  SoNode *stretcherGeom;
  SoNode *stretcherActiveGeom;
  SoNode *rotatorGeom;
  SoNode *rotatorActiveGeom;
  SoNode *translatorGeom;
  SoNode *translatorActiveGeom;
};

#endif
