// Mapping frames between tracks by their rates: mvMapBetweenTracks and
// __mvAudioForImageFrame.
#include "glossel/movie/movies/object_maps.hpp"

#include <climits>
#include <cmath>

using glossel_movie::fail;

namespace {

struct TrackRate {
  double rate = 1.0;
  int length = 0;
  bool mpeg1 = false;
};

TrackRate rate_of(mvID id) {
  TrackRate r;
  mvImageTrack *i = nullptr;
  mvAudioTrack *a = nullptr;
  if (__mvIT_Find(id, &i) == 0) {
    r.rate = dmParamsGetFloat(i->params, DM_IMAGE_RATE);
    r.length = dmParamsGetInt(i->params, MV_TRACK_LENGTH);
    r.mpeg1 = __mvIT_IsMPEG1(i) != 0;
  } else if (__mvAT_Find(id, &a) == 0) {
    r.rate = dmParamsGetFloat(a->params, DM_AUDIO_RATE);
    r.length = dmParamsGetInt(a->params, MV_TRACK_LENGTH);
    r.mpeg1 = __mvAT_IsMPEG1(a) != 0;
  }
  return r;
}

}  // namespace

extern "C" {

int mvMapBetweenTracks(mvID from, mvID to, int frame, int *mapped) {
  const TrackRate rf = rate_of(from);
  const TrackRate rt = rate_of(to);
  // Divide first, then scale: the order fixes the rounding.
  const double x = std::floor(static_cast<double>(frame) / rf.rate * rt.rate);
  int g;
  if (std::isnan(x))
    g = 0;
  else if (x >= static_cast<double>(INT_MAX))
    g = INT_MAX;
  else if (x <= static_cast<double>(INT_MIN))
    g = INT_MIN;
  else
    g = static_cast<int>(x);
  if (g > rt.length && !rt.mpeg1) {
    if (mapped)
      *mapped = rt.length;
    return fail(MV_ERR_FRAME_RANGE);
  }
  if (mapped)
    *mapped = g;
  return 0;
}

int __mvAudioForImageFrame(mvID image, mvID audio, int frame, int *first, int *count) {
  int a = 0, b = 0;
  mvMapBetweenTracks(image, audio, frame, &a);
  mvMapBetweenTracks(image, audio, frame == INT_MAX ? frame : frame + 1, &b);
  if (first)
    *first = a;
  if (count)
    *count = b - a;
  return 0;
}

}  // extern "C"
