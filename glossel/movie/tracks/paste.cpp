// Copying frames between tracks: mvPasteFrames, OKForCompressedPaste and
// goodChunkSize, the bytes an uncompressed paste moves at a time.
#include "glossel/movie/movies/object_maps.hpp"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using glossel_movie::fail;

extern "C" {
int goodChunkSize = 100000;
}

namespace {

bool same_int(const dmParamList *a, const dmParamList *b, const char *name) {
  return dmParamsGetInt(a, name) == dmParamsGetInt(b, name);
}

// Bytes of one uncompressed frame of the track; 0 for anything else.
int64_t frame_size(mvID id) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) == 0)
    return static_cast<int64_t>(dmImageFrameSize(i->params));
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return static_cast<int64_t>(dmAudioFrameSize(a->params));
  return 0;
}

int paste_stored(mvID src, int s, int n, mvID dst, int d) {
  void *buffer = nullptr;
  int64_t capacity = 0;
  int rc = 0;
  for (int i = 0; i < n && rc == 0; ++i) {
    const int size = mvGetCompressedImageSize(src, s + i);
    if (size > capacity) {
      std::free(buffer);
      capacity = static_cast<int64_t>(size) + 1000;
      buffer = capacity <= INT_MAX ? std::malloc(static_cast<size_t>(capacity)) : nullptr;
      if (!buffer) {
        capacity = 0;
        rc = fail(MV_ERR_NO_MEMORY);
        break;
      }
    }
    if (mvReadCompressedImage(src, s + i, static_cast<int>(capacity), buffer) < 0 ||
        mvInsertCompressedImage(dst, d + i, size, buffer) < 0 ||
        __mvSetFrameParams(dst, d + i, __mvGetFrameParams(src, s + i), nullptr) < 0)
      rc = -1;
  }
  std::free(buffer);
  return rc;
}

int paste_decoded(mvID src, int s, int n, mvID dst, int d) {
  const int64_t fs = frame_size(src);
  // Tracks without frames of a size have nothing to move.
  if (fs != frame_size(dst) || fs <= 0)
    return fail(MV_ERR_CANNOT_PASTE);
  int64_t c = goodChunkSize < fs ? 1 : goodChunkSize / fs;
  if (c < 1)
    c = 1;
  const int64_t bytes = c * fs;
  if (bytes > INT_MAX)
    return fail(MV_ERR_NO_MEMORY);
  void *buffer = std::malloc(static_cast<size_t>(bytes));
  if (!buffer)
    return fail(MV_ERR_NO_MEMORY);
  mvImageTrack *image = nullptr;
  const bool toImage = __mvIT_Find(dst, &image) == 0;
  int rc = 0;
  for (int64_t done = 0; done < n && rc == 0; done += c) {
    const int k = static_cast<int>(n - done < c ? n - done : c);
    const int at = static_cast<int>(done);
    if (mvReadFrames(src, s + at, k, static_cast<int>(bytes), buffer) < 0 ||
        mvInsertFrames(dst, d + at, k, static_cast<int>(bytes), buffer) < 0) {
      rc = -1;
      break;
    }
    for (int j = at; toImage && j < at + k; ++j)
      if (__mvSetFrameParams(dst, d + j, __mvGetFrameParams(src, s + j), nullptr) < 0) {
        rc = -1;
        break;
      }
  }
  std::free(buffer);
  return rc;
}

}  // namespace

extern "C" {

int OKForCompressedPaste(mvID src, mvID dst) {
  const dmParamList *a = __mvT_GetParams(src);
  const dmParamList *b = __mvT_GetParams(dst);
  if (!a || !b || dmParamsGetEnum(a, DM_MEDIUM) != DM_IMAGE || dmParamsGetEnum(b, DM_MEDIUM) != DM_IMAGE)
    return 0;
  static const char *const format[] = {DM_IMAGE_WIDTH, DM_IMAGE_HEIGHT, DM_IMAGE_INTERLACING, DM_IMAGE_PACKING,
                                       DM_IMAGE_ORIENTATION};
  for (const char *name : format)
    if (!same_int(a, b, name))
      return 0;
  const char *ca = dmParamsGetString(a, DM_IMAGE_COMPRESSION);
  const char *cb = dmParamsGetString(b, DM_IMAGE_COMPRESSION);
  if (!ca || !cb || std::strcmp(ca, cb) != 0 || std::strcmp(ca, "MPEG1Video") == 0)
    return 0;
  return 1;
}

int mvPasteFrames(mvID src, int s, int n, mvID dst, int d) {
  // Both ends must be tracks.
  if (!__mvT_GetParams(src) || !__mvT_GetParams(dst))
    return -1;
  if (OKForCompressedPaste(src, dst))
    return paste_stored(src, s, n, dst, d);
  return paste_decoded(src, s, n, dst, d);
}

}  // extern "C"
