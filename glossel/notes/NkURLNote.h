/* NkURLNote: the note kind whose content is the address of a web page.
 * Playing it runs the link script "/usr/lib/Glossel/linkrunner" with the
 * address, the player geometry and the shared browser's process id; one
 * browser process serves all web-link notes of the application
 * (WWWPlayerProcessId).  Editing opens a Motif prompt dialog for the
 * address.  Played by an auto-play that waits for each note, the note
 * shows a Continue dialog that ends it.  Defines (in NkURLNote.cpp) the
 * class, its field and statics, the two dialogs, the page alarm and the
 * overrides. */
#ifndef GLOSSEL_NOTES_NKURLNOTE_H
#define GLOSSEL_NOTES_NKURLNOTE_H

#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Xm/Xm.h>
#include <sys/types.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkURLNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkURLNote);

public:
  /* Registers NkNote if it is not yet, this class, then every annotation
   * class through NkInit::initClasses. */
  static void initClass(void);
  NkURLNote(void);

  SoSFString url;

  /* The browser process shared by all web-link notes; -1: none known. */
  static pid_t WWWPlayerProcessId;
  /* Ends the shared browser (SIGTERM) and forgets it. */
  static void killWWWPlayerProcess(void);

  virtual void edit(void);
  virtual void play(int autoPlay);
  virtual int isPlaying(void) const;
  virtual int isEditing(void) const;
  virtual void killPlayer(void);
  virtual void killEditor(void);
  virtual int gatherPendingData(int accept);
  virtual int estimateDiskSpaceRequired(int binary);
  virtual int getUndoWeight(void);
  virtual void invokeExternalPlayer(int autoPlay);
  virtual void externalPlayerFailed(void);
  virtual void updateStaticProcessId(long pid);

  /* The page alarm: the page no longer counts as being played. */
  static void alarmCB(void *note, SoSensor *sensor);
  /* The prompt dialog: built at the first call, then shown with the prompt
   * and the current address; OK, Clear and Cancel. */
  static void createDialog(const char *prompt, NkURLNote *note);
  static void createDialogCB(Widget w, XtPointer note, XtPointer callData);
  /* The Continue dialog that ends an auto-played note, and its answer. */
  static void createURLFinishedDialog(NkURLNote *note);
  static void createURLFinishedDialogCB(Widget w, XtPointer note, XtPointer callData);

  /* Set while the page counts as being played. */
  int playing;
  /* The Continue dialog, null until first needed. */
  Widget continueDialog;
  /* Calls alarmCB with the note. */
  SoAlarmSensor *pageAlarm;

protected:
  virtual ~NkURLNote();
};

#endif
