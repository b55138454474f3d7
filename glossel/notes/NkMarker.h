/* NkMarker: the node kit every marker kind derives from ("NkMarker",
 * parent "InteractionKit").  It gives a marker its material part, its note
 * list (the notes part), a label, selection, showing and hiding of the
 * notes, the click rules that show notes and start their auto-play, and a
 * hover highlight drawn at once into the window's front buffer.  Defines
 * (NkMarker.cpp) initClass, the constructor and destructor, the eight
 * kind operations' base forms, setLabel, getLabel, select, deselect,
 * showNotes, hideNotes, deactivate and readInstance; (marker_events.cpp)
 * handleEvent, redrawHighlighted and GLRender.
 *
 * Parts added to SoInteractionKit's, under topSeparator in this order:
 *   material (SoMaterial, public), geomSeparator (inherited),
 *   notes (NkNoteList, public; made and hidden by the constructor)
 *
 * Clicks (button 1 releases): in edit mode 1 a single click on the
 * marker's own geometry shows its notes and calls selectionCB, a double
 * click (300 ms or less since the last release there) restarts auto-play,
 * a release on a note icon goes to the note and then stops auto-play, and
 * a release elsewhere hides shown notes and calls deselectionCB.  In edit
 * mode 2 every other event goes to the kit's parts.
 *
 * The hover highlight needs the window information of SoWindowElement
 * (window, GLX context, display, the window's render action); without it
 * nothing is drawn or recorded.  The kept highlight path is released when
 * the highlight ends or the marker is selected. */
#ifndef GLOSSEL_NOTES_NKMARKER_H
#define GLOSSEL_NOTES_NKMARKER_H

#include <Inventor/SbColor.h>
#include <Inventor/SbString.h>
#include <Inventor/nodekits/SoInteractionKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <cstdint>

#include "glossel/glossel_api.h"

class NkMarker;
class SoDragger;
class SoPath;
class SoTransform;

/* Selection and deselection callbacks: (their data, the marker). */
typedef void NkMarkerCB(void *data, NkMarker *marker);

class GLOSSEL_API NkMarker : public SoInteractionKit {
  typedef SoInteractionKit inherited;
  SO_KIT_HEADER(NkMarker);

  SO_KIT_CATALOG_ENTRY_HEADER(material);
  SO_KIT_CATALOG_ENTRY_HEADER(notes);

public:
  /* Registers "NkMarker" (parent "InteractionKit"); nothing when
   * registered. */
  static void initClass(void);

  /* Unselected, the notes part made and hidden. */
  NkMarker(void);

  /* The kind operations, in slot order; the base forms:
   * getObjectTransform / getDraggerTransform: a new transform on every
   * call (unreferenced); setDefaultNoteAnchor, attachDragger,
   * detachDragger: nothing; getDefaultColor, getDragger: null;
   * getUndoWeight: the note list's weight plus 188. */
  virtual SoTransform *getObjectTransform(void);
  virtual SoTransform *getDraggerTransform(void);
  virtual void setDefaultNoteAnchor(void);
  virtual SbColor *getDefaultColor(void);
  virtual int getUndoWeight(void);
  virtual SoDragger *getDragger(void);
  virtual void attachDragger(void);
  virtual void detachDragger(void);

  /* The note list's label. */
  void setLabel(const char *s);
  void setLabel(const SbString &s);
  const SbString &getLabel(void);

  /* Unselected: shows the notes, selected = 1, highlighted = 0.  Then
   * attachDragger in any case. */
  void select(void);
  /* Selected: hides the notes, selected = 0, stops auto-play.  Then
   * detachDragger in any case. */
  void deselect(void);
  /* Shows hidden notes. */
  void showNotes(void);
  /* Stops the note list and hides shown notes. */
  void hideNotes(void);
  /* Hides shown notes and stops the note list; selection and dragger
   * stay. */
  void deactivate(void);
  /* Redraws the marker into the window's front buffer, highlighted when
   * on; nothing without window information. */
  void redrawHighlighted(SoHandleEventAction *action, int on);

  virtual void handleEvent(SoHandleEventAction *action);
  virtual void GLRender(SoGLRenderAction *action);

  int selected;
  int highlighted;
  int drawingHighlight;
  SoPath *highlightPath;
  uint32_t lastClickTime;
  NkMarkerCB *selectionCB;
  void *selectionCBData;
  NkMarkerCB *deselectionCB;
  void *deselectionCBData;

protected:
  virtual ~NkMarker(void);
  virtual SbBool readInstance(SoInput *in, unsigned short flags);
  /* The kit's own, for well-formed part names only ("a", "a.b",
   * "a[2].b"): Coin's part lookup crashes on an empty name or an empty
   * step such as "a." or "a..b", which a scene file can hold.  Other names
   * give no part (FALSE / null). */
  virtual SbBool setAnyPart(const SbName &partname, SoNode *from, SbBool anypart = TRUE);
  virtual SoNode *getAnyPart(const SbName &partname, SbBool makeifneeded,
                             SbBool leafcheck = FALSE, SbBool publiccheck = FALSE);
};

#endif
