/* NkSoundNote: the note kind whose medium is a sound recording
 * ("NkSoundNote", parent "NkNote"), recorded by "snaptake" and played by
 * "audiorun", both searched on the command path and started through the
 * note's helper processes.  Defines (in NkSoundNote.cpp) the class,
 * hasAudioHW, initClass, the constructor, the destructor and the
 * overrides below.
 *
 * The note keeps no field of its own.  A new note lasts as long as its
 * recording and starts the next note when it is done; its player gets the
 * per-player resource file, and the playback options offer no player
 * position.  The length is read through the audio file library. */
#ifndef GLOSSEL_NOTES_NKSOUNDNOTE_H
#define GLOSSEL_NOTES_NKSOUNDNOTE_H

#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkSoundNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkSoundNote);

public:
  /* Registers NkNote when it is not yet, then "NkSoundNote" (once), then
   * every annotation class through NkInit::initClasses; the class's first
   * registration then runs the audio probe, which sets hasAudioHW. */
  static void initClass(void);
  NkSoundNote(void);

  /* Records a new sound with snaptake; without audio hardware it shows
   * "noAudioHWMsg" and does nothing else. */
  virtual void edit(void);
  /* Plays the sound with audiorun.  Without audio hardware: shows
   * "noAudioHWMsg" unless auto-played, and calls playDoneCB so that an
   * automatic play goes on. */
  virtual void play(int autoPlay);
  /* TRUE when the data file can be read. */
  virtual int gatherPendingData(int accept);
  /* "for duration of audio recording (%s sec)" or the resource
   * "duration_sound", with the length; kept until the next call. */
  virtual const char *getDurationMsg(void);
  virtual const char *getFileSuffix(void);
  /* 672 + the medium's bytes / 1000. */
  virtual int getUndoWeight(void);
  /* mediaLength: frames / rate of the file's default track; 0.0 when the
   * file cannot be read as an audio file or its rate is 0. */
  virtual void findMediaLength(void);
  virtual void invokeExternalPlayer(int autoPlay);
  virtual void invokeExternalEditor(void);
  /* "noAudiorunMsg". */
  virtual void externalPlayerFailed(void);
  /* "noSnaptakeMsg". */
  virtual void externalEditorFailed(void);
  virtual int usingMediaData(void);

  /* ".aifc". */
  static const char *fileSuffix;
  /* 1 when the audio probe found audio input hardware, else 0. */
  static int hasAudioHW;

protected:
  virtual ~NkSoundNote();
};

#endif
