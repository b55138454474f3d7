// Fuzz target: a movie built as the file readers build one.  The input is
// the movie file; its first bytes describe a track (byte 0: medium and
// format, byte 1: its size) and up to 15 frame runs (byte 2: how many, then
// pairs of big-endian offset and size), which are handed to the track
// layer as a reader hands them in.  The movie is then sniffed, read,
// edited, pasted from and optimized.
#include "glossel/movie/movie_objects.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int be32(const uint8_t *p) {
  return static_cast<int>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
}

void track_params(dmParamList *p, bool image, uint8_t mode, uint8_t size) {
  if (image) {
    static const char *const compressions[] = {"Uncompressed Video", "8RGB", "JPEG", "Uncompressed Video"};
    static const int packings[] = {DM_PACKING_RGBX, DM_PACKING_RGBX, DM_PACKING_GRAYSCALE, DM_PACKING_16BIT};
    dmSetImageDefaults(p, 1 + (size & 7), 1 + ((size >> 3) & 7), packings[(mode >> 1) & 3]);
    dmParamsSetFloat(p, DM_IMAGE_RATE, 15.0);
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, compressions[(mode >> 1) & 3]);
  } else {
    static const int widths[] = {8, 16, 24, 16};
    dmSetAudioDefaults(p, widths[(mode >> 1) & 3], 8000.0, size & 3);
    if (mode & 8)
      dmParamsSetEnum(p, DM_AUDIO_FORMAT, DM_AUDIO_UNSIGNED);
  }
}

void exercise(mvID movie, mvID track, bool image) {
  const int length = mvGetTrackLength(track);
  const int frameSize = image ? static_cast<int>(dmImageFrameSize(mvGetParams(track)))
                              : static_cast<int>(dmAudioFrameSize(mvGetParams(track)));
  const int count = length < 64 ? length : 64;
  std::vector<unsigned char> buffer(static_cast<size_t>(count) * static_cast<size_t>(frameSize > 0 ? frameSize : 1) + 1);
  const int size = static_cast<int>(buffer.size()) - 1;
  for (int start : {0, length / 2, length - count}) {
    if (start < 0)
      continue;
    mvReadFrames(track, start, count, size, buffer.data());
    if (!image)
      __mvT_Read2scompAudio(track, start, count, size, buffer.data());
  }
  mvReadFrames(track, 0, count + 1, size, buffer.data());  // one frame too many for the buffer
  if (image && length > 0) {
    const int stored = mvGetCompressedImageSize(track, 0);
    if (stored >= 0 && stored < (1 << 20)) {
      std::vector<unsigned char> s(static_cast<size_t>(stored) + 1);
      mvReadCompressedImage(track, 0, stored, s.data());
    }
    __mvFrameOffsetInFile(track, length - 1);
    __mvT_IsKeyFrame(track, length - 1);
  }
  dmParamList *p = nullptr;
  dmParamsCreate(&p);
  dmParamsCopyAllElems(mvGetParams(track), p);
  mvID copy = -1;
  if (mvAddTrack(movie, image ? DM_IMAGE : DM_AUDIO, p, nullptr, &copy) == 0) {
    mvPasteFrames(track, 0, count, copy, 0);
    int mapped = 0;
    mvMapBetweenTracks(track, copy, length, &mapped);
    mvInsertFrames(copy, 0, count, size, buffer.data());
    mvDeleteFrames(copy, 1, count / 2);
    mvRemoveTrack(movie, copy);
  }
  dmParamsDestroy(p);
  if (count > 1)
    mvDeleteFrames(track, count / 3, count / 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3 || size > (1u << 16))
    return 0;
  mvIsMovieMem(const_cast<uint8_t *>(data), static_cast<int>(size));
  int fd = memfd_create("movie-tracks-fuzz", MFD_CLOEXEC);
  if (fd < 0)
    return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  lseek(fd, 0, SEEK_SET);
  mvID opened = -1;
  mvOpenFD(fd, &opened);
  lseek(fd, 0, SEEK_SET);
  mvStream *s = nullptr;
  if (__mvS_CreateWithFD(fd, 0, &s) < 0) {
    close(fd);
    return 0;
  }
  dmParamList *movieParams = nullptr;
  dmParamsCreate(&movieParams);
  mvSetMovieDefaults(movieParams, (data[0] & 16) ? MV_FORMAT_QT : MV_FORMAT_MOVI3);
  mvMovie *m = nullptr;
  if (__mvMV_Create(s, movieParams, nullptr, &m) < 0) {
    dmParamsDestroy(movieParams);
    __mvS_Destroy(s);
    close(fd);
    return 0;
  }
  const bool image = data[0] & 1;
  dmParamList *p = nullptr;
  dmParamsCreate(&p);
  track_params(p, image, data[0], data[1]);
  mvID track = -1;
  const bool made = __mvMV_AddTrack(m, image ? DM_IMAGE : DM_AUDIO, p, nullptr, &track) == 0;
  dmParamsDestroy(p);
  const int runs = data[2] & 15;
  for (int i = 0; made && i < runs && 3 + 8 * static_cast<size_t>(i) + 8 <= size; ++i) {
    const uint8_t *e = data + 3 + 8 * i;
    if (__mvT_InitDirEntry(track, be32(e), be32(e + 4), nullptr) < 0)
      break;
  }
  const mvID id = m->id;
  if (__mvMV_InitDone(m) == 0 && made) {
    exercise(id, track, image);
    mvID dst = -1;
    static unsigned char region[1 << 16];
    if (mvCreateMem(region, sizeof region, movieParams, nullptr, &dst) == 0) {
      mvOptimize(id, dst);
      mvClose(dst);
    }
  }
  mvClose(id);
  dmParamsDestroy(movieParams);
  close(fd);
  return 0;
}
