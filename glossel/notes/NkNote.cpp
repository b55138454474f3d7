// NkNote: the class statics, initClass, type and field data, constructor,
// destructor, the base parts of play and edit, select, deselect, the
// lifetime alarm's PlayerTimeUpCB, windowClosedCB and the monitor hooks
// famCB and stopFam.
#include "glossel/notes/NkNote.h"

#include <Inventor/SbTime.h>
#include <Inventor/fields/SoFieldData.h>
#include <Xm/Xm.h>

#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/note_dialog_refresh.hpp"
#include "platform/arena/arena.hpp"
#include "platform/inventor-xt/SoXt.hpp"

SoType NkNote::classTypeId;
SoFieldData *NkNote::fieldData = nullptr;
const SoFieldData **NkNote::parentFieldData = nullptr;

SbVec2s NkNote::screenLimits(0, 0);
FAMConnection NkNote::famConnection;
int NkNote::numNotes = 0;
SbString NkNote::externalFilePrefix("");
SbString NkNote::tmpDirName("");
XtWorkProcId NkNote::cleanUpWorkProcId = 0;
int NkNote::firstInstance = 1;
int NkNote::newNotesInline = 1;
int NkNote::alwaysKillPlayers = 1;
int NkNote::usingOpenburst = 0;
NkNote *NkNote::noteToEdit = nullptr;

void NkNote::initClass(void) {
  if (classTypeId != SoType::badType()) return;
  usconfig(1, 64);
  classTypeId = SoType::createType(SoShape::getClassTypeId(), "NkNote", nullptr,
                                   static_cast<uint16_t>(SoNode::getNextActionMethodIndex()));
  SoNode::incNextActionMethodIndex();
  parentFieldData = SoShape::getFieldDataPtr();
}

SoType NkNote::getClassTypeId(void) { return classTypeId; }
SoType NkNote::getTypeId(void) const { return classTypeId; }
const SoFieldData **NkNote::getFieldDataPtr(void) {
  return const_cast<const SoFieldData **>(&fieldData);
}
const SoFieldData *NkNote::getFieldData(void) const { return fieldData; }

namespace {
const char *userName() {
  const char *u = std::getenv("USER");
  return u != nullptr ? u : "";
}
}  // namespace

NkNote::NkNote(void) {
  if (fieldData == nullptr)
    fieldData = new SoFieldData(parentFieldData != nullptr ? *parentFieldData : nullptr);
  isBuiltIn = FALSE;
  const bool addFields = firstInstance != 0;
  auto add = [&](const char *name, SoField *f) {
    f->setContainer(this);
    if (addFields) fieldData->addField(this, name, f);
  };
  author.setValue(userName());
  add("author", &author);
  timestamp.setValue(SbTime::zero());
  add("timestamp", &timestamp);
  autoPlayable.setValue(TRUE);
  add("autoPlayable", &autoPlayable);
  lifetimeType.setValue(0);
  add("lifetimeType", &lifetimeType);
  lifetime.setValue(60.0f);
  add("lifetime", &lifetime);
  startNextNote.setValue(1);
  add("startNextNote", &startNextNote);
  nextNoteDelay.setValue(5.0f);
  add("nextNoteDelay", &nextNoteDelay);
  filename.setValue("");
  add("filename", &filename);
  preferInline.setValue(FALSE);
  add("preferInline", &preferInline);
  mediaData.setValue(0);
  add("mediaData", &mediaData);
  padByteCount.setValue(0);
  add("padByteCount", &padByteCount);
  playerLocationX.setValue(-1);
  add("playerLocationX", &playerLocationX);
  playerLocationY.setValue(-1);
  add("playerLocationY", &playerLocationY);
  playerWidth.setValue(-1);
  add("playerWidth", &playerWidth);
  playerHeight.setValue(-1);
  add("playerHeight", &playerHeight);
  wasImported.setValue(TRUE);
  add("wasImported", &wasImported);
  // Defaults are not written.
  for (SoField *f : {static_cast<SoField *>(&author), static_cast<SoField *>(&timestamp),
                     static_cast<SoField *>(&autoPlayable), static_cast<SoField *>(&lifetimeType),
                     static_cast<SoField *>(&lifetime), static_cast<SoField *>(&startNextNote),
                     static_cast<SoField *>(&nextNoteDelay), static_cast<SoField *>(&filename),
                     static_cast<SoField *>(&preferInline), static_cast<SoField *>(&mediaData),
                     static_cast<SoField *>(&padByteCount),
                     static_cast<SoField *>(&playerLocationX),
                     static_cast<SoField *>(&playerLocationY),
                     static_cast<SoField *>(&playerWidth), static_cast<SoField *>(&playerHeight),
                     static_cast<SoField *>(&wasImported)})
    f->setDefault(TRUE);

  if (firstInstance) {
    Display *display = SoXt::getDisplay();
    if (display != nullptr) {
      screenLimits.setValue(static_cast<short>(DisplayWidth(display, DefaultScreen(display))),
                            static_cast<short>(DisplayHeight(display, DefaultScreen(display))));
      XtAppContext app = SoXt::getAppContext();
      if (app != nullptr) cleanUpWorkProcId = XtAppAddWorkProc(app, cleanUpWorkProc, nullptr);
    } else {
      screenLimits.setValue(0, 0);
    }
    firstInstance = 0;
  }

  lifetimeAlarm = new SoAlarmSensor(PlayerTimeUpCB, this);
  timestamp.setValue(SbTime::getTimeOfDay());
  timestamp.setDefault(TRUE);

  lastClickTime = 0;
  dataInTempDir = 1;
  playerProcessId = -1;
  editorProcessId = -1;
  playerChildId = -1;
  editorChildId = -1;
  hasDataFile = 1;
  pendingData = 0;
  autoPlaying = 0;
  famActive = 0;
  pendingDataCB = nullptr;
  pendingFailedCB = nullptr;
  playDoneCB = nullptr;
  playDoneData = nullptr;
  playerPipe[0] = playerPipe[1] = -1;
  editorPipe[0] = editorPipe[1] = -1;
  mediaLength = 0.0f;
  playerPositionable = 1;
  tmpDataFile = "";
  playerResourceFile = "";
  noteDialog = nullptr;
  ownsPlayer = 1;
  usePlayerResourceFile = 1;
  currentIcon = activeIcon = inactiveIcon = nullptr;
  iconWidth = iconHeight = 24;
  offset.setValue(0, 0, 0);
  selected = 0;
  famRequest = new FAMRequest;
  famRequest->reqnum = 0;
  playerInputId = editorInputId = famInputId = 0;

  if (numNotes == 0) FAMOpen(&famConnection);
  ++numNotes;

  dataExternal = !newNotesInline;
  ownsDataFile = 1;
  mediaData.setWriteCB(dataWriteCB);
  mediaData.setFileInfo("", 0, 0);
  // A new note has no medium yet: nothing to write, inline or external.
  mediaData.setDefault(TRUE);
}

NkNote::~NkNote() {
  killPlayerProcessId();
  killEditorProcessId();
  stopFam();
  // The options dialog must not go on showing a note that is gone.
  if (noteToEdit == this) disableNoteOptionUI();
  lifetimeAlarm->unschedule();
  delete lifetimeAlarm;
  delete famRequest;
  if (--numNotes == 0) FAMClose(&famConnection);
  if (ownsDataFile) {
    const char *name = getDataFilename();
    if (name != nullptr) unlink(name);
  }
}

void NkNote::setOffset(SbVec3f point) { offset = point; }

void NkNote::play(int autoPlay) {
  currentIcon = activeIcon;
  touch();
  if (autoPlay) {
    autoPlaying = 1;
    if (lifetimeType.getValue() == 1) {
      lifetimeAlarm->unschedule();
      lifetimeAlarm->setTimeFromNow(SbTime(static_cast<double>(lifetime.getValue())));
      lifetimeAlarm->schedule();
    }
  }
  if (noteToEdit == this) glossel_notes::refreshPlayerPosition(this);
}

void NkNote::edit(void) {
  // The editor of the note the options dialog shows stops, unless that is
  // this note: its own editor has just been started.
  if (noteToEdit != nullptr && noteToEdit != this) noteToEdit->killEditor();
  currentIcon = activeIcon;
  touch();
  timestamp.setValue(SbTime::getTimeOfDay());
  author.setValue(userName());
  mediaLength = 0.0f;
}

int NkNote::isPlaying(void) const { return playerProcessId >= 2; }
int NkNote::isEditing(void) const { return editorProcessId >= 2; }

const char *NkNote::getDurationMsg(void) {
  static const char *const kDefault = "for duration of media";
  Display *display = SoXt::getDisplay();
  if (display != nullptr) {
    const char *v = XGetDefault(display, "Glossel", "duration_generic");
    if (v != nullptr) return v;
  }
  return kDefault;
}

const char *NkNote::getFileSuffix(void) { return ""; }
void NkNote::findMediaLength(void) { mediaLength = 0.0f; }
void NkNote::invokeExternalPlayer(int) {}
void NkNote::invokeExternalEditor(void) {}
void NkNote::externalPlayerFailed(void) {
  NkCommon::displayError("cannotStartPlayerMsg", nullptr, nullptr, nullptr);
}
void NkNote::externalEditorFailed(void) {
  NkCommon::displayError("cannotStartEditorMsg", nullptr, nullptr, nullptr);
}
int NkNote::usingMediaData(void) { return 0; }
void NkNote::updateStaticProcessId(long) {}

void NkNote::select(void) {
  selected = 1;
  touch();
  glossel_notes::refreshOptionsDialog(this);
}

void NkNote::deselect(void) {
  selected = 0;
  touch();
  killEditor();
}

void NkNote::PlayerTimeUpCB(void *data, SoSensor *) {
  NkNote *note = static_cast<NkNote *>(data);
  note->killPlayer();
  if (note->playDoneCB != nullptr) {
    SoSensorCB *cb = note->playDoneCB;
    void *cbData = note->playDoneData;
    note->playDoneCB = nullptr;
    note->playDoneData = nullptr;
    cb(cbData, nullptr);
  }
  note->autoPlaying = 0;
}

void NkNote::windowClosedCB(Widget, XtPointer clientData, XtPointer) {
  NkNote *note = static_cast<NkNote *>(clientData);
  if (note->noteDialog != nullptr && XtIsManaged(note->noteDialog))
    XtUnmanageChild(note->noteDialog);
  if (!note->isPlaying() && !note->isEditing()) {
    note->currentIcon = note->inactiveIcon;
    note->touch();
  }
  if (note->pendingData) {
    if (note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
    return;
  }
  if (note->autoPlaying) {
    note->autoPlaying = 0;
    if (note->lifetimeType.getValue() == 0 && note->playDoneCB != nullptr) {
      SoSensorCB *cb = note->playDoneCB;
      void *cbData = note->playDoneData;
      note->playDoneCB = nullptr;
      note->playDoneData = nullptr;
      cb(cbData, nullptr);
    }
  }
  if (noteToEdit == note) glossel_notes::refreshPlayerPosition(note);
}

void NkNote::famCB(XtPointer clientData, int *, XtInputId *) {
  NkNote *note = static_cast<NkNote *>(clientData);
  FAMNotification event;
  FAMNextEvent(&famConnection, &event);
  if (note->pendingData) {
    if (note->gatherPendingData(0)) {
      note->stopFam();
      if (note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
    }
  } else {
    note->stopFam();
  }
}

void NkNote::stopFam(void) {
  if (!famActive) return;
  FAMCancelMonitor(&famConnection, famRequest);
  if (famInputId != 0) XtRemoveInput(famInputId);
  famInputId = 0;
  famActive = 0;
}
