// Adding and removing tracks: __mvMV_AddTrack, __mvMV_RemoveTrack,
// mvAddTrack, mvRemoveTrack.
#include "glossel/movie/movies/object_maps.hpp"

using glossel_movie::fail;

extern "C" {

int __mvMV_AddTrack(mvMovie *m, int medium, dmParamList *params, dmParamList *accepted, mvID *track) {
  mvID id = -1;
  if (medium == DM_IMAGE) {
    mvImageTrack *t = nullptr;
    if (__mvIT_Create(m, m->stream, m->space, params, accepted, &t) < 0)
      return -1;
    id = t->id;
  } else if (medium == DM_AUDIO) {
    mvAudioTrack *t = nullptr;
    if (__mvAT_Create(m, m->stream, m->space, params, accepted, &t) < 0)
      return -1;
    id = t->id;
  } else {
    return fail(MV_ERR_CANNOT_ADD_TRACK);
  }
  if (__mvIS_Add(m->tracks, id) < 0) {
    // No room for an eleventh track: the new one goes again.
    __mvT_Destroy(id);
    return fail(MV_ERR_CANNOT_ADD_TRACK);
  }
  if (track)
    *track = id;
  return 0;
}

int __mvMV_RemoveTrack(mvMovie *m, mvID track) {
  if (m->mpeg1)
    return -1;
  bool mine = false;
  for (int i = 0; i < __mvIS_Size(m->tracks) && !mine; ++i)
    mine = __mvIS_Elem(m->tracks, i) == track;
  if (!mine)
    return fail(MV_ERR_BAD_ID);
  mvDeleteFrames(track, 0, dmParamsGetInt(__mvT_GetParams(track), MV_TRACK_LENGTH));
  __mvIS_Remove(m->tracks, track);
  return __mvT_Destroy(track);
}

int mvAddTrack(mvID movie, int medium, dmParamList *params, dmParamList *accepted, mvID *track) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(movie, &m) < 0)
    return -1;
  return __mvMV_AddTrack(m, medium, params, accepted, track);
}

int mvRemoveTrack(mvID movie, mvID track) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(movie, &m) < 0)
    return -1;
  return __mvMV_RemoveTrack(m, track);
}

}  // extern "C"
