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

#ifdef __cplusplus
}
#endif

#endif
