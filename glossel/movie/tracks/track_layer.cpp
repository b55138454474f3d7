// The generic track layer, a track id of either kind handed to its kind:
// __mvT_Destroy, __mvT_DirList, __mvT_GetParams, __mvT_GetVirtualFormat,
// __mvT_InitDirEntry, __mvT_Read2scompAudio, __mvT_Read2scompAudioPlay,
// __mvT_IsKeyFrame, __mvGetFrameParams, __mvSetFrameParams,
// __mvFrameOffsetInFile.  Audio tracks are looked up first; each miss
// leaves MV_ERR_BAD_ID in mvErrno.
#include "glossel/movie/movies/object_maps.hpp"

#include <cstring>

using glossel_movie::fail;

extern "C" {

int __mvT_Destroy(mvID id) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_Destroy(a);
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return __mvIT_Destroy(i);
  return -1;
}

mvDirList *__mvT_DirList(mvID id) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_DirList(a);
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return __mvIT_DirList(i);
  return nullptr;
}

dmParamList *__mvT_GetParams(mvID id) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_GetParams(a);
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return __mvIT_GetParams(i);
  return nullptr;
}

dmParamList *__mvT_GetVirtualFormat(mvID id) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_GetVirtualFormat(a);
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return __mvIT_GetVirtualFormat(i);
  return nullptr;
}

int __mvT_InitDirEntry(mvID id, int offset, int size, dmParamList *frameParams) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return size == 0 ? 0 : __mvAT_InitDirEntry(a, offset, size, frameParams);
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return size == 0 ? 0 : __mvIT_InitDirEntry(i, offset, size, frameParams);
  return -1;
}

int __mvT_Read2scompAudio(mvID id, int start, int count, int bufferSize, void *buffer) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) < 0)
    return -1;
  return __mvAT_Read2scompAudio(a, start, count, bufferSize, buffer);
}

int __mvT_Read2scompAudioPlay(mvID id, int start, int count, int bufferSize, void *buffer, int *endOfStream) {
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) < 0)
    return -1;
  return __mvAT_Read2scompAudioPlay(a, start, count, bufferSize, buffer, endOfStream);
}

int __mvT_IsKeyFrame(mvID id, int frame) {
  const char *c = dmParamsGetString(__mvT_GetParams(id), DM_IMAGE_COMPRESSION);
  if (!c || (std::strcmp(c, "Apple Animation") != 0 && std::strcmp(c, "Apple Video") != 0))
    return 1;
  return dmParamsGetInt(__mvGetFrameParams(id, frame), MV_KEY_FRAME);
}

dmParamList *__mvGetFrameParams(mvID id, int frame) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) < 0)
    return nullptr;
  return __mvIT_GetFrameParams(i, frame);
}

int __mvSetFrameParams(mvID id, int frame, dmParamList *params, dmParamList *accepted) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) < 0)
    return -1;
  return __mvIT_SetFrameParams(i, frame, params, accepted);
}

int __mvFrameOffsetInFile(mvID id, int frame) {
  mvDirList *dir = __mvT_DirList(id);
  if (!dir)
    return -1;
  int offset = -1, count = 0;
  if (__mvDL_Seek(dir, frame, nullptr, &count, &offset, nullptr) < 0)
    return -1;
  if (count <= 0)  // the end of the track holds no frame
    return fail(MV_ERR_FRAME_RANGE);
  return offset;
}

}  // extern "C"
