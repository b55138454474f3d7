/* NkNote: the abstract base of the note kinds.  A shape node that shows a
 * screen-space icon, keeps its medium inline (the mediaData field) or in an
 * external data file (filename), and plays or edits it through a helper
 * program or an in-process dialog.  Defines (in NkNote.cpp) the class's
 * statics, initClass, constructor, destructor, the base parts of play and
 * edit, select, deselect, PlayerTimeUpCB, windowClosedCB, famCB, stopFam;
 * (in note_scene_file.cpp) readInstance and write; (in note_media_files.cpp)
 * the data-file operations, dataWriteCB, estimateDiskSpaceRequired and the
 * stale-file clean-up; (in note_helpers.cpp) the helper children and
 * programs, their pipe records and their stopping; (in note_icons.cpp)
 * the icon data, drawing, clicks, bounding box and pick strip.
 *
 * Saving over the scene file an inline note was read from with delayed
 * reading (SoSFDelayedData::supportDelayedReading) cannot keep its medium:
 * the output empties the file before the medium is copied aside, and the
 * write reports cannotWriteNoteMsg.  Write a new file and rename it, or keep
 * caching on (the default). */
#ifndef GLOSSEL_NOTES_NKNOTE_H
#define GLOSSEL_NOTES_NKNOTE_H

#include <Inventor/SbLinear.h>
#include <Inventor/SbString.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Inventor/sensors/SoSensor.h>
#include <X11/Intrinsic.h>
#include <dirent.h>
#include <sys/types.h>

#include "glossel/fam/fam.h"
#include "glossel/glossel_api.h"
#include "glossel/notes/SoSFDelayedData.h"

class NkNote;
typedef void NkNoteCB(NkNote *note, int value);

/* A record on a helper child's pipe: kind 0 started (value the program's
 * process id), 1 ended (the exit code, 0 after a signal, FORK_FAILED).
 * A plain record with no functions, so it has no symbol to export. */
struct NkChildRecord {
  enum { FORK_FAILED = -12345 };
  int32_t kind;
  int32_t value;
};

class GLOSSEL_API NkNote : public SoShape {
  typedef SoShape inherited;

public:
  static void initClass(void);
  static SoType getClassTypeId(void);
  virtual SoType getTypeId(void) const;

  SoSFString author;
  SoSFTime timestamp;
  SoSFBool autoPlayable;
  SoSFShort lifetimeType;
  SoSFFloat lifetime;
  SoSFShort startNextNote;
  SoSFFloat nextNoteDelay;
  SoSFString filename;
  SoSFBool preferInline;
  SoSFDelayedData mediaData;
  SoSFShort padByteCount;
  SoSFShort playerLocationX;
  SoSFShort playerLocationY;
  SoSFShort playerWidth;
  SoSFShort playerHeight;
  SoSFBool wasImported;

  /* Virtual operations, in slot order. */
  virtual void setOffset(SbVec3f point);
  virtual void edit(void);
  virtual void play(int autoPlay);
  virtual int isPlaying(void) const;
  virtual int isEditing(void) const;
  virtual void killPlayer(void);
  virtual void killEditor(void);
  virtual int gatherPendingData(int accept) = 0;
  virtual const char *getDurationMsg(void);
  virtual const char *getFileSuffix(void);
  virtual int estimateDiskSpaceRequired(int binary);
  virtual void setDataFilename(const char *name, int owns);
  virtual int getUndoWeight(void) = 0;
  virtual void setIconData(int width, int height, char *pixels);
  virtual void setActiveIconData(char *pixels);
  virtual void findMediaLength(void);
  virtual void invokeExternalPlayer(int autoPlay);
  virtual void invokeExternalEditor(void);
  virtual void externalPlayerFailed(void);
  virtual void externalEditorFailed(void);
  virtual int copyDataToExternalFile(int *sameFile);
  virtual int usingMediaData(void);
  virtual void updateStaticProcessId(long pid);

  void select(void);
  void deselect(void);
  void stopFam(void);
  static void famCB(XtPointer clientData, int *fd, XtInputId *id);
  static void PlayerTimeUpCB(void *data, SoSensor *sensor);
  static void windowClosedCB(Widget w, XtPointer clientData, XtPointer callData);

  /* Helper programs. */
  void playExternal(int autoPlay);
  void editExternal(void);
  static void childPlayerProcess(void *block);
  static void childEditorProcess(void *note);
  static void playerCB(void *clientData, int *fd, unsigned long *id);
  static void editorCB(void *clientData, int *fd, unsigned long *id);
  static void cancelChildSignalHandlers(void);
  void playerForkFailed(void);
  void editorForkFailed(void);
  void killPlayerProcessId(void);
  void killEditorProcessId(void);

  /* Data files. */
  const char *getDataFilename(void);
  void makeNameRelative(SbString &result, const char *path);
  void makeNameFullPath(SbString &result, const char *directory);
  void setDataExternal(int external);
  int makeDataExternal(const char *name, int owns);
  int makeDataInline(void);
  int checkFilename(void);
  int checkDataFile(int report);
  int isSameFile(void);
  int makeCopyOfNoteDataFile(const char *source, const char *target);
  static const char *getTempDirName(void);
  static int buildUniqueFilename(const char *directory, const char *prefix, const char *suffix,
                                 char *buffer);
  static void setExternalFilePrefix(const char *prefix);
  static const char *getExternalFilePrefix(void);
  static void dataWriteCB(const SoSFDelayedData *field, SoOutput *out);
  static Boolean cleanUpWorkProc(XtPointer data);
  static int cleanUpWorkProcTest(const struct dirent *entry);

  /* The playback-options dialog (note_options_dialog.cpp): one dialog for
   * the whole process, built at the first editNoteOptions and kept. */
  void editNoteOptions(void);
  void updateNoteOptionUI(void);
  void disableNoteOptionUI(void);
  void enableNoteOptionAutoPlayUI(char autoPlay);
  void updateNoteOptionPlayerPositionUI(void);
  void updateNoteOptionMediaLengthUI(void);
  void buildNoteOptionDialog(void);
  static Widget createAutoPlayParts(Widget dialogForm);
  static Widget createNoteDataParts(Widget dialogForm);
  static Widget createPlayerLocationParts(Widget dialogForm);
  void overwriteDialog(const char *name);
  static void overwriteDialogCB(Widget w, XtPointer clientData, XtPointer callData);
  void grabPlayerLocation(void);
  static void shellStructureNotifyCB(Widget w, XtPointer clientData, XEvent *event,
                                     Boolean *continueDispatch);
  static void noteOptionClosedCB(Widget w, XtPointer clientData, XtPointer callData);
  static void noteOptionDialogCB(Widget w, int index, XtPointer callData);
  static void noteOptionFieldChangedCB(Widget w, XtPointer clientData, XtPointer callData);
  static Widget *noteOptionWidgetList;
  static void (*noteOptionDirtyCB)(void);
  static int noteOptionFieldChanged;
  static int ignoreFieldChangedCB;
  static int dialogVisible;
  static int needToDeiconifyDialog;
  static const char *numLanguage;

  static SbVec2s screenLimits;
  static FAMConnection famConnection;
  static int numNotes;
  static SbString externalFilePrefix;
  static SbString tmpDirName;
  static XtWorkProcId cleanUpWorkProcId;
  static int firstInstance;
  static int newNotesInline;
  static int alwaysKillPlayers;
  static int usingOpenburst;
  static NkNote *noteToEdit;

  uint32_t lastClickTime;
  int dataInTempDir;
  pid_t playerProcessId;
  pid_t editorProcessId;
  pid_t playerChildId;
  pid_t editorChildId;
  int hasDataFile;
  int pendingData;
  int autoPlaying;
  int dataExternal;
  int ownsDataFile;
  int famActive;
  NkNoteCB *pendingDataCB;
  NkNoteCB *pendingFailedCB;
  SoSensorCB *playDoneCB;
  void *playDoneData;
  int playerPipe[2];
  int editorPipe[2];
  float mediaLength;
  int playerPositionable;
  SbString tmpDataFile;
  SbString playerResourceFile;
  Widget noteDialog;
  int ownsPlayer;
  int usePlayerResourceFile;
  char *currentIcon;
  char *activeIcon;
  char *inactiveIcon;
  short iconWidth;
  short iconHeight;
  SbVec3f offset;
  int selected;
  SoAlarmSensor *lifetimeAlarm;
  FAMRequest *famRequest;
  XtInputId playerInputId;
  XtInputId editorInputId;
  XtInputId famInputId;

protected:
  NkNote(void);
  virtual ~NkNote();

  virtual SbBool readInstance(SoInput *in, unsigned short flags);
  static const SoFieldData **getFieldDataPtr(void);
  virtual const SoFieldData *getFieldData(void) const;
  virtual void write(SoWriteAction *action);
  virtual void GLRender(SoGLRenderAction *action);
  virtual void handleEvent(SoHandleEventAction *action);
  virtual void computeBBox(SoAction *action, SbBox3f &box, SbVec3f &center);
  virtual void generatePrimitives(SoAction *action);

private:
  static SoType classTypeId;
  static SoFieldData *fieldData;
  static const SoFieldData **parentFieldData;
};

#endif
