/* The movie library's internal entries that it exports as well: id issuing
 * and the error setter, id maps and id sets, and the shared arena.  They are
 * what the library's own parts use to reach each other; applications use
 * glossel/movie/movie.h. */
#ifndef GLOSSEL_MOVIE_MOVIE_INTERNAL_H
#define GLOSSEL_MOVIE_MOVIE_INTERNAL_H

#include "glossel/glossel_api.h"
#include "glossel/movie/movie.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Object kinds: the last decimal digit of an mvID. */
#define MV_KIND_MOVIE 1
#define MV_KIND_AUDIO_TRACK 2
#define MV_KIND_IMAGE_TRACK 3

/* Issues the next id of that kind: 10 x serial + kind, the serial counting
 * up from 1000 for the whole process.  -1 with MV_ERR_NO_MEMORY once the
 * serials are used up (an id would no longer fit in an int). */
GLOSSEL_API mvID __mvNewID(int kind);

/* Stores code in mvErrno. */
GLOSSEL_API void __mvSetErrno(int code);

/* ---- id maps: id -> object record, newest entry first ---- */

/* A map node; the map handle points to its sentinel, whose key is -1.  The
 * nodes form a ring through the sentinel: next of the sentinel is the
 * newest entry.  The map does not own the records. */
typedef struct mvIDMapNode {
  mvID key;
  void *record;
  struct mvIDMapNode *next;
  struct mvIDMapNode *prev;
} mvIDMapNode;
typedef mvIDMapNode *mvIDMap;

/* Makes an empty map.  0, or -1 with MV_ERR_NO_MEMORY. */
GLOSSEL_API int __mvM_Create(mvIDMap *map);
/* Enters (id, record) as the newest node; an id already present is hidden
 * by the new node until that is removed.  0, or -1 with MV_ERR_NO_MEMORY
 * (MV_ERR_BAD_ID for a null map). */
GLOSSEL_API int __mvM_Add(mvIDMap map, mvID id, void *record);
/* Stores the record of the newest node with this id.  0, or -1 with
 * MV_ERR_BAD_ID when there is none. */
GLOSSEL_API int __mvM_Find(mvIDMap map, mvID id, void **record);
/* Unlinks and frees the newest node with this id.  0, or -1 with
 * MV_ERR_BAD_ID when there is none. */
GLOSSEL_API int __mvM_Remove(mvIDMap map, mvID id);
/* Frees the map and its nodes (not the records); null is ignored. */
GLOSSEL_API void __mvM_Destroy(mvIDMap map);

/* ---- id sets: the track ids of one movie, at most MV_ID_SET_SLOTS ---- */

#define MV_ID_SET_SLOTS 10
typedef struct mvIDSetRec {
  mvID ids[MV_ID_SET_SLOTS];
  int count;
} mvIDSetRec;
typedef mvIDSetRec *mvIDSet;

/* Makes an empty set.  0, or -1 with MV_ERR_NO_MEMORY. */
GLOSSEL_API int __mvIS_Create(mvIDSet *set);
/* Stores id in the first free slot.  0, or -1 with MV_ERR_CANNOT_ADD_TRACK
 * when all slots are used (MV_ERR_BAD_ID for a null set). */
GLOSSEL_API int __mvIS_Add(mvIDSet set, mvID id);
/* Removes id: the last used slot's id moves into its slot.  0, or -1 with
 * MV_ERR_BAD_ID when the id is not in the set. */
GLOSSEL_API int __mvIS_Remove(mvIDSet set, mvID id);
/* The id in slot i (0 <= i < size); -1 with MV_ERR_BAD_ID outside. */
GLOSSEL_API mvID __mvIS_Elem(mvIDSet set, int i);
/* The number of ids in the set (0 for a null set). */
GLOSSEL_API int __mvIS_Size(mvIDSet set);
/* Frees the set; null is ignored. */
GLOSSEL_API void __mvIS_Destroy(mvIDSet set);

/* ---- the shared arena of the library's semaphores ---- */

/* The arena handle (an arena of the platform's arena services). */
typedef struct usarena *mvSharedArena;

/* The program's shared arena, made on first use on a fresh ".mvlib" file
 * (mode 0600) in the temporary directory ($TMPDIR when that is a writable
 * directory, else "/usr/tmp" when that is one, else the system's).  0, or
 * -1 with mvErrno from the failing system call; the arena then is not made
 * and a later call tries again with a new name. */
GLOSSEL_API int __mvPB_GetSharedArena(mvSharedArena *arena);
/* The arena file's name: the stored name at once when there is one (also
 * after a failed attempt), else as __mvPB_GetSharedArena makes the arena.
 * The name stays the library's. */
GLOSSEL_API int __mvPB_GetSharedArenaFname(const char **name);

#ifdef __cplusplus
}
#endif

#endif
