/* NkNoteList: the group of one marker's notes ("NkNoteList", parent
 * "Group").  Lays the notes' icons out as a block in window pixels beside
 * an anchor point, draws a text label under the block, shows or hides it
 * all, plays the notes one after another (auto-play), holds a note while
 * its editor records it (the pending note) and reorders notes.  Defines
 * (NkNoteList.cpp) initClass, the constructor and destructor, setVisible,
 * setLabel, setAnchor, findNote, getNumNotes, getUndoWeight,
 * fullExternalNoteNames, shiftLeft, shiftRight, setPendingNote,
 * resolvePendingNote and the traversal overrides; (note_list_play.cpp)
 * autoPlay, autoPlayNext, isAutoPlaying, pause, stop, killAllPlayers,
 * startNextNote and timeForNextNoteCB; (note_list_layout.cpp)
 * computeOffsets.
 *
 * Child 0 is the label subgraph, made by the constructor and never written
 * to scene files; children 1 to n are the notes in playing and layout
 * order.  A note's index (findNote) is its child index minus 1.
 *
 * The block grows to the right and upward from the start point (the anchor
 * shifted toward the viewer and to the screen's right): the first notes
 * fill the top row left to right, cells are the widest icon + 4 pixels
 * wide and the tallest + 4 pixels high, and a non-empty label's baseline
 * starts at the start point with the bottom row one font size above it.
 *
 * A destroyed list clears the done callbacks of its notes that point at
 * it, and releases a pending note it still holds. */
#ifndef GLOSSEL_NOTES_NKNOTELIST_H
#define GLOSSEL_NOTES_NKNOTELIST_H

#include <Inventor/SbLinear.h>
#include <Inventor/SbString.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"

class NkNote;
class SoAction;
class SoAlarmSensor;
class SoFont;
class SoFullPath;
class SoSensor;
class SoSeparator;
class SoState;
class SoText2;
class SoTranslation;

/* The finish callback: (finishCBData, no action) when auto-play ends. */
typedef void NkNoteListCB(void *data, SoAction *action);

class GLOSSEL_API NkNoteList : public SoGroup {
  typedef SoGroup inherited;
  SO_NODE_HEADER(NkNoteList);

public:
  /* Registers "NkNoteList" (parent "Group"); nothing when registered. */
  static void initClass(void);

  /* Hidden, no notes, an empty label, the label subgraph as child 0. */
  NkNoteList(void);

  SoSFShort iconsPerRow; /* icons in one row; 0 or less: one row; default 0 */
  SoSFString label;      /* drawn under the block; "" draws nothing */

  /* v == visible: nothing.  Else visible = v (showing clears
   * offsetsValid) and the node is touched. */
  void setVisible(int v);
  /* label = s (null or empty: ""), shown by the label text. */
  void setLabel(const char *s);
  void setLabel(const SbString &s);
  /* The block's anchor in the marker's object space, its shift toward the
   * viewer and to the screen's right (object units). */
  void setAnchor(SbVec3f &point, float towardViewer, float sideways);

  /* Auto-play from the first note; without notes the finish callback is
   * called at once. */
  void autoPlay(void);
  /* Plays from child currentIndex on, as far as the start-next values of
   * the notes say. */
  void autoPlayNext(void);
  /* 1 while auto-playing (currentNote set). */
  int isAutoPlaying(void);
  /* Unschedules the next-note alarm and stops every player; still
   * auto-playing afterwards (no resume: autoPlay starts again). */
  void pause(void);
  /* pause, then back to idle. */
  void stop(void);
  /* Clears every note's done callback and kills its player, then the
   * pending note's player. */
  void killAllPlayers(void);
  /* The next note after the current one, or the end of auto-play. */
  void startNextNote(void);
  /* startNextNote on the list given as data. */
  static void timeForNextNoteCB(void *data, SoSensor *sensor);

  /* Holds note (referenced, pendingData set) while its editor records;
   * null releases the held note. */
  void setPendingNote(NkNote *note);
  /* accept: the note's data gathered, appended on success, then
   * pendingFailedCB; else pendingDataCB once its data are there.  The
   * note stays held. */
  void resolvePendingNote(int accept);

  /* Child index of note minus 1; -1 when it is not a child. */
  int findNote(NkNote *note);
  /* Children minus 1 (0 without children). */
  int getNumNotes(void);
  /* 1196 plus the notes' weights. */
  int getUndoWeight(void);
  /* Makes the data file names of the notes not in the temporary
   * directory full paths against directory. */
  void fullExternalNoteNames(const char *directory);
  /* Moves note one place toward the front (left) or the end (right);
   * path, when given, gets the note appended.  offsetsValid cleared. */
  void shiftLeft(NkNote *note, SoFullPath *path);
  void shiftRight(NkNote *note, SoFullPath *path);
  /* Lays the icons and the label out for the state's view. */
  void computeOffsets(SoState *state);

  virtual void doAction(SoAction *action);
  virtual void GLRender(SoGLRenderAction *action);
  virtual void getBoundingBox(SoGetBoundingBoxAction *action);
  virtual void handleEvent(SoHandleEventAction *action);
  virtual void rayPick(SoRayPickAction *action);
  /* Coin sends ray picks of groups here: hidden lists are not picked. */
  virtual void pick(SoPickAction *action);
  virtual void write(SoWriteAction *action);

  int visible;
  NkNote *currentNote;
  int currentIndex;
  int lastAutoPlayIndex;
  NkNote *pendingNote;
  NkNoteListCB *finishCB;
  void *finishCBData;
  SbVec3f anchorPoint;
  float towardViewer;
  float sideways;
  int offsetsValid;
  int lastNumChildren;
  int maxIconWidth;
  int maxIconHeight;
  SbMatrix objToWindow;
  SbViewportRegion viewport;
  SoAlarmSensor *nextNoteAlarm;

  /* The label subgraph (child 0) and the nodes the list sets. */
  SoSeparator *labelRoot;
  SoTranslation *labelTranslation;
  SoFont *labelFont;
  SoText2 *labelText;

protected:
  virtual ~NkNoteList(void);
  virtual SbBool readInstance(SoInput *in, unsigned short flags);
  /* The copied notes after this list's own label subgraph. */
  virtual void copyContents(const SoFieldContainer *from, SbBool copyConnections);
};

#endif
