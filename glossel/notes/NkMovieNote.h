/* NkMovieNote: the note kind whose medium is a movie ("NkMovieNote",
 * parent "NkNote"), recorded by "snaptake" and played by "cinerun", both
 * searched on the command path and started through the note's helper
 * processes.  Defines (in NkMovieNote.cpp) the class, hasVideoHW,
 * initClass, the constructor, the destructor and the overrides below.
 *
 * The note keeps no field of its own.  A new note lasts as long as its
 * movie and starts the next note when it is done; its player gets no
 * resource file, cinerun getting its position as an argument.  The
 * movie's length is measured through the movie library, from the data
 * file or, for inline data kept in the scene file it was read from, from
 * that file mapped into memory. */
#ifndef GLOSSEL_NOTES_NKMOVIENOTE_H
#define GLOSSEL_NOTES_NKMOVIENOTE_H

#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkMovieNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkMovieNote);

public:
  /* Registers NkNote when it is not yet, then "NkMovieNote" (once), then
   * every annotation class through NkInit::initClasses; the class's first
   * registration then runs the video probe, which sets hasVideoHW. */
  static void initClass(void);
  NkMovieNote(void);

  /* Records a new movie with snaptake; without video hardware it shows
   * "noCameraMsg" and does nothing else. */
  virtual void edit(void);
  /* Plays the movie with cinerun. */
  virtual void play(int autoPlay);
  /* TRUE when the data file can be read. */
  virtual int gatherPendingData(int accept);
  /* "for duration of movie (%s sec)" or the resource "duration_movie",
   * with the length; kept until the next call. */
  virtual const char *getDurationMsg(void);
  virtual const char *getFileSuffix(void);
  /* 672 + the medium's bytes / 1000. */
  virtual int getUndoWeight(void);
  /* mediaLength: frames / rate of the movie's image track; 0.0 when the
   * medium is no movie, has no image track or rate 0, or cannot be read;
   * -1.0 for a movie file that cannot be opened. */
  virtual void findMediaLength(void);
  virtual void invokeExternalPlayer(int autoPlay);
  virtual void invokeExternalEditor(void);
  /* "noCinerunMsg". */
  virtual void externalPlayerFailed(void);
  /* "noSnaptakeMsg". */
  virtual void externalEditorFailed(void);
  virtual int usingMediaData(void);

  /* ".mv". */
  static const char *fileSuffix;
  /* 1 when the video probe found video hardware, else 0. */
  static int hasVideoHW;

protected:
  virtual ~NkMovieNote();
};

#endif
