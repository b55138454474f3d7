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

#ifdef __cplusplus
}
#endif

#endif
