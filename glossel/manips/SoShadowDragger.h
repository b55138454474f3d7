/* SoShadowDragger: a dragger whose geometry is the shadow of an object
 * ("ShadowDragger" in scene files, parent SoDragger).
 *
 * The dragger holds an SoShadow as its part "shadow" and passes it its
 * lightDir, projectionPlane and renderAsBox (field connections) and its
 * paths.  The shadow highlights while the pointer is over it and takes the
 * active material while it is dragged.  Dragging it moves the object: the
 * motion of the pointer's point on projectionPlane is added to the
 * translation of the SoTransform at the end of transformPath (nothing
 * moves when the path ends elsewhere or is missing).  Shift held when a
 * drag starts constrains the motion, once it is large enough, to the one
 * of the plane's two axes it follows most; pressing or releasing Shift
 * during a drag starts a new gesture from the current point.
 *
 * Parts added to SoDragger's (after its children of topSeparator):
 *   activeOverrideMaterialSwitch (SoSwitch): child 0 during a drag, else -1
 *     activeOverrideMaterial (SoMaterial, public)
 *   shadowLocateGroup (SoLocateHighlight)
 *     shadow (SoShadow)
 * The default parts come from the built-in scene "shadowDragger.iv" (a file
 * of that name in the dragger resource directory SO_DRAGGER_DIR takes
 * precedence): the materials named shadowDragMaterial (the shadow's),
 * shadowDragLocateMaterial (its emissive colour is the highlight) and
 * shadowDragActiveMaterial (activeOverrideMaterial). */
#ifndef GLOSSEL_MANIPS_SOSHADOWDRAGGER_H
#define GLOSSEL_MANIPS_SOSHADOWDRAGGER_H

#include <Inventor/SbVec3f.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFPath.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"
#include "glossel/manips/written_path_field.h"
#include "glossel/manips/SoShadow.h"

class SbPlaneProjector;
class SoFieldSensor;
class SoGetMatrixAction;
class SoSensor;

class GLOSSEL_API SoShadowDragger : public SoDragger {
  typedef SoDragger inherited;
  SO_KIT_HEADER(SoShadowDragger);

  SO_KIT_CATALOG_ENTRY_HEADER(activeOverrideMaterialSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(activeOverrideMaterial);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowLocateGroup);
  SO_KIT_CATALOG_ENTRY_HEADER(shadow);

public:
  /* Registers "ShadowDragger" (parent SoDragger), and "Shadow" first when
   * it is not registered yet; does nothing when registered already. */
  static void initClass(void);

  /* A shadow dragger of nothing yet: box shadow, light straight down onto
   * the plane y = 0; connected. */
  SoShadowDragger(void);

  SoSFVec3f translation;     /* kept equal to the motion matrix's translation */
  SoSFVec3f lightDir;        /* passed to the shadow (default 0 -1 0) */
  SoSFPlane projectionPlane; /* passed to the shadow; the drag plane (y = 0) */
  SoSFBool renderAsBox;      /* passed to the shadow (default TRUE) */
  glossel_manips::WrittenPathField pathToObjectField;    /* objectPath during a write or read only */
  glossel_manips::WrittenPathField pathToTransformField; /* transformPath during a write or read only */

  /* The default part geometry: one scene in binary scene-file form. */
  static const unsigned char geomBuffer[384];
  /* Shared by the motion steps of every shadow dragger; made on first use. */
  static SoGetMatrixAction *dragMatrixAction;

  /* Sets what is shadowed and the transform node that moves it; either
   * may be NULL.  The dragger holds a reference on each path it keeps and
   * passes both to its shadow. */
  void setPaths(SoPath *objectPath, SoPath *transformPath);
  /* The shadow's updateShadowBoxSize. */
  void updateShadowBoxSize(void);

  /* Takes the grab at a button-1 press on the dragger and frees it at the
   * release; otherwise SoDragger's handling. */
  virtual void handleEvent(SoHandleEventAction *action);

  /* The dragger callbacks; the user data is not used. */
  static void startCB(void *data, SoDragger *dragger);
  static void motionCB(void *data, SoDragger *dragger);
  static void finishCB(void *data, SoDragger *dragger);
  /* Restarts the gesture when Shift is pressed or released while the
   * dragger holds the grab. */
  static void metaKeyChangeCB(void *data, SoDragger *dragger);
  /* Writes the motion matrix's translation into the translation field. */
  static void valueChangedCB(void *data, SoDragger *dragger);
  /* Folds the translation field into the motion matrix; data is the
   * dragger, the sensor is not used. */
  static void fieldSensorCB(void *data, SoSensor *sensor);

  /* onOff TRUE: the shadow connected to the fields, given the paths and
   * made pickable, the translation sensor attached; FALSE: undone, the
   * shadow without paths.  With doItAlways FALSE nothing happens when
   * already in that state (returns onOff); otherwise returns !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);

  /* Writes the paths as pathToObjectField and pathToTransformField, which
   * are NULL again afterwards. */
  virtual void write(SoWriteAction *action);
  /* Puts the paths into the two path fields before the references of a
   * write are counted. */
  virtual void addWriteReference(SoOutput *out, SbBool isFromField = FALSE);
  /* Reads the dragger and takes the paths from the two path fields. */
  virtual SbBool readInstance(SoInput *in, unsigned short flags);

  SoPath *objectPath;    /* what is shadowed (referenced), or NULL */
  SoPath *transformPath; /* path to the SoTransform that moves it, or NULL */

protected:
  virtual ~SoShadowDragger(void);

  /* The gesture: set up, one motion step, end. */
  void dragStart(void);
  void drag(void);
  void dragFinish(void);

  SbVec3f restartPoint;   /* world point of the latest projection */
  SbVec3f lastLocalPoint; /* local point of the previous projection */
  SbPlaneProjector *planeProjector;
  SoFieldSensor *translationSensor;
  int constraintAxis;      /* -1 none chosen yet, else index into planeAxes */
  SbBool shiftDownAtStart; /* Shift held at the gesture's start */
  SbVec3f planeAxes[2];    /* the plane's two axes */
};

#endif
