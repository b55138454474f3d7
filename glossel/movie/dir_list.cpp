// Frame directory lists: a track's stored runs of frames in frame order,
// between a head and an end sentinel, with a cursor for sequential access.
#include "glossel/movie/dir_list_loading.hpp"
#include "glossel/movie/file_space.hpp"
#include "glossel/movie/movie.h"
#include "glossel/movie/movie_storage.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

// Bulk room for the entries a reader loads: one allocation for many
// entries instead of one each.  A chunk's entries are never freed one by
// one; the chunks go with the list.
struct mvDirChunk {
  mvDirChunk *next;
  int used;
  int capacity;
  mvDirEntry entries[1];
};

namespace {

constexpr int kChunkDefault = 256;
constexpr int kChunkLimit = 1 << 16;

int fail(int code) {
  __mvSetErrno(code);
  return -1;
}

mvDirEntry *new_sentinel() {
  auto *e = static_cast<mvDirEntry *>(std::calloc(1, sizeof(mvDirEntry)));
  if (e) {
    e->offset = -1;
    e->size = -1;
  }
  return e;
}

// Adds delta to the first frame of e and of every entry after it.
void renumber(mvDirEntry *e, int delta) {
  for (; e; e = e->next)
    e->first += delta;
}

void link_before(mvDirEntry *e, mvDirEntry *at) {
  e->prev = at->prev;
  e->next = at;
  at->prev->next = e;
  at->prev = e;
}

// The entry's parameter list, made now when it was left to first use
// (null when that fails).
dmParamList *params_of(mvDirEntry *e) {
  if (e->pendingKey) {
    dmParamList *p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS)
      return nullptr;
    if (dmParamsSetInt(p, MV_KEY_FRAME, e->pendingKey - 1) != DM_SUCCESS) {
      dmParamsDestroy(p);
      return nullptr;
    }
    e->params = p;
    e->pendingKey = 0;
  }
  return e->params;
}

void fields(mvDirEntry *e, int *offset, int *size, int *count, dmParamList **params) {
  if (offset)
    *offset = e->offset;
  if (size)
    *size = e->size;
  if (count)
    *count = e->count;
  if (params)
    *params = params_of(e);
}

// A zeroed entry from the list's chunks.
mvDirEntry *pooled_entry(mvDirList *list) {
  mvDirChunk *c = list->chunks;
  if (!c || c->used == c->capacity) {
    const int n = list->reserve > 0 ? list->reserve : kChunkDefault;
    const size_t bytes = sizeof(mvDirChunk) + sizeof(mvDirEntry) * static_cast<size_t>(n - 1);
    c = static_cast<mvDirChunk *>(std::calloc(1, bytes));
    if (!c)
      return nullptr;
    c->capacity = n;
    c->next = list->chunks;
    list->chunks = c;
    list->reserve = 0;
  }
  mvDirEntry *e = &c->entries[c->used++];
  e->pooled = 1;
  return e;
}

// Gives an unlinked entry's memory back: a chunk's last entry is reused,
// the others stay until the list goes.
void release_entry(mvDirList *list, mvDirEntry *e) {
  if (!e->pooled) {
    std::free(e);
    return;
  }
  mvDirChunk *c = list->chunks;
  if (c && c->used > 0 && e == &c->entries[c->used - 1]) {
    *e = mvDirEntry{};
    --c->used;
  }
}

int init_entry(mvDirList *list, int count, int offset, int size, dmParamList *params, int pendingKey) {
  // The values come from a movie file's directory.
  const int total = list->end->first;
  if (count < 0 || offset < 0 || size < 0 || static_cast<int64_t>(total) + count > INT_MAX ||
      static_cast<int64_t>(offset) + size > INT_MAX)
    return fail(MV_ERR_BAD_FILE);
  mvDirEntry *e = pooled_entry(list);
  if (!e)
    return fail(MV_ERR_NO_MEMORY);
  const bool own = !params && !pendingKey;
  if (own && dmParamsCreate(&params) != DM_SUCCESS) {
    release_entry(list, e);
    return fail(MV_ERR_NO_MEMORY);
  }
  e->first = total;
  e->count = count;
  e->offset = offset;
  e->size = size;
  e->params = params;
  e->pendingKey = pendingKey;
  if (__mvFM_InitBlock(list->space, offset, size, &e->offset) < 0) {
    if (own)
      dmParamsDestroy(params);
    release_entry(list, e);
    return -1;
  }
  link_before(e, list->end);
  list->end->first += count;
  return 0;
}

}  // namespace

extern "C" {

int __mvDL_Create(mvDirList **out, mvFileSpace *space) {
  if (!out)
    return fail(EINVAL);
  auto *list = static_cast<mvDirList *>(std::calloc(1, sizeof(mvDirList)));
  mvDirEntry *head = new_sentinel();
  mvDirEntry *end = new_sentinel();
  if (!list || !head || !end) {
    std::free(list);
    std::free(head);
    std::free(end);
    return fail(MV_ERR_NO_MEMORY);
  }
  head->next = end;
  end->prev = head;
  list->head = head;
  list->end = end;
  list->cursor = end;
  list->space = space;
  *out = list;
  return 0;
}

int __mvDL_Destroy(mvDirList *list) {
  if (!list)
    return 0;
  mvDirEntry *e = list->head->next;
  while (e != list->end) {
    mvDirEntry *next = e->next;
    __mvDL_FreeEntry(list, e);
    e = next;
  }
  for (mvDirChunk *c = list->chunks; c;) {
    mvDirChunk *next = c->next;
    std::free(c);
    c = next;
  }
  std::free(list->head);
  std::free(list->end);
  std::free(list->scratch);
  std::free(list);
  return 0;
}

int __mvDL_EnsureScratch(mvDirList *list, int n) {
  if (list->scratchSize >= n)
    return 0;
  std::free(list->scratch);
  list->scratch = nullptr;
  list->scratchSize = 0;
  list->scratch = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(n)));
  if (!list->scratch)
    return fail(MV_ERR_NO_MEMORY);
  list->scratchSize = n;
  return 0;
}

int __mvDL_NewEntry(mvDirList *list, int first, int count, int size, const void *data, mvDirEntry **entry) {
  if (size < 0 || count < 0)
    return fail(EINVAL);
  auto *e = static_cast<mvDirEntry *>(std::calloc(1, sizeof(mvDirEntry)));
  if (!e)
    return fail(MV_ERR_NO_MEMORY);
  if (dmParamsCreate(&e->params) != DM_SUCCESS) {
    std::free(e);
    return fail(MV_ERR_NO_MEMORY);
  }
  e->first = first;
  e->count = count;
  e->size = size;
  mvStream *s = __mvFM_Storage(list->space);
  if (__mvFM_Alloc(list->space, size, &e->offset) < 0) {
    dmParamsDestroy(e->params);
    std::free(e);
    return -1;
  }
  if (__mvS_Seek(s, e->offset, 0, nullptr) < 0 || __mvS_Write(s, data, size) < 0) {
    glossel_movie::free_owned_block(list->space, e->offset, &e->offset);
    dmParamsDestroy(e->params);
    std::free(e);
    return -1;
  }
  *entry = e;
  return 0;
}

int __mvDL_FreeEntry(mvDirList *list, mvDirEntry *entry) {
  int rc = glossel_movie::free_owned_block(list->space, entry->offset, &entry->offset);
  dmParamsDestroy(entry->params);
  release_entry(list, entry);
  return rc;
}

int __mvDL_InitEntry(mvDirList *list, int count, int offset, int size, dmParamList *params) {
  return init_entry(list, count, offset, size, params, 0);
}

int __mvDL_InitKeyEntry(mvDirList *list, int offset, int size, int key) {
  return init_entry(list, 1, offset, size, nullptr, 1 + key);
}

int __mvDL_Reserve(mvDirList *list, int n) {
  if (n <= 0)
    return 0;
  const int rows = n < kChunkLimit ? n : kChunkLimit;
  mvDirChunk *c = list->chunks;
  if (!c || c->capacity - c->used < rows)
    list->reserve = rows;
  if (list->space && list->space->count <= INT_MAX - rows) {
    const int e = mvGetErrno();
    if (__mvFM_EnsureBlocksAvail(list->space, list->space->count + rows) < 0)
      __mvSetErrno(e);
  }
  return 0;
}

int __mvDL_InsertEntry(mvDirList *list, int count, int size, const void *data) {
  mvDirEntry *at = list->cursor;
  if (count < 0 || static_cast<int64_t>(list->end->first) + count > INT_MAX)
    return fail(MV_ERR_FRAME_RANGE);
  mvDirEntry *e = nullptr;
  if (__mvDL_NewEntry(list, at->first, count, size, data, &e) < 0)
    return -1;
  link_before(e, at);
  renumber(at, count);
  return 0;
}

int __mvDL_DeleteEntry(mvDirList *list) {
  mvDirEntry *e = list->cursor;
  if (e == list->end)
    return fail(MV_ERR_FRAME_RANGE);
  mvDirEntry *next = e->next;
  e->prev->next = next;
  next->prev = e->prev;
  list->cursor = next;
  renumber(next, -e->count);
  return __mvDL_FreeEntry(list, e);
}

int __mvDL_SplitEntry(mvDirList *list, int n, int m) {
  mvDirEntry *e = list->cursor;
  if (e == list->end || n < 0 || n > e->count || m < 0 || m > e->size)
    return fail(MV_ERR_FRAME_RANGE);
  const int s = e->size;
  mvStream *stream = __mvFM_Storage(list->space);
  if (__mvDL_EnsureScratch(list, s) < 0 || __mvS_Seek(stream, e->offset, 0, nullptr) < 0 ||
      __mvS_Read(stream, list->scratch, s) < 0)
    return -1;
  mvDirEntry *e1 = nullptr, *e2 = nullptr;
  if (__mvDL_NewEntry(list, e->first, n, m, list->scratch, &e1) < 0)
    return -1;
  if (__mvDL_NewEntry(list, e->first + n, e->count - n, s - m, list->scratch + m, &e2) < 0) {
    __mvDL_FreeEntry(list, e1);
    return -1;
  }
  link_before(e1, e);
  link_before(e2, e);
  e->prev->next = e->next;
  e->next->prev = e->prev;
  list->cursor = e2;
  __mvDL_FreeEntry(list, e);
  return 0;
}

int __mvDL_Seek(mvDirList *list, int frame, int *first, int *count, int *offset, int *size) {
  mvDirEntry *c = list->cursor;
  while (frame < c->first) {
    c = c->prev;
    if (c == list->head)
      return fail(MV_ERR_FRAME_RANGE);
  }
  while (c->next && c->next->first <= frame)
    c = c->next;
  if (c == list->end && frame > c->first)
    return fail(MV_ERR_FRAME_RANGE);
  list->cursor = c;
  if (first)
    *first = c->first;
  fields(c, offset, size, count, nullptr);
  return 0;
}

int __mvDL_Read(mvDirList *list, void *buffer) {
  const mvDirEntry *e = list->cursor;
  if (e == list->end)
    return fail(MV_ERR_FRAME_RANGE);
  return __mvS_SeeknRead(__mvFM_Storage(list->space), e->offset, buffer, e->size);
}

dmParamList *__mvDL_GetParams(mvDirList *list) { return params_of(list->cursor); }

int __mvDL_SetParams(mvDirList *list, dmParamList *from, dmParamList *extra) {
  mvDirEntry *c = list->cursor;
  if (c->pendingKey && !params_of(c))
    return fail(MV_ERR_NO_MEMORY);
  dmParamList *to = c->params;
  if (!to)
    return fail(MV_ERR_FRAME_RANGE);
  if (__mvUP_CopyParam(MV_KEY_FRAME, DM_TYPE_INT, from, to, extra) < 0)
    return -1;
  return __mvUP_SetUserParams(from, to, extra);
}

int __mvDL_DirCount(mvDirList *list, int *n) {
  int k = 0;
  for (const mvDirEntry *e = list->head->next; e != list->end; e = e->next)
    ++k;
  *n = k;
  return 0;
}

int __mvDL_DirEntry(mvDirList *list, int i, int *offset, int *size, int *count, dmParamList **params) {
  if (i < 0)
    return fail(MV_ERR_FRAME_RANGE);
  mvDirEntry *e = list->head->next;
  for (; e != list->end && i > 0; --i)
    e = e->next;
  if (e == list->end)
    return fail(MV_ERR_FRAME_RANGE);
  fields(e, offset, size, count, params);
  return 0;
}

mvDirEntry *__mvDL_NextDirEntry(mvDirList *list, mvDirEntry *entry, int *offset, int *size, int *count,
                                dmParamList **params) {
  mvDirEntry *e = entry ? entry->next : list->head->next;
  if (!e)
    return nullptr;
  fields(e, offset, size, count, params);
  return e;
}

int __mvDL_TotalFrames(mvDirList *list) { return list->end->first; }

}  // extern "C"
