// Frames of image tracks: __mvIT_InitDirEntry, __mvIT_InsertFrames,
// __mvIT_InsertCompressedFrame, __mvIT_DeleteFrames, __mvIT_ReadFrames,
// __mvIT_ReadCompressedFrame, __mvIT_CompressedFrameSize,
// __mvIT_GetFrameParams, __mvIT_SetFrameParams, __mvIT_PrimeDecoder.
//
// One directory entry a frame, stored as the track's codec made it; reads
// of codecs whose frames build on earlier ones decode forward from the
// nearest key frame (or the last frame decoded) first.
#include "glossel/movie/movies/object_maps.hpp"

#include <climits>
#include <cstdint>

using glossel_movie::fail;

namespace {

// The stored size of frame (the entry's), or -1 with mvErrno.
int stored_size(mvImageTrack *t, int frame, int *size) {
  int n = 0;
  if (__mvDL_Seek(t->dir, frame, nullptr, nullptr, nullptr, &n) < 0)
    return -1;
  if (n < 0)  // the end of the track
    return fail(MV_ERR_FRAME_RANGE);
  *size = n;
  return 0;
}

// Decodes frame f into destination (frame size bytes).
int decode_one(mvImageTrack *t, int f, void *destination) {
  if (!t->codec)
    return __mvIT_ReadCompressedFrame(t, f, t->frameSize, destination);
  int size = 0;
  if (stored_size(t, f, &size) < 0 || __mvIT_EnsureBuffer(size, &t->compressedCapacity, &t->compressed) < 0 ||
      __mvIT_ReadCompressedFrame(t, f, t->compressedCapacity, t->compressed) < 0)
    return -1;
  return __mvCD_Decompress(t->codec, size, t->compressed, destination);
}

}  // namespace

extern "C" {

int __mvIT_InitDirEntry(mvImageTrack *t, int offset, int size, dmParamList *frameParams) {
  if (__mvDL_InitEntry(t->dir, 1, offset, size, frameParams) < 0)
    return -1;
  return __mvIT_UpdateLength(t);
}

int __mvIT_InsertCompressedFrame(mvImageTrack *t, int frame, int size, const void *data) {
  if (size < 0 || (size > 0 && !data))
    return fail(MV_ERR_IO);
  if (__mvDL_Seek(t->dir, frame, nullptr, nullptr, nullptr, nullptr) < 0 ||
      __mvDL_InsertEntry(t->dir, 1, size, data) < 0)
    return -1;
  // The pictures after the insertion moved: the next read primes afresh.
  t->lastDecoded = -1;
  if (__mvIT_UpdateLength(t) < 0)
    return -1;
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_FRAMES);
  return 0;
}

int __mvIT_InsertFrames(mvImageTrack *t, int start, int count, void *buffer) {
  if (t->mpeg1)
    return -1;
  if (t->qt && t->orientation != DM_BOTTOM_TO_TOP)
    return fail(MV_ERR_UNSUPPORTED);
  if (count <= 0)
    return 0;
  if (!buffer)
    return fail(MV_ERR_IO);
  auto *frames = static_cast<unsigned char *>(buffer);
  for (int i = 0; i < count; ++i) {
    unsigned char *source = frames + static_cast<size_t>(i) * static_cast<size_t>(t->frameSize);
    int size = t->frameSize, key = 0;
    const void *stored = source;
    if (t->codec) {
      if (__mvCD_Compress(t->codec, &size, &key, source, t->compressedCapacity, t->compressed) < 0)
        return -1;
      stored = t->compressed;
    }
    if (__mvIT_InsertCompressedFrame(t, start + i, size, stored) < 0)
      return -1;
    if (key) {
      dmParamList *list = nullptr;
      if (dmParamsCreate(&list) != DM_SUCCESS)
        return fail(MV_ERR_NO_MEMORY);
      int rc = 0;
      if (dmParamsSetInt(list, MV_KEY_FRAME, 1) != DM_SUCCESS)
        rc = fail(MV_ERR_NO_MEMORY);
      else
        rc = __mvIT_SetFrameParams(t, start + i, list, nullptr);
      dmParamsDestroy(list);
      if (rc < 0)
        return -1;
    }
  }
  return 0;
}

int __mvIT_DeleteFrames(mvImageTrack *t, int start, int count) {
  if (t->mpeg1)
    return -1;
  if (count < 0)
    return fail(MV_ERR_FRAME_RANGE);
  for (int i = 0; i < count; ++i)
    if (__mvDL_Seek(t->dir, start, nullptr, nullptr, nullptr, nullptr) < 0 || __mvDL_DeleteEntry(t->dir) < 0) {
      t->lastDecoded = -1;
      __mvIT_UpdateLength(t);
      return -1;
    }
  t->lastDecoded = -1;
  if (__mvIT_UpdateLength(t) < 0)
    return -1;
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_FRAMES);
  return 0;
}

int __mvIT_ReadCompressedFrame(mvImageTrack *t, int frame, int bufferSize, void *buffer) {
  int size = 0;
  if (stored_size(t, frame, &size) < 0)
    return -1;
  // The entry is written whole: it has to fit.
  if (size > bufferSize || (size > 0 && !buffer))
    return fail(MV_ERR_IO);
  return __mvDL_Read(t->dir, buffer);
}

int __mvIT_CompressedFrameSize(mvImageTrack *t, int frame) {
  int size = 0;
  if (stored_size(t, frame, &size) < 0)
    return 0;
  return size;
}

dmParamList *__mvIT_GetFrameParams(mvImageTrack *t, int frame) {
  int size = 0;
  if (stored_size(t, frame, &size) < 0)
    return nullptr;
  return __mvDL_GetParams(t->dir);
}

int __mvIT_SetFrameParams(mvImageTrack *t, int frame, dmParamList *params, dmParamList *accepted) {
  int size = 0;
  if (stored_size(t, frame, &size) < 0 || __mvDL_SetParams(t->dir, params, accepted) < 0)
    return -1;
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_PARAMS);
  return 0;
}

int __mvIT_PrimeDecoder(mvImageTrack *t, int frame, int count, void *destination) {
  int start = frame;
  if (frame != t->lastDecoded + 1 && !__mvT_IsKeyFrame(t->id, frame)) {
    int s = frame;
    for (;;) {
      if (s == 0) {
        start = frame < 11 ? 0 : frame - 10;
        break;
      }
      --s;
      if (s == t->lastDecoded + 1 || __mvT_IsKeyFrame(t->id, s)) {
        start = s;
        break;
      }
    }
  }
  for (int f = start; f < frame; ++f)
    if (decode_one(t, f, destination) < 0) {
      // The destination holds no usable picture now.
      t->lastDecoded = -1;
      return -1;
    }
  t->lastDecoded = frame + count - 1;
  return 0;
}

int __mvIT_ReadFrames(mvImageTrack *t, int start, int count, int bufferSize, void *buffer) {
  if (count <= 0)
    return 0;
  if (!buffer || static_cast<int64_t>(count) * t->frameSize > bufferSize)
    return fail(MV_ERR_IO);
  if (t->mpeg1)
    return __mvIT_MPEG1ReadFrames(t, start, count, bufferSize, buffer);
  __mvIT_PrimeDecoder(t, start, count, buffer);
  auto *out = static_cast<unsigned char *>(buffer);
  for (int i = 0; i < count; ++i)
    if (decode_one(t, start + i, out + static_cast<size_t>(i) * static_cast<size_t>(t->frameSize)) < 0) {
      // A later sequential read must not decode over this failed picture.
      t->lastDecoded = -1;
      return -1;
    }
  return 0;
}

}  // extern "C"

