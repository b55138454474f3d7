// The public frame calls: mvDeleteFrames, mvInsertFrames, mvReadFrames and
// the stored-image calls mvGetCompressedImageSize, mvInsertCompressedImage,
// mvReadCompressedImage.
#include "glossel/movie/movies/object_maps.hpp"

namespace {

// The image track of id after the audio map missed it: the miss's error is
// taken back, so a refusal of the track reports nothing of its own.
mvImageTrack *image_after_audio_miss(mvID id, int before) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) < 0)
    return nullptr;
  __mvSetErrno(before);
  return i;
}

}  // namespace

extern "C" {

int mvDeleteFrames(mvID id, int first, int count) {
  const int before = mvGetErrno();
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_DeleteFrames(a, first, count);
  if (mvImageTrack *i = image_after_audio_miss(id, before))
    return __mvIT_DeleteFrames(i, first, count);
  return -1;
}

int mvInsertFrames(mvID id, int first, int count, int /*bufferSize*/, void *buffer) {
  const int before = mvGetErrno();
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_InsertFrames(a, first, count, buffer);
  if (mvImageTrack *i = image_after_audio_miss(id, before))
    return __mvIT_InsertFrames(i, first, count, buffer);
  return -1;
}

int mvReadFrames(mvID id, int first, int count, int bufferSize, void *buffer) {
  const int before = mvGetErrno();
  mvAudioTrack *a = nullptr;
  if (__mvAT_Find(id, &a) == 0)
    return __mvAT_ReadFrames(a, first, count, bufferSize, buffer);
  if (mvImageTrack *i = image_after_audio_miss(id, before))
    return __mvIT_ReadFrames(i, first, count, bufferSize, buffer);
  return -1;
}

int mvGetCompressedImageSize(mvID id, int frame) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) < 0 || __mvIT_IsMPEG1(i))
    return 0;
  return __mvIT_CompressedFrameSize(i, frame);
}

int mvInsertCompressedImage(mvID id, int frame, int size, void *buffer) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) < 0 || __mvIT_IsMPEG1(i))
    return -1;
  return __mvIT_InsertCompressedFrame(i, frame, size, buffer);
}

int mvReadCompressedImage(mvID id, int frame, int bufferSize, void *buffer) {
  mvImageTrack *i = nullptr;
  if (__mvIT_Find(id, &i) < 0 || __mvIT_IsMPEG1(i))
    return -1;
  return __mvIT_ReadCompressedFrame(i, frame, bufferSize, buffer);
}

}  // extern "C"
