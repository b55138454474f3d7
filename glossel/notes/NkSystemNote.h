/* NkSystemNote: the note kind whose content is a shell command line.
 * Playing the note runs the command through the system shell in the
 * helper's grandchild, the leader of a process group of its own, so that
 * stopping the note stops the command and everything it started.  Editing
 * opens a Motif prompt dialog for the command.  Defines (in
 * NkSystemNote.cpp) the class, its field, disableFlag, the dialog and the
 * overrides.
 *
 * disableFlag is set when the library loads if any of the process's real
 * and effective user and group ids is 0: while it is set, system-command
 * notes refuse to play ("sysCallDisableMsg") and auto-play passes over
 * them.  A scene file's commands never run with root privilege, also not
 * from a setuid- or setgid-root program. */
#ifndef GLOSSEL_NOTES_NKSYSTEMNOTE_H
#define GLOSSEL_NOTES_NKSYSTEMNOTE_H

#include <Inventor/fields/SoSFString.h>
#include <Inventor/nodes/SoSubNode.h>
#include <Xm/Xm.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkSystemNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkSystemNote);

public:
  /* Registers NkNote if it is not yet, this class, then every annotation
   * class through NkInit::initClasses. */
  static void initClass(void);
  NkSystemNote(void);

  SoSFString command;

  /* 1: system-command notes do not play (set once when the library loads). */
  static int disableFlag;

  virtual void edit(void);
  virtual void play(int autoPlay);
  virtual int isEditing(void) const;
  virtual void killEditor(void);
  virtual int gatherPendingData(int accept);
  virtual int estimateDiskSpaceRequired(int binary);
  virtual int getUndoWeight(void);
  virtual void invokeExternalPlayer(int autoPlay);
  virtual void externalPlayerFailed(void);

  /* Builds the prompt dialog at the first call, then shows it with the
   * prompt and the current command. */
  static void createDialog(const char *prompt, NkSystemNote *note);
  /* OK, Cancel and Help of the prompt dialog. */
  static void createDialogCB(Widget w, XtPointer note, XtPointer callData);

protected:
  virtual ~NkSystemNote();
};

#endif
