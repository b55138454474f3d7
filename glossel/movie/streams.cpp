// Byte streams: descriptor, named-file, memory and counting streams, the
// two-window read cache and the resource fork lookup.
#include "glossel/movie/movie_storage.h"
#include "platform/arena/arena.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int W = MV_STREAM_WINDOW;

int fail(int code) {
  __mvSetErrno(code);
  return -1;
}

int fail_errno() { return fail(errno); }

bool fd_kind(const mvStream *s) { return s->kind == MV_STREAM_FD || s->kind == MV_STREAM_FILE; }

// Reads up to n bytes at file offset `at` (restarting interrupted and
// partial reads); the count read goes to *got.  -1 with errno on an error.
int fill_from(int fd, int64_t at, unsigned char *buffer, int n, int *got) {
  if (lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0)
    return -1;
  int total = 0;
  while (total < n) {
    ssize_t r = read(fd, buffer + total, static_cast<size_t>(n - total));
    if (r < 0) {
      if (errno == EINTR)
        continue;
      return -1;
    }
    if (r == 0)
      break;
    total += static_cast<int>(r);
  }
  *got = total;
  return 0;
}

// Fills one window from stream offset `at`.  A failed fill empties the
// window and reports the read's error.
int fill_window(mvStream *s, unsigned char *window, int64_t at, int *held) {
  int got = 0;
  if (fill_from(s->fd, s->base + at, window, W, &got) < 0) {
    *held = 0;
    return fail_errno();
  }
  *held = got;
  return 0;
}

int reload(mvStream *s, int64_t offset) {
  s->offsetA = offset - offset % W;
  s->offsetB = s->offsetA + W;
  s->heldA = s->heldB = 0;
  if (fill_window(s, s->windowA, s->offsetA, &s->heldA) < 0)
    return -1;
  return fill_window(s, s->windowB, s->offsetB, &s->heldB);
}

int cached_read(mvStream *s, int64_t offset, unsigned char *out, int n) {
  const int64_t end = offset + n;
  int64_t a = s->offsetA, b = s->offsetB;
  if (offset < a - W) {
    if (reload(s, offset) < 0)
      return -1;
  } else if (offset < a) {
    // Slide down one window: A becomes B and is refilled below it.
    unsigned char *buf = s->windowB;
    s->windowB = s->windowA;
    s->offsetB = a;
    s->heldB = s->heldA;
    s->windowA = buf;
    s->offsetA = a - W;
    if (fill_window(s, s->windowA, s->offsetA, &s->heldA) < 0)
      return -1;
  } else if (offset < b) {
  } else if (end <= b + W) {
  } else if (end <= b + 2 * static_cast<int64_t>(W)) {
    // Slide up one window: B becomes A and is refilled above it.
    unsigned char *buf = s->windowA;
    s->windowA = s->windowB;
    s->offsetA = b;
    s->heldA = s->heldB;
    s->windowB = buf;
    s->offsetB = b + W;
    if (fill_window(s, s->windowB, s->offsetB, &s->heldB) < 0)
      return -1;
  } else {
    if (reload(s, offset) < 0)
      return -1;
  }
  a = s->offsetA;
  b = s->offsetB;
  if (offset >= a && end <= b) {
    if (end - a > s->heldA)
      return fail(MV_ERR_IO);
    std::memcpy(out, s->windowA + (offset - a), static_cast<size_t>(n));
  } else if (offset >= b) {
    if (end - b > s->heldB)
      return fail(MV_ERR_IO);
    std::memcpy(out, s->windowB + (offset - b), static_cast<size_t>(n));
  } else {
    const int inA = static_cast<int>(b - offset);
    if (s->heldA < W || n - inA > s->heldB)
      return fail(MV_ERR_IO);
    std::memcpy(out, s->windowA + (offset - a), static_cast<size_t>(inA));
    std::memcpy(out + inA, s->windowB, static_cast<size_t>(n - inA));
  }
  return 0;
}

int make_fd_stream(int kind, int fd, int64_t base, mvStream **out, mvStream *s) {
  if (__mvS_CreateSema(s) < 0)
    return -1;
  int fl = fcntl(fd, F_GETFL);
  if (fl < 0) {
    int e = errno;
    mvSharedArena arena = nullptr;
    if (__mvPB_GetSharedArena(&arena) == 0)
      usfreesema(s->sema, arena);
    s->sema = nullptr;
    return fail(e);
  }
  s->kind = kind;
  s->mode = fl & 3;
  s->fd = fd;
  s->base = base;
  s->cached = 0;
  s->windowA = s->windowB = nullptr;
  *out = s;
  return 0;
}

void free_sema(mvStream *s) {
  if (!s->sema)
    return;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) == 0)
    usfreesema(s->sema, arena);
  s->sema = nullptr;
}

}  // namespace

extern "C" {

int __mvS_CreateSema(mvStream *s) {
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    return -1;
  s->sema = usnewsema(arena, 1);
  if (!s->sema)
    return fail_errno();
  return 0;
}

int __mvS_CreateWithFD(int fd, int /*flags*/, mvStream **out) {
  if (!out)
    return fail(EINVAL);
  auto *s = static_cast<mvStream *>(std::calloc(1, sizeof(mvStream)));
  if (!s)
    return fail(MV_ERR_NO_MEMORY);
  off_t base = lseek(fd, 0, SEEK_CUR);
  if (base < 0) {
    int e = errno;
    std::free(s);
    return fail(e);
  }
  if (make_fd_stream(MV_STREAM_FD, fd, base, out, s) < 0) {
    std::free(s);
    return -1;
  }
  return 0;
}

int __mvS_CreateWithFile(const char *name, int flags, mvStream **out) {
  if (!out || !name)
    return fail(EINVAL);
  auto *s = static_cast<mvStream *>(std::calloc(1, sizeof(mvStream)));
  if (!s)
    return fail(MV_ERR_NO_MEMORY);
  int fd = open(name, flags | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    std::free(s);
    return fail(e);
  }
  if (make_fd_stream(MV_STREAM_FILE, fd, 0, out, s) < 0) {
    close(fd);
    std::free(s);
    return -1;
  }
  s->name = strdup(name);
  if (!s->name) {
    free_sema(s);
    close(fd);
    std::free(s);
    *out = nullptr;
    return fail(MV_ERR_NO_MEMORY);
  }
  return 0;
}

int __mvS_CreateWithMem(void *base, int length, mvStream **out) {
  if (!out || length < 0 || (!base && length > 0))
    return fail(EINVAL);
  auto *s = static_cast<mvStream *>(std::calloc(1, sizeof(mvStream)));
  if (!s)
    return fail(MV_ERR_NO_MEMORY);
  s->kind = MV_STREAM_MEM;
  s->mode = 2;
  s->fd = -1;
  s->memBase = static_cast<unsigned char *>(base);
  s->memLength = length;
  *out = s;
  return 0;
}

int __mvS_CreateDummy(mvStream **out) {
  if (!out)
    return fail(EINVAL);
  auto *s = static_cast<mvStream *>(std::calloc(1, sizeof(mvStream)));
  if (!s)
    return fail(MV_ERR_NO_MEMORY);
  s->kind = MV_STREAM_DUMMY;
  s->mode = 2;
  s->fd = -1;
  *out = s;
  return 0;
}

int __mvS_Destroy(mvStream *s) {
  if (!s)
    return 0;
  if (fd_kind(s)) {
    free_sema(s);
    if (s->kind == MV_STREAM_FILE)
      close(s->fd);
    std::free(s->name);
    std::free(s->windowA);
    std::free(s->windowB);
  }
  std::free(s);
  return 0;
}

int __mvS_Seek(mvStream *s, int offset, int whence, int *newPosition) {
  if (!s)
    return fail(MV_ERR_IO);
  switch (s->kind) {
  case MV_STREAM_FD:
  case MV_STREAM_FILE: {
    int64_t off = offset;
    if (whence == SEEK_SET)
      off += s->base;
    off_t r = lseek(s->fd, static_cast<off_t>(off), whence);
    if (r < 0)
      return fail_errno();
    int64_t pos = static_cast<int64_t>(r) - s->base;
    if (pos < INT_MIN || pos > INT_MAX)
      return fail(EOVERFLOW);
    if (newPosition)
      *newPosition = static_cast<int>(pos);
    return 0;
  }
  case MV_STREAM_MEM: {
    int64_t pos = s->position;
    if (whence == 0)
      pos = offset;
    else if (whence == 1)
      pos += offset;
    else if (whence == 2)
      pos = static_cast<int64_t>(s->memLength) + offset;
    if (pos < INT_MIN || pos > INT_MAX)
      return fail(MV_ERR_MEM_POSITION);
    s->position = static_cast<int>(pos);
    if (pos < 0 || pos > s->memLength)
      return fail(MV_ERR_MEM_POSITION);
    if (newPosition)
      *newPosition = s->position;
    return 0;
  }
  case MV_STREAM_DUMMY: {
    int64_t pos = s->position;
    if (whence == 0)
      pos = offset;
    else if (whence == 1)
      pos += offset;
    if (pos < INT_MIN || pos > INT_MAX)
      return fail(MV_ERR_IO);
    s->position = static_cast<int>(pos);
    if (newPosition)
      *newPosition = s->position;
    return 0;
  }
  default:
    return fail(MV_ERR_IO);
  }
}

int __mvS_Read(mvStream *s, void *buffer, int n) {
  if (!s)
    return fail(MV_ERR_IO);
  if (n < 0)
    return fail(EINVAL);
  switch (s->kind) {
  case MV_STREAM_FD:
  case MV_STREAM_FILE: {
    ssize_t r = read(s->fd, buffer, static_cast<size_t>(n));
    if (r != n) {
      // A short read at the end of the file is a failure too; errno then
      // keeps whatever it held, so name it.
      return fail(r < 0 ? errno : MV_ERR_IO);
    }
    return 0;
  }
  case MV_STREAM_MEM:
    if (s->position < 0 || static_cast<int64_t>(s->position) + n > s->memLength)
      return fail(MV_ERR_MEM_POSITION);
    if (n)
      std::memcpy(buffer, s->memBase + s->position, static_cast<size_t>(n));
    s->position += n;
    return 0;
  default:
    return fail(MV_ERR_IO);
  }
}

int __mvS_Write(mvStream *s, const void *buffer, int n) {
  if (!s)
    return fail(MV_ERR_IO);
  if (n < 0)
    return fail(EINVAL);
  switch (s->kind) {
  case MV_STREAM_FD:
  case MV_STREAM_FILE: {
    ssize_t r = write(s->fd, buffer, static_cast<size_t>(n));
    if (r != n)
      return fail(r < 0 ? errno : MV_ERR_IO);
    return 0;
  }
  case MV_STREAM_MEM:
    if (s->position < 0 || static_cast<int64_t>(s->position) + n > s->memLength)
      return fail(MV_ERR_MEM_POSITION);
    if (n)
      std::memcpy(s->memBase + s->position, buffer, static_cast<size_t>(n));
    s->position += n;
    return 0;
  case MV_STREAM_DUMMY: {
    int64_t pos = static_cast<int64_t>(s->position) + n;
    if (pos > INT_MAX)
      return fail(MV_ERR_IO);
    s->position = static_cast<int>(pos);
    return 0;
  }
  default:
    return fail(MV_ERR_IO);
  }
}

int __mvS_SeeknRead(mvStream *s, int offset, void *buffer, int n) {
  if (!s)
    return fail(MV_ERR_IO);
  if (s->sema)
    uspsema(s->sema);
  int rc;
  if (!s->cached || n > W) {
    rc = __mvS_Seek(s, offset, 0, nullptr) < 0 ? -1 : __mvS_Read(s, buffer, n);
  } else if (offset < 0 || n < 0) {
    rc = fail(EINVAL);
  } else {
    rc = cached_read(s, offset, static_cast<unsigned char *>(buffer), n);
  }
  if (s->sema)
    usvsema(s->sema);
  return rc;
}

int __mvS_CacheFile(mvStream *s, int on) {
  if (!s || !fd_kind(s))
    return -1;
  if (on != 1) {
    s->cached = 0;
    return 0;
  }
  if (!s->windowA) {
    s->windowA = static_cast<unsigned char *>(std::malloc(W));
    s->windowB = static_cast<unsigned char *>(std::malloc(W));
    if (!s->windowA || !s->windowB) {
      std::free(s->windowA);
      std::free(s->windowB);
      s->windowA = s->windowB = nullptr;
      s->cached = 0;
      return fail(MV_ERR_NO_MEMORY);
    }
    if (s->sema)
      uspsema(s->sema);
    int rc = reload(s, 0);
    if (s->sema)
      usvsema(s->sema);
    if (rc < 0) {
      // The first fill failed: the cache stays off, its windows go.
      std::free(s->windowA);
      std::free(s->windowB);
      s->windowA = s->windowB = nullptr;
      s->cached = 0;
      return -1;
    }
  }
  s->cached = 1;
  return 0;
}

int __mvS_FileMode(mvStream *s) { return s ? s->mode : 0; }

int __mvS_ForkPath(const char *folder, const char *name, char *path, size_t size) {
  if (!path || size == 0 || !folder || !name)
    return fail(EINVAL);
  const char *slash = std::strrchr(name, '/');
  int len;
  if (slash) {
    const int dirLen = static_cast<int>(slash - name + 1);
    if (static_cast<size_t>(dirLen) >= size) {
      path[0] = '\0';
      return fail(ENAMETOOLONG);
    }
    len = std::snprintf(path, size, "%.*s%s/%s", dirLen, name, folder, slash + 1);
  } else {
    len = std::snprintf(path, size, "%s/%s", folder, name);
  }
  if (len < 0 || static_cast<size_t>(len) >= size) {
    path[0] = '\0';
    return fail(ENAMETOOLONG);
  }
  return 0;
}

int __mvS_OpenResourceFork(mvStream *s, mvStream **fork) {
  if (!s)
    return fail(MV_ERR_IO);
  if (s->kind == MV_STREAM_FD || s->kind == MV_STREAM_MEM || s->kind == MV_STREAM_DUMMY)
    return -1;
  if (s->kind != MV_STREAM_FILE || !s->name)
    return fail(MV_ERR_IO);
  char path[1024];
  static const char *const kFolders[] = {".HSresource", ".resource"};
  for (const char *folder : kFolders) {
    if (__mvS_ForkPath(folder, s->name, path, sizeof path) < 0)
      continue;
    if (__mvS_CreateWithFile(path, O_RDONLY, fork) == 0)
      return 0;
  }
  return -1;
}

}  // extern "C"
