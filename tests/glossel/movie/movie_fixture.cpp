// Shared pieces of the movie and track tests (movie_fixture.hpp).
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace movie_test {

CodecLog g_codec_log;

Params::Params() { dmParamsCreate(&list); }
Params::~Params() { dmParamsDestroy(list); }

void movie_defaults(dmParamList *list, int format) { mvSetMovieDefaults(list, format); }

void image_params(dmParamList *list, int width, int height, const char *compression, int packing, double rate,
                  int orientation) {
  dmSetImageDefaults(list, width, height, packing);
  dmParamsSetEnum(list, DM_IMAGE_ORIENTATION, orientation);
  dmParamsSetFloat(list, DM_IMAGE_RATE, rate);
  dmParamsSetString(list, DM_IMAGE_COMPRESSION, compression);
}

void audio_params(dmParamList *list, int width, double rate, int channels, int format) {
  dmSetAudioDefaults(list, width, rate, channels);
  dmParamsSetEnum(list, DM_AUDIO_FORMAT, format);
}

Movie::Movie(int format) {
  fd = memfd_create("movie-test", MFD_CLOEXEC);
  Params p;
  movie_defaults(p, format);
  if (mvCreateFD(fd, p, nullptr, &id) < 0)
    ADD_FAILURE() << "mvCreateFD: " << mvGetErrno();
}

Movie::~Movie() {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) == 0)
    mvClose(id);
  if (fd >= 0)
    close(fd);
}

mvMovie *Movie::record() const {
  mvMovie *m = nullptr;
  __mvMV_Find(id, &m);
  return m;
}

mvID Movie::add_image(int width, int height, const char *compression, int packing, double rate, int orientation) {
  Params p;
  image_params(p, width, height, compression, packing, rate, orientation);
  mvID t = -1;
  if (mvAddTrack(id, DM_IMAGE, p, nullptr, &t) < 0)
    ADD_FAILURE() << "image track: " << mvGetErrno();
  return t;
}

mvID Movie::add_audio(int width, double rate, int channels, int format) {
  Params p;
  audio_params(p, width, rate, channels, format);
  mvID t = -1;
  if (mvAddTrack(id, DM_AUDIO, p, nullptr, &t) < 0)
    ADD_FAILURE() << "audio track: " << mvGetErrno();
  return t;
}

std::vector<unsigned char> Movie::bytes(int offset, int n) const {
  std::vector<unsigned char> out(static_cast<size_t>(n));
  if (pread(fd, out.data(), out.size(), offset) != n)
    ADD_FAILURE() << "pread";
  return out;
}

uint32_t be32(const unsigned char *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void put_be32(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

namespace {

void compress(int, int, void *source, void *, void *destination, int capacity, int keyFrame, int *size) {
  g_codec_log.keys.push_back(keyFrame);
  if (capacity < 4) {
    *size = 0;
    return;
  }
  std::memcpy(destination, source, 4);
  *size = 4;
}

void record(void *destination, const void *source) {
  const uint32_t tag = be32(static_cast<const unsigned char *>(source));
  g_codec_log.decoded.push_back(tag);
  put_be32(static_cast<unsigned char *>(destination), tag);
}

void rpza_decompress(void *destination, const void *source, int, int, int) { record(destination, source); }
void rle_decompress(void *destination, const void *source, int, int, int) { record(destination, source); }

}  // namespace

void install_apple_hooks() {
  g_codec_log = CodecLog{};
  __mvQTRPZACompress = compress;
  __mvQTRPZADecompress = rpza_decompress;
  __mvQTRLECompress = compress;
  __mvQTRLEDecompress = rle_decompress;
}

void remove_apple_hooks() {
  __mvQTRPZACompress = nullptr;
  __mvQTRPZADecompress = nullptr;
  __mvQTRLECompress = nullptr;
  __mvQTRLEDecompress = nullptr;
}

std::vector<int> run_lengths(mvID track) {
  std::vector<int> runs;
  mvDirList *dir = __mvT_DirList(track);
  int n = 0;
  if (!dir || __mvDL_DirCount(dir, &n) < 0)
    return runs;
  for (int i = 0; i < n; ++i) {
    int count = 0;
    __mvDL_DirEntry(dir, i, nullptr, nullptr, &count, nullptr);
    runs.push_back(count);
  }
  return runs;
}

}  // namespace movie_test
