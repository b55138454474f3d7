// Image tracks: __mvIT_Create, __mvIT_Destroy, __mvIT_Find, __mvIT_ID,
// __mvIT_GetParams, __mvIT_GetVirtualFormat, __mvIT_DirList,
// __mvIT_IsMPEG1, __mvIT_DirCount, __mvIT_GetTrackTotalLength,
// __mvIT_SetParams, __mvIT_CheckParamsPresent, __mvIT_CheckParams,
// __mvIT_CopyFormat, __mvIT_UpdateLength, __mvIT_EnsureBuffer.
// The frames themselves are in image_frames.cpp, those of MPEG-1 movies in
// mpeg1_image_frames.cpp.
#include "glossel/movie/movies/object_maps.hpp"
#include "glossel/movie/mpeg1_feed.hpp"

#include <climits>
#include <cstdlib>
#include <cstring>

using glossel_movie::fail;

namespace {

const char kUncompressed[] = "Uncompressed Video";

bool is(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

void free_track(mvImageTrack *t) {
  __mvDL_Destroy(t->dir);
  dmParamsDestroy(t->params);
  dmParamsDestroy(t->virtualFormat);
  __mvCD_Destroy(t->codec);
  std::free(t->compressed);
  std::free(t->conversion);
  std::free(t->reorder);
  std::free(t);
}

}  // namespace

extern "C" {

int __mvIT_CheckParamsPresent(dmParamList *p) {
  static const char *const names[] = {DM_IMAGE_WIDTH,       DM_IMAGE_HEIGHT,  DM_IMAGE_RATE,       DM_IMAGE_COMPRESSION,
                                      DM_IMAGE_INTERLACING, DM_IMAGE_PACKING, DM_IMAGE_ORIENTATION};
  for (const char *name : names)
    if (!dmParamsIsPresent(p, name))
      return fail(MV_ERR_IMAGE_PARAMS);
  return 0;
}

int __mvIT_CheckParams(dmParamList *p, int forQuickTime) {
  const bool hasWidth = dmParamsIsPresent(p, DM_IMAGE_WIDTH);
  const bool hasHeight = dmParamsIsPresent(p, DM_IMAGE_HEIGHT);
  const bool hasCompression = dmParamsIsPresent(p, DM_IMAGE_COMPRESSION);
  const int width = dmParamsGetInt(p, DM_IMAGE_WIDTH);
  const int height = dmParamsGetInt(p, DM_IMAGE_HEIGHT);
  if ((hasWidth && width <= 0) || (hasHeight && height <= 0))
    return fail(MV_ERR_IMAGE_PARAMS);
  if (dmParamsIsPresent(p, DM_IMAGE_RATE)) {
    const double rate = dmParamsGetFloat(p, DM_IMAGE_RATE);
    if (!(rate >= 0.25 && rate <= 100.0))
      return fail(MV_ERR_IMAGE_PARAMS);
  }
  const char *c = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
  if (hasCompression) {
    // A compression given as anything but a string names no scheme.
    if (!c || is(c, "RTR") || is(c, "HDCC"))
      return fail(MV_ERR_IMAGE_PARAMS);
    if (forQuickTime && !is(c, kUncompressed) && !is(c, "JPEG") && !is(c, "Apple Video") &&
        !is(c, "Apple Animation"))
      return fail(MV_ERR_IMAGE_PARAMS);
  }
  if (dmParamsIsPresent(p, DM_IMAGE_INTERLACING)) {
    const int v = dmParamsGetEnum(p, DM_IMAGE_INTERLACING);
    if (v < 0 || v > 2)
      return fail(MV_ERR_IMAGE_PARAMS);
  }
  if (dmParamsIsPresent(p, DM_IMAGE_PACKING)) {
    const int v = dmParamsGetEnum(p, DM_IMAGE_PACKING);
    if (v != DM_PACKING_RGBX && v != DM_PACKING_GRAYSCALE && v != DM_PACKING_XRGB && v != DM_PACKING_16BIT)
      return fail(MV_ERR_IMAGE_PARAMS);
  }
  if (dmParamsIsPresent(p, DM_IMAGE_ORIENTATION)) {
    const int v = dmParamsGetEnum(p, DM_IMAGE_ORIENTATION);
    if (v != DM_BOTTOM_TO_TOP && v != DM_TOP_TO_BOTTOM)
      return fail(MV_ERR_IMAGE_PARAMS);
  }
  if (hasWidth && hasHeight && hasCompression) {
    if (is(c, "Apple Video") && (width % 4 != 0 || height % 4 != 0))
      return fail(MV_ERR_IMAGE_PARAMS);
    if (is(c, "MVC2") && (width < 4 || height < 4))
      return fail(MV_ERR_IMAGE_PARAMS);
  }
  return 0;
}

int __mvIT_CopyFormat(dmParamList *from, dmParamList *to) {
  static const char *const names[] = {DM_IMAGE_WIDTH,       DM_IMAGE_HEIGHT,  DM_IMAGE_RATE,       DM_IMAGE_COMPRESSION,
                                      DM_IMAGE_INTERLACING, DM_IMAGE_PACKING, DM_IMAGE_ORIENTATION};
  for (const char *name : names)
    if (dmParamsCopyElem(from, name, to) != DM_SUCCESS)
      return fail(MV_ERR_NO_MEMORY);
  return 0;
}

int __mvIT_UpdateLength(mvImageTrack *t) {
  if (dmParamsSetInt(t->params, MV_TRACK_LENGTH, __mvDL_TotalFrames(t->dir)) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  return 0;
}

int __mvIT_EnsureBuffer(int size, int *capacity, void **buffer) {
  if (static_cast<unsigned>(*capacity) >= static_cast<unsigned>(size))
    return 0;
  std::free(*buffer);
  *buffer = nullptr;
  *capacity = 0;
  *buffer = std::malloc(static_cast<unsigned>(size));
  if (!*buffer)
    return fail(MV_ERR_NO_MEMORY);
  *capacity = size;
  return 0;
}

int __mvIT_Create(mvMovie *movie, mvStream *stream, mvFileSpace *space, dmParamList *params,
                  dmParamList *accepted, mvImageTrack **out) {
  const int forQuickTime = movie && dmParamsGetEnum(movie->params, MV_FILE_FORMAT) == MV_FORMAT_QT;
  if (__mvIT_CheckParamsPresent(params) < 0 || __mvIT_CheckParams(params, forQuickTime) < 0)
    return -1;
  // The pictures of an MPEG-1 movie come from the "MPEG1Video" decoder,
  // which writes RGBX words: any other compression or packing would leave
  // the track without a reader or have its frames overrun.
  if (__mvMV_IsMPEG1(movie) && (!is(dmParamsGetString(params, DM_IMAGE_COMPRESSION), "MPEG1Video") ||
                                dmParamsGetEnum(params, DM_IMAGE_PACKING) != DM_PACKING_RGBX))
    return fail(MV_ERR_IMAGE_PARAMS);
  const size_t frame = dmImageFrameSize(params);
  if (frame == 0 || frame > INT_MAX)
    return fail(MV_ERR_IMAGE_PARAMS);
  mvDirList *dir = nullptr;
  if (__mvDL_Create(&dir, space) < 0)
    return -1;
  auto *t = static_cast<mvImageTrack *>(std::calloc(1, sizeof(mvImageTrack)));
  if (!t) {
    __mvDL_Destroy(dir);
    return fail(MV_ERR_NO_MEMORY);
  }
  t->dir = dir;
  if (dmParamsCreate(&t->params) != DM_SUCCESS || dmParamsCreate(&t->virtualFormat) != DM_SUCCESS) {
    free_track(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  t->id = __mvNewID(MV_KIND_IMAGE_TRACK);
  if (t->id < 0) {
    free_track(t);
    return -1;
  }
  t->stream = stream;
  t->space = space;
  t->frameSize = static_cast<int>(frame);
  t->lastDecoded = -1;
  t->mpeg1 = __mvMV_IsMPEG1(movie);
  t->qt = __mvMV_IsQT(movie);
  t->packing = dmParamsGetEnum(params, DM_IMAGE_PACKING);
  t->interlacing = dmParamsGetEnum(params, DM_IMAGE_INTERLACING);
  t->orientation = dmParamsGetEnum(params, DM_IMAGE_ORIENTATION);
  if (dmParamsSetEnum(t->params, DM_MEDIUM, DM_IMAGE) != DM_SUCCESS) {
    free_track(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  if (__mvIT_CopyFormat(params, t->params) < 0 || __mvIT_CopyFormat(params, t->virtualFormat) < 0 ||
      (accepted && __mvIT_CopyFormat(params, accepted) < 0) || __mvIT_SetParams(t, params, accepted) < 0) {
    free_track(t);
    return -1;
  }
  if (dmParamsSetString(t->virtualFormat, DM_IMAGE_COMPRESSION, kUncompressed) != DM_SUCCESS) {
    free_track(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  const char *compression = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
  const int depth = dmParamsIsPresent(params, MV_IMAGE_CSIZE) ? dmParamsGetInt(params, MV_IMAGE_CSIZE) : 24;
  if (!is(compression, kUncompressed)) {
    int n = 0;
    if (__mvCD_Create(compression, dmParamsGetInt(params, DM_IMAGE_WIDTH), dmParamsGetInt(params, DM_IMAGE_HEIGHT),
                      depth, t->packing, t->interlacing, t->orientation, &t->codec) < 0) {
      const int e = mvGetErrno();
      t->codec = nullptr;
      free_track(t);
      return fail(e);
    }
    if (__mvCD_BufferSize(t->codec, &n) < 0 || __mvIT_EnsureBuffer(n, &t->compressedCapacity, &t->compressed) < 0) {
      const int e = mvGetErrno();
      free_track(t);
      return fail(e);
    }
  }
  if (t->mpeg1)
    glossel_movie::mpeg1_read_header(t->codec, stream, false, &t->fileLength);
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Image, &map) < 0 || __mvM_Add(map, t->id, t) < 0) {
    free_track(t);
    return -1;
  }
  if (!t->mpeg1 && __mvIT_UpdateLength(t) < 0) {
    __mvM_Remove(map, t->id);
    free_track(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  t->movie = movie;
  __mvMV_NeedsUpdate(movie, MV_UPDATE_PARAMS);
  *out = t;
  return 0;
}

int __mvIT_Destroy(mvImageTrack *t) {
  if (!t)
    return fail(MV_ERR_BAD_ID);
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_PARAMS);
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Image, &map) < 0 || __mvM_Remove(map, t->id) < 0)
    return -1;
  free_track(t);
  return 0;
}

int __mvIT_Find(mvID id, mvImageTrack **out) {
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Image, &map) < 0)
    return -1;
  void *record = nullptr;
  if (__mvM_Find(map, id, &record) < 0)
    return -1;
  *out = static_cast<mvImageTrack *>(record);
  return 0;
}

mvID __mvIT_ID(mvImageTrack *t) { return t->id; }
dmParamList *__mvIT_GetParams(mvImageTrack *t) { return t->params; }
dmParamList *__mvIT_GetVirtualFormat(mvImageTrack *t) { return t->virtualFormat; }
mvDirList *__mvIT_DirList(mvImageTrack *t) { return t->dir; }
int __mvIT_IsMPEG1(mvImageTrack *t) { return t->mpeg1; }
int __mvIT_DirCount(mvImageTrack *t, int *n) { return __mvDL_DirCount(t->dir, n); }
int __mvIT_GetTrackTotalLength(mvImageTrack *t) {
  if (t->mpeg1)
    return __mvIT_MPEG1TotalLength(t);
  return dmParamsGetInt(t->params, MV_TRACK_LENGTH);
}

int __mvIT_SetParams(mvImageTrack *t, dmParamList *params, dmParamList *accepted) {
  if (__mvIT_CheckParams(params, 0) < 0)
    return -1;
  if (__mvUP_CopyParam(MV_SMPTE_START, DM_TYPE_STRING, params, accepted, t->params) < 0 ||
      __mvUP_CopyParam(DM_IMAGE_RATE, DM_TYPE_FLOAT, params, accepted, t->params) < 0 ||
      __mvUP_CopyParam(MV_IMAGE_CSIZE, DM_TYPE_INT, params, accepted, t->params) < 0 ||
      __mvUP_SetUserParams(params, t->params, accepted) < 0)
    return -1;
  if (dmParamsIsPresent(t->params, DM_IMAGE_COMPRESSION) && !dmParamsIsPresent(t->params, MV_IMAGE_CSIZE) &&
      is(dmParamsGetString(t->params, DM_IMAGE_COMPRESSION), "Apple Animation"))
    dmParamsSetInt(t->params, MV_IMAGE_CSIZE, 24);
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_PARAMS);
  return 0;
}

}  // extern "C"
