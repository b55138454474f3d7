/* The movie library's storage layer, exported for the library's own parts:
 * byte streams (__mvS_), the file space manager of a movie file (__mvFM_),
 * the frame directory lists of tracks (__mvDL_) and the registry of user
 * parameters (__mvUP_).  Applications use glossel/movie/movie.h.
 *
 * Every call that reports a status returns 0 on success and -1 on failure
 * with mvErrno set: a system error number after a failed system call, else
 * one of the library's codes (MV_ERR_NO_MEMORY, MV_ERR_IO, ...). */
#ifndef GLOSSEL_MOVIE_MOVIE_STORAGE_H
#define GLOSSEL_MOVIE_MOVIE_STORAGE_H

#include "glossel/glossel_api.h"
#include "glossel/movie/dmedia.h"
#include "glossel/movie/movie_internal.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Per-frame parameter of image frames: non-zero for a key frame (int). */
#ifndef MV_KEY_FRAME
#define MV_KEY_FRAME "MV_KEY_FRAME"
#endif

/* ---- byte streams ---- */

/* Stream kinds. */
#define MV_STREAM_FD 5    /* a descriptor the caller owns */
#define MV_STREAM_FILE 6  /* a file the stream opened by name */
#define MV_STREAM_MEM 7   /* a memory region of the caller */
#define MV_STREAM_DUMMY 8 /* counts what would be written */

/* Bytes of each of the two read-cache windows. */
#define MV_STREAM_WINDOW 131072

struct ussema;

/* One stream.  Positions are stream-relative: a descriptor stream starts at
 * the position its descriptor had when the stream was made (base). */
typedef struct mvStream {
  int kind;              /* MV_STREAM_* (any other value: every call fails, MV_ERR_IO) */
  int mode;              /* 0 read only, 1 write only, 2 read-write */
  struct ussema *sema;   /* seek-and-read semaphore (descriptor kinds only) */
  int fd;                /* descriptor (descriptor kinds) */
  int64_t base;          /* file offset of stream position 0 */
  int cached;            /* non-zero while the read cache is on */
  unsigned char *windowA;
  int64_t offsetA;       /* stream offset of windowA's first byte */
  int heldA;             /* bytes windowA holds (short at the end of the file) */
  unsigned char *windowB;
  int64_t offsetB;       /* always offsetA + MV_STREAM_WINDOW once filled */
  int heldB;
  char *name;            /* the stream's copy of the file name (MV_STREAM_FILE) */
  unsigned char *memBase; /* memory region (MV_STREAM_MEM) */
  int memLength;
  int position;          /* current position (memory and counting streams) */
} mvStream;

/* Descriptor stream on the open descriptor fd; flags is not used, the
 * access mode is read from the descriptor.  The descriptor stays the
 * caller's. */
GLOSSEL_API int __mvS_CreateWithFD(int fd, int flags, mvStream **out);
/* Opens name with open(2) and flags (no creation mode) and makes a stream
 * that owns the descriptor. */
GLOSSEL_API int __mvS_CreateWithFile(const char *name, int flags, mvStream **out);
/* Stream over the caller's region of length bytes (it never grows). */
GLOSSEL_API int __mvS_CreateWithMem(void *base, int length, mvStream **out);
/* Counting stream: writes only advance the position; reads fail. */
GLOSSEL_API int __mvS_CreateDummy(mvStream **out);
/* Frees the stream (closing its descriptor only when it opened it); null is
 * ignored.  Always 0. */
GLOSSEL_API int __mvS_Destroy(mvStream *s);
/* Seeks: whence 0 from the start, 1 from the current position, 2 from the
 * end; stores the new position when newPosition is not null.  A memory
 * stream outside 0 .. length gives MV_ERR_MEM_POSITION. */
GLOSSEL_API int __mvS_Seek(mvStream *s, int offset, int whence, int *newPosition);
/* Reads exactly n bytes at the current position (a short read fails). */
GLOSSEL_API int __mvS_Read(mvStream *s, void *buffer, int n);
/* Writes exactly n bytes at the current position. */
GLOSSEL_API int __mvS_Write(mvStream *s, const void *buffer, int n);
/* Reads n bytes at stream offset as one step under the stream's semaphore,
 * from the read cache when it is on and n is at most MV_STREAM_WINDOW.  A
 * cached request reaching past the end of the file gives MV_ERR_IO; a
 * failed window fill fails the request with the read's error. */
GLOSSEL_API int __mvS_SeeknRead(mvStream *s, int offset, void *buffer, int n);
/* on = 1 switches the read cache on (descriptor kinds only; the windows
 * are made and filled from the start the first time), any other value off. */
GLOSSEL_API int __mvS_CacheFile(mvStream *s, int on);
/* The recorded access mode (0, 1, 2). */
GLOSSEL_API int __mvS_FileMode(mvStream *s);
/* Opens the resource fork of a named-file stream read-only: dir/.HSresource/
 * file, else dir/.resource/file. */
GLOSSEL_API int __mvS_OpenResourceFork(mvStream *s, mvStream **fork);
/* Makes the stream's semaphore in the shared arena. */
GLOSSEL_API int __mvS_CreateSema(mvStream *s);
/* Builds the fork path of name in folder into path (size bytes): the part
 * of name up to its last slash, folder, "/", the rest.  -1 with
 * ENAMETOOLONG when it does not fit (path is then empty). */
GLOSSEL_API int __mvS_ForkPath(const char *folder, const char *name, char *path, size_t size);

/* ---- file space manager ---- */

/* One block of the movie file. */
typedef struct mvFileBlock {
  int offset;   /* where it starts in the stream */
  int used;     /* bytes in use (0 when free) */
  int capacity; /* bytes of room, at least used */
  int *owner;   /* word outside the manager holding the offset (null when free) */
  int isFree;   /* 1 free, 0 in use */
} mvFileBlock;

typedef struct mvFileSpace {
  mvStream *stream;     /* not owned */
  mvFileBlock *blocks;  /* sorted by offset once loading has ended */
  int capacity;         /* rows allocated */
  int count;            /* rows used */
  int searchStart;      /* where the next free-block search begins */
} mvFileSpace;

/* Empty manager on stream (not owned). */
GLOSSEL_API int __mvFM_Create(mvStream *stream, mvFileSpace **out);
/* Frees the table and the record; null is ignored.  0. */
GLOSSEL_API int __mvFM_Destroy(mvFileSpace *space);
/* Begins loading the stored blocks.  0. */
GLOSSEL_API int __mvFM_InitStart(mvFileSpace *space);
/* Registers a stored block {offset, size} whose offset lives in *owner. */
GLOSSEL_API int __mvFM_InitBlock(mvFileSpace *space, int offset, int size, int *owner);
/* Ends loading: sorts the blocks and gives each the room up to the next.
 * MV_ERR_BAD_FILE when stored blocks overlap, lie before the start or
 * reach past the end of the stream (block 0 excepted from the last). */
GLOSSEL_API int __mvFM_InitDone(mvFileSpace *space);
/* A block of size bytes, reused or appended; its offset goes to *owner. */
GLOSSEL_API int __mvFM_Alloc(mvFileSpace *space, int size, int *owner);
/* Frees the block holding offset.  0. */
GLOSSEL_API int __mvFM_Free(mvFileSpace *space, int offset);
/* Copies n bytes of the stream from offset from to offset to. */
GLOSSEL_API int __mvFM_CopyData(mvFileSpace *space, int from, int to, int n);
/* Makes block 0 at least size bytes of room and sets its used size. */
GLOSSEL_API int __mvFM_EnsureDirSpace(mvFileSpace *space, int size);
/* The file's length: the last block's offset plus its capacity (0 empty). */
GLOSSEL_API int __mvFM_FileLength(mvFileSpace *space);
/* The manager's stream. */
GLOSSEL_API mvStream *__mvFM_Storage(mvFileSpace *space);
/* Always 1. */
GLOSSEL_API int __mvFM_SanityCheck(mvFileSpace *space);
/* Makes the table hold at least n rows. */
GLOSSEL_API int __mvFM_EnsureBlocksAvail(mvFileSpace *space, int n);
/* Sets the capacity of block 0 when it is the only block. */
GLOSSEL_API int __mvFM_ExpandOnlyBlock(mvFileSpace *space, int size);
/* Moves block 1's bytes to a new block and gives its room to block 0. */
GLOSSEL_API int __mvFM_MoveSecondBlock(mvFileSpace *space);
/* The index of the last block whose offset is not above offset.  0. */
GLOSSEL_API int __mvFM_FindBlock(mvFileSpace *space, int offset, int *index);

/* ---- frame directory lists ---- */

/* One stored run of frames. */
typedef struct mvDirEntry {
  int first;            /* first frame number */
  int count;            /* frames held */
  int offset;           /* stream offset (owner word of its block); -1 in sentinels */
  int size;             /* bytes; -1 in sentinels */
  dmParamList *params;  /* per-entry parameters; null in sentinels and while pendingKey is set */
  struct mvDirEntry *next;
  struct mvDirEntry *prev;
  int pendingKey;       /* 0, or 1 + v: params not made yet, to hold MV_KEY_FRAME v alone */
  int pooled;           /* 1 when the entry lives in the list's bulk chunks */
} mvDirEntry;

struct mvDirChunk;

typedef struct mvDirList {
  mvDirEntry *head;     /* sentinel before the first entry */
  mvDirEntry *end;      /* sentinel after the last; first = total frames */
  mvDirEntry *cursor;   /* never the head */
  mvFileSpace *space;   /* not owned */
  unsigned char *scratch;
  int scratchSize;
  struct mvDirChunk *chunks; /* bulk room for loaded entries, freed with the list */
  int reserve;               /* entries the next chunk is made for (0: the default) */
} mvDirList;

/* Empty list on space. */
GLOSSEL_API int __mvDL_Create(mvDirList **out, mvFileSpace *space);
/* Frees every entry (and its block), the sentinels and the list.  0. */
GLOSSEL_API int __mvDL_Destroy(mvDirList *list);
/* Appends an entry of frames already stored at offset and registers its
 * block; adopts params (a null list is replaced by an empty one).
 * MV_ERR_BAD_FILE for negative values or a total beyond an int. */
GLOSSEL_API int __mvDL_InitEntry(mvDirList *list, int count, int offset, int size, dmParamList *params);
/* Stores size bytes of data in a new block as an entry of count frames
 * before the cursor (the cursor stays on its entry). */
GLOSSEL_API int __mvDL_InsertEntry(mvDirList *list, int count, int size, const void *data);
/* Removes the cursor entry and frees its block; the cursor moves on. */
GLOSSEL_API int __mvDL_DeleteEntry(mvDirList *list);
/* Splits the cursor entry after n frames and m bytes into two new entries;
 * the cursor goes to the second. */
GLOSSEL_API int __mvDL_SplitEntry(mvDirList *list, int n, int m);
/* Moves the cursor to the entry holding frame (frame = total: the end
 * sentinel) and stores its fields (null pointers are skipped).
 * MV_ERR_FRAME_RANGE outside 0 .. total. */
GLOSSEL_API int __mvDL_Seek(mvDirList *list, int frame, int *first, int *count, int *offset, int *size);
/* Reads the cursor entry's bytes into buffer. */
GLOSSEL_API int __mvDL_Read(mvDirList *list, void *buffer);
/* The cursor entry's parameter list. */
GLOSSEL_API dmParamList *__mvDL_GetParams(mvDirList *list);
/* Copies MV_KEY_FRAME and the registered user parameters of from into the
 * cursor entry's list and into extra when that is not null. */
GLOSSEL_API int __mvDL_SetParams(mvDirList *list, dmParamList *from, dmParamList *extra);
/* The number of entries.  0. */
GLOSSEL_API int __mvDL_DirCount(mvDirList *list, int *n);
/* The fields of entry i (0 .. count - 1; else MV_ERR_FRAME_RANGE). */
GLOSSEL_API int __mvDL_DirEntry(mvDirList *list, int i, int *offset, int *size, int *count, dmParamList **params);
/* The entry after entry (the first one for null) with its fields. */
GLOSSEL_API mvDirEntry *__mvDL_NextDirEntry(mvDirList *list, mvDirEntry *entry, int *offset, int *size,
                                            int *count, dmParamList **params);
/* The total number of frames. */
GLOSSEL_API int __mvDL_TotalFrames(mvDirList *list);
/* Makes an unlinked entry whose size bytes of data lie in a new block. */
GLOSSEL_API int __mvDL_NewEntry(mvDirList *list, int first, int count, int size, const void *data,
                                mvDirEntry **entry);
/* Frees the entry's block, its parameters and the entry. */
GLOSSEL_API int __mvDL_FreeEntry(mvDirList *list, mvDirEntry *entry);
/* Grows the scratch buffer to at least n bytes. */
GLOSSEL_API int __mvDL_EnsureScratch(mvDirList *list, int n);

/* ---- user parameters ---- */

/* A registered name; the registry is a list behind a head without name. */
typedef struct mvUserParamNode {
  char *name;
  struct mvUserParamNode *next;
  struct mvUserParamNode *prev;
} mvUserParamNode;

/* The registry's head (null until the first registration). */
GLOSSEL_API extern mvUserParamNode *theDummyEntry;

/* Registers name (newest first; a name present already changes nothing). */
GLOSSEL_API int __mvUP_Add(const char *name);
/* 1 when name is registered, else 0. */
GLOSSEL_API int __mvUP_Present(const char *name);
/* Copies the first element named name of source into first and then
 * second (each when not null).  Absent: 0.  Another type than type:
 * MV_ERR_PARAM_TYPE with the name in __mvErrorDetail; a failed copy
 * MV_ERR_NO_MEMORY. */
GLOSSEL_API int __mvUP_CopyParam(const char *name, int type, const dmParamList *source, dmParamList *first,
                                 dmParamList *second);
/* Copies every registered element of source into first and then second.
 * A registered element that is not a string: MV_ERR_USER_PARAM_TYPE with
 * its name in __mvErrorDetail. */
GLOSSEL_API int __mvUP_SetUserParams(const dmParamList *source, dmParamList *first, dmParamList *second);

#ifdef __cplusplus
}
#endif

#endif
