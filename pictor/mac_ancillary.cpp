// mac_ancillary.cpp: Macintosh type and creator from a directory's
// ".HSancillary" file: MacType, MacCreator, readai, rewriteai.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "pictor/fileicon_records.hpp"

namespace {

constexpr int kNameOffset = 254;
constexpr int kNameSize = 46;

int32_t be32s(const unsigned char *p) {
  return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
}

// Reads all of count bytes unless the file ends or fails first.
ssize_t read_full(int fd, unsigned char *buf, size_t count) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(fd, buf + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  return (ssize_t)got;
}

bool name_is(const unsigned char *record, const char *baseName) {
  const unsigned char *name = record + kNameOffset;
  const void *nul = std::memchr(name, 0, kNameSize);
  size_t len = nul ? (size_t)(static_cast<const unsigned char *>(nul) - name) : kNameSize;
  return std::strlen(baseName) == len && std::memcmp(name, baseName, len) == 0;
}

// Looks the file up; field 8 is the type, 12 the creator.
void lookup(const char *baseName, const char *path, int field, char result[5]) {
  std::memcpy(result, "????", 5);
  if (!baseName || !path) return;
  char ancillary[1024];
  const char *slash = std::strrchr(path, '/');
  int n = slash ? std::snprintf(ancillary, sizeof ancillary, "%.*s/.HSancillary",
                                (int)(slash - path), path)
                : std::snprintf(ancillary, sizeof ancillary, ".HSancillary");
  if (n < 0 || n >= (int)sizeof ancillary) return;
  // Opened for writing too, as the file-sharing service keeps it writable.
  int fd = open(ancillary, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  unsigned char record[kAiRecordSize];
  while (readai(fd, record)) {
    if (name_is(record, baseName)) {
      std::memcpy(result, record + field, 4);
      result[4] = 0;
      break;
    }
  }
  close(fd);
}

}  // namespace

unsigned char *readai(int fd, unsigned char record[kAiRecordSize]) {
  if (read_full(fd, record, kAiRecordSize) != kAiRecordSize) return nullptr;
  int32_t version = be32s(record + 48);
  if (version != kAiVersion) {
    std::fprintf(stderr, "MacTypeCreator:read ai: wrong version: %d, sb %d\n", version,
                 (int)kAiVersion);
    return nullptr;
  }
  return record;
}

int rewriteai(int fd, const unsigned char record[kAiRecordSize]) {
  if (lseek(fd, -(off_t)kAiRecordSize, SEEK_CUR) < 0) {
    std::fprintf(stderr, "MacTypeCreator: rewriteai seek: %s\n", std::strerror(errno));
    return -1;
  }
  ssize_t n = write(fd, record, kAiRecordSize);
  if (n != kAiRecordSize) {
    std::fprintf(stderr, "MacTypeCreator: writeai: %s\n",
                 std::strerror(n < 0 ? errno : EIO));
    return -1;
  }
  return 0;
}

void MacType(const char *baseName, const char *path, char result[5]) {
  lookup(baseName, path, 8, result);
}

void MacCreator(const char *baseName, const char *path, char result[5]) {
  lookup(baseName, path, 12, result);
}
