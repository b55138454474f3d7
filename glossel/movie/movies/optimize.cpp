// mvOptimize: a copy of a movie into an empty one with each image frame's
// sound stored just before that frame.
#include "glossel/movie/movies/object_maps.hpp"

using glossel_movie::fail;

extern "C" int mvOptimize(mvID source, mvID destination) {
  mvMovie *src = nullptr;
  if (__mvMV_Find(source, &src) < 0)
    return -1;
  if (src->mpeg1)
    return -1;
  mvID srcImage = -1, srcAudio = -1, t = -1;
  const bool hasImage = mvFindTrackByMedium(source, DM_IMAGE, &srcImage) == 0;
  const bool hasAudio = mvFindTrackByMedium(source, DM_AUDIO, &srcAudio) == 0;
  mvMovie *dst = nullptr;
  if (__mvMV_Find(destination, &dst) < 0)
    return -1;
  if (__mvMV_FindTrackByMedium(dst, DM_IMAGE, &t) == 0 || __mvMV_FindTrackByMedium(dst, DM_AUDIO, &t) == 0)
    return fail(MV_ERR_CANNOT_OPTIMIZE);
  if (mvSetParams(destination, mvGetParams(source), nullptr) < 0)
    return -1;
  mvID dstImage = -1, dstAudio = -1;
  if (hasImage && mvAddTrack(destination, DM_IMAGE, mvGetParams(srcImage), nullptr, &dstImage) < 0)
    return -1;
  if (hasAudio && mvAddTrack(destination, DM_AUDIO, mvGetParams(srcAudio), nullptr, &dstAudio) < 0)
    return -1;
  if (__mvMV_Write(src) < 0 || __mvFM_EnsureDirSpace(dst->space, src->dirSize) < 0)
    return -1;
  const int n = hasImage ? mvGetTrackLength(srcImage) : 0;
  for (int i = 0; i < n; ++i) {
    if (hasAudio) {
      int first = 0, count = 0;
      __mvAudioForImageFrame(srcImage, srcAudio, i, &first, &count);
      if (count > 0 && mvPasteFrames(srcAudio, first, count, dstAudio, first) < 0)
        return -1;
    }
    if (mvPasteFrames(srcImage, i, 1, dstImage, i) < 0)
      return -1;
  }
  if (hasAudio) {
    int end = 0;
    if (hasImage)
      mvMapBetweenTracks(srcImage, srcAudio, n, &end);
    const int rest = mvGetTrackLength(srcAudio) - end;
    if (rest > 0 && mvPasteFrames(srcAudio, end, rest, dstAudio, end) < 0)
      return -1;
  }
  if (dmParamsSetInt(dst->params, MV_OPTIMIZED, 1) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  return 0;
}
