/* SoShadow: the shadow of one object of the scene on a plane ("Shadow" in
 * scene files, parent SoBaseKit).
 *
 * The object is named by objectPath; transformPath optionally names the
 * transform node that moves it.  The kit shows the object itself (instanced
 * as its part shadowedObject) or, with renderAsBox TRUE, a box of the
 * object's bounding box, squashed onto projectionPlane along lightDir into a
 * thin slab, unlit, in one translucent dark grey and without textures.  The
 * shadow is built in world coordinates: the kit's place in the scene graph
 * does not move it.  The matrices are recomputed lazily: sensors mark them
 * stale and the next action on the kit recomputes them.  When the light
 * comes from behind the plane or grazes it (its component against the
 * plane's normal below 0.087) the shadow is hidden and its last matrix
 * kept.
 *
 * Parts (each child follows its left neighbour in this order):
 *   topSeparator (SoSeparator)
 *     shadowSwitch (SoSwitch): all children or none
 *       pickStyle (SoPickStyle), lightModel (SoLightModel),
 *       complexity (SoComplexity), resetTransform (SoResetTransform),
 *       shadowXform (SoMatrixTransform: the projection),
 *       objectXform (SoMatrixTransform: object to world),
 *       material (SoMaterial, public), texture2 (SoTexture2),
 *       shadowedObjectSep (SoSeparator)
 *         shadowedObjectCoords (SoCoordinate3 the object takes from
 *           outside its own subgraph, if any),
 *         shadowedObjectXf (SoTransform: the box placement),
 *         shadowedObject (SoNode, default SoCube: the object or the box)
 *
 * Files keep the paths (as the values of pathToObjectField and
 * pathToTransformField), never the shadowed object or the matrices.  A
 * shadow reached again while traversing its own shadowed object does
 * nothing. */
#ifndef GLOSSEL_MANIPS_SOSHADOW_H
#define GLOSSEL_MANIPS_SOSHADOW_H

#include <Inventor/SoType.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFPath.h>
#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>
#include <Inventor/nodes/SoSeparator.h>

#include "glossel/glossel_api.h"
#include "glossel/manips/written_path_field.h"

class SoComplexity;
class SoFieldSensor;
class SoFullPath;
class SoLightModel;
class SoPathSensor;
class SoSensor;

class GLOSSEL_API SoShadow : public SoBaseKit {
  typedef SoBaseKit inherited;
  SO_KIT_HEADER(SoShadow);

  SO_KIT_CATALOG_ENTRY_HEADER(topSeparator);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowSwitch);
  SO_KIT_CATALOG_ENTRY_HEADER(pickStyle);
  SO_KIT_CATALOG_ENTRY_HEADER(lightModel);
  SO_KIT_CATALOG_ENTRY_HEADER(complexity);
  SO_KIT_CATALOG_ENTRY_HEADER(resetTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowXform);
  SO_KIT_CATALOG_ENTRY_HEADER(objectXform);
  SO_KIT_CATALOG_ENTRY_HEADER(material);
  SO_KIT_CATALOG_ENTRY_HEADER(texture2);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowedObjectSep);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowedObjectCoords);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowedObjectXf);
  SO_KIT_CATALOG_ENTRY_HEADER(shadowedObject);

public:
  /* Registers "Shadow" (parent SoBaseKit); does nothing when it is
   * registered already. */
  static void initClass(void);

  /* A shadow of nothing yet: box mode, light straight down onto the plane
   * y = 0, not pickable; connected and enabled. */
  SoShadow(void);

  SoSFBool renderAsBox;      /* draw the object's bounding box (default TRUE) */
  SoSFVec3f lightDir;        /* direction the light travels, world (0 -1 0) */
  SoSFBool pickable;         /* picks can hit the shadow (default FALSE) */
  SoSFPlane projectionPlane; /* plane receiving the shadow, world (y = 0) */
  glossel_manips::WrittenPathField pathToObjectField;    /* objectPath during a write or read only */
  glossel_manips::WrittenPathField pathToTransformField; /* transformPath during a write or read only */

  /* The shared light model (BASE_COLOR, override on) and complexity
   * (textureQuality 0, value ignored) of every shadow; made by the first
   * shadow and kept for the process. */
  static SoLightModel *classLightModel;
  static SoComplexity *classComplexity;

  /* Sets what is shadowed and the transform node that moves it; either
   * may be NULL.  The kit holds a reference on each path it keeps. */
  void setPaths(SoPath *objectPath, SoPath *transformPath);

  /* In box mode, measures the object again (its own changes do not
   * resize the box). */
  void updateShadowBoxSize(void);

  /* Attach or detach the sensors of lightDir, projectionPlane, objectPath
   * and renderAsBox; enable also brings the shadow up to date. */
  void enable(void);
  void disable(void);

  /* renderCaching of the part shadowedObjectSep. */
  void setShapeRenderCaching(SoSeparator::CacheEnabled mode);
  SoSeparator::CacheEnabled getShapeRenderCaching(void);

  /* The SoCoordinate3 that the shape at or under the tail of path takes
   * from outside the tail's subgraph, or NULL. */
  SoNode *getAffectingCoordsIfOutsideTail(SoFullPath *path);
  /* A new, unreferenced path to the node of the given type that last
   * affects path's tail, or NULL when none does. */
  SoPath *getPathToAffectingNode(const SoPath *path, const SoType &type);

  /* Rebuilds shadowedObject (and in object mode shadowedObjectCoords, in
   * box mode the box placement) for the current renderAsBox. */
  void updateShadowedObjectSubgraph(void);

  /* Sensor callbacks; data is the kit, the sensor is not used. */
  static void pathSensorCB(void *data, SoSensor *sensor);
  static void lightDirFieldSensorCB(void *data, SoSensor *sensor);
  static void pickableFieldSensorCB(void *data, SoSensor *sensor);
  static void projPlaneFieldSensorCB(void *data, SoSensor *sensor);
  static void renderAsBoxFieldSensorCB(void *data, SoSensor *sensor);

  /* Recompute the stale matrices (notification off meanwhile). */
  void updateXformNodes(void);
  /* objectXform: the object's object-to-world matrix (box mode: the full
   * matrix of transformPath). */
  void computeObjectXform(void);
  /* shadowXform: the projection onto projectionPlane along lightDir; also
   * shows or hides shadowSwitch. */
  void computeShadowXform(void);
  /* shadowedObjectXf: centre and half size of the object's bounding box
   * (the unit placement without an object or with an empty box). */
  void computeObjectBboxXform(void);

  /* onOff TRUE: pickable sensor attached and enabled; FALSE: disabled and
   * detached.  With doItAlways FALSE nothing happens when already in that
   * state (returns onOff); otherwise returns !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
  /* The computed parts and the shadowed object are never written. */
  virtual void setDefaultOnNonWritingFields(void);

  /* The actions bring stale matrices up to date first. */
  virtual void callback(SoCallbackAction *action);
  virtual void GLRender(SoGLRenderAction *action);
  /* Adds the shadow's extent as an axis-aligned box. */
  virtual void getBoundingBox(SoGetBoundingBoxAction *action);
  virtual void getMatrix(SoGetMatrixAction *action);
  virtual void handleEvent(SoHandleEventAction *action);
  virtual void rayPick(SoRayPickAction *action);
  virtual void search(SoSearchAction *action);
  /* Writes the paths as pathToObjectField and pathToTransformField, which
   * are NULL again afterwards. */
  virtual void write(SoWriteAction *action);
  /* Puts the paths into the two path fields before the references of a
   * write are counted. */
  virtual void addWriteReference(SoOutput *out, SbBool isFromField = FALSE);
  /* Reads the kit and takes the paths from the two path fields. */
  virtual SbBool readInstance(SoInput *in, unsigned short flags);

  SoPath *objectPath;    /* what is shadowed (referenced), or NULL */
  SoPath *transformPath; /* path to the transform node moving it, or NULL */
  SoPath *resetPath;     /* where the box measurement resets (referenced) */
  SbBool resetBefore;    /* reset before resetPath's tail (else after) */
  SbBool enabled;        /* sensors attached, transforms follow changes */
  SbBool objectXformValid; /* objectXform's matrix is current */
  SbBool shadowXformValid; /* shadowXform's matrix is current */
  float heightScale;     /* fraction of height kept: 0.01 pickable, else 0.001 */

protected:
  virtual ~SoShadow(void);

  SoPathSensor *pathSensor;
  SoFieldSensor *lightDirSensor;
  SoFieldSensor *pickableSensor;
  SoFieldSensor *projPlaneSensor;
  SoFieldSensor *renderAsBoxSensor;

private:
  // Nonzero while this kit's parts are being traversed: a shadow inside
  // its own shadowed object is then reached again and does nothing.
  int traversalDepth;
};

#endif
