/* NkViewNote: the note kind whose content is a viewpoint of the scene.
 * Editing stores the scene camera's state (the camera NkCommon::cameraPath
 * keeps) when the user confirms in the message dialog "Confirm View
 * Dialog"; playing flies the camera from where it is to the stored view
 * in 2 seconds, eased, one step every 1/60 second from a timer sensor.
 * Defines (in NkViewNote.cpp) the class statics, initClass, constructor,
 * destructor, GLRender, edit, play, isPlaying, isEditing, killPlayer,
 * killEditor, gatherPendingData, getDurationMsg,
 * estimateDiskSpaceRequired, getUndoWeight, findMediaLength,
 * setInterpMode and ViewSensorCB; (in view_note_flight.cpp)
 * interpolateNewView; (in view_note_dialog.cpp) createDialog and
 * createDialogCB.
 *
 * The flight swings the camera on an arc around the midpoint of the start
 * and stored focal points.  Where that arc or the view axis has no
 * direction (a position at the midpoint, focal distance 0), the position
 * moves on the straight line and the view axis follows the interpolated
 * view directions (the last step's axis when they cancel); the last step
 * sets the stored position, orientation, focal distance and height
 * exactly.
 *
 * Texts (X resources of program "Glossel"): "view_note_msg",
 * "title_view", "duration_view". */
#ifndef GLOSSEL_NOTES_NKVIEWNOTE_H
#define GLOSSEL_NOTES_NKVIEWNOTE_H

#include <Inventor/SbLinear.h>
#include <Inventor/SbTime.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/sensors/SoTimerSensor.h>
#include <X11/Intrinsic.h>

#include "glossel/glossel_api.h"
#include "glossel/notes/NkNote.h"

class SoCamera;

class GLOSSEL_API NkViewNote : public NkNote {
  typedef NkNote inherited;
  SO_NODE_HEADER(NkViewNote);

public:
  /* Registers "NkViewNote" (once), then every annotation class through
   * NkInit::initClasses. */
  static void initClass(void);
  /* lifetimeType 2, startNextNote 1; no data file, never external, no
   * player position. */
  NkViewNote(void);

  SoSFVec3f position;
  SoSFRotation orientation;
  SoSFFloat focalDistance;
  /* The height angle (radians) of a perspective camera's view, else the
   * height of an orthographic camera's view volume. */
  SoSFFloat height;
  SoSFBool isPerspectiveCamera;

  /* Where confirm dialogs open; (-1, -1) until the first one. */
  static SbVec2s dialogLocation;
  static int firstInstance;

  virtual void edit(void);
  virtual void play(int autoPlay);
  virtual int isPlaying(void) const;
  virtual int isEditing(void) const;
  virtual void killPlayer(void);
  virtual void killEditor(void);
  virtual int gatherPendingData(int accept);
  virtual const char *getDurationMsg(void);
  virtual int estimateDiskSpaceRequired(int binary);
  virtual int getUndoWeight(void);
  virtual void findMediaLength(void);

  /* 1 starts the flight's timer (the start time is now), 0 stops it. */
  void setInterpMode(int mode);
  /* Puts the camera at fraction t (0 to 1) of the flight. */
  void interpolateNewView(float t);
  /* One timer step; data the note. */
  static void ViewSensorCB(void *data, SoSensor *sensor);
  /* Shows the confirm dialog with this message, made at the first call.
   * Nothing without a top-level widget. */
  static void createDialog(const char *message, NkViewNote *note);
  /* OK, Cancel and Help of the confirm dialog; client data the note. */
  static void createDialogCB(Widget w, XtPointer clientData, XtPointer callData);

  /* The camera at the flight's start. */
  SbVec3f startPosition;
  SbMatrix startOrientation;
  float startFocalDistance;
  float startHeight;
  float flightDuration; /* 2.0 seconds */
  SbTime startTime;
  int interpMode; /* 0 idle, 1 flying */
  SoTimerSensor *cameraTimer;
  int alreadyInPlace;
  /* The camera's z and x axes at the last step, for steps where the
   * interpolated ones have no direction. */
  SbVec3f lastAxisZ, lastAxisX;

protected:
  virtual ~NkViewNote();
  virtual void GLRender(SoGLRenderAction *action);

private:
  /* The scene camera, or null. */
  static SoCamera *sceneCamera(void);
  /* The stored height in the terms of this camera. */
  float targetHeightFor(const SoCamera *camera) const;
};

#endif
