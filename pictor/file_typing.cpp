// file_typing.cpp: typing files, descriptors and type names:
// fiIconTypeFromFileName, fiIconTypeFromFileDescriptor, fiTypeMatches,
// fiIconTypeFromTypeName (_fiIconTypeFromTypeName and the name cache),
// fiGetDefaultUnknownType, fiSetDefaultUnknownType, fiGetFirstIconType,
// fiGetNextIconType, and the executable-tag readers of ELF files.
//
// A file is probed once into the database's probe state (stat, the first
// 512 bytes, the executable tag); then the match programs of the types run
// in database order and the first that answers true wins.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pictor/database_internal.hpp"
#include "pictor/fileicon_records.hpp"
#include "pictor/live_records.hpp"
#include "pictor/typing_internal.hpp"
#include "platform/arena/oserror.hpp"

namespace pictor_typing {

fiType *typeNameCache[kNameCacheSlots];
fiFileIconDB *dbRefCache[kNameCacheSlots];

namespace {

bool live_db(fiFileIconDB *db) {
  if (pictor_live::is(pictor_live::kDb, db) && db->tag == kDbTag) return true;
  setoserror(pictor_db::kNotDb);
  return false;
}

bool live_instance(IconInstance *icon) {
  if (pictor_live::is(pictor_live::kInstance, icon) && icon->tag == kInstanceTag) return true;
  setoserror(pictor_db::kNotInstance);
  return false;
}

// ---- byte order of the ELF readers ----

// ELF fields are read in the file's own byte order (header byte 5: 1 little
// endian, anything else big endian, the order of the tagged executables).
struct ElfOrder {
  bool little;
  uint16_t u16(const unsigned char *p) const {
    return little ? (uint16_t)(p[0] | p[1] << 8) : (uint16_t)(p[0] << 8 | p[1]);
  }
  uint32_t u32(const unsigned char *p) const {
    return little ? (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24
                  : (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
  }
  uint64_t u64(const unsigned char *p) const {
    uint64_t a = u32(p), b = u32(p + 4);
    return little ? (b << 32 | a) : (a << 32 | b);
  }
};

// Reads exactly n bytes at the descriptor's offset; false on a short read.
bool read_full(int fd, void *buffer, size_t n) {
  auto *p = static_cast<unsigned char *>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t r = read(fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += (size_t)r;
  }
  return true;
}

bool seek_to(int fd, uint64_t offset) {
  if (offset > (uint64_t)INT64_MAX) return false;
  return lseek(fd, (off_t)offset, SEEK_SET) == (off_t)offset;
}

constexpr uint32_t kShtMipsRegInfo = 0x70000006;
constexpr uint32_t kPtMipsOptions = 0x70000002;
constexpr unsigned kOdkTags = 6;

// ---- probing ----

void clear_caches(fiFileIconDB *db) {
  db->asciiCached = 0;
  db->macTypeCached = 0;
  db->macCreatorCached = 0;
}

void reset_probe(fiFileIconDB *db) {
  if (db->fdOpen && db->probeFd >= 0) close(db->probeFd);
  db->probeFd = -1;
  db->probePath = nullptr;
  db->probeBaseName = nullptr;
  db->fdOpen = 0;
  db->statOk = 0;
  db->notRegular = 0;
  db->headOk = 0;
  clear_caches(db);
}

void set_path(fiFileIconDB *db, const char *path) {
  db->probePath = const_cast<char *>(path);
  const char *slash = path ? std::strrchr(path, '/') : nullptr;
  db->probeBaseName = const_cast<char *>(slash ? slash + 1 : path);
}

// Opens a regular file read-only and non-blocking (steps 3 and 4 of
// probing a path); stat has been done.
void open_probed(fiFileIconDB *db, const char *path) {
  db->notRegular = (!db->statOk || !S_ISREG(db->probeStat.st_mode)) ? 1 : 0;
  db->fdOpen = 0;
  db->probeFd = -1;
  if (!db->notRegular) {
    int fd = open(path, O_RDONLY | O_NDELAY | O_CLOEXEC);
    if (fd >= 0) {
      db->probeFd = fd;
      db->fdOpen = 1;
    }
  }
}

// Reads the head and the executable tag.
void read_head(fiFileIconDB *db) {
  db->isElf = 0;
  db->elfTagFound = 0;
  db->elfTag = 0;
  if (db->fdOpen) {
    ssize_t n;
    do {
      n = read(db->probeFd, db->headBuf, sizeof db->headBuf);
    } while (n < 0 && errno == EINTR);
    db->headLen = (int)n;
    if (n < 0 && errno == EIO) {
      close(db->probeFd);
      db->probeFd = -1;
      db->fdOpen = 0;
    }
    db->headOk = db->headLen >= 0;
    if (db->headOk && db->fdOpen) {
      if (isElf32Executable(db->headBuf, db->headLen)) {
        db->elfTagFound = getElf32Tag(db->probeFd, &db->elfTag);
        db->isElf = 1;
      } else if (isElf64Executable(db->headBuf, db->headLen)) {
        db->elfTagFound = getElf64Tag(db->probeFd, &db->elfTag);
        db->isElf = 1;
      }
    }
  } else {
    db->headOk = 0;
  }
  clear_caches(db);
}

bool tried(fiFileIconDB *db, fiType *t) {
  _myLoadTypeInfo(db, t, 1);
  return t->matchCode && t->specialFile == db->notRegular && db->statOk;
}

// Runs the match programs in database order; the first type that answers
// true, or NULL.
fiType *walk(fiFileIconDB *db) {
  for (fiType *t = db->firstType; t; t = t->next) {
    if (tried(db, t) && interpret(db, t->matchCode, t->matchData, t->matchStrings)) return t;
  }
  return nullptr;
}

void drop_cache_entries(fiFileIconDB *db) {
  int out = 0;
  for (int i = 0; i < kNameCacheSlots; ++i) {
    if (!typeNameCache[i]) break;
    if (dbRefCache[i] == db) continue;
    typeNameCache[out] = typeNameCache[i];
    dbRefCache[out] = dbRefCache[i];
    ++out;
  }
  for (int i = out; i < kNameCacheSlots; ++i) {
    typeNameCache[i] = nullptr;
    dbRefCache[i] = nullptr;
  }
}

// Registers the cache's clean-up with the database loader once.
void hook_cache() {
  static bool hooked = false;
  if (hooked) return;
  for (auto &hook : pictor_db::freeHooks) {
    if (!hook || hook == drop_cache_entries) {
      hook = drop_cache_entries;
      hooked = true;
      return;
    }
  }
}

int toc_checksum(const fiType *t) { return (int)(pictor_db::be32(t->toc->bytes + 8) & 0xFFFF); }

bool name_is(fiType *t, const char *name) {
  if (t->name && std::strcmp(t->name, name) == 0) return true;
  return t->alias && t->alias->value && std::strcmp(t->alias->value, name) == 0;
}

fiType *lookup_in(fiFileIconDB *db, const char *name, int c) {
  for (int i = 0; i < kNameCacheSlots && typeNameCache[i]; ++i) {
    fiType *t = typeNameCache[i];
    if (dbRefCache[i] == db && toc_checksum(t) == c && name_is(t, name)) {
      for (int j = i; j > 0; --j) {
        typeNameCache[j] = typeNameCache[j - 1];
        dbRefCache[j] = dbRefCache[j - 1];
      }
      typeNameCache[0] = t;
      dbRefCache[0] = db;
      return t;
    }
  }
  for (fiType *t = db->firstType; t; t = t->next) {
    if (toc_checksum(t) != c) continue;
    _myLoadTypeInfo(db, t, 1);
    if (!name_is(t, name)) continue;
    hook_cache();
    for (int j = kNameCacheSlots - 1; j > 0; --j) {
      typeNameCache[j] = typeNameCache[j - 1];
      dbRefCache[j] = dbRefCache[j - 1];
    }
    typeNameCache[0] = t;
    dbRefCache[0] = db;
    return t;
  }
  return nullptr;
}

}  // namespace

}  // namespace pictor_typing

using namespace pictor_typing;

int isElf32Executable(const unsigned char *bytes, int length) {
  return bytes && length >= 52 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' &&
         bytes[3] == 'F' && bytes[4] == 1;
}

int isElf64Executable(const unsigned char *bytes, int length) {
  return bytes && length >= 64 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' &&
         bytes[3] == 'F' && bytes[4] == 2;
}

int getElf32Tag(int fd, int *tag) {
  unsigned char h[52];
  if (!seek_to(fd, 0) || !read_full(fd, h, sizeof h)) return 0;
  ElfOrder o{h[5] == 1};
  uint32_t shoff = o.u32(h + 32);
  unsigned count = o.u16(h + 48);
  if (!seek_to(fd, shoff)) return 0;
  // At most the header's section count: a file without sections (offset
  // 0, as in a core file) would otherwise be read through to its end.
  for (unsigned i = 0; i < count; ++i) {
    unsigned char sh[40];
    if (!read_full(fd, sh, sizeof sh)) return 0;
    if (o.u32(sh + 4) != kShtMipsRegInfo) continue;
    unsigned char ri[24];
    if (!seek_to(fd, o.u32(sh + 16)) || !read_full(fd, ri, sizeof ri)) return 0;
    if (o.u32(ri + 4) == 0) return 0;
    if (tag) *tag = (int)o.u32(ri + 8);
    return 1;
  }
  return 0;
}

int getElf64Tag(int fd, int *tag) {
  unsigned char h[64];
  if (!seek_to(fd, 0) || !read_full(fd, h, sizeof h)) return 0;
  ElfOrder o{h[5] == 1};
  uint64_t phoff = o.u64(h + 32);
  unsigned count = o.u16(h + 56);
  if (!seek_to(fd, phoff) || count == 0) return 0;
  unsigned char ph[56];
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (!read_full(fd, ph, sizeof ph)) return 0;
    found = o.u32(ph) == kPtMipsOptions;
  }
  if (!found) return 0;
  uint64_t size = o.u64(ph + 32);
  if (!seek_to(fd, o.u64(ph + 8)) || size == 0) return 0;
  uint64_t used = 0;
  bool tags = false;
  while (used < size) {
    unsigned char d[8];
    if (!read_full(fd, d, sizeof d)) return 0;
    if (d[0] == kOdkTags) {
      tags = true;
      break;
    }
    unsigned dsize = d[1];
    if (dsize > 8) {
      if (lseek(fd, (off_t)(dsize - 8), SEEK_CUR) < 0) return 0;
      used += dsize;
    } else {
      used += 8;
    }
  }
  if (!tags) return 0;
  unsigned char flag;
  unsigned char value[4];
  if (!read_full(fd, &flag, 1) || !read_full(fd, value, 4)) return 0;
  if (tag) *tag = (int)o.u32(value);
  return flag != 0;
}

fiType *_fiIconTypeFromTypeName(fiFileIconDB *db, const char *name) {
  int c = getCheckSum(name);
  if (!db) {
    if (c < 0) {
      setoserror(pictor_db::kNameMissing);
      return nullptr;
    }
    for (fiFileIconDB *d : pictor_db::dbArray)
      if (d)
        if (fiType *t = lookup_in(d, name, c)) return t;
    return nullptr;
  }
  if (!live_db(db)) return nullptr;
  if (c < 0) {
    setoserror(pictor_db::kNameMissing);
    return nullptr;
  }
  return lookup_in(db, name, c);
}

extern "C" IconInstance *fiIconTypeFromTypeName(fiFileIconDB *db, const char *name) {
  fiType *t = _fiIconTypeFromTypeName(db, name);
  return t ? allocateIcon(t) : nullptr;
}

extern "C" IconInstance *fiIconTypeFromFileName(fiFileIconDB *db, const char *path) {
  if (!live_db(db)) return nullptr;
  set_path(db, path);
  db->statOk = path && stat(path, &db->probeStat) == 0;
  if (path && !db->statOk && (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)) {
    struct stat ls;
    if (lstat(path, &ls) == 0) {
      reset_probe(db);
      fiType *t = _fiIconTypeFromTypeName(db, "DanglingLink");
      return t ? allocateIcon(t) : nullptr;
    }
  }
  open_probed(db, path);
  read_head(db);
  fiType *found = nullptr;
  if (db->notRegular || db->fdOpen) found = walk(db);
  reset_probe(db);
  return found ? allocateIcon(found) : fiGetDefaultUnknownType(db);
}

extern "C" IconInstance *fiIconTypeFromFileDescriptor(fiFileIconDB *db, int fd) {
  if (!live_db(db)) return nullptr;
  set_path(db, nullptr);
  db->statOk = fstat(fd, &db->probeStat) == 0;
  db->notRegular = (!db->statOk || !S_ISREG(db->probeStat.st_mode)) ? 1 : 0;
  db->fdOpen = 0;
  db->probeFd = -1;
  if (!db->notRegular) {
    int dupfd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (dupfd >= 0) {
      if (lseek(dupfd, 0, SEEK_SET) == 0) {
        db->probeFd = dupfd;
        db->fdOpen = 1;
      } else {
        close(dupfd);  // not kept: the reset closes only an open probe
      }
    }
  }
  read_head(db);
  bool ran = db->notRegular || db->fdOpen;
  fiType *found = ran ? walk(db) : nullptr;
  reset_probe(db);
  if (found) return allocateIcon(found);
  return ran ? nullptr : fiGetDefaultUnknownType(db);
}

extern "C" int fiTypeMatches(IconInstance *icon, const char *path) {
  if (!live_instance(icon)) return 0;
  fiType *t = _fiInstanceType(icon);
  if (!t) return 0;
  fiFileIconDB *db = t->db;
  set_path(db, path);
  db->statOk = path && stat(path, &db->probeStat) == 0;
  open_probed(db, path);
  read_head(db);
  int r = 0;
  if (db->notRegular || db->fdOpen)
    r = tried(db, t) && interpret(db, t->matchCode, t->matchData, t->matchStrings) ? 1 : 0;
  reset_probe(db);
  return r;
}

extern "C" int fiSetDefaultUnknownType(fiFileIconDB *db, const char *name) {
  if (!live_db(db)) return 0;
  bool unnamed = !name || !*name;
  if (db->defaultType && (unnamed || (db->defaultType->name && std::strcmp(name, db->defaultType->name) == 0)))
    return -1;
  fiType *t = _fiIconTypeFromTypeName(db, unnamed ? "Unknown" : name);
  if (!t) return 0;
  _myLoadTypeInfo(db, t, 2);
  if (!t->iconCode) return 0;
  db->defaultType = t;
  return 1;
}

extern "C" IconInstance *fiGetDefaultUnknownType(fiFileIconDB *db) {
  if (!live_db(db)) return nullptr;
  if (!db->defaultType) fiSetDefaultUnknownType(db, nullptr);
  return db->defaultType ? allocateIcon(db->defaultType) : nullptr;
}

extern "C" IconInstance *fiGetFirstIconType(fiFileIconDB *db) {
  if (!db) return nullptr;
  if (!live_db(db)) return nullptr;
  return db->firstType ? allocateIcon(db->firstType) : nullptr;
}

extern "C" IconInstance *fiGetNextIconType(IconInstance *icon) {
  if (!live_instance(icon)) return nullptr;
  fiType *t = _fiInstanceType(icon);
  if (!t || !t->next) return nullptr;
  return allocateIcon(t->next);
}
