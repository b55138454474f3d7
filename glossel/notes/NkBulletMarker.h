/* NkBulletMarker: the marker drawn as a small octahedron (the bullet) at a
 * point of the scene ("NkBulletMarker", parent "NkMarker").  While
 * selected it carries the screen-compound dragger, which moves it in the
 * screen plane and scales it.  Defines (NkBulletMarker.cpp) initClass,
 * the constructor and destructor, the class statics defaultColor,
 * bulletDragger, geomBuffer and bulletGeom, getDraggerTransform,
 * setDefaultNoteAnchor, getDefaultColor, getUndoWeight, getDragger,
 * attachDragger, detachDragger and readInstance.
 *
 * Parts added to NkMarker's (all public):
 *   localTransform (SoTransform), dragger (SoScreenCompoundDragger),
 *   draggerTransform (SoTransform): under topSeparator after material,
 *     before geomSeparator, in this order
 *   bullet (SoSeparator): the last child of geomSeparator
 * localTransform serves only older files: reading folds it into
 * draggerTransform and removes it.
 *
 * Every bullet marker of the process shares one dragger (made by the
 * first getDragger) and one geometry node (read from geomBuffer by the
 * first bullet marker); neither is ever released. */
#ifndef GLOSSEL_NOTES_NKBULLETMARKER_H
#define GLOSSEL_NOTES_NKBULLETMARKER_H

#include <Inventor/SbColor.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkMarker.h"

class SoNode;
class SoScreenCompoundDragger;

class GLOSSEL_API NkBulletMarker : public NkMarker {
  typedef NkMarker inherited;
  SO_KIT_HEADER(NkBulletMarker);

  SO_KIT_CATALOG_ENTRY_HEADER(localTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(dragger);
  SO_KIT_CATALOG_ENTRY_HEADER(draggerTransform);
  SO_KIT_CATALOG_ENTRY_HEADER(bullet);

public:
  /* Registers NkMarker when needed, then "NkBulletMarker" (parent
   * "NkMarker"), then every annotation class through
   * NkInit::initClasses. */
  static void initClass(void);

  /* A cyan bullet (diffuse 0.6, ambient 0.5 times defaultColor) showing
   * the shared geometry, its notes anchored at its centre. */
  NkBulletMarker(void);

  /* The draggerTransform part (made if needed). */
  virtual SoTransform *getDraggerTransform(void);
  /* Anchors the note block at the origin, 1.2 units to the screen's
   * right. */
  virtual void setDefaultNoteAnchor(void);
  /* &defaultColor. */
  virtual SbColor *getDefaultColor(void);
  /* The marker base's weight plus 548. */
  virtual int getUndoWeight(void);
  /* The shared dragger, made on first use. */
  virtual SoDragger *getDragger(void);
  /* The shared dragger as the dragger part, its translation and scale
   * set from draggerTransform and connected with it both ways. */
  virtual void attachDragger(void);
  /* Disconnects the dragger and draggerTransform (both keep their
   * values) and empties the dragger part. */
  virtual void detachDragger(void);

  /* (0, 1, 1). */
  static SbColor defaultColor;
  /* The dragger every bullet marker shares, or null before the first
   * getDragger. */
  static SoScreenCompoundDragger *bulletDragger;
  /* The bullet geometry as ASCII scene text (a separator with a
   * Coordinate3 of 24 points and a FaceSet of eight triangles: the
   * octahedron with its corners at distance 1 on each axis). */
  static const char geomBuffer[];
  /* The node read from geomBuffer by the first bullet marker, or null. */
  static SoNode *bulletGeom;

protected:
  virtual ~NkBulletMarker(void);
  virtual SbBool readInstance(SoInput *in, unsigned short flags);
};

#endif
