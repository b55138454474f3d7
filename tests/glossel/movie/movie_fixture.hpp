// Shared pieces of the movie and track tests: parameter lists, movies on
// anonymous files, and stand-in Apple codecs that record what they decode.
#ifndef TESTS_GLOSSEL_MOVIE_MOVIE_FIXTURE_HPP
#define TESTS_GLOSSEL_MOVIE_MOVIE_FIXTURE_HPP

#include "glossel/movie/movie_objects.h"

#include <cstdint>
#include <string>
#include <vector>

namespace movie_test {

// A parameter list destroyed with the object.
struct Params {
  dmParamList *list = nullptr;
  Params();
  ~Params();
  Params(const Params &) = delete;
  Params &operator=(const Params &) = delete;
  operator dmParamList *() const { return list; }
};

// Movie parameters as mvSetMovieDefaults makes them.
void movie_defaults(dmParamList *list, int format = MV_FORMAT_MOVI3);
// An image description: width x height, packing, rate, compression,
// orientation.
void image_params(dmParamList *list, int width, int height, const char *compression,
                  int packing = DM_PACKING_RGBX, double rate = 15.0, int orientation = DM_BOTTOM_TO_TOP);
// An audio description.
void audio_params(dmParamList *list, int width, double rate, int channels, int format = DM_AUDIO_TWOS_COMPLEMENT);

// A movie created on an anonymous file (growing freely); closed with the
// object when still open.
struct Movie {
  int fd = -1;
  mvID id = -1;
  explicit Movie(int format = MV_FORMAT_MOVI3);
  ~Movie();
  Movie(const Movie &) = delete;
  Movie &operator=(const Movie &) = delete;
  mvMovie *record() const;
  mvID add_image(int width, int height, const char *compression, int packing = DM_PACKING_RGBX, double rate = 15.0,
                 int orientation = DM_BOTTOM_TO_TOP);
  mvID add_audio(int width, double rate, int channels, int format = DM_AUDIO_TWOS_COMPLEMENT);
  // The stream's bytes at offset.
  std::vector<unsigned char> bytes(int offset, int n) const;
};

// Stand-in Apple codecs.  A stored frame's first 4 bytes are its tag (big
// endian); the decompressors record each tag they decode and write it as
// the first word of the destination.  The compressors store the source
// frame's first word as the tag.
struct CodecLog {
  std::vector<uint32_t> decoded;
  std::vector<int> keys;
};
extern CodecLog g_codec_log;
void install_apple_hooks();
void remove_apple_hooks();

uint32_t be32(const unsigned char *p);
void put_be32(unsigned char *p, uint32_t v);

// Frames of each run of the track's directory.
std::vector<int> run_lengths(mvID track);

}  // namespace movie_test

#endif
