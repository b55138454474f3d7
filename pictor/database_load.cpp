// database_load.cpp: loading, sharing and freeing compiled file-type
// databases: fiLoadDB, fiFreeDB, and the record tag texts.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pictor/database_internal.hpp"
#include "pictor/fileicon_records.hpp"
#include "pictor/live_records.hpp"
#include "pictor/program_table.hpp"
#include "pictor/x_state.hpp"
#include "platform/arena/oserror.hpp"

extern "C" {
const char kDbTag[] = "IconDB";
const char kTypeTag[] = "Type";
const char kInstanceTag[] = "IconInstance";
const char kStringListTag[] = "StringList";
const char kCommandTag[] = "Command";
const char kConversionTag[] = "Conversion";
const char kFreedTag[] = "Already freed!";
}

namespace pictor_db {

fiFileIconDB *dbArray[kDbSlots];

uint32_t be32(const unsigned char *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

namespace {

bool header_ok(const unsigned char *h) {
  return std::memcmp(h, ".otr", 4) == 0 && be32(h + 4) == 2 && std::memcmp(h + 8, "file", 4) == 0;
}

// Fails the load with `code` after the descriptor is closed.
fiFileIconDB *fail(int fd, int code) {
  if (fd >= 0) close(fd);
  setoserror(code);
  return nullptr;
}

template <class Node>
void free_nodes(Node *n, pictor_live::Kind kind) {
  while (n) {
    Node *next = n->next;
    pictor_live::remove(kind, n);
    n->tag = kFreedTag;
    std::free(n);
    n = next;
  }
}

}  // namespace

}  // namespace pictor_db

using namespace pictor_db;

extern "C" fiFileIconDB *fiLoadDB(const char *path) {
  if (!path || !*path) {
    setoserror(ENOENT);
    return nullptr;
  }
  for (fiFileIconDB *db : dbArray) {
    if (db && std::strcmp(db->dbPath, path) == 0) {
      db->refCount++;
      return db;
    }
  }
  if (_fiRenderSwitch == &dummyRenderSwitch) fiRenderNone();

  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0) return fail(fd, errno);
  unsigned char header[kHeaderSize];
  if (!S_ISREG(st.st_mode) || st.st_size < (off_t)kHeaderSize ||
      pread(fd, header, kHeaderSize, 0) != (ssize_t)kHeaderSize || !header_ok(header))
    return fail(fd, kNotDatabase);
  size_t length = (size_t)st.st_size;
  uint32_t count = be32(header + 16);
  // The table of contents must lie inside the file.
  if (count == 0 || (uint64_t)kHeaderSize + 12u * (uint64_t)count > length)
    return fail(fd, kNotDatabase);
  void *map = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) return fail(fd, errno);
  close(fd);

  auto *db = static_cast<fiFileIconDB *>(std::calloc(1, sizeof(fiFileIconDB)));
  auto *buffer = static_cast<fiBuffer *>(std::calloc(1, sizeof(fiBuffer)));
  auto *types = static_cast<fiType *>(std::calloc(count, sizeof(fiType)));
  unsigned char *hcopy = static_cast<unsigned char *>(std::malloc(kHeaderSize));
  char *pathCopy = strdup(path);
  if (!db || !buffer || !types || !hcopy || !pathCopy) {
    std::free(db);
    std::free(buffer);
    std::free(types);
    std::free(hcopy);
    std::free(pathCopy);
    munmap(map, length);
    setoserror(ENOMEM);
    return nullptr;
  }
  std::memcpy(hcopy, header, kHeaderSize);
  db->header = hcopy;
  db->dbPath = pathCopy;
  db->refCount = 1;
  db->probeFd = -1;
  buffer->address = map;
  buffer->length = length;
  db->buffers = buffer;
  db->map = static_cast<const unsigned char *>(map);
  db->mapLength = length;
  db->types = types;
  db->typeCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    fiType *t = &types[i];
    t->tag = kTypeTag;
    t->db = db;
    t->index = (int)(i + 1);
    t->typeValid = 1;
    t->toc = reinterpret_cast<const fiTOCEntry *>(db->map + kHeaderSize + 12u * i);
    t->next = i + 1 < count ? &types[i + 1] : nullptr;
    pictor_live::add(pictor_live::kType, t);
  }
  db->firstType = &types[0];
  db->lastType = &types[count - 1];
  db->tag = kDbTag;
  pictor_live::add(pictor_live::kDb, db);
  for (fiFileIconDB *&slot : dbArray) {
    if (!slot) {
      slot = db;
      break;
    }
  }
  return db;
}

extern "C" void fiFreeDB(fiFileIconDB *db) {
  if (!db) return;
  if (!pictor_live::is(pictor_live::kDb, db)) {
    setoserror(kNotDb);
    return;
  }
  if (--db->refCount > 0) return;
  std::free(db->header);
  db->header = nullptr;
  for (uint32_t i = 0; i < db->typeCount; ++i) {
    fiType *t = &db->types[i];
    pictor_x::dropTypeCaches(t);
    free_nodes(t->mapList, pictor_live::kCommand);
    free_nodes(t->varDefinitions, pictor_live::kCommand);
    free_nodes(t->auxCommands, pictor_live::kCommand);
    free_nodes(t->superTypes, pictor_live::kStringList);
    free_nodes(t->dropTypes, pictor_live::kStringList);
    std::free(t->matchData);
    std::free(t->iconData);
    pictor_live::remove(pictor_live::kType, t);
    t->tag = kFreedTag;
  }
  std::free(db->types);
  db->types = nullptr;
  free_nodes(db->firstConversion, pictor_live::kConversion);
  for (fiBuffer *b = db->buffers; b;) {
    fiBuffer *next = b->next;
    munmap(b->address, b->length);
    b->tag = kFreedTag;
    std::free(b);
    b = next;
  }
  dropPrograms(db);
  std::free(db->dbPath);
  for (fiFileIconDB *&slot : dbArray)
    if (slot == db) slot = nullptr;
  for (auto hook : freeHooks)
    if (hook) hook(db);
  pictor_live::remove(pictor_live::kDb, db);
  db->tag = kFreedTag;
  std::free(db);
}
