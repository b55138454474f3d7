/* NkImageNote: the note kind whose medium is a still image ("NkImageNote",
 * parent "NkNote"), recorded by the program "snaptake" and shown by
 * "picpin", both searched on the command path and started through the
 * note's helper processes.  Defines (in NkImageNote.cpp) the class,
 * initClass, the constructor, the destructor and the overrides below.
 *
 * The note keeps no field of its own.  A new note starts the next note 5 s
 * after its start and gives its player no resource file: picpin gets its
 * position as arguments, counted from the bottom of the screen. */
#ifndef GLOSSEL_NOTES_NKIMAGENOTE_H
#define GLOSSEL_NOTES_NKIMAGENOTE_H

#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkImageNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkImageNote);

public:
  /* Registers NkNote when it is not yet, then "NkImageNote" (once), then
   * every annotation class through NkInit::initClasses. */
  static void initClass(void);
  NkImageNote(void);

  /* Records a new image into the data file with snaptake. */
  virtual void edit(void);
  /* Shows the image with picpin. */
  virtual void play(int autoPlay);
  /* TRUE when the data file can be read. */
  virtual int gatherPendingData(int accept);
  virtual const char *getFileSuffix(void);
  /* 672 + the medium's bytes / 1000. */
  virtual int getUndoWeight(void);
  virtual void invokeExternalPlayer(int autoPlay);
  virtual void invokeExternalEditor(void);
  /* "noPicpinMsg". */
  virtual void externalPlayerFailed(void);
  /* "noSnaptakeMsg". */
  virtual void externalEditorFailed(void);
  virtual int usingMediaData(void);

  /* ".rgb". */
  static const char *fileSuffix;

protected:
  virtual ~NkImageNote();
};

#endif
