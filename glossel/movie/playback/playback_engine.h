/* The movie library's playback engine inside: the playback record and its
 * list, the engine's threads (main playback thread, file-input thread)
 * and their command channel, the process-wide state words, the frame
 * bounds and scrubbing, and the sample-rate converters of play speeds
 * other than 1.  Exported for the library's own parts and white-box
 * tests; applications use glossel/movie/playback.h.
 *
 * The engine's "processes" are threads of the platform's share-group
 * layer; where one would be ended by a signal, it is stopped and joined.
 *
 * Status calls return 0, or -1 with mvErrno set. */
#ifndef GLOSSEL_MOVIE_PLAYBACK_PLAYBACK_ENGINE_H
#define GLOSSEL_MOVIE_PLAYBACK_PLAYBACK_ENGINE_H

#include "glossel/audio/audio.h"
#include "glossel/glossel_api.h"
#include "glossel/movie/movie_objects.h"
#include "glossel/movie/playback.h"

#include <sys/select.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ussema;

/* Channels a converter state record holds. */
#define MV_PB_MAX_CHANNELS 16

/* The rate converters' memory: each channel's last input sample. */
typedef struct mvPBResampleState {
  int last[MV_PB_MAX_CHANNELS];
} mvPBResampleState;

/* The primary-audio word when no movie is primary. */
#define MV_PB_NO_PRIMARY 7

/* One playback: a movie bound to a window and an OpenGL context. */
typedef struct mvPlayback {
  int id;
  mvID movie;
  mvID audioTrack;
  mvID imageTrack;
  int hasAudio;
  int isMPEG1;
  int imageWidth, imageHeight;
  float imageRate;
  int frameCount;
  int loopMode;
  int audioChannels;
  int sampleBytes;
  int audioRate;
  int samplesPerFrame;
  int frameSamples;
  void *videoBuffer;
  int videoBufferSize;
  void *audioBuffer;
  int audioBufferSize;
  void *resampledBuffer;
  int resampledSize;
  int rateWindowStart, framesInWindow;
  int currentFrame;
  int startFrame, endFrame;
  int displayedFrame;
  int audioFrame;
  int pendingError;
  ALportHandle audioPort;
  struct ussema *runGate;
  struct ussema *timerSignal;
  int timerFD;
  struct ussema *frameRequest;
  int requestFD;
  struct ussema *frameReady;
  int readyFD;
  int audioEnabled;
  int loopLimit, loopCount;
  double speed;
  double measuredRate;
  int frameDelay;
  int outputSamples;
  int everyFrame;
  int pacingProcess;
  int playing;
  int stopPending;
  int haltRequest, freezeRequest;
  int requestOutstanding;
  int stopDeferred;
  Window window;
  Display *display;
  GLXContext context;
  unsigned short windowWidth, windowHeight;
  short viewOffsetX, viewOffsetY;
  unsigned short viewWidth, viewHeight;
  short originX, originY;
  unsigned short shownWidth, shownHeight;
  unsigned short backgroundRed, backgroundGreen, backgroundBlue;
  double zoom;
  mvPBResampleState resample8, resample16;
  int gateTaken; /* the run gate is closed; the next play opens it once */
  volatile int atGate; /* the pacing thread waits at (or passes) the run gate */
  struct mvPlayback *previous, *next;
} mvPlayback;

/* The command record exchanged with the main playback thread. */
typedef struct mvPBCommand {
  int number;
  mvPlayback *playback;
  int args[4];
} mvPBCommand;

/* ---- process-wide state words ---- */

GLOSSEL_API extern int __mvPB_HasMoskel;
GLOSSEL_API extern int __mvPB_HasRGB;
GLOSSEL_API extern volatile int __mvPB_PlaybackInitialized;
GLOSSEL_API extern volatile int __mvPB_FileIOInitialized;
GLOSSEL_API extern mvPBCommand __mvPB_NextCmd;
GLOSSEL_API extern int __mvPB_CmdStatus;
GLOSSEL_API extern int __mvPB_FileIOThreadID;
GLOSSEL_API extern int __mvPB_GrabGLStatus;
GLOSSEL_API extern mvID __mvPB_PrimaryAudio;
GLOSSEL_API extern struct ussema *__mvPB_CmdSem;
GLOSSEL_API extern struct ussema *__mvPB_CmdWaitSem;
GLOSSEL_API extern struct ussema *__mvPB_CmdLock;
GLOSSEL_API extern struct ussema *__mvPB_FileIOCmdSem;
GLOSSEL_API extern int __mvPB_FileIOCmdFD;
GLOSSEL_API extern fd_set __mvPB_FileIOFDSet;
GLOSSEL_API extern fd_set __mvPB_FileIOFDSetCopy;
GLOSSEL_API extern int __mvPB_FileIOMaxFD;
GLOSSEL_API extern struct ussema *__mvPB_GLSem;

/* ---- set-up, threads and the command channel ---- */

/* Sets up the machinery in this order: the playback list, the exit
 * handler, the graphics probe, the command channel, the GL lock, the main
 * playback thread, the file-input thread.  The arguments are unused. */
GLOSSEL_API int __mvPB_InitOpenGLPlaybackGlobals(int a, int b, int c);
GLOSSEL_API int __mvPB_IsInitialized(void);
GLOSSEL_API int __mvPB_SystemHasMoskel(void);
GLOSSEL_API int __mvPB_SystemHasRGB(void);
GLOSSEL_API int __mvPB_PlaybackListInitialized(void);
GLOSSEL_API void __mvPB_GetPlaybackList(mvPlayback **list);
GLOSSEL_API int __mvPB_InitPlaybackThread(void);
GLOSSEL_API int __mvPB_KillPlaybackThread(void);
GLOSSEL_API int __mvPB_InitCmdFD(void);
GLOSSEL_API void __mvPB_DestroyCmd(void);
/* The exchange of a record already written into __mvPB_NextCmd: wakes
 * the main playback thread and returns the handler's status (the senders
 * hold the sender lock from writing the record to here). */
GLOSSEL_API int __mvPB_SendCommand(void);
GLOSSEL_API void __mvPB_MainPlaybackThread(void *unused);
GLOSSEL_API void __mvPBmain_DoCommand(void);
GLOSSEL_API int __mvPB_InitFileIOThread(void);
GLOSSEL_API int __mvPB_KillFileIOThread(void);
GLOSSEL_API void __mvPB_FileIOThread(void *unused);
GLOSSEL_API void __mvPB_SetNewMovie(mvPlayback *playback);
GLOSSEL_API mvPlayback *__mvPB_GetNewMovie(void);
GLOSSEL_API int __mvPB_RemoveFromFileIO(mvPlayback *playback);
GLOSSEL_API void __mvPB_DestroyPlaybackGlobals(void);
GLOSSEL_API void __mvPB_DestroyAllPlaybacks(void);
GLOSSEL_API int __mvPB_InitGLLock(void);
GLOSSEL_API void __mvPB_DestroyGLLock(void);
GLOSSEL_API int __mvPB_GetGrabGLStatus(void);

/* ---- command handlers run by the main playback thread ---- */

GLOSSEL_API int __mvPBmain_SetLoopMode(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetLoopLimit(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetLoopCount(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetEnableAudio(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_AddPlayback(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_RemovePlayback(mvPBCommand *cmd);
/* The key frame nearest to frame f (not itself a key frame), within 30
 * frames either way and inside 0 to the track's last frame; f when none. */
GLOSSEL_API int __mvPBmain_NearestKeyFrame(mvPlayback *playback, int f);

GLOSSEL_API int __mvPBmain_SetFrame(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_ScrubFrame(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetSpeed(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetSyncTimeBase(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_Play(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_Stop(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetViewOffset(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetViewSize(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_SetViewBackground(mvPBCommand *cmd);
GLOSSEL_API int __mvPBmain_ShowFrame(mvPBCommand *cmd);
/* Command 4: the record's playback field carries the display, window and
 * context (no playback of the list). */
GLOSSEL_API int __mvPBmain_ResizeWindow(mvPBCommand *cmd);
GLOSSEL_API void __mvPBmain_RequestNextFrame(mvPlayback *playback);
GLOSSEL_API void __mvPBmain_HaltTimer(mvPlayback *playback);
GLOSSEL_API void __mvPBapi_FreezeTimer(mvPlayback *playback);
GLOSSEL_API void __mvPBmain_PaintBackground(mvPlayback *playback);
GLOSSEL_API void __mvPBmain_PaintFrame(mvPlayback *playback);
GLOSSEL_API void __mvPBmain_Paint(mvPlayback *playback);
GLOSSEL_API double __mvPBapi_CalcZoom(mvPlayback *playback, int width, int height);
GLOSSEL_API void __mvPBapi_CalcActualOrigin(mvPlayback *playback, int x, int y, int *originX, int *originY);
GLOSSEL_API void __mvPB_InitInstrument(mvPlayback *playback);
GLOSSEL_API void __mvPB_ClearInstrument(mvPlayback *playback);
GLOSSEL_API double __mvPB_GetSlowThreshold(void);
GLOSSEL_API extern int __mvPB_FrameDisplayFlag;
GLOSSEL_API extern int __mvPB_CheckInterval;

/* ---- playback instances ---- */

GLOSSEL_API int __mvPB_Create(mvPlayback **out);
GLOSSEL_API void __mvPB_Init(mvPlayback *playback, mvID movie, Display *display, Window window,
                             GLXContext context);
GLOSSEL_API int __mvPB_Close(mvPlayback *playback);
GLOSSEL_API int __mvPB_Destroy(mvPlayback *playback);
GLOSSEL_API int __mvPB_ID(mvPlayback *playback);
GLOSSEL_API int __mvPB_MovieHasAudio(mvPlayback *playback);
GLOSSEL_API int __mvPB_Find(int id, mvPlayback **out);
GLOSSEL_API int __mvPB_FindByMovieID(mvID movie, mvPlayback **out);
GLOSSEL_API int __mvPB_CloseHackForPublicAPI(mvMovie *movie);
GLOSSEL_API int __mvPBapi_RemovePlayback(mvPlayback *playback);
/* The freeing steps of a close; each skips what does not exist.  The
 * pacing thread is stopped where it waits and joined. */
GLOSSEL_API int __mvPB_FreeVideoBuffers(mvPlayback *playback);
GLOSSEL_API int __mvPB_FreeAudioBuffers(mvPlayback *playback);
GLOSSEL_API int __mvPB_FreeAudioPort(mvPlayback *playback);
GLOSSEL_API int __mvPB_KillTimerThread(mvPlayback *playback);
GLOSSEL_API int __mvPB_FreeSemaphores(mvPlayback *playback);
/* Reads the current frame into the video buffer (file-input thread, and
 * the main thread for a playback's first frame). */
GLOSSEL_API int __mvPBio_PrepareVideo(mvPlayback *playback);

/* ---- frame bounds and rates ---- */

/* Applies the play range and loop mode to *frame: -1 when playing stops
 * there, else 0. */
GLOSSEL_API int __mvPB_CheckBounds(mvPlayback *playback, int *frame);
/* count / |speed|, the fraction cut off (0 at speed 0). */
GLOSSEL_API int __mvPB_CalcSamplesFromSpeed(mvPlayback *playback, int count);

/* ---- pacing threads ---- */

GLOSSEL_API int __mvPB_Open(mvPlayback *playback);
GLOSSEL_API int __mvPB_InitVideoBuffers(mvPlayback *playback);
GLOSSEL_API int __mvPB_InitAudioBuffers(mvPlayback *playback);
GLOSSEL_API int __mvPB_InitAudioPort(mvPlayback *playback);
GLOSSEL_API int __mvPB_StartNewTimerThread(mvPlayback *playback);
GLOSSEL_API void __mvPB_TimerThread(void *playback);
GLOSSEL_API void __mvPB_AudioThread(void *playback);
/* Moves the current frame n frames the way the speed goes, applies the
 * bounds and ticks the main thread: -1 when playing stops there. */
GLOSSEL_API int __mvPBaud_NextFrame(mvPlayback *playback, int n);
GLOSSEL_API int __mvPBaud_PrepareAudio(mvPlayback *playback);
/* Frame delay = 1,000,000 / (image rate x |speed|) + 0.5 microseconds; 0
 * (a pause) at speed 0. */
GLOSSEL_API void __mvPB_CalcDelayFromSpeed(mvPlayback *playback);
GLOSSEL_API int __mvPB_InitResampledAudioBuffer(mvPlayback *playback);
GLOSSEL_API void __mvPB_ClearFileIORequests(mvPlayback *playback);

/* ---- sample-rate converters (step = |speed|) ---- */

GLOSSEL_API int __mvInterpolate16Poly1(const short *input, short *output, int inFrames, int outFrames, int channels,
                                       mvPBResampleState *state, float step);
GLOSSEL_API int __mvDecimate16Poly1(const short *input, short *output, int inFrames, int outFrames, int channels,
                                    mvPBResampleState *state, float step);
GLOSSEL_API int __mvInterpolate8Poly1(const signed char *input, signed char *output, int inFrames, int outFrames,
                                      int channels, mvPBResampleState *state, float step);
GLOSSEL_API int __mvDecimate8Poly1(const signed char *input, signed char *output, int inFrames, int outFrames,
                                   int channels, mvPBResampleState *state, float step);

/* ---- events (the engine's side) ---- */

/* Queues an event of kind bit (2, 4, 8, 16) for the playback when the bit
 * is in the select mask and the queue exists; -1 when it cannot grow. */
GLOSSEL_API int __mvEV_SendEvent(mvPlayback *playback, int kind);
GLOSSEL_API void __mvEV_DestroyEventQueue(void);
GLOSSEL_API void __mvEV_DestroyAllEvents(void);
/* Makes the queue if needed and answers its descriptor; -1 on failure. */
GLOSSEL_API int __mvPB_GetAppFD(void);

#ifdef __cplusplus
}
#endif

#endif
