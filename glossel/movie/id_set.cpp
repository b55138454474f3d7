// Id sets, the track ids of one movie in a fixed array: __mvIS_Create,
// __mvIS_Add, __mvIS_Remove, __mvIS_Elem, __mvIS_Size, __mvIS_Destroy.
//
// A set belongs to its movie and is used under the movie's own rules; it
// takes no lock.
#include "glossel/movie/movie_internal.h"

#include <cstdlib>

extern "C" int __mvIS_Create(mvIDSet *set) {
  if (!set) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  mvIDSet s = static_cast<mvIDSet>(std::calloc(1, sizeof *s));
  if (!s) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  *set = s;
  return 0;
}

extern "C" int __mvIS_Add(mvIDSet set, mvID id) {
  if (!set) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  if (set->count >= MV_ID_SET_SLOTS) {
    __mvSetErrno(MV_ERR_CANNOT_ADD_TRACK);
    return -1;
  }
  set->ids[set->count++] = id;
  return 0;
}

extern "C" int __mvIS_Remove(mvIDSet set, mvID id) {
  if (set) {
    for (int i = 0; i < set->count; ++i) {
      if (set->ids[i] == id) {
        // The last id takes the freed slot.
        set->ids[i] = set->ids[set->count - 1];
        --set->count;
        return 0;
      }
    }
  }
  __mvSetErrno(MV_ERR_BAD_ID);
  return -1;
}

extern "C" mvID __mvIS_Elem(mvIDSet set, int i) {
  if (!set || i < 0 || i >= set->count) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  return set->ids[i];
}

extern "C" int __mvIS_Size(mvIDSet set) { return set ? set->count : 0; }

extern "C" void __mvIS_Destroy(mvIDSet set) { std::free(set); }
