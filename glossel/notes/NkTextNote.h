/* NkTextNote: the note kind whose medium is a piece of text, played and
 * edited inside the application in a Motif dialog ("Text Block" with the
 * scrolled text "info text"): read-only with one Close button when played,
 * editable with OK and Cancel when edited.  Defines (in NkTextNote.cpp)
 * the class statics, initClass, constructor, destructor, readInstance,
 * write, edit,
 * play, isPlaying, isEditing, killPlayer, killEditor, gatherPendingData,
 * getFileSuffix, estimateDiskSpaceRequired, setDataFilename,
 * getUndoWeight, copyDataToExternalFile, blastDataToExternalFile,
 * loadFromFile, loadFromString, loadFromField, updateLocalData,
 * findDialogSize and setFieldFromString; (in text_note_dialog.cpp)
 * createDialog and createDialogCB.
 *
 * The text lives in textData (pieces of at most 1023 characters joined
 * without separator) or, for a note whose data are external, in its data
 * file.  The text is written to a data file with the note base's open for
 * writing: a file in the temporary directory is made 0600 and never
 * followed through a symbolic link.
 *
 * Texts (X resources of program "Glossel"): "title_text_edit",
 * "title_text_read", "dialog_ok", "dialog_close", "dialog_cancel"; the
 * application resources "textFieldBackground" and "readOnlyBackground"
 * (Pixel, default "Black") colour the text area. */
#ifndef GLOSSEL_NOTES_NKTEXTNOTE_H
#define GLOSSEL_NOTES_NKTEXTNOTE_H

#include <Inventor/fields/SoMFString.h>
#include <Inventor/nodes/SoSubNode.h>
#include <X11/Intrinsic.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class GLOSSEL_API NkTextNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkTextNote);

public:
  /* Registers "NkTextNote" (once), then every annotation class through
   * NkInit::initClasses. */
  static void initClass(void);
  /* startNextNote 2, nextNoteDelay 5.0; mediaData stays default. */
  NkTextNote(void);

  SoMFString textData; /* the text in pieces of at most 1023 characters */

  static const char *fileSuffix;    /* "" */
  static Pixel textBgPixel;         /* background of the editable text */
  static Pixel textReadOnlyBgPixel; /* background of the read-only text */
  static int textColorInitialized;  /* the two pixels have been read */
  static int firstInstance;         /* no instance built yet */

  virtual void edit(void);
  virtual void play(int autoPlay);
  virtual int isPlaying(void) const;
  virtual int isEditing(void) const;
  virtual void killPlayer(void);
  virtual void killEditor(void);
  virtual int gatherPendingData(int accept);
  virtual const char *getFileSuffix(void);
  virtual int estimateDiskSpaceRequired(int binary);
  virtual void setDataFilename(const char *name, int owns);
  virtual int getUndoWeight(void);
  /* Writes the local text to the data file; 1 when written.  sameFile
   * (may be null) receives isSameFile, and 1 there writes nothing. */
  virtual int copyDataToExternalFile(int *sameFile);

  /* The local text to the data file, without the same-file test and
   * without loading it first; 1 when written. */
  int blastDataToExternalFile(void);
  /* Builds the dialog at the first call, then shows it in the note's edit
   * mode with this title.  Nothing without a top-level widget. */
  static void createDialog(const char *title, NkTextNote *note);
  /* OK (or Close) and Cancel of the dialog; client data the note. */
  static void createDialogCB(Widget w, XtPointer clientData, XtPointer callData);
  /* The whole data file into the local text; on failure reports
   * cannotExtractTextMsg and keeps the local text. */
  void loadFromFile(void);
  void loadFromString(const char *text);
  /* The pieces of textData joined, with a newline appended when the text
   * is empty or does not end in one. */
  void loadFromField(void);
  /* Fills an empty local text from the data file or the field: 1, or 0
   * when the external data file cannot be read (reported). */
  int updateLocalData(void);
  /* Rows and columns for the text: 60 columns, 5 to 40 rows. */
  void findDialogSize(const char *text);
  /* The text into textData in pieces of 1023 characters. */
  void setFieldFromString(const char *text);

  SbString localText; /* the text as the dialog shows it */
  Widget textWidget;  /* the scrolled text, null until the dialog exists */
  Widget dialogShell; /* the unmapped shell the dialog hangs under */
  int editMode;       /* 1 while the dialog edits, 0 while it shows */
  int rows, columns;
  short dialogX, dialogY, dialogWidth, dialogHeight; /* geometry at the last close */

protected:
  virtual ~NkTextNote();
  virtual SbBool readInstance(SoInput *in, unsigned short flags);
  virtual void write(SoWriteAction *action);
};

#endif
