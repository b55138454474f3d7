/* NkArrowMarker: the marker that points at an object of the scene with an
 * arrow and follows that object when it moves ("NkArrowMarker", parent
 * "NkMarker").  While selected it carries the arrow dragger, which moves,
 * stretches and turns the arrow and may re-attach the marker to the object
 * it snapped onto.  Defines (NkArrowMarker.cpp) initClass, the constructor
 * and destructor, the class statics defaultColor and arrowDragger,
 * setPathToObject, setArrowType, getArrowType, isAttachedToNode,
 * appendObjectPath, resetObjectTransform, saveCurrentObjectXformInverse,
 * pathChanged, the static callbacks, addWriteReference, write,
 * readInstance and the eight
 * kind operations.
 *
 * Parts added to NkMarker's (all public):
 *   localTransform, antiScale, objectTransform (SoTransform),
 *   dragger (NkArrowDragger), draggerTransform (SoTransform): under
 *     topSeparator after material, before geomSeparator, in this order
 *   arrow (NkArrow, made): the last child of geomSeparator
 * The arrow is placed by draggerTransform (its own placement, which the
 * dragger drives) and objectTransform (the object's motion since the
 * marker last took its bearings).  localTransform and antiScale serve only
 * older files: reading folds them into draggerTransform and removes them.
 *
 * The object path is the marker's own copy; objectPathField holds it only
 * while the marker is written or read.  Every arrow marker of the process
 * shares one dragger (made by the first getDragger, never released). */
#ifndef GLOSSEL_NOTES_NKARROWMARKER_H
#define GLOSSEL_NOTES_NKARROWMARKER_H

#include <Inventor/SbColor.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/fields/SoSFPath.h>

#include "glossel/glossel_api.h"
#include "glossel/manips/written_path_field.h"
#include "glossel/notes/NkMarker.h"

class NkArrowDragger;
class SoGetMatrixAction;
class SoPathSensor;
class SoSensor;

class GLOSSEL_API NkArrowMarker : public NkMarker {
  typedef NkMarker inherited;
  SO_KIT_HEADER(NkArrowMarker);

  SO_KIT_CATALOG_ENTRY_HEADER(localTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(antiScale);
  SO_KIT_CATALOG_ENTRY_HEADER(objectTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(dragger);
  SO_KIT_CATALOG_ENTRY_HEADER(draggerTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(arrow);

public:
  /* Registers NkMarker and NkArrowDragger when needed, then
   * "NkArrowMarker" (parent "NkMarker"), then every annotation class
   * through NkInit::initClasses; nothing when registered already. */
  static void initClass(void);

  /* A red arrow of length 4 at the origin, its notes anchored at its far
   * end. */
  NkArrowMarker(void);

  /* The object's path, only while the marker is written or read ("SFPath"
   * in scene files, written whole as a path). */
  glossel_manips::WrittenPathField objectPathField;

  /* Attaches the marker to the object at the end of path (a copy is
   * kept), the arrow staying where it is; NULL detaches it. */
  void setPathToObject(SoPath *path);
  /* The arrow's type and the shared dragger's style. */
  void setArrowType(int type);
  int getArrowType(void);
  /* TRUE when the object path contains node. */
  int isAttachedToNode(SoNode *node);
  /* Appends node to the object path, or starts one at node. */
  void appendObjectPath(SoNode *node);
  /* Folds objectTransform into draggerTransform and takes the object's
   * present place as the new bearing. */
  void resetObjectTransform(void);
  /* The inverse of the object's present matrix (identity without an
   * object path) as the bearing. */
  void saveCurrentObjectXformInverse(void);
  /* objectTransform := the object's motion since the bearing. */
  void pathChanged(void);

  static void pathSensorCB(void *data, SoSensor *sensor);
  /* Value-changed and finish callbacks of the shared dragger; data is
   * the marker. */
  static void draggerChangedCB(void *data, SoDragger *dragger);
  static void draggerFinishCB(void *data, SoDragger *dragger);

  virtual SoTransform *getObjectTransform(void);
  virtual SoTransform *getDraggerTransform(void);
  /* The notes at (0, length, 0), 0.3 toward the viewer. */
  virtual void setDefaultNoteAnchor(void);
  virtual SbColor *getDefaultColor(void);
  /* The marker base's weight plus 1028. */
  virtual int getUndoWeight(void);
  virtual SoDragger *getDragger(void);
  virtual void attachDragger(void);
  virtual void detachDragger(void);

  /* objectPathField holds the object path from the reference count of a
   * write to its end. */
  virtual void addWriteReference(SoOutput *out, SbBool isFromField = FALSE);
  virtual void write(SoWriteAction *action);

  /* (1, 0, 0). */
  static SbColor defaultColor;
  /* The dragger every arrow marker shares, or null before the first
   * getDragger. */
  static NkArrowDragger *arrowDragger;

protected:
  virtual ~NkArrowMarker(void);
  virtual SbBool readInstance(SoInput *in, unsigned short flags);

  SoPath *objectPath;
  SoPathSensor *pathSensor;
  SoGetMatrixAction *matrixAction;
  SbMatrix objectXformInverse;
};

#endif
