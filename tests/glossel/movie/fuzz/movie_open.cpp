// Fuzz target: the input is a movie file of any format (MOVI versions 1
// to 3, QuickTime).  It is opened from memory; each track's first stored
// frames and sound are read; then it is opened again on an anonymous
// file, given a new title and closed, which writes it in its format, and
// what was written is opened once more.
#include "glossel/movie/movie_objects.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

void exercise(mvID movie) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(movie, &m) < 0)
    return;
  for (int i = 0; i < __mvIS_Size(m->tracks); ++i) {
    const mvID t = __mvIS_Elem(m->tracks, i);
    const int length = mvGetTrackLength(t);
    if (mvGetTrackMedium(t) == DM_IMAGE) {
      for (int f = 0; f < length && f < 3; ++f) {
        const int n = mvGetCompressedImageSize(t, f);
        if (n <= 0 || n > (1 << 20))
          continue;
        std::vector<unsigned char> b(static_cast<size_t>(n));
        mvReadCompressedImage(t, f, n, b.data());
      }
    } else {
      const int frame = static_cast<int>(dmAudioFrameSize(mvGetParams(t)));
      const int count = length < 64 ? length : 64;
      if (frame > 0 && frame <= 64 && count > 0) {
        std::vector<unsigned char> b(static_cast<size_t>(frame * count));
        mvReadFrames(t, 0, count, static_cast<int>(b.size()), b.data());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1 << 20))
    return 0;
  std::vector<unsigned char> copy(data, data + size);
  mvID id = -1;
  if (mvOpenMem(copy.data(), static_cast<int>(copy.size()), &id) == 0) {
    exercise(id);
    mvClose(id);
  }
  const int fd = memfd_create("fuzz-movie", MFD_CLOEXEC);
  if (fd < 0)
    return 0;
  if (size > 0 && write(fd, data, size) == static_cast<ssize_t>(size)) {
    lseek(fd, 0, SEEK_SET);
    if (mvOpenFD(fd, &id) == 0) {
      mvSetTitle(id, "fuzz");
      if (mvClose(id) < 0) {
        // A write that failed keeps the movie: drop its changes.
        mvMovie *m = nullptr;
        if (__mvMV_Find(id, &m) == 0) {
          m->dirty = 0;
          mvClose(id);
        }
      }
      lseek(fd, 0, SEEK_SET);
      if (mvOpenFD(fd, &id) == 0) {
        exercise(id);
        mvClose(id);
      }
    }
  }
  close(fd);
  return 0;
}
