// The movie record: __mvMV_Create, __mvMV_Destroy, __mvMV_Find,
// __mvMV_FindTrackByMedium, __mvMV_GetParams, __mvMV_GetTrackTotalLength,
// __mvMV_ID, __mvMV_NeedsUpdate, __mvMV_InitDone, __mvMV_IsMPEG1,
// __mvMV_IsQT, __mvMV_SetDirSize, __mvMV_Write.
#include "glossel/movie/movies/format_dispatch.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <cstdlib>

using glossel_movie::fail;

namespace {

bool valid_format(int f) { return f == 0 || f == 1 || f == 2 || f == 3 || f == 6; }

// Frees the movie's parts in the order of teardown; tracks first, as their
// directories give their blocks back to the file space.
void free_movie(mvMovie *m, bool destroyStream) {
  // The whole block table goes with the movie: its tracks need not give
  // their blocks back one by one first.
  if (m->space)
    m->space->count = 0;
  for (int i = 0; i < __mvIS_Size(m->tracks); ++i)
    __mvT_Destroy(__mvIS_Elem(m->tracks, i));
  __mvIS_Destroy(m->tracks);
  __mvFM_Destroy(m->space);
  dmParamsDestroy(m->params);
  if (destroyStream)
    __mvS_Destroy(m->stream);
  std::free(m);
}

}  // namespace

namespace glossel_movie {

int validate_movie_params(const dmParamList *p) {
  if (dmParamsIsPresent(p, MV_FILE_FORMAT) && !valid_format(dmParamsGetEnum(p, MV_FILE_FORMAT)))
    return fail(MV_ERR_MOVIE_PARAMS);
  if (dmParamsIsPresent(p, MV_LOOP_LIMIT) && dmParamsGetInt(p, MV_LOOP_LIMIT) < 0)
    return fail(MV_ERR_MOVIE_PARAMS);
  if (dmParamsIsPresent(p, MV_LOOP_MODE)) {
    const int mode = dmParamsGetEnum(p, MV_LOOP_MODE);
    if (mode < 0 || mode > 2)
      return fail(MV_ERR_MOVIE_PARAMS);
  }
  return 0;
}

void discard_movie(mvMovie *m, bool destroyStream) {
  if (!m)
    return;
  mvIDMap map = nullptr;
  if (object_map(MapKind::Movie, &map) == 0)
    __mvM_Remove(map, m->id);
  free_movie(m, destroyStream);
}

}  // namespace glossel_movie

extern "C" {

int __mvMV_Create(mvStream *stream, dmParamList *params, dmParamList *acceptedParams, mvMovie **out) {
  static const char *const required[] = {MV_FILE_FORMAT, MV_LOOP_LIMIT, MV_LOOP_MODE, MV_OPTIMIZED};
  for (const char *name : required)
    if (!dmParamsIsPresent(params, name))
      return fail(MV_ERR_MOVIE_PARAMS);
  if (glossel_movie::validate_movie_params(params) < 0)
    return -1;
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Movie, &map) < 0)
    return -1;
  auto *m = static_cast<mvMovie *>(std::calloc(1, sizeof(mvMovie)));
  if (!m)
    return fail(MV_ERR_NO_MEMORY);
  if (__mvFM_Create(stream, &m->space) < 0 || __mvIS_Create(&m->tracks) < 0 ||
      dmParamsCreate(&m->params) != DM_SUCCESS) {
    free_movie(m, false);
    return fail(MV_ERR_NO_MEMORY);
  }
  m->id = __mvNewID(MV_KIND_MOVIE);
  if (m->id < 0) {
    free_movie(m, false);
    return -1;
  }
  m->stream = stream;
  const int format = dmParamsGetEnum(params, MV_FILE_FORMAT);
  m->mpeg1 = format == MV_FORMAT_MPEG1;
  m->qt = format == MV_FORMAT_QT;
  if (__mvMV_SetParams(m, params, acceptedParams) < 0 || __mvM_Add(map, m->id, m) < 0) {
    free_movie(m, false);
    return -1;
  }
  if (__mvFM_InitStart(m->space) < 0 || __mvFM_InitBlock(m->space, 0, 4, &m->startBlock) < 0) {
    glossel_movie::discard_movie(m, false);
    return -1;
  }
  *out = m;
  return 0;
}

int __mvMV_Destroy(mvMovie *m) {
  if (!m)
    return fail(MV_ERR_BAD_ID);
  if (m->dirty && __mvMV_Write(m) < 0)
    return -1;
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Movie, &map) < 0 || __mvM_Remove(map, m->id) < 0)
    return -1;
  free_movie(m, true);
  return 0;
}

int __mvMV_Find(mvID id, mvMovie **out) {
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Movie, &map) < 0)
    return -1;
  void *record = nullptr;
  if (__mvM_Find(map, id, &record) < 0)
    return -1;
  *out = static_cast<mvMovie *>(record);
  return 0;
}

int __mvMV_FindTrackByMedium(mvMovie *m, int medium, mvID *track) {
  for (int i = 0; i < __mvIS_Size(m->tracks); ++i) {
    const mvID id = __mvIS_Elem(m->tracks, i);
    dmParamList *p = __mvT_GetParams(id);
    if (p && dmParamsGetEnum(p, DM_MEDIUM) == medium) {
      *track = id;
      return 0;
    }
  }
  return fail(MV_ERR_NO_TRACK);
}

dmParamList *__mvMV_GetParams(mvMovie *m) { return m ? m->params : nullptr; }

int __mvMV_GetTrackTotalLength(mvMovie *m) { return dmParamsGetInt(m ? m->params : nullptr, MV_TRACK_LENGTH); }

mvID __mvMV_ID(mvMovie *m) { return m ? m->id : -1; }

void __mvMV_NeedsUpdate(mvMovie *m, int reason) {
  if (!m)
    return;
  if (reason == MV_UPDATE_PARAMS) {
    m->dirty = 1;
  } else if (reason == MV_UPDATE_FRAMES) {
    m->dirty = 1;
    dmParamsSetInt(m->params, MV_OPTIMIZED, 0);
  }
}

int __mvMV_InitDone(mvMovie *m) {
  m->dirty = 0;
  return __mvFM_InitDone(m->space);
}

int __mvMV_IsMPEG1(mvMovie *m) { return m ? m->mpeg1 : 0; }

int __mvMV_IsQT(mvMovie *m) { return m ? m->qt : 0; }

void __mvMV_SetDirSize(mvMovie *m, int size) {
  if (m)
    m->dirSize = size;
}

int __mvMV_Write(mvMovie *m) {
  if (!m->dirty)
    return 0;
  int format = dmParamsGetEnum(m->params, MV_FILE_FORMAT);
  if (format == MV_FORMAT_MOVI1 || format == MV_FORMAT_MOVI) {
    if (dmParamsSetEnum(m->params, MV_FILE_FORMAT, MV_FORMAT_MOVI3) != DM_SUCCESS)
      return fail(MV_ERR_NO_MEMORY);
    format = MV_FORMAT_MOVI3;
  }
  if (format == MV_FORMAT_MOVI3 || format == MV_FORMAT_QT) {
    if (glossel_movie::write_movie(format, m) < 0)
      return -1;
  }
  m->dirty = 0;
  return 0;
}

}  // extern "C"
