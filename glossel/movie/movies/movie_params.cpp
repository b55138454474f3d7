// Parameters of movies and tracks: __mvMV_SetParams and the public
// mvGetParams, mvSetParams, mvSetMovieDefaults, mvGetTrackTotalLength,
// mvAddUserParam.
#include "glossel/movie/movies/object_maps.hpp"

using glossel_movie::fail;

extern "C" {

int __mvMV_SetParams(mvMovie *m, dmParamList *params, dmParamList *accepted) {
  if (glossel_movie::validate_movie_params(params) < 0)
    return -1;
  static const struct {
    const char *name;
    int type;
  } copied[] = {{MV_FILE_FORMAT, DM_TYPE_ENUM}, {MV_LOOP_MODE, DM_TYPE_ENUM}, {MV_LOOP_LIMIT, DM_TYPE_INT},
                {MV_TITLE, DM_TYPE_STRING},     {MV_COMMENT, DM_TYPE_STRING}, {MV_OPTIMIZED, DM_TYPE_INT}};
  for (const auto &c : copied)
    if (__mvUP_CopyParam(c.name, c.type, params, accepted, m->params) < 0)
      return -1;
  if (__mvUP_SetUserParams(params, m->params, accepted) < 0)
    return -1;
  __mvMV_NeedsUpdate(m, MV_UPDATE_PARAMS);
  return 0;
}

dmParamList *mvGetParams(mvID id) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) == 0)
    return m->params;
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return a->params;
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return i->params;
  return nullptr;
}

int mvSetParams(mvID id, dmParamList *params, dmParamList *accepted) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) == 0)
    return __mvMV_SetParams(m, params, accepted);
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_SetParams(a, params, accepted);
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return __mvIT_SetParams(i, params, accepted);
  return -1;
}

int mvSetMovieDefaults(dmParamList *params, int format) {
  if (dmParamsSetEnum(params, MV_FILE_FORMAT, format) != DM_SUCCESS ||
      dmParamsSetInt(params, MV_LOOP_LIMIT, 0) != DM_SUCCESS ||
      dmParamsSetEnum(params, MV_LOOP_MODE, 0) != DM_SUCCESS || dmParamsSetInt(params, MV_OPTIMIZED, 0) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  return 0;
}

int mvGetTrackTotalLength(mvID id) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return __mvIT_GetTrackTotalLength(i);
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_GetTrackTotalLength(a);
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) == 0)
    return __mvMV_GetTrackTotalLength(m);
  return -1;
}

int mvAddUserParam(const char *name) {
  if (__mvUP_Add(name) < 0)
    return fail(MV_ERR_NO_MEMORY);
  return 0;
}

}  // extern "C"
