/* The movie library's public C interface: object ids and the error state.
 *
 * Movies and their tracks are handed out as integer ids (mvID), never as
 * pointers.  A call that fails returns -1 (or a null pointer, or 0 where it
 * returns a size or a flag) and leaves the reason in mvErrno: a system
 * error number below 1000, or one of the library's codes (mvErrorCode).
 * mvErrno means something only right after a call has reported a failure;
 * no call clears it on success.  Some failures also write a text naming
 * what they were about into __mvErrorDetail.
 *
 * Ids, codes and counts are 32-bit int.  Parameter lists (dmParamList) come
 * from the digital-media parameter library, glossel/movie/dmedia.h. */
#ifndef GLOSSEL_MOVIE_MOVIE_H
#define GLOSSEL_MOVIE_MOVIE_H

#include "glossel/glossel_api.h"
#include "glossel/movie/dmedia.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A movie, audio track or image track: 10 x serial + kind, where the kind
 * (last decimal digit) is 1 for a movie, 2 for an audio track, 3 for an
 * image track.  Ids are never reused within a process. */
typedef int mvID;

/* The library's own error codes (values of mvErrno from 1000 up). */
typedef enum mvErrorCode {
  MV_ERR_BAD_ID = 1001,              /* no object with this id */
  MV_ERR_BAD_FILE = 1003,            /* not a readable movie file, or a damaged one */
  MV_ERR_NO_MEMORY = 1004,           /* out of memory, or a parameter-list operation failed */
  MV_ERR_UNSUPPORTED = 1007,         /* feature not supported */
  MV_ERR_IO = 1008,                  /* input or output not possible */
  MV_ERR_NO_TRACK = 1009,            /* the movie has no track of this medium */
  MV_ERR_CANNOT_ADD_TRACK = 1010,    /* a track of this medium cannot be added */
  MV_ERR_FRAME_RANGE = 1011,         /* frame number out of range */
  MV_ERR_BAD_COMPRESSION = 1012,     /* unknown compression scheme */
  MV_ERR_CANNOT_PASTE = 1014,        /* frames cannot be pasted between these tracks */
  MV_ERR_CANNOT_OPTIMIZE = 1015,     /* movie cannot be optimized into this destination */
  MV_ERR_NO_QT_IMAGE = 1016,         /* movie cannot be written as QuickTime */
  MV_ERR_NO_CODEC_HOOKS = 1017,      /* codec hooks missing */
  MV_ERR_AUDIO_PARAMS = 1018,        /* audio track parameters missing or invalid */
  MV_ERR_IMAGE_PARAMS = 1019,        /* image track parameters missing or invalid */
  MV_ERR_MOVIE_PARAMS = 1020,        /* movie parameters missing or invalid */
  MV_ERR_MEM_POSITION = 1021,        /* position outside a memory stream */
  MV_ERR_COMPRESSION_LIBRARY = 1022, /* the compression library reported an error */
  MV_ERR_NO_RGBX = 1023,             /* an image frame's packing has no RGBX reading */
  MV_ERR_USER_PARAM_TYPE = 1024,     /* a registered user parameter is not a string */
  MV_ERR_PARAM_TYPE = 1025           /* a parameter has the wrong type */
} mvErrorCode;

/* The library's last error: a system error number (< 1000) or an
 * mvErrorCode.  One word for the whole process (the playback processes
 * report into it too); read and written atomically. */
GLOSSEL_API extern int mvErrno;

/* NUL-terminated text naming what the last detailed failure was about
 * (compression library messages, QuickTime reader errors, the names of
 * parameters of the wrong type).  Longer texts are cut to 127 characters. */
GLOSSEL_API extern char __mvErrorDetail[128];

/* Returns mvErrno. */
GLOSSEL_API int mvGetErrno(void);

/* A text for an error number: the system's text (strerror) below 1000,
 * copied into a buffer of the calling thread that the thread's next call
 * reuses; else the fixed text "Unknown movie library error" (static).  The
 * detail text is not part of it. */
GLOSSEL_API const char *mvGetErrorStr(int code);

/* ---- movies, tracks and their parameters ---- */

/* Names of the movie parameters (FILE_FORMAT, LOOP_MODE enum; LOOP_LIMIT,
 * OPTIMIZED int; TITLE, COMMENT string) and of the track parameters the
 * library keeps beside the DM_ descriptions. */
#define MV_FILE_FORMAT "FILE_FORMAT"
#define MV_LOOP_MODE "LOOP_MODE"
#define MV_LOOP_LIMIT "LOOP_LIMIT"
#define MV_OPTIMIZED "OPTIMIZED"
#define MV_TITLE "TITLE"
#define MV_COMMENT "COMMENT"
#define MV_TRACK_LENGTH "TRACK_LENGTH"
#define MV_SMPTE_START "SMPTE_START"
#define MV_DEFAULT_VOL "DEFAULT_VOL"
#define MV_IMAGE_CSIZE "MV_IMAGE_CSIZE"
#ifndef MV_KEY_FRAME
#define MV_KEY_FRAME "MV_KEY_FRAME"
#endif

/* Values of FILE_FORMAT. */
typedef enum mvFileFormat {
  MV_FORMAT_MOVI1 = 0,    /* own format version 1 */
  MV_FORMAT_MOVI = 1,     /* own format, version 1 or 2 as read */
  MV_FORMAT_MOVI3 = 2,    /* own format version 3 */
  MV_FORMAT_QT = 3,       /* QuickTime */
  MV_FORMAT_MPEG1 = 6     /* MPEG-1: never written */
} mvFileFormat;

/* Values of LOOP_MODE. */
#define MV_LOOP_NONE 0
#define MV_LOOP_CONTINUOUSLY 1
#define MV_LOOP_SWINGING 2

/* 1 when the file, descriptor (from its current position, which is kept)
 * or memory region holds a movie the library can read, else 0. */
GLOSSEL_API int mvIsMovieFile(const char *name);
GLOSSEL_API int mvIsMovieFD(int fd);
GLOSSEL_API int mvIsMovieMem(void *address, int length);

/* Create an empty movie from params (FILE_FORMAT, LOOP_LIMIT, LOOP_MODE
 * and OPTIMIZED required); acceptedParams, when not null, receives a copy
 * of every parameter taken over.  mvCreateFile makes or empties the file
 * (mode 0644).  0, or -1 with mvErrno; a failure gives no id. */
GLOSSEL_API int mvCreateFile(const char *name, dmParamList *params, dmParamList *acceptedParams, mvID *movie);
GLOSSEL_API int mvCreateFD(int fd, dmParamList *params, dmParamList *acceptedParams, mvID *movie);
GLOSSEL_API int mvCreateMem(void *address, int length, dmParamList *params, dmParamList *acceptedParams,
                            mvID *movie);
/* Open the movie in a file (open(2) flags, 0 = read only), a descriptor
 * (from its current position) or a memory region. */
GLOSSEL_API int mvOpenFile(const char *name, int flags, mvID *movie);
GLOSSEL_API int mvOpenFD(int fd, mvID *movie);
GLOSSEL_API int mvOpenMem(void *address, int length, mvID *movie);
/* Writes the movie when it has changes not in its file. */
GLOSSEL_API int mvWrite(mvID movie);
/* Writes the movie when it has changes, then frees it with its tracks;
 * the id stays dead. */
GLOSSEL_API int mvClose(mvID movie);
/* Copies source into the empty destination with each image frame's sound
 * just before it; OPTIMIZED becomes 1. */
GLOSSEL_API int mvOptimize(mvID source, mvID destination);
/* The first track of that medium (DM_IMAGE, DM_AUDIO). */
GLOSSEL_API int mvFindTrackByMedium(mvID movie, int medium, mvID *track);

/* The object's own parameter list (movie, audio track, image track); do
 * not destroy it.  Null with MV_ERR_BAD_ID for an unknown id. */
GLOSSEL_API dmParamList *mvGetParams(mvID id);
GLOSSEL_API int mvSetParams(mvID id, dmParamList *params, dmParamList *acceptedParams);
/* FILE_FORMAT = format, LOOP_LIMIT 0, LOOP_MODE 0, OPTIMIZED 0. */
GLOSSEL_API int mvSetMovieDefaults(dmParamList *params, int format);
/* Frames of a track (or the TRACK_LENGTH of a movie's list); -1 with
 * MV_ERR_BAD_ID. */
GLOSSEL_API int mvGetTrackTotalLength(mvID id);
/* Registers a string parameter that movies, tracks and frames keep. */
GLOSSEL_API int mvAddUserParam(const char *name);

/* Typed getters: 0, NULL or 0.0 (mvErrno MV_ERR_BAD_ID) for an id that
 * names nothing.  Strings stay the object's list's. */
GLOSSEL_API int mvGetFileFormat(mvID movie);
GLOSSEL_API int mvGetLoopMode(mvID movie);
GLOSSEL_API int mvGetLoopLimit(mvID movie);
GLOSSEL_API const char *mvGetTitle(mvID movie);
GLOSSEL_API const char *mvGetComment(mvID movie);
GLOSSEL_API int mvGetOptimized(mvID movie);
GLOSSEL_API int mvGetTrackLength(mvID track);
GLOSSEL_API int mvGetTrackMedium(mvID track);
GLOSSEL_API const char *mvGetTrackSMPTEStart(mvID track);
GLOSSEL_API int mvGetImageWidth(mvID track);
GLOSSEL_API int mvGetImageHeight(mvID track);
GLOSSEL_API double mvGetImageRate(mvID track);
GLOSSEL_API const char *mvGetImageCompression(mvID track);
GLOSSEL_API int mvGetImageInterlacing(mvID track);
GLOSSEL_API int mvGetImagePacking(mvID track);
GLOSSEL_API int mvGetImageOrientation(mvID track);
GLOSSEL_API int mvGetAudioFormat(mvID track);
GLOSSEL_API int mvGetAudioWidth(mvID track);
GLOSSEL_API double mvGetAudioRate(mvID track);
GLOSSEL_API int mvGetAudioChannels(mvID track);
GLOSSEL_API const char *mvGetAudioCompression(mvID track);
GLOSSEL_API double mvGetDefaultVol(mvID track);

/* Typed setters: mvSetParams with a one-element list. */
GLOSSEL_API int mvSetLoopMode(mvID movie, int mode);
GLOSSEL_API int mvSetLoopLimit(mvID movie, int limit);
GLOSSEL_API int mvSetTitle(mvID movie, const char *title);
GLOSSEL_API int mvSetComment(mvID movie, const char *comment);
GLOSSEL_API int mvSetTrackSMPTEStart(mvID track, const char *start);
GLOSSEL_API int mvSetImageRate(mvID track, double rate);
GLOSSEL_API int mvSetDefaultVol(mvID track, double volume);

/* Adds a track of medium DM_IMAGE or DM_AUDIO (else MV_ERR_CANNOT_ADD_TRACK;
 * also for an eleventh track). */
GLOSSEL_API int mvAddTrack(mvID movie, int medium, dmParamList *params, dmParamList *acceptedParams,
                           mvID *track);
/* Deletes the track's frames and destroys it. */
GLOSSEL_API int mvRemoveTrack(mvID movie, mvID track);

/* Frame editing.  Image frames are in the track's packing, pixel words
 * most significant byte first; audio samples of two bytes or more are in
 * host order.  Reads fail with MV_ERR_IO, writing nothing, when
 * bufferSize bytes cannot hold the frames; mvInsertFrames does not look at
 * its bufferSize. */
GLOSSEL_API int mvDeleteFrames(mvID track, int first, int count);
GLOSSEL_API int mvInsertFrames(mvID track, int first, int count, int bufferSize, void *buffer);
GLOSSEL_API int mvReadFrames(mvID track, int first, int count, int bufferSize, void *buffer);
/* Copies count frames of source from sourceFirst before destinationFirst
 * of destination: as stored when OKForCompressedPaste, else decoded. */
GLOSSEL_API int mvPasteFrames(mvID source, int sourceFirst, int count, mvID destination, int destinationFirst);
/* 1 when frames of source may be copied into destination as stored. */
GLOSSEL_API int OKForCompressedPaste(mvID source, mvID destination);
/* The frame of track `to` that plays with frame `frame` of track `from`;
 * beyond the end of `to`: its length, with MV_ERR_FRAME_RANGE. */
GLOSSEL_API int mvMapBetweenTracks(mvID from, mvID to, int frame, int *mapped);

/* Stored (compressed) image frames. */
GLOSSEL_API int mvGetCompressedImageSize(mvID track, int frame);
GLOSSEL_API int mvInsertCompressedImage(mvID track, int frame, int size, void *buffer);
GLOSSEL_API int mvReadCompressedImage(mvID track, int frame, int bufferSize, void *buffer);

/* Bytes an uncompressed paste moves at a time (100000). */
GLOSSEL_API extern int goodChunkSize;

#ifdef __cplusplus
}
#endif

#endif
