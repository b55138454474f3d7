// The file space manager: the block table of one movie file, the loading
// of its stored blocks, allocation and freeing of room for frames, and the
// directory room at the start of the file.
#include "glossel/movie/file_space.hpp"
#include "glossel/movie/movie_storage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSearchLimit = 128;

int fail(int code) {
  __mvSetErrno(code);
  return -1;
}

int64_t block_end(const mvFileBlock &b) { return static_cast<int64_t>(b.offset) + b.capacity; }

// The stream's length, the position left as it was; -1 when the stream
// cannot tell (a counting stream).
int64_t stream_length(mvStream *s) {
  int pos = 0, len = 0;
  if (s->kind != MV_STREAM_FD && s->kind != MV_STREAM_FILE && s->kind != MV_STREAM_MEM)
    return -1;
  if (__mvS_Seek(s, 0, 1, &pos) < 0 || __mvS_Seek(s, 0, 2, &len) < 0)
    return -1;
  __mvS_Seek(s, pos, 0, nullptr);
  return len;
}

}  // namespace

namespace glossel_movie {

int free_owned_block(mvFileSpace *space, int offset, int *owner) {
  if (!space || space->count == 0)
    return 0;
  int i = 0;
  __mvFM_FindBlock(space, offset, &i);
  if (owner) {
    for (int k = i; k >= 0 && space->blocks[k].offset == offset; --k)
      if (!space->blocks[k].isFree && space->blocks[k].owner == owner) {
        i = k;
        break;
      }
  }
  mvFileBlock &b = space->blocks[i];
  b.used = 0;
  b.owner = nullptr;
  b.isFree = 1;
  space->searchStart = i;
  return 0;
}

}  // namespace glossel_movie

extern "C" {

int __mvFM_Create(mvStream *stream, mvFileSpace **out) {
  if (!out)
    return fail(EINVAL);
  auto *space = static_cast<mvFileSpace *>(std::calloc(1, sizeof(mvFileSpace)));
  if (!space)
    return fail(MV_ERR_NO_MEMORY);
  space->stream = stream;
  *out = space;
  return 0;
}

int __mvFM_Destroy(mvFileSpace *space) {
  if (space) {
    std::free(space->blocks);
    std::free(space);
  }
  return 0;
}

int __mvFM_InitStart(mvFileSpace *) { return 0; }

int __mvFM_EnsureBlocksAvail(mvFileSpace *space, int n) {
  if (n <= space->capacity)
    return 0;
  int64_t rows = std::max<int64_t>(n, 2 * static_cast<int64_t>(space->capacity));
  if (rows > INT_MAX / static_cast<int64_t>(sizeof(mvFileBlock)))
    return fail(MV_ERR_NO_MEMORY);
  auto *table = static_cast<mvFileBlock *>(std::calloc(static_cast<size_t>(rows), sizeof(mvFileBlock)));
  if (!table)
    return fail(MV_ERR_NO_MEMORY);
  if (space->count)
    std::memcpy(table, space->blocks, sizeof(mvFileBlock) * static_cast<size_t>(space->count));
  std::free(space->blocks);
  space->blocks = table;
  space->capacity = static_cast<int>(rows);
  return 0;
}

int __mvFM_InitBlock(mvFileSpace *space, int offset, int size, int *owner) {
  if (space->count == INT_MAX)
    return fail(MV_ERR_NO_MEMORY);
  if (__mvFM_EnsureBlocksAvail(space, space->count + 1) < 0)
    return -1;
  mvFileBlock &b = space->blocks[space->count++];
  b.offset = offset;
  b.used = size;
  b.capacity = size;
  b.owner = owner;
  b.isFree = 0;
  return 0;
}

int __mvFM_InitDone(mvFileSpace *space) {
  mvFileBlock *blocks = space->blocks;
  const int count = space->count;
  // Stable: the movie's block 0, registered first, stays ahead of any
  // stored block that claims offset 0 as well.
  // Readers mostly register them in file order already.
  const auto before = [](const mvFileBlock &x, const mvFileBlock &y) { return x.offset < y.offset; };
  if (!std::is_sorted(blocks, blocks + count, before))
    std::stable_sort(blocks, blocks + count, before);
  // The stored blocks come from the file's directories: refuse blocks that
  // would make later allocations overwrite stored frames.
  const int64_t length = space->stream ? stream_length(space->stream) : -1;
  int64_t reach = 0;
  for (int i = 0; i < count; ++i) {
    const mvFileBlock &b = blocks[i];
    const int64_t end = static_cast<int64_t>(b.offset) + b.used;
    if (b.offset < 0 || b.used < 0 || end > INT_MAX)
      return fail(MV_ERR_BAD_FILE);
    if (b.used > 0 && b.offset < reach)
      return fail(MV_ERR_BAD_FILE);
    if (i > 0 && length >= 0 && end > length)
      return fail(MV_ERR_BAD_FILE);
    reach = std::max(reach, end);
  }
  for (int i = 0; i + 1 < count; ++i) {
    const int distance = blocks[i + 1].offset - blocks[i].offset;
    if (distance > blocks[i].capacity)
      blocks[i].capacity = distance;
  }
  space->searchStart = 0;
  return 0;
}

int __mvFM_FileLength(mvFileSpace *space) {
  if (!space || space->count == 0)
    return 0;
  return static_cast<int>(block_end(space->blocks[space->count - 1]));
}

mvStream *__mvFM_Storage(mvFileSpace *space) { return space ? space->stream : nullptr; }

int __mvFM_SanityCheck(mvFileSpace *) { return 1; }

int __mvFM_Alloc(mvFileSpace *space, int size, int *owner) {
  if (size < 0)
    return fail(EINVAL);
  const int count = space->count;
  const int look = std::min(count, kSearchLimit);
  if (space->searchStart < 0 || space->searchStart >= count)
    space->searchStart = 0;
  for (int k = 0; k < look; ++k) {
    mvFileBlock &b = space->blocks[space->searchStart];
    if (b.isFree && size <= b.capacity && static_cast<int64_t>(b.capacity) <= 2 * static_cast<int64_t>(size)) {
      b.used = size;
      b.isFree = 0;
      b.owner = owner;
      if (owner)
        *owner = b.offset;
      return 0;
    }
    space->searchStart = (space->searchStart + 1) % count;
  }
  // Append at the end of the file, on an 8-byte boundary: the padding is
  // room of the last block.
  int64_t length = __mvFM_FileLength(space);
  const int64_t padded = (length + 7) & ~static_cast<int64_t>(7);
  if (padded + size > INT_MAX)
    return fail(EFBIG);
  if (count > 0)
    space->blocks[count - 1].capacity += static_cast<int>(padded - length);
  length = padded;
  if (count == INT_MAX)
    return fail(MV_ERR_NO_MEMORY);
  if (__mvFM_EnsureBlocksAvail(space, count + 1) < 0)
    return -1;
  if (size > 0) {
    static const char kFill = '0';
    if (__mvS_Seek(space->stream, static_cast<int>(length + size - 1), 0, nullptr) < 0 ||
        __mvS_Write(space->stream, &kFill, 1) < 0)
      return -1;
  }
  mvFileBlock &b = space->blocks[space->count++];
  b.offset = static_cast<int>(length);
  b.used = size;
  b.capacity = size;
  b.owner = owner;
  b.isFree = 0;
  if (owner)
    *owner = b.offset;
  return 0;
}

int __mvFM_FindBlock(mvFileSpace *space, int offset, int *index) {
  int lo = 0;
  if (space->count >= 2) {
    int hi = space->count;
    while (hi - lo >= 2) {
      const int mid = lo + (hi - lo) / 2;
      if (offset < space->blocks[mid].offset)
        hi = mid;
      else
        lo = mid;
    }
  }
  *index = lo;
  return 0;
}

int __mvFM_Free(mvFileSpace *space, int offset) { return glossel_movie::free_owned_block(space, offset, nullptr); }

int __mvFM_CopyData(mvFileSpace *space, int from, int to, int n) {
  if (n == 0)
    return 0;
  if (n < 0)
    return fail(EINVAL);
  void *buffer = std::calloc(1, static_cast<size_t>(n));
  if (!buffer)
    return fail(MV_ERR_NO_MEMORY);
  int rc = -1;
  if (__mvS_Seek(space->stream, from, 0, nullptr) == 0 && __mvS_Read(space->stream, buffer, n) == 0 &&
      __mvS_Seek(space->stream, to, 0, nullptr) == 0 && __mvS_Write(space->stream, buffer, n) == 0)
    rc = 0;
  std::free(buffer);
  return rc;
}

int __mvFM_ExpandOnlyBlock(mvFileSpace *space, int size) {
  if (space->count < 1)
    return fail(EINVAL);
  space->blocks[0].capacity = size;
  return 0;
}

int __mvFM_MoveSecondBlock(mvFileSpace *space) {
  if (space->count < 2)
    return fail(EINVAL);
  if (!space->blocks[1].isFree) {
    const int from = space->blocks[1].offset;
    const int used = space->blocks[1].used;
    int local = 0;
    int *const kept = space->blocks[1].owner;
    int *owner = kept ? kept : &local;
    if (__mvFM_Alloc(space, used, owner) < 0)
      return -1;
    const int to = *owner;
    if (!kept)
      for (int k = space->count - 1; k >= 2; --k)
        if (space->blocks[k].owner == &local)
          space->blocks[k].owner = nullptr;
    if (__mvFM_CopyData(space, from, to, used) < 0) {
      // The bytes did not arrive: the owner keeps the old block, and the
      // new one goes back as free room.
      for (int k = space->count - 1; k >= 2; --k)
        if (space->blocks[k].owner == kept && space->blocks[k].offset == to && !space->blocks[k].isFree) {
          mvFileBlock &b = space->blocks[k];
          b.used = 0;
          b.owner = nullptr;
          b.isFree = 1;
          break;
        }
      *owner = from;
      return -1;
    }
  }
  space->blocks[0].capacity += space->blocks[1].capacity;
  std::memmove(&space->blocks[1], &space->blocks[2], sizeof(mvFileBlock) * static_cast<size_t>(space->count - 2));
  --space->count;
  space->searchStart = 0;
  return 0;
}

int __mvFM_EnsureDirSpace(mvFileSpace *space, int size) {
  if (!space || space->count < 1)
    return fail(EINVAL);
  while (space->blocks[0].capacity < size) {
    bool rest_empty = true;
    for (int i = 1; i < space->count && rest_empty; ++i)
      rest_empty = space->blocks[i].capacity == 0;
    if (space->count > 1 && rest_empty) {
      // Only blocks without bytes follow block 0: moving them would never
      // give block 0 room.  They go to the end of its new room instead.
      for (int i = 1; i < space->count; ++i) {
        mvFileBlock &b = space->blocks[i];
        if (b.offset < size) {
          b.offset = size;
          if (b.owner)
            *b.owner = size;
        }
      }
      space->blocks[0].capacity = size;
      break;
    }
    if (space->count == 1) {
      if (__mvFM_ExpandOnlyBlock(space, size) < 0)
        return -1;
    } else if (__mvFM_MoveSecondBlock(space) < 0) {
      return -1;
    }
  }
  space->blocks[0].used = size;
  return 0;
}

}  // extern "C"
