/* NkMarkerSequencer: a scene node ("NkMarkerSequencer", parent "Node")
 * that keeps an ordered list of markers (its sequence field) and plays
 * them in turn through their note lists, alone or all in turn; it keeps
 * the current marker, shows and hides the markers' notes as it changes
 * and hands picks, unpicks and deletions to the application's hooks.
 * Defines (NkMarkerSequencer.cpp) initClass, the constructor and
 * destructor, readInstance, the list, playing and marker-callback
 * operations; (marker_list_dialog.cpp) the marker list and player dialog
 * "MarkerListDialog": showMarkerList, updateMarkerList, showAuthoringUI,
 * buildMarkerList, buildColorButton, setNamesInList, createStrings,
 * destroyStrings, highlightMarker, listPickCB, windowClosedCB,
 * shellStructureNotifyCB and iconCB; (sequencer_icon_bars.cpp) GLRender,
 * which puts an icon bar "SequencerIconForm" (play, stop, list) into the
 * corner of every GL window that renders the sequencer,
 * createGlxWindowButtons, glxStackingOrderChangeCB, glxDestroyedCB and
 * glxButtonsDestroyedCB.
 *
 * The sequencer owns the selection and deselection callbacks of every
 * marker in its list.  Current and last played indices are checked
 * against the list wherever they are used: after a removal an index at
 * or past the end counts as none (-1).  Play-all goes on only from a
 * marker that became current (in edit mode 2 the application's pick hook
 * makes it so); a marker the pick left not current plays alone.
 *
 * Button codes of iconCB (the button's client data; the sequencer is the
 * button's user data): 0 play and 1 stop (icon bar, as 7 and 6), 2 show
 * the list, 4 previous, 5 next, 6 stop, 7 play one, 8 play all, 9 reset,
 * 12 Delete, 14 move up, 15 move down.  With no markers only 2 acts. */
#ifndef GLOSSEL_NOTES_NKMARKERSEQUENCER_H
#define GLOSSEL_NOTES_NKMARKERSEQUENCER_H

#include <Inventor/SbPList.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>
#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "glossel/glossel_api.h"

class NkMarker;
class NkNoteList;
class SoAction;

/* Pick, unpick and delete hooks of the application: (their data, the
 * marker). */
typedef void NkMarkerSequencerCB(void *data, NkMarker *marker);

class GLOSSEL_API NkMarkerSequencer : public SoNode {
  typedef SoNode inherited;
  SO_NODE_HEADER(NkMarkerSequencer);

public:
  /* Registers "NkMarkerSequencer" (parent "Node"); nothing when
   * registered. */
  static void initClass(void);

  /* An empty sequence, no current marker, no dialog. */
  NkMarkerSequencer(void);

  SoMFNode sequence; /* the markers in playing order */

  /* The list.  Every change keeps sequence, the markers' callbacks and a
   * shown dialog's list (positions index + 1) in step. */
  int getNumMarkers(void);
  /* Marker i; null outside the list. */
  NkMarker *getMarker(int i);
  /* Index of the marker, -1 when absent. */
  int findMarker(const NkMarker *marker);
  /* Adds the marker at the end and returns its index (-1 for none). */
  int appendMarker(NkMarker *marker);
  /* Puts the marker at index i (kept within 0 .. count), the markers from
   * i on one place up. */
  void insertMarker(NkMarker *marker, int i);
  /* Clears marker i's callbacks and takes it out; the current and last
   * played indices stay as they are. */
  void removeMarker(int i);
  /* Moves the marker at from to index to (alive across the move). */
  void moveMarker(int from, int to);
  /* The current index becomes the marker's (-1 for none or absent); the
   * last played index is forgotten when it is that one. */
  void setCurrentMarker(NkMarker *marker);
  /* i inside the list, else -1.  In edit mode 1 the current marker shows
   * its notes; a shown dialog highlights it. */
  void setCurrentIndex(int i);
  int getCurrentIndex(void);
  int getLastPlayedIndex(void);

  /* Playing. */
  /* Stops the current marker's note list and plays the next marker's
   * notes: the current one when it has not played yet, else the one after
   * it (wrapping to the first; in play-all mode stopping after the last). */
  void playNextMarker(void);
  /* Stops the current marker's note list. */
  void killLastPlay(void);
  /* Marker i hides its notes; nothing for an index outside the list. */
  void hideNotes(int i);
  /* Edit mode 2: the pick hook with marker i.  Else: the current marker's
   * notes hidden, marker i current with its notes shown. */
  void pickMarker(int i);
  /* Edit mode 2: the unpick hook with marker i.  Else: its notes hidden. */
  void unpickMarker(int i);

  /* The markers' selection and deselection callbacks, and the finish
   * callback of a note list in play-all mode (data: the sequencer). */
  static void markerSelCB(void *data, NkMarker *marker);
  static void markerDeselCB(void *data, NkMarker *marker);
  static void markerDonePlayingCB(void *data, SoAction *action);

  /* The dialog. */
  /* Builds the dialog the first time, else refreshes its items; shows
   * it, with the reorder and delete controls in edit mode 2. */
  void showMarkerList(void);
  /* While the dialog is shown: its items again. */
  void updateMarkerList(void);
  /* While the dialog is shown: the reorder and delete controls free
   * (on) or covered by the list. */
  void showAuthoringUI(int on);
  void buildMarkerList(void);
  /* A pixmap push button of code in parent, from XPM data; kept in
   * widget slot code. */
  Widget buildColorButton(Widget parent, int code, const char *const *xpmData);
  /* The icon bar "SequencerIconForm" in parent. */
  Widget createGlxWindowButtons(Widget parent);
  void setNamesInList(void);
  /* One compound string per marker (its label, "<unnamed marker>" when
   * empty) into strings; destroyStrings frees them. */
  XmString *createStrings(int *count);
  void destroyStrings(XmString *strings, int count);
  /* Selects list position i + 1 without callbacks; -1 deselects all. */
  void highlightMarker(int i);

  static void listPickCB(Widget w, XtPointer clientData, XtPointer callData);
  static void windowClosedCB(Widget w, XtPointer clientData, XtPointer callData);
  static void shellStructureNotifyCB(Widget w, XtPointer clientData, XEvent *event, Boolean *go);
  static void glxStackingOrderChangeCB(Widget w, XtPointer clientData, XEvent *event, Boolean *go);
  static void glxDestroyedCB(Widget w, XtPointer clientData, XtPointer callData);
  static void glxButtonsDestroyedCB(Widget w, XtPointer clientData, XtPointer callData);
  static void iconCB(Widget w, XtPointer clientData, XtPointer callData);

  virtual void GLRender(SoGLRenderAction *action);

  /* The application's hooks (never set by the library). */
  NkMarkerSequencerCB *pickCB;
  void *pickCBData;
  NkMarkerSequencerCB *unpickCB;
  void *unpickCBData;
  NkMarkerSequencerCB *deleteCB;
  void *deleteCBData;

  int currentIndex;    /* -1: none */
  int lastPlayedIndex; /* -1: none, or the user has moved on */
  int playAllFlag;

  /* One entry per GL window with an icon bar, newest first. */
  SbPList glxWindows; /* drawables (Window) */
  SbPList glxWidgets;
  SbPList iconBars;
  SbPList glxParents;

  int listShown;
  int hiddenWithMainWindow;
  /* Indexed by button code; 3 the dialog shell, 10 the list, 11 the
   * "Marker Player" label, 13 the "Reorder" label. */
  Widget *widgets;

protected:
  virtual ~NkMarkerSequencer(void);
  virtual SbBool readInstance(SoInput *in, unsigned short flags);
};

#endif
