// MOVI version 1 and 2 files: __mvReadQel1, __mvReadQel2, __mvReadQelOld.
// A 592-byte header describes one image stream and an optional audio
// stream; a directory of 20-byte entries names each frame's chunk, its
// audio bytes followed by its image bytes.
#include "glossel/movie/formats/format_io.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <climits>
#include <cstring>
#include <vector>

using namespace glossel_movie;

namespace {

constexpr int kHeader = 592;
constexpr int kEntry = 20;

int32_t s32(const unsigned char *p) { return static_cast<int32_t>(get_be32(p)); }
int16_t s16(const unsigned char *p) { return static_cast<int16_t>(get_be16(p)); }

const char *compression_name(int32_t code) {
  switch (code) {
  case 1:
    return "MVC1";
  case 2:
    return "Uncompressed Video";
  case 3:
    return "RLE";
  case 4:
    return "MPEG1Video";
  case 5:
    return "8RGB";
  case 10:
    return "JPEG";
  default:
    return nullptr;
  }
}

void read_file(mvStream *s, bool version1, mvMovie **built) {
  const int64_t length = length_of(s);
  seek_to(s, 0);
  if (length < kHeader)
    format_fail(MV_ERR_BAD_FILE);
  unsigned char h[kHeader];
  read_exact(s, h, kHeader);
  const int width = s16(h + 6), height = s16(h + 8);
  double rate = 0;
  {
    uint64_t bits = (uint64_t{get_be32(h + 16)} << 32) | get_be32(h + 20);
    std::memcpy(&rate, &bits, sizeof rate);
  }
  const bool audio = s16(h + 24) == 1;
  const int32_t frames = s32(h + 28);
  const int32_t code = s32(h + 32);
  const int32_t loopMode = s32(h + 52);
  const int32_t audioRate = s32(h + 56);
  const int32_t audioBytes = s32(h + 60);
  const int32_t channels = s32(h + 68);
  // The directory must be in the file before anything is made for it.
  const int64_t n = frames == 0 ? 1 : frames;
  if (frames < 0 || n * kEntry > length - kHeader)
    format_fail(MV_ERR_BAD_FILE);
  const char *compression = compression_name(code);
  if (!compression)
    format_fail(MV_ERR_UNSUPPORTED);
  // Version 1 counts audio bytes of every channel: none cannot be divided.
  if (audio && version1 && channels <= 0)
    format_fail(MV_ERR_BAD_FILE);
  const int64_t audioBits = static_cast<int64_t>(audioBytes) * 8;
  if (audio && (audioBits <= 0 || audioBits > INT_MAX))
    format_fail(MV_ERR_BAD_FILE);
  ListHolder mp;
  if (mvSetMovieDefaults(mp, MV_FORMAT_MOVI) < 0)
    format_pass();
  if (dmParamsSetEnum(mp, MV_LOOP_MODE, loopMode) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
  if (__mvMV_Create(s, mp, nullptr, built) < 0)
    format_pass();
  mvMovie *m = *built;
  std::vector<unsigned char> dir(static_cast<size_t>(n * kEntry));
  read_exact(s, dir.data(), n * kEntry);
  {
    ListHolder ip;
    if (dmSetImageDefaults(ip, width, height, DM_PACKING_RGBX) != DM_SUCCESS ||
        dmParamsSetFloat(ip, DM_IMAGE_RATE, rate) != DM_SUCCESS ||
        dmParamsSetString(ip, DM_IMAGE_COMPRESSION, compression) != DM_SUCCESS)
      format_fail(MV_ERR_NO_MEMORY);
    mvID image = -1;
    if (mvAddTrack(m->id, DM_IMAGE, ip, nullptr, &image) < 0)
      format_pass();
    for (int32_t i = 0; i < frames; ++i) {
      const unsigned char *e = dir.data() + i * kEntry;
      const int64_t at = int64_t{get_be32(e)} + get_be32(e + 4);
      add_dir_entry(image, at, get_be32(e + 8), new_list(), length);
    }
  }
  if (audio) {
    ListHolder ap;
    if (dmSetAudioDefaults(ap, static_cast<int>(audioBits), static_cast<double>(audioRate), channels) !=
        DM_SUCCESS)
      format_fail(MV_ERR_NO_MEMORY);
    mvID track = -1;
    if (mvAddTrack(m->id, DM_AUDIO, ap, nullptr, &track) < 0)
      format_pass();
    const int trackChannels = dmParamsGetInt(mvGetParams(track), DM_AUDIO_CHANNELS);
    for (int32_t i = 0; i < frames; ++i) {
      const unsigned char *e = dir.data() + i * kEntry;
      int64_t size = get_be32(e + 4);
      if (version1)
        size /= trackChannels;
      add_dir_entry(track, get_be32(e), size, new_list(), length);
    }
  }
  __mvMV_SetDirSize(m, static_cast<int>(position_of(s)));
  if (__mvMV_InitDone(m) < 0)
    format_pass();
}

}  // namespace

extern "C" {

int __mvReadQelOld(mvStream *stream, int version1, mvMovie **movie) {
  return run_reader(movie, [&](mvMovie **built) { read_file(stream, version1 != 0, built); });
}

int __mvReadQel1(mvStream *stream, mvMovie **movie) { return __mvReadQelOld(stream, 1, movie); }

int __mvReadQel2(mvStream *stream, mvMovie **movie) { return __mvReadQelOld(stream, 0, movie); }

}  // extern "C"
