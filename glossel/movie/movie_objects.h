/* The movie library's object records and their internal entries, exported
 * for the library's own parts (file readers and writers, playback): the
 * movie record (__mvMV_), the generic track layer (__mvT_ and the frame
 * parameter calls), audio tracks (__mvAT_) and image tracks (__mvIT_), the
 * format sniffer and the open and create steps on a stream.
 *
 * Status calls return 0, or -1 with mvErrno set. */
#ifndef GLOSSEL_MOVIE_MOVIE_OBJECTS_H
#define GLOSSEL_MOVIE_MOVIE_OBJECTS_H

#include "glossel/glossel_api.h"
#include "glossel/movie/movie.h"
#include "glossel/movie/movie_codec.h"
#include "glossel/movie/movie_internal.h"
#include "glossel/movie/movie_storage.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reasons of __mvMV_NeedsUpdate. */
#define MV_UPDATE_PARAMS 10 /* parameters changed: dirty */
#define MV_UPDATE_FRAMES 11 /* frames changed: dirty, OPTIMIZED 0 */

/* One open movie, registered in the movie map from construction to close. */
typedef struct mvMovie {
  mvID id;             /* kind 1 */
  dmParamList *params; /* the movie's own list */
  mvStream *stream;    /* owned */
  mvFileSpace *space;  /* owned, over stream */
  mvIDSet tracks;      /* owned: the track ids, at most 10 */
  int startBlock;      /* owner word of the file's first block (offset 0, 4 bytes) */
  int dirSize;         /* bytes of the header and directory at the start of the file */
  int dirty;           /* changes not in the file */
  int mpeg1;           /* FILE_FORMAT was 6 at construction */
  int qt;              /* FILE_FORMAT was 3 at construction */
} mvMovie;

/* One sound stream of a movie: runs of frames in its directory. */
typedef struct mvAudioTrack {
  mvID id;             /* kind 2 */
  mvMovie *movie;      /* null: no movie is told of changes */
  mvStream *stream;
  mvFileSpace *space;
  mvDirList *dir;      /* owned */
  dmParamList *params; /* owned */
  int frameSize;       /* bytes of one sample frame */
  mvCodec *codec;      /* null for "Uncompressed Audio" */
  int mpeg1;
  int fileLength;      /* MPEG-1 only */
  int format;          /* DM_AUDIO_FORMAT */
  int width;           /* bits a sample */
  int channels;
} mvAudioTrack;

/* One picture stream of a movie: one directory entry a frame. */
typedef struct mvImageTrack {
  mvID id;                   /* kind 3 */
  mvMovie *movie;
  mvStream *stream;
  mvFileSpace *space;
  mvDirList *dir;            /* owned */
  dmParamList *params;       /* owned */
  dmParamList *virtualFormat; /* owned: the format with "Uncompressed Video" */
  mvCodec *codec;            /* null for "Uncompressed Video" */
  int frameSize;             /* bytes of one uncompressed frame */
  int compressedCapacity;
  void *compressed;          /* scratch for one stored frame */
  int lastDecoded;           /* the last frame a read left in its destination; -1 */
  int mpeg1;
  int mpeg1Skip;
  int fileLength;            /* MPEG-1 only */
  int qt;
  int packing;
  int conversionCapacity;
  void *conversion;
  int interlacing;
  int reorderCapacity;
  void *reorder;
  int orientation;
} mvImageTrack;

/* ---- the movie record ---- */

GLOSSEL_API int __mvMV_Create(mvStream *stream, dmParamList *params, dmParamList *acceptedParams, mvMovie **out);
/* Writes the movie when dirty (a failing write keeps it), then frees it
 * with its tracks and its stream. */
GLOSSEL_API int __mvMV_Destroy(mvMovie *movie);
GLOSSEL_API int __mvMV_Find(mvID id, mvMovie **out);
GLOSSEL_API int __mvMV_AddTrack(mvMovie *movie, int medium, dmParamList *params, dmParamList *acceptedParams,
                                mvID *track);
GLOSSEL_API int __mvMV_RemoveTrack(mvMovie *movie, mvID track);
GLOSSEL_API int __mvMV_FindTrackByMedium(mvMovie *movie, int medium, mvID *track);
GLOSSEL_API int __mvMV_SetParams(mvMovie *movie, dmParamList *params, dmParamList *acceptedParams);
GLOSSEL_API dmParamList *__mvMV_GetParams(mvMovie *movie);
GLOSSEL_API int __mvMV_GetTrackTotalLength(mvMovie *movie);
/* -1 for a null record. */
GLOSSEL_API mvID __mvMV_ID(mvMovie *movie);
GLOSSEL_API void __mvMV_NeedsUpdate(mvMovie *movie, int reason);
GLOSSEL_API int __mvMV_InitDone(mvMovie *movie);
GLOSSEL_API int __mvMV_IsMPEG1(mvMovie *movie);
GLOSSEL_API int __mvMV_IsQT(mvMovie *movie);
GLOSSEL_API void __mvMV_SetDirSize(mvMovie *movie, int size);
GLOSSEL_API int __mvMV_Write(mvMovie *movie);

/* The format kind of the stream's movie: 0, 1, 2 own format versions 1 to
 * 3, 3 QuickTime; MV_ERR_BAD_FILE when none matches.  Leaves the stream
 * at 0. */
GLOSSEL_API int __mvSniffFormat(mvStream *stream, int *kind);
/* Sniffs and reads the movie; the stream becomes the movie's on success. */
GLOSSEL_API int __mvOpenOnStream(mvStream *stream, mvID *movie);
/* Constructs an empty movie on the stream, clean. */
GLOSSEL_API int __mvCreateOnStream(mvStream *stream, dmParamList *params, dmParamList *acceptedParams,
                                   mvID *movie);

/* ---- the track layer: a track id of either kind ---- */

GLOSSEL_API int __mvT_Destroy(mvID track);
GLOSSEL_API mvDirList *__mvT_DirList(mvID track);
GLOSSEL_API dmParamList *__mvT_GetParams(mvID track);
GLOSSEL_API dmParamList *__mvT_GetVirtualFormat(mvID track);
/* A frame run a reader found in the file; size 0 does nothing. */
GLOSSEL_API int __mvT_InitDirEntry(mvID track, int offset, int size, dmParamList *frameParams);
GLOSSEL_API int __mvT_Read2scompAudio(mvID track, int start, int count, int bufferSize, void *buffer);
GLOSSEL_API int __mvT_Read2scompAudioPlay(mvID track, int start, int count, int bufferSize, void *buffer,
                                          int *endOfStream);
/* 1 for every frame unless the compression is "Apple Animation" or "Apple
 * Video": then MV_KEY_FRAME of the frame's list. */
GLOSSEL_API int __mvT_IsKeyFrame(mvID track, int frame);
/* The image frame's own list (null for audio tracks and failures). */
GLOSSEL_API dmParamList *__mvGetFrameParams(mvID track, int frame);
GLOSSEL_API int __mvSetFrameParams(mvID track, int frame, dmParamList *params, dmParamList *acceptedParams);
/* File offset of the run holding frame; -1 with MV_ERR_FRAME_RANGE outside
 * the track. */
GLOSSEL_API int __mvFrameOffsetInFile(mvID track, int frame);
/* The audio frames that play during image frame frame. */
GLOSSEL_API int __mvAudioForImageFrame(mvID image, mvID audio, int frame, int *first, int *count);
/* One image frame as RGBX words, bottom line first (image tracks only:
 * MV_ERR_BAD_ID for any other id). */
GLOSSEL_API int __mvT_ReadRGBXImage(mvID track, int frame, int bufferSize, void *buffer);
GLOSSEL_API int __mvT_ReadRGBXImagePlay(mvID track, int frame, int level, int everyFrame, int bufferSize,
                                        void *buffer, int *endOfStream);

/* ---- audio tracks ---- */

GLOSSEL_API int __mvAT_Create(mvMovie *movie, mvStream *stream, mvFileSpace *space, dmParamList *params,
                              dmParamList *acceptedParams, mvAudioTrack **out);
GLOSSEL_API int __mvAT_Destroy(mvAudioTrack *track);
GLOSSEL_API int __mvAT_Find(mvID id, mvAudioTrack **out);
GLOSSEL_API mvID __mvAT_ID(mvAudioTrack *track);
GLOSSEL_API dmParamList *__mvAT_GetParams(mvAudioTrack *track);
GLOSSEL_API dmParamList *__mvAT_GetVirtualFormat(mvAudioTrack *track);
GLOSSEL_API mvDirList *__mvAT_DirList(mvAudioTrack *track);
GLOSSEL_API int __mvAT_IsMPEG1(mvAudioTrack *track);
GLOSSEL_API int __mvAT_GetTrackTotalLength(mvAudioTrack *track);
GLOSSEL_API int __mvAT_SetParams(mvAudioTrack *track, dmParamList *params, dmParamList *acceptedParams);
/* A run of size / frame size frames stored at offset. */
GLOSSEL_API int __mvAT_InitDirEntry(mvAudioTrack *track, int offset, int size, dmParamList *frameParams);
GLOSSEL_API int __mvAT_InsertFrames(mvAudioTrack *track, int start, int count, const void *buffer);
GLOSSEL_API int __mvAT_DeleteFrames(mvAudioTrack *track, int start, int count);
GLOSSEL_API int __mvAT_ReadFrames(mvAudioTrack *track, int start, int count, int bufferSize, void *buffer);
/* As __mvAT_ReadFrames, unsigned samples turned into two's complement. */
GLOSSEL_API int __mvAT_Read2scompAudio(mvAudioTrack *track, int start, int count, int bufferSize, void *buffer);
GLOSSEL_API int __mvAT_Read2scompAudioPlay(mvAudioTrack *track, int start, int count, int bufferSize,
                                           void *buffer, int *endOfStream);
GLOSSEL_API int __mvAT_UpdateLength(mvAudioTrack *track);
GLOSSEL_API int __mvAT_CopyFormat(dmParamList *from, dmParamList *to);
/* MPEG-1 tracks: the frames of the stream, counted from the block of 1152
 * holding the last known frame (not stored in TRACK_LENGTH). */
GLOSSEL_API int __mvAT_MPEG1TotalLength(mvAudioTrack *track);
/* count frames from start decoded into buffer (count x frame size bytes). */
GLOSSEL_API int __mvAT_MPEG1ReadFrames(mvAudioTrack *track, int start, int count, int bufferSize, void *buffer);
/* The playback reader: silence and the end flag before the start and once
 * the stream has ended (bufferSize bytes zeroed); TRACK_LENGTH grows to
 * the last frame decoded + 1. */
GLOSSEL_API int __mvAT_MPEG1ReadFramesPlay(mvAudioTrack *track, int start, int count, int bufferSize, void *buffer,
                                           int *endOfStream);

/* ---- image tracks ---- */

GLOSSEL_API int __mvIT_Create(mvMovie *movie, mvStream *stream, mvFileSpace *space, dmParamList *params,
                              dmParamList *acceptedParams, mvImageTrack **out);
GLOSSEL_API int __mvIT_Destroy(mvImageTrack *track);
GLOSSEL_API int __mvIT_Find(mvID id, mvImageTrack **out);
GLOSSEL_API mvID __mvIT_ID(mvImageTrack *track);
GLOSSEL_API dmParamList *__mvIT_GetParams(mvImageTrack *track);
GLOSSEL_API dmParamList *__mvIT_GetVirtualFormat(mvImageTrack *track);
GLOSSEL_API mvDirList *__mvIT_DirList(mvImageTrack *track);
GLOSSEL_API int __mvIT_IsMPEG1(mvImageTrack *track);
GLOSSEL_API int __mvIT_DirCount(mvImageTrack *track, int *n);
GLOSSEL_API int __mvIT_GetTrackTotalLength(mvImageTrack *track);
GLOSSEL_API int __mvIT_SetParams(mvImageTrack *track, dmParamList *params, dmParamList *acceptedParams);
GLOSSEL_API int __mvIT_InitDirEntry(mvImageTrack *track, int offset, int size, dmParamList *frameParams);
GLOSSEL_API int __mvIT_InsertFrames(mvImageTrack *track, int start, int count, void *buffer);
GLOSSEL_API int __mvIT_InsertCompressedFrame(mvImageTrack *track, int frame, int size, const void *data);
GLOSSEL_API int __mvIT_DeleteFrames(mvImageTrack *track, int start, int count);
GLOSSEL_API int __mvIT_ReadFrames(mvImageTrack *track, int start, int count, int bufferSize, void *buffer);
GLOSSEL_API int __mvIT_ReadCompressedFrame(mvImageTrack *track, int frame, int bufferSize, void *buffer);
/* 0 with MV_ERR_FRAME_RANGE outside the track. */
GLOSSEL_API int __mvIT_CompressedFrameSize(mvImageTrack *track, int frame);
/* Null with MV_ERR_FRAME_RANGE outside the track. */
GLOSSEL_API dmParamList *__mvIT_GetFrameParams(mvImageTrack *track, int frame);
GLOSSEL_API int __mvIT_SetFrameParams(mvImageTrack *track, int frame, dmParamList *params,
                                      dmParamList *acceptedParams);
GLOSSEL_API int __mvIT_CheckParamsPresent(dmParamList *params);
GLOSSEL_API int __mvIT_CheckParams(dmParamList *params, int forQuickTime);
GLOSSEL_API int __mvIT_CopyFormat(dmParamList *from, dmParamList *to);
GLOSSEL_API int __mvIT_UpdateLength(mvImageTrack *track);
GLOSSEL_API int __mvIT_EnsureBuffer(int size, int *capacity, void **buffer);
GLOSSEL_API int __mvIT_PrimeDecoder(mvImageTrack *track, int frame, int count, void *destination);
/* MPEG-1 tracks: the first frame number at which the stream ends, counted
 * from TRACK_LENGTH (not stored there). */
GLOSSEL_API int __mvIT_MPEG1TotalLength(mvImageTrack *track);
/* count pictures from start decoded into buffer, frame size bytes each. */
GLOSSEL_API int __mvIT_MPEG1ReadFrames(mvImageTrack *track, int start, int count, int bufferSize, void *buffer);

/* ---- RGBX frames of image tracks (the playback engine's pictures) ---- */

/* One frame as width x height RGBX words (red in bits 0-7, green 8-15,
 * blue 16-23), bottom line first, one progressive picture.  buffer must
 * hold width x height x 4 bytes (MV_ERR_IO otherwise, nothing written);
 * packings other than RGBX, grayscale, XRGB and 16-bit give MV_ERR_NO_RGBX. */
GLOSSEL_API int __mvIT_ReadRGBXImage(mvImageTrack *track, int frame, int bufferSize, void *buffer);
/* The playback engine's read: endOfStream receives 1 when an MPEG-1
 * stream ended, else 0; level is not looked at. */
GLOSSEL_API int __mvIT_ReadRGBXImagePlay(mvImageTrack *track, int frame, int level, int everyFrame, int bufferSize,
                                         void *buffer, int *endOfStream);
/* MPEG-1 pictures: -1 with MV_ERR_UNSUPPORTED until MPEG-1 tracks exist. */
GLOSSEL_API int __mvIT_MPEG1ReadRGBXImagePlay(mvImageTrack *track, int frame, int level, int everyFrame,
                                              int bufferSize, void *buffer, int *endOfStream);
/* Pixel conversions over width x height pixels in storage order. */
GLOSSEL_API void __mvIT_GrayToRGBX(int width, int height, const unsigned char *src, unsigned int *dst);
GLOSSEL_API void __mvIT_XRGB1555ToRGBX(int width, int height, const unsigned short *src, unsigned int *dst);
GLOSSEL_API void __mvIT_XRGBToRGBX(int width, int height, const unsigned int *src, unsigned int *dst);
GLOSSEL_API void __mvIT_InitGrayTable(void);
/* The stored frame src in the painting line order into dst: flipped
 * unless bottom line first, two fields woven into one picture. */
GLOSSEL_API void __mvIT_ReorderLines(mvImageTrack *track, const void *src, void *dst);

#ifdef __cplusplus
}
#endif

#endif
