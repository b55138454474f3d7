// NkViewNote: the class statics, initClass, constructor, destructor,
// GLRender, edit, play, isPlaying, isEditing, killPlayer, killEditor,
// gatherPendingData, getDurationMsg, estimateDiskSpaceRequired,
// getUndoWeight, findMediaLength, setInterpMode and ViewSensorCB.  The
// camera at one point of the flight is in view_note_flight.cpp, the
// confirm dialog in view_note_dialog.cpp.
#include "glossel/notes/NkViewNote.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Xm/Xm.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/note_texts.hpp"
#include "glossel/notes/text_view_icons.hpp"

SO_NODE_SOURCE(NkViewNote);

// Set when the library loads; the iostream library is set up for the
// module by the same initialisation.
static std::ios_base::Init g_streams;
SbVec2s NkViewNote::dialogLocation(-1, -1);
int NkViewNote::firstInstance = 1;

namespace {

const float kNear = 0.0001f;

float squaredDistance(const SbVec3f &a, const SbVec3f &b) { return (a - b).sqrLength(); }

float squaredDistance(const SbRotation &a, const SbRotation &b) {
  const float *p = a.getValue();
  const float *q = b.getValue();
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += (p[i] - q[i]) * (p[i] - q[i]);
  return sum;
}

}  // namespace

void NkViewNote::initClass(void) {
  if (NkViewNote::classTypeId == SoType::badType()) {
    SO_NODE_INIT_CLASS(NkViewNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
}

NkViewNote::NkViewNote(void) {
  SO_NODE_CONSTRUCTOR(NkViewNote);
  SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
  SO_NODE_ADD_FIELD(orientation, (SbRotation(0.0f, 0.0f, 1.0f, 0.0f)));
  SO_NODE_ADD_FIELD(focalDistance, (0.0f));
  SO_NODE_ADD_FIELD(height, (0.0f));
  SO_NODE_ADD_FIELD(isPerspectiveCamera, (TRUE));
  firstInstance = 0;
  lifetimeType.setValue(2);
  lifetimeType.setDefault(TRUE);
  startNextNote.setValue(1);
  startNextNote.setDefault(TRUE);
  mediaData.setDefault(TRUE);
  hasDataFile = 0;
  dataExternal = 0;
  playerPositionable = 0;
  setIconData(24, 24, glossel_notes::viewNoteIcon(false));
  setActiveIconData(glossel_notes::viewNoteIcon(true));
  startPosition.setValue(0, 0, 0);
  startOrientation.makeIdentity();
  startFocalDistance = 0;
  startHeight = 0;
  flightDuration = 2.0f;
  startTime = SbTime::zero();
  interpMode = 0;
  cameraTimer = new SoTimerSensor(ViewSensorCB, this);
  cameraTimer->setInterval(SbTime(1.0 / 60.0));
  alreadyInPlace = 0;
  lastAxisZ.setValue(0, 0, 1);
  lastAxisX.setValue(1, 0, 0);
}

NkViewNote::~NkViewNote() {
  if (noteDialog != nullptr) XtDestroyWidget(XtParent(noteDialog));
  noteDialog = nullptr;
  cameraTimer->unschedule();
  delete cameraTimer;
  cameraTimer = nullptr;
}

SoCamera *NkViewNote::sceneCamera(void) {
  SoPath *path = NkCommon::cameraPath;
  if (path == nullptr || path->getLength() != 2) return nullptr;
  SoNode *tail = path->getTail();
  if (tail == nullptr || !tail->isOfType(SoCamera::getClassTypeId())) return nullptr;
  return static_cast<SoCamera *>(tail);
}

namespace {

// The stored height in the terms of a camera of the other kind: the
// height angle that shows an orthographic view's height at the focal
// distance, or the height a height angle shows there.  A focal distance of
// 0 gives the angle's limit (0 for a height of 0) rather than 0 / 0.
float heightAngleFromHeight(float height, float focal) {
  const float half = height / 2.0f;
  if (focal != 0.0f) return 2.0f * std::atan(half / focal);
  if (half == 0.0f) return 0.0f;
  return half > 0 ? static_cast<float>(M_PI) : -static_cast<float>(M_PI);
}

float heightFromHeightAngle(float angle, float focal) {
  return 2.0f * focal * std::tan(angle / 2.0f);
}

}  // namespace

float NkViewNote::targetHeightFor(const SoCamera *camera) const {
  if (camera->isOfType(SoPerspectiveCamera::getClassTypeId()))
    return isPerspectiveCamera.getValue()
               ? height.getValue()
               : heightAngleFromHeight(height.getValue(), focalDistance.getValue());
  return isPerspectiveCamera.getValue()
             ? heightFromHeightAngle(height.getValue(), focalDistance.getValue())
             : height.getValue();
}

void NkViewNote::GLRender(SoGLRenderAction *action) {
  if (NkCommon::cameraPath == nullptr || NkCommon::cameraPath->getLength() != 2)
    NkCommon::updateCameraPath(action->getCurPath()->getHead());
  inherited::GLRender(action);
}

void NkViewNote::edit(void) {
  inherited::edit();
  createDialog(
      glossel_notes::resourceText("view_note_msg", "Hit OK when you have set the desired view")
          .c_str(),
      this);
}

void NkViewNote::play(int autoPlay) {
  if (NkCommon::cameraPath == nullptr || NkCommon::cameraPath->getLength() != 2) {
    if (!NkCommon::updateCameraPath(nullptr)) return;
  }
  SoCamera *camera = sceneCamera();
  if (camera == nullptr) return;
  startPosition = camera->position.getValue();
  camera->orientation.getValue().getValue(startOrientation);
  startFocalDistance = camera->focalDistance.getValue();
  if (camera->isOfType(SoPerspectiveCamera::getClassTypeId()))
    startHeight = static_cast<SoPerspectiveCamera *>(camera)->heightAngle.getValue();
  else if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
    startHeight = static_cast<SoOrthographicCamera *>(camera)->height.getValue();
  else
    startHeight = 0;
  const float target = targetHeightFor(camera);
  lastAxisZ.setValue(startOrientation[2][0], startOrientation[2][1], startOrientation[2][2]);
  lastAxisX.setValue(startOrientation[0][0], startOrientation[0][1], startOrientation[0][2]);
  setInterpMode(1);
  inherited::play(autoPlay);
  if (squaredDistance(startPosition, position.getValue()) < kNear &&
      squaredDistance(camera->orientation.getValue(), orientation.getValue()) < kNear &&
      std::fabs(startFocalDistance - focalDistance.getValue()) < kNear &&
      std::fabs(startHeight - target) < kNear)
    alreadyInPlace = 1;
}

int NkViewNote::isPlaying(void) const { return cameraTimer->isScheduled(); }

int NkViewNote::isEditing(void) const {
  return noteDialog != nullptr && XtIsManaged(noteDialog);
}

void NkViewNote::killPlayer(void) { setInterpMode(0); }

void NkViewNote::killEditor(void) {
  if (noteDialog == nullptr || !XtIsManaged(noteDialog)) return;
  currentIcon = inactiveIcon;
  touch();
  XtUnmanageChild(noteDialog);
}

int NkViewNote::gatherPendingData(int) { return FALSE; }

void NkViewNote::findMediaLength(void) { mediaLength = 2.0f; }

const char *NkViewNote::getDurationMsg(void) {
  // Replaced by the next call.
  static std::string message;
  char length[64];
  std::snprintf(length, sizeof length, "%.1f", static_cast<double>(mediaLength));
  message = glossel_notes::substituteFirst(
      glossel_notes::resourceText("duration_view", "for duration of view change (%s sec)"), length);
  return message.c_str();
}

int NkViewNote::estimateDiskSpaceRequired(int binary) {
  return inherited::estimateDiskSpaceRequired(binary) + 230;
}

int NkViewNote::getUndoWeight(void) { return 880; }

void NkViewNote::setInterpMode(int mode) {
  interpMode = mode;
  if (mode == 1) {
    if (!cameraTimer->isScheduled()) {
      startTime = SbTime::getTimeOfDay();
      cameraTimer->schedule();
    }
    return;
  }
  if (cameraTimer->isScheduled()) cameraTimer->unschedule();
  if (!isEditing()) {
    currentIcon = inactiveIcon;
    touch();
  }
  if (autoPlaying && !alreadyInPlace) {
    autoPlaying = 0;
    if (lifetimeType.getValue() == 2 && playDoneCB != nullptr) {
      SoSensorCB *done = playDoneCB;
      void *data = playDoneData;
      playDoneCB = nullptr;
      playDoneData = nullptr;
      done(data, nullptr);
    }
  }
}

void NkViewNote::ViewSensorCB(void *data, SoSensor *) {
  NkViewNote *note = static_cast<NkViewNote *>(data);
  const double elapsed = (SbTime::getTimeOfDay() - note->startTime).getValue();
  double t = elapsed / static_cast<double>(note->flightDuration);
  if (t > 1.0) t = 1.0;
  if (1.0 - t < 0.0001) t = 1.0;
  note->interpolateNewView(static_cast<float>(t));
  if (t == 1.0) note->setInterpMode(0);
}
