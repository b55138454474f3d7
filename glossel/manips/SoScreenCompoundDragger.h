/* SoScreenCompoundDragger: a screen-plane dragger and a uniform scale
 * dragger in one ("ScreenCompoundDragger" in scene files, parent
 * SoDragger).
 *
 * The child screenPlane (SoScreenPlaneDragger) moves the object in the
 * plane facing the viewer, along a screen axis with Shift, in and out with
 * Control; the child scaler (SoScaleUniformDragger) scales it equally in
 * all directions.  Both motions add up in this dragger's motion matrix,
 * which translation and scaleFactor follow in both directions.  The
 * children are made at construction and are not written to scene files.
 *
 * Parts added to SoDragger's, as the last children of topSeparator:
 *   screenPlane (SoScreenPlaneDragger, public)
 *   scaler (SoScaleUniformDragger, public)
 * The built-in scene "screenCompoundDragger.iv" (a file of that name in
 * the dragger resource directory SO_DRAGGER_DIR takes precedence) holds
 * the children's looks: the resources screenCompoundTranslator* for
 * screenPlane (a 0.82-scaled octahedron) and screenCompoundScaler* for
 * scaler (six small cubes), installed over child parts that still hold
 * their defaults whenever the connections are set up. */
#ifndef GLOSSEL_MANIPS_SOSCREENCOMPOUNDDRAGGER_H
#define GLOSSEL_MANIPS_SOSCREENCOMPOUNDDRAGGER_H

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"
#include "glossel/manips/SoScreenPlaneDragger.h"

class SoFieldSensor;
class SoSensor;
class SoWriteAction;

class GLOSSEL_API SoScreenCompoundDragger : public SoDragger {
  typedef SoDragger inherited;
  SO_KIT_HEADER(SoScreenCompoundDragger);

  SO_KIT_CATALOG_ENTRY_HEADER(screenPlane);
  SO_KIT_CATALOG_ENTRY_HEADER(scaler);

public:
  /* Registers "ScreenCompoundDragger" (parent SoDragger), and
   * "ScreenPlaneDragger" first when it is not registered yet; does nothing
   * when registered already. */
  static void initClass(void);

  /* A dragger at the origin with scale 1, both children made, connected. */
  SoScreenCompoundDragger(void);

  SoSFVec3f translation; /* translation of the motion matrix (0 0 0) */
  SoSFVec3f scaleFactor; /* scale of the motion matrix (1 1 1) */

  /* The default part geometry: the scene "screenCompoundDragger.iv" as
   * ASCII scene-file text (its length is the array's size). */
  static const unsigned char geomBuffer[];
  /* The number of bytes of geomBuffer. */
  static const int geomBufferSize;

  /* Writes the motion matrix's translation and scale into the fields
   * (each only when it differs), with both field sensors detached; the
   * user data is not used. */
  static void valueChangedCB(void *data, SoDragger *dragger);
  /* Folds the fields into the motion matrix; data is the dragger, the
   * sensor is not used. */
  static void fieldSensorCB(void *data, SoSensor *sensor);

  /* onOff TRUE: the children's looks installed over their default parts,
   * the children registered, the motion matrix brought up to the fields
   * and both field sensors attached; FALSE: the children unregistered and
   * the sensors detached.  With doItAlways FALSE nothing happens when
   * already in that state (returns onOff); otherwise returns !onOff. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
  /* Marks screenPlane and scaler default, so that scene files do not
   * carry the children, then SoDragger's. */
  virtual void setDefaultOnNonWritingFields(void);
  /* Writes the dragger without its children: Coin's kit writer marks a
   * part written again when the part's own parts hold anything to write
   * (the screen-plane dragger's highlight colour does), so screenPlane and
   * scaler are marked default once more for the writing stage. */
  virtual void write(SoWriteAction *action);

protected:
  virtual ~SoScreenCompoundDragger(void);

  SoFieldSensor *translationSensor;
  SoFieldSensor *scaleFactorSensor;
};

#endif
