/* SoGraphPaper: a rectangle of graph paper in the x-z plane ("GraphPaper"):
 * an optional grey sheet and a grid of lines at the multiples of
 * gridSpacing inside the rectangle, the sheet raised to paperHeight and the
 * lines to lineHeight along y.  A change of left, right, near, far,
 * paperHeight or lineHeight rebuilds the sheet and the grid at once while
 * connections are set up; gridSpacing takes effect at the next rebuild.
 * The bounds need not be ordered.  A gridSpacing that is not a positive
 * finite number, or that would give more than 10000 lines in a direction,
 * gives no grid lines.  A new graph paper shows only its grid.
 *
 * Parts (all under this kit, each the last child of its parent):
 *   paperSeparator (SoSeparator): paperHeightPlacer (SoTranslation),
 *     paperAppearance (SoGroup, public), paperCoordinate3 (SoCoordinate3),
 *     paperFaceSet (SoFaceSet)
 *   lineSeparator (SoSeparator): lineHeightPlacer (SoTranslation),
 *     lineAppearance (SoGroup, public), lineNormalBinding (SoNormalBinding),
 *     lineNormal (SoNormal), lineCoordinate3 (SoCoordinate3),
 *     lineLineSet (SoLineSet) */
#ifndef GLOSSEL_MANIPS_SOGRAPHPAPER_H
#define GLOSSEL_MANIPS_SOGRAPHPAPER_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include "glossel/glossel_api.h"

class SoFieldSensor;
class SoSensor;

class GLOSSEL_API SoGraphPaper : public SoBaseKit {
  typedef SoBaseKit inherited;
  SO_KIT_HEADER(SoGraphPaper);

  SO_KIT_CATALOG_ENTRY_HEADER(paperSeparator);
  SO_KIT_CATALOG_ENTRY_HEADER(paperHeightPlacer);
  SO_KIT_CATALOG_ENTRY_HEADER(paperAppearance);
  SO_KIT_CATALOG_ENTRY_HEADER(paperCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(paperFaceSet);
  SO_KIT_CATALOG_ENTRY_HEADER(lineSeparator);
  SO_KIT_CATALOG_ENTRY_HEADER(lineHeightPlacer);
  SO_KIT_CATALOG_ENTRY_HEADER(lineAppearance);
  SO_KIT_CATALOG_ENTRY_HEADER(lineNormalBinding);
  SO_KIT_CATALOG_ENTRY_HEADER(lineNormal);
  SO_KIT_CATALOG_ENTRY_HEADER(lineCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(lineLineSet);

public:
  /* Registers "GraphPaper" (parent SoBaseKit); does nothing when it is
   * registered already. */
  static void initClass(void);

  /* A graph paper over x, z in [-4, 4] with spacing 1, the sheet hidden. */
  SoGraphPaper(void);

  SoSFFloat left;         /* one x bound, default -4 */
  SoSFFloat right;        /* the other x bound, default 4 */
  SoSFFloat near;         /* one z bound, default 4 */
  SoSFFloat far;          /* the other z bound, default -4 */
  SoSFFloat paperHeight;  /* y of the sheet, default 0 */
  SoSFFloat lineHeight;   /* y of the grid lines, default 0.01 */
  SoSFFloat gridSpacing;  /* distance between grid lines, default 1 */

  /* Nonzero: makes the sheet (one polygon over the rectangle) if it is
   * missing; zero: removes it. */
  void showPaper(int show);

  /* Attaches (onOff TRUE, after one rebuild) or detaches the six field
   * sensors; with doItAlways FALSE nothing happens when the connections
   * are already in that state (it then returns onOff); otherwise returns
   * !onOff, or when turning off what SoBaseKit::setUpConnections returns. */
  virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);

  /* Rebuilds the sheet's and the grid's coordinates of the kit
   * (SoGraphPaper *) from its fields; the sensor is not used. */
  static void fieldSensorCB(void *kit, SoSensor *sensor);

protected:
  virtual ~SoGraphPaper(void);

  SoFieldSensor *leftSensor;
  SoFieldSensor *rightSensor;
  SoFieldSensor *nearSensor;
  SoFieldSensor *farSensor;
  SoFieldSensor *paperHeightSensor;
  SoFieldSensor *lineHeightSensor;
};

#endif
