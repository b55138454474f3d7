/* NkArrow: the arrow shape of arrow markers ("NkArrow", parent "Shape").
 * Defines (NkArrow.cpp) NkArrow::initClass, the constructor and
 * destructor, setType, getType, addPart, removePart, hasPart,
 * updateLocalFields, computeBBox, readInstance and the class data
 * lineHeadCoords, ringCoordsArray, maxRingCoords, headNormsArray,
 * maxHeadNorms; (arrow_tessellation.cpp) computeRing, computeHeadNorms,
 * computeDepth; (arrow_drawing.cpp) GLRender, the render* helpers,
 * setLocalGLState, resetLocalGLState; (arrow_primitives.cpp)
 * generatePrimitives and the genPrim* helpers; (arrow_picking.cpp)
 * rayPick, the rayPick* helpers and intersectInfiniteCone.
 *
 * The arrow lies on +y of its frame with its tip at the origin and its far
 * end at y = length.  type selects the form: ARROW (a cone head of
 * headLength and headRadius with a cylinder shaft of shaftRadius closed at
 * its far end), LINE_ARROW (a line and a hand-drawn line head in z = 0),
 * PUSHPIN (a line and a ball of tailDiameter touching y = length).  parts
 * says which of the type's forms are drawn and picked (all when the field
 * is flagged ignored).  setType and every read re-apply the type's part
 * set and dimensions.
 *
 * The ring and head-normal buffers are shared by all arrows and only ever
 * grow: traversals of arrows must not run in two threads at once. */
#ifndef GLOSSEL_NOTES_NKARROW_H
#define GLOSSEL_NOTES_NKARROW_H

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFUShort.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"

class SbLine;
class SoInput;

class GLOSSEL_API NkArrow : public SoShape {
  typedef SoShape inherited;
  SO_NODE_HEADER(NkArrow);

public:
  enum Part { HEAD = 1, SHAFT = 2, TAIL = 4 };
  enum { ARROW = 0, LINE_ARROW = 1, PUSHPIN = 2 };

  /* Registers "NkArrow" and the pick detail NkArrowDetail (each once),
   * then every annotation class through NkInit::initClasses. */
  static void initClass(void);

  /* type 0, length 4, parts 3, the dimensions of ARROW. */
  NkArrow(void);

  SoSFUShort parts; /* bit set of HEAD, SHAFT, TAIL; default 7 */
  SoSFShort type;   /* ARROW, LINE_ARROW or PUSHPIN; default 0 */
  SoSFFloat length; /* tip to far end; default 4 */

  /* The dimensions of the type, not registered as fields (never written
   * or read). */
  SoSFFloat headLength;
  SoSFFloat headRadius;
  SoSFFloat shaftRadius;
  SoSFFloat tailDiameter;

  /* The type's part set and dimensions, then type = t; other values
   * change nothing. */
  void setType(int t);
  int getType(void);
  void addPart(Part p);
  void removePart(Part p);
  SbBool hasPart(Part p) const;
  /* For t = 0, 1, 2: parts and the four dimensions by the type table,
   * TRUE; otherwise nothing, FALSE. */
  SbBool updateLocalFields(int t);

  virtual void computeBBox(SoAction *action, SbBox3f &box, SbVec3f &center);
  virtual void GLRender(SoGLRenderAction *action);
  virtual void rayPick(SoRayPickAction *action);

  /* The line head: two strokes, points 0-8 and 9-14, in z = 0. */
  static const SbVec3f lineHeadCoords[15];
  /* Shared ring points (sin, -cos) and cone-head normals; capacities
   * start at 0 and grow to exactly the largest side count asked for. */
  static SbVec2f *ringCoordsArray;
  static int maxRingCoords;
  static SbVec3f *headNormsArray;
  static int maxHeadNorms;

  /* Side and section counts of the solid arrow from the complexity, and
   * the filled shared ring. */
  void computeRing(SoAction *action, int *numSides, int *numSections, SbVec2f *&ring) const;
  /* The outward unit normals of the cone head's sides in the shared
   * normal buffer. */
  void computeHeadNorms(int numSides, SbVec3f *&norms) const;
  /* Subdivision depth of the pushpin ball (1 is an octahedron). */
  int computeDepth(SoAction *action);

  void renderConeHead(SoAction *action, int numSides, int numSections, SbVec2f *ring) const;
  void renderCylShaft(SoAction *action, int numSides, int numSections, SbVec2f *ring) const;
  void renderLineShaft(SoAction *action);
  void renderSphereTail(SoAction *action);
  void renderLineHead(SoAction *action);

  void genPrimConeHead(SoAction *action, int numSides, int numSections, SbVec2f *ring);
  void genPrimCylShaft(SoAction *action, int numSides, int numSections, SbVec2f *ring);
  void genPrimLineShaft(SoAction *action);
  void genPrimSphereTail(SoAction *action);
  void genPrimLineHead(SoAction *action);

  /* Unlit drawing in the clamped diffuse + emissive colour, the line and
   * lighting attributes saved; resetLocalGLState restores them. */
  void setLocalGLState(SoAction *action);
  void resetLocalGLState(void);

  void rayPickConeHead(SoRayPickAction *action);
  void rayPickCylShaft(SoRayPickAction *action);
  void rayPickSphereTail(SoRayPickAction *action);
  void rayPickLineShaft(SoRayPickAction *action);
  void rayPickLineHead(SoRayPickAction *action);
  /* The two roots of line with the double cone through the tip whose
   * radius is headRadius at headLength; FALSE when it misses. */
  SbBool intersectInfiniteCone(const SbLine &line, SbVec3f &enter, SbVec3f &exit) const;

protected:
  virtual ~NkArrow(void);
  virtual SbBool readInstance(SoInput *in, unsigned short flags);
  virtual void generatePrimitives(SoAction *action);
};

#endif
