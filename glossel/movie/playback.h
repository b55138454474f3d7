/* Movie playback, the application's side: the event queue through which
 * the playback engine reports frames shown, stops, errors and slow
 * playback, and the lock on the OpenGL context that the application
 * shares with the engine.
 *
 * The engine's threads use Xlib and GLX on the application's display:
 * applications call XInitThreads() before they open their display. */
#ifndef GLOSSEL_MOVIE_PLAYBACK_H
#define GLOSSEL_MOVIE_PLAYBACK_H

#include "glossel/glossel_api.h"
#include "glossel/movie/movie.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Event types (word 0 of an event). */
#define MV_EVENT_FRAME 1
#define MV_EVENT_STOP 2
#define MV_EVENT_ERROR 3
#define MV_EVENT_SLOW 4

/* Bits of the select mask: an event is queued only when its bit is set.
 * The mask starts as MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR. */
#define MV_EVENT_MASK_FRAME 2
#define MV_EVENT_MASK_STOP 4
#define MV_EVENT_MASK_ERROR 8
#define MV_EVENT_MASK_SLOW 16

/* One playback event: type, time in milliseconds of the process-times
 * clock, the movie's id, the displayed frame, and for errors the error
 * number (0 for slow events). */
typedef struct mvEvent {
  int type;
  unsigned int time;
  mvID movie;
  int frame;
  int detail;
} mvEvent;

/* The descriptor that is readable exactly while events are pending (makes
 * the queue on first use).  0, or -1 with mvErrno. */
GLOSSEL_API int mvGetEventFD(int *fd);
GLOSSEL_API void mvSetSelectEvents(unsigned int mask);
GLOSSEL_API unsigned int mvGetSelectEvents(void);
/* Takes the oldest pending event; with none pending, event is untouched. */
GLOSSEL_API void mvNextEvent(mvEvent *event);
/* Copies the oldest pending event without taking it. */
GLOSSEL_API void mvPeekEvent(mvEvent *event);
GLOSSEL_API int mvPendingEvents(void);

/* Takes and gives back the lock on the OpenGL context shared with the
 * engine: call mvGrabKelvoGL before drawing into a window the engine also
 * paints and mvReleaseKelvoGL afterwards.  Never hold it while sending a
 * show-frame or view control. */
GLOSSEL_API int mvGrabKelvoGL(void);
GLOSSEL_API int mvReleaseKelvoGL(void);

/* ---- controls ----
 * A control names the movie; its playback does the work.  The command
 * controls answer the command's status (0) with mvErrno 0, or -1 with
 * MV_ERR_BAD_ID when the movie has no playback; there the getters answer
 * 0 and the setters do nothing. */

GLOSSEL_API int mvPlay(mvID movie);
GLOSSEL_API int mvStop(mvID movie);
GLOSSEL_API int mvSetCurrentFrame(mvID movie, int frame);
GLOSSEL_API int mvScrubCurrentFrame(mvID movie, int frame);
GLOSSEL_API int mvShowCurrentFrame(mvID movie);
GLOSSEL_API int mvResizeOpenGLWindow(Display *display, Window window, GLXContext context);
/* lowerLeft 0: y counts from the window's top to the view's top. */
GLOSSEL_API int mvSetViewOffset(mvID movie, int x, int y, int lowerLeft);
GLOSSEL_API int mvSetViewSize(mvID movie, int width, int height);
GLOSSEL_API int mvSetViewBackground(mvID movie, unsigned short red, unsigned short green, unsigned short blue);
GLOSSEL_API int mvSetPlayLoopMode(mvID movie, int mode);
GLOSSEL_API int mvSetPlayLoopLimit(mvID movie, int limit);
GLOSSEL_API int mvSetPlayLoopCount(mvID movie, int count);
/* Speed 0 pauses: no frame advances and no sound is written. */
GLOSSEL_API int mvSetPlaySpeed(mvID movie, double speed);
GLOSSEL_API int mvSetPlayEveryFrame(mvID movie, int flag);
GLOSSEL_API int mvSetEnableAudio(mvID movie, int flag);

GLOSSEL_API int mvGetCurrentFrame(mvID movie);
GLOSSEL_API int mvGetStartFrame(mvID movie);
GLOSSEL_API int mvGetEndFrame(mvID movie);
GLOSSEL_API void mvSetStartFrame(mvID movie, int frame);
GLOSSEL_API void mvSetEndFrame(mvID movie, int frame);
GLOSSEL_API void mvGetViewOffset(mvID movie, int *x, int *y, int lowerLeft);
GLOSSEL_API void mvQueryViewOffset(mvID movie, int x, int y, int *originX, int *originY, int lowerLeft);
GLOSSEL_API void mvGetViewSize(mvID movie, int *width, int *height);
GLOSSEL_API void mvQueryViewSize(mvID movie, int width, int height, int *shownWidth, int *shownHeight);
GLOSSEL_API void mvGetViewBackground(mvID movie, unsigned short *red, unsigned short *green, unsigned short *blue);
GLOSSEL_API int mvGetPlayLoopMode(mvID movie);
GLOSSEL_API int mvGetPlayLoopLimit(mvID movie);
GLOSSEL_API int mvGetPlayLoopCount(mvID movie);
GLOSSEL_API double mvGetPlaySpeed(mvID movie);
GLOSSEL_API int mvGetPlayEveryFrame(mvID movie);
GLOSSEL_API int mvGetEnableAudio(mvID movie);
/* 0 and the measured frames per second, or -1 before one was measured. */
GLOSSEL_API int mvGetActualFrameRate(mvID movie, double *rate);
/* The movie whose audio rate sets the device's output rate (7: none). */
GLOSSEL_API void mvSetPrimaryAudio(mvID movie);
GLOSSEL_API mvID mvGetPrimaryAudio(void);
GLOSSEL_API void mvSetFrameDisplay(int flag);
GLOSSEL_API int mvGetFrameDisplay(void);
GLOSSEL_API void mvSetSlowThreshold(double threshold);
GLOSSEL_API double mvGetSlowThreshold(void);

#ifdef __cplusplus
}
#endif

#endif
