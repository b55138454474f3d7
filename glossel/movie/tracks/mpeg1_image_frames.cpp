// Pictures of MPEG-1 movies: __mvIT_MPEG1TotalLength and
// __mvIT_MPEG1ReadFrames, decoded from the movie's stream by the track's
// "MPEG1Video" decoder.
#include "glossel/movie/movies/object_maps.hpp"
#include "glossel/movie/mpeg1_feed.hpp"

namespace glossel_movie {

int mpeg1_decode_picture(mvImageTrack *t, void *destination, int *end, int *last) {
  return mpeg1_feed(
      t->codec, t->stream, t->fileLength, false,
      [&](int *done, int *e, int *l) { return __mvCD_MPEG1Video_Decompress(t->codec, destination, done, e, l); },
      end, last);
}

}  // namespace glossel_movie

namespace {

int decode(mvImageTrack *t, void *destination, int *end, int *last) {
  return glossel_movie::mpeg1_decode_picture(t, destination, end, last);
}

}  // namespace

extern "C" {

int __mvIT_MPEG1TotalLength(mvImageTrack *t) {
  int f = dmParamsGetInt(t->params, MV_TRACK_LENGTH);
  if (f < 0)
    f = 0;
  if (__mvCD_MPEG1Video_SetSkip(t->codec, 0) < 0)
    return -1;
  for (;; ++f) {
    int end = 0, last = -1;
    if (__mvCD_MPEG1Video_SetFrame(t->codec, f, 0) < 0 || decode(t, nullptr, &end, &last) < 0) {
      __mvCD_MPEG1Video_SetSkip(t->codec, t->mpeg1Skip);
      return -1;
    }
    if (end)
      break;
  }
  if (__mvCD_MPEG1Video_SetSkip(t->codec, t->mpeg1Skip) < 0)
    return -1;
  return f;
}

int __mvIT_MPEG1ReadFrames(mvImageTrack *t, int start, int count, int, void *buffer) {
  if (__mvCD_MPEG1Video_SetSkip(t->codec, 3) < 0)
    return -1;
  auto *out = static_cast<unsigned char *>(buffer);
  for (int i = 0; i < count; ++i) {
    int end = 0, last = -1;
    if (__mvCD_MPEG1Video_SetFrame(t->codec, start + i, 0) < 0 ||
        decode(t, out + static_cast<size_t>(i) * static_cast<size_t>(t->frameSize), &end, &last) < 0) {
      __mvCD_MPEG1Video_SetSkip(t->codec, t->mpeg1Skip);
      return -1;
    }
  }
  if (__mvCD_MPEG1Video_SetSkip(t->codec, t->mpeg1Skip) < 0)
    return -1;
  return 0;
}

}  // extern "C"
