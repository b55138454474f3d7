/* NkInventorNote: the note kind whose medium is a second 3-D scene, an
 * Open Inventor scene file kept in the note's media data
 * ("NkInventorNote", parent "NkNote").  It is shown by the viewer
 * "/usr/lib/Glossel/scenepeek", run by that path through the note's
 * helper processes; it cannot be recorded or edited here.  Defines (in
 * NkInventorNote.cpp) the class, initClass, the constructor, the
 * destructor, setExternalNoteDirName and the overrides below.
 *
 * A new note starts the next note 5 s after its start and gives the viewer
 * no resource file: its size and position go as arguments. */
#ifndef GLOSSEL_NOTES_NKINVENTORNOTE_H
#define GLOSSEL_NOTES_NKINVENTORNOTE_H

#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkInventorNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkInventorNote);

public:
  /* Registers NkNote when it is not yet, then "NkInventorNote" (once),
   * then every annotation class through NkInit::initClasses. */
  static void initClass(void);
  NkInventorNote(void);

  /* A scene node carried with the note (default none); the note's own
   * operations do not read it. */
  SoSFNode sceneGraph;
  /* The directory handed to the viewer as its last argument (default ""). */
  SoSFString externalNoteDirName;

  /* externalNoteDirName = path, relative to the current directory where
   * makeNameRelative makes it so, else as given. */
  void setExternalNoteDirName(const char *path);

  /* Shows "cannotEdit3DMsg"; nothing else. */
  virtual void edit(void);
  /* Shows the scene with the viewer. */
  virtual void play(int autoPlay);
  /* FALSE. */
  virtual int gatherPendingData(int accept);
  virtual const char *getFileSuffix(void);
  /* 740 + the medium's bytes / 1000. */
  virtual int getUndoWeight(void);
  virtual void invokeExternalPlayer(int autoPlay);
  /* "noScenepeekMsg". */
  virtual void externalPlayerFailed(void);
  virtual int usingMediaData(void);

  /* ".iv". */
  static const char *fileSuffix;

protected:
  virtual ~NkInventorNote();
};

#endif
