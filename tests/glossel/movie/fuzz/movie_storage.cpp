// Fuzz target: a movie file's frame directory read as a reader would.  The
// input is the file: a 32-bit big-endian entry count, then entries of
// (frames, offset, size), read through a cached descriptor stream, handed
// to a directory list and its file space manager, and then the entries'
// bytes are read back, split, deleted and the directory room ensured.
#include "glossel/movie/movie_storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int be32(const unsigned char *p) {
  return static_cast<int>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20))
    return 0;
  int fd = memfd_create("movie-storage-fuzz", MFD_CLOEXEC);
  if (fd < 0)
    return 0;
  if (size && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  lseek(fd, 0, SEEK_SET);
  mvStream *s = nullptr;
  mvFileSpace *space = nullptr;
  mvDirList *list = nullptr;
  int header = 0;
  if (__mvS_CreateWithFD(fd, 0, &s) == 0 && __mvFM_Create(s, &space) == 0 && __mvDL_Create(&list, space) == 0) {
    __mvS_CacheFile(s, 1);
    __mvFM_InitStart(space);
    __mvFM_InitBlock(space, 0, 4, &header);
    unsigned char word[12];
    int ok = 0;
    if (__mvS_SeeknRead(s, 0, word, 4) == 0) {
      const int n = be32(word) & 63;
      ok = 1;
      for (int i = 0; i < n && ok; ++i) {
        if (__mvS_SeeknRead(s, 4 + 12 * i, word, 12) < 0 ||
            __mvDL_InitEntry(list, be32(word), be32(word + 4), be32(word + 8), nullptr) < 0)
          ok = 0;
      }
    }
    if (ok && __mvFM_InitDone(space) == 0) {
      __mvS_CacheFile(s, 0);
      int count = 0;
      __mvDL_DirCount(list, &count);
      std::vector<unsigned char> buffer;
      for (int i = 0; i < count; ++i) {
        int offset = 0, bytes = 0, frames = 0;
        if (__mvDL_DirEntry(list, i, &offset, &bytes, &frames, nullptr) < 0)
          continue;
        mvDirEntry *e = list->head->next;
        for (int k = 0; k < i; ++k)
          e = e->next;
        // The entry holding this frame: entries of no frames are passed.
        if (__mvDL_Seek(list, e->first, nullptr, nullptr, nullptr, &bytes) < 0 || bytes < 0)
          continue;
        buffer.resize(static_cast<size_t>(bytes) + 1);
        __mvDL_Read(list, buffer.data());
      }
      if (count > 0 && __mvDL_Seek(list, 0, nullptr, nullptr, nullptr, nullptr) == 0) {
        const mvDirEntry *c = list->cursor;
        if (c != list->end)
          __mvDL_SplitEntry(list, c->count / 2, c->size / 2);
        __mvDL_DeleteEntry(list);
      }
      __mvFM_EnsureDirSpace(space, static_cast<int>(size % 4096));
      const unsigned char extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      __mvDL_InsertEntry(list, 1, 8, extra);
    }
  }
  __mvDL_Destroy(list);
  __mvFM_Destroy(space);
  __mvS_Destroy(s);
  close(fd);
  return 0;
}
