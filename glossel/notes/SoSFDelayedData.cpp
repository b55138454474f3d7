// SoSFDelayedData: the class, its class-wide data (supportDelayedReading,
// openFDs, numOpenFDs), delayed reading and caching (readValue), the write
// hooks and the six converters.
#include "glossel/notes/SoSFDelayedData.h"

#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoMFUInt32.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "glossel/notes/data_file_open.hpp"
#include "glossel/notes/temp_dir.hpp"

using glossel_notes::writeAll;

SoType SoSFDelayedData::classTypeId;
int SoSFDelayedData::supportDelayedReading = 0;
SoSFDelayedData::OpenFDEntry SoSFDelayedData::openFDs[100];
int SoSFDelayedData::numOpenFDs = 0;

namespace {

const int kMaxEntries = 100;
const int kCopyBlock = 4096;
const int kChunkWords = 1000;

// The factory of the registered type: the lookup of "MFUInt32" then still
// gives the toolkit's own field to nodes that name it.
void *makeMFUInt32(void) { return new SoMFUInt32; }

// A file the input reads and whether its block may stay in it.
struct SourceInfo {
  bool isFile = false;  // a file with a name and a status
  bool compressed = false;
  std::string name;
  int fd = -1;
  struct stat st;
};

SourceInfo sourceOf(SoInput *in) {
  SourceInfo info;
  FILE *fp = in->getCurFile();
  const char *name = in->getCurFileName();
  if (fp == nullptr || name == nullptr || *name == '\0') return info;
  const int fd = fileno(fp);
  if (fd < 0 || fstat(fd, &info.st) != 0) return info;
  info.isFile = true;
  info.name = name;
  info.fd = fd;
  // The reader counts positions in uncompressed bytes: a compressed file's
  // blocks cannot be found again in it.
  unsigned char magic[3] = {0, 0, 0};
  if (pread(fd, magic, 3, 0) >= 2) {
    if (magic[0] == 0x1f && magic[1] == 0x8b) info.compressed = true;
    if (magic[0] == 'B' && magic[1] == 'Z' && magic[2] == 'h') info.compressed = true;
  }
  return info;
}

// Moves the reader count bytes on; false when the input ends first.
bool skipBytes(SoInput *in, int count) {
  unsigned char buf[kCopyBlock];
  while (count > 0) {
    const int n = count < kCopyBlock ? count : kCopyBlock;
    if (!in->readBinaryArray(buf, n)) return false;
    count -= n;
  }
  return true;
}

// The word of "0x" and 8 hexadecimal digits followed by ",", the form the
// writer makes; false for anything else (the caller then tries the
// pattern, which accepts a few more spellings).
bool strictWord(const char *text, unsigned int &value) {
  if (text[0] != '0' || text[1] != 'x' || text[10] != ',') return false;
  unsigned int v = 0;
  for (int i = 2; i < 10; ++i) {
    const char c = text[i];
    unsigned int d;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned int>(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = static_cast<unsigned int>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = static_cast<unsigned int>(c - 'A' + 10);
    else
      return false;
    v = (v << 4) | d;
  }
  value = v;
  return true;
}

uint32_t wordAt(const char *bytes) {
  uint32_t w;
  std::memcpy(&w, bytes, 4);
  return ntohl(w);
}

// The last partial word: the remaining bytes high, 0x20 in the rest.
uint32_t paddedWord(const char *bytes, int r) {
  char b[4] = {' ', ' ', ' ', ' '};
  std::memcpy(b, bytes, static_cast<size_t>(r));
  return wordAt(b);
}

}  // namespace

SoSFDelayedData::SoSFDelayedData(void)
    : sourceIsBinary(0),
      cachedInTempFile(0),
      writeCB(nullptr),
      sourceFile(""),
      fileIndex(-1),
      dataOffset(0),
      dataSize(0),
      value(0) {}

// A cache file nobody took over (the owner clears cachedInTempFile when it
// does) goes with the field.
SoSFDelayedData::~SoSFDelayedData() {
  clearFileIndex();
  if (cachedInTempFile && sourceFile.getLength() > 0) unlink(sourceFile.getString());
}

void SoSFDelayedData::initClass(void) {
  if (classTypeId != SoType::badType()) return;
  classTypeId = SoType::createType(SoSField::getClassTypeId(), "MFUInt32", &makeMFUInt32);
  for (int i = 0; i < kMaxEntries; ++i)
    if (openFDs[i].useCount == 0) openFDs[i].fd = -1;
}

void *SoSFDelayedData::createInstance(void) { return new SoSFDelayedData; }
SoType SoSFDelayedData::getClassTypeId(void) { return classTypeId; }
SoType SoSFDelayedData::getTypeId(void) const { return classTypeId; }

void SoSFDelayedData::copyFrom(const SoField &field) {
  operator=(static_cast<const SoSFDelayedData &>(field));
}

const SoSFDelayedData &SoSFDelayedData::operator=(const SoSFDelayedData &field) {
  setValue(field.getValue());
  return *this;
}

SbBool SoSFDelayedData::isSame(const SoField &field) const {
  if (field.getTypeId() != getTypeId()) return FALSE;
  return operator==(static_cast<const SoSFDelayedData &>(field));
}

void SoSFDelayedData::setValue(const int &newValue) {
  value = newValue;
  valueChanged();
}

int SoSFDelayedData::operator==(const SoSFDelayedData &field) const {
  return value == field.value;
}

void SoSFDelayedData::setWriteCB(SoSFDelayedDataWriteCB *callback) { writeCB = callback; }

void SoSFDelayedData::setFileInfo(const SbString &name, int offset, int size) {
  sourceFile = name;
  dataOffset = offset;
  dataSize = size;
  sourceIsBinary = 1;
}

int SoSFDelayedData::getFD(void) const {
  if (fileIndex < 0 || fileIndex >= kMaxEntries) return -1;
  return openFDs[fileIndex].fd;
}

int SoSFDelayedData::getInode(void) const {
  if (fileIndex < 0 || fileIndex >= kMaxEntries) return 0;
  return openFDs[fileIndex].inode;
}

void SoSFDelayedData::clearFileIndex(void) {
  if (fileIndex >= 0 && fileIndex < kMaxEntries) {
    OpenFDEntry &e = openFDs[fileIndex];
    if (e.useCount > 0 && --e.useCount == 0) {
      if (e.fd >= 0) close(e.fd);
      e.fd = -1;
      e.inode = 0;
      e.device = 0;
      e.fullInode = 0;
    }
  }
  fileIndex = -1;
}

void SoSFDelayedData::write(SoOutput *out, const SbName &name) const {
  if (out->getStage() == SoOutput::COUNT_REFS && writeCB != nullptr) writeCB(this, out);
  SoSField::write(out, name);
}

void SoSFDelayedData::writeValue(SoOutput *out) const {
  if (writeCB != nullptr) writeCB(this, out);
}

SbBool SoSFDelayedData::readValue(SoInput *in) {
  if (cachedInTempFile && sourceFile.getLength() > 0) unlink(sourceFile.getString());
  cachedInTempFile = 0;
  const SourceInfo src = sourceOf(in);
  const bool canKeep = src.isFile;
  sourceFile = canKeep ? src.name.c_str() : "";
  bool delayed = supportDelayedReading != 0 && canKeep && !src.compressed;

  if (delayed) {
    clearFileIndex();
    int firstFree = -1;
    for (int i = 0; i < numOpenFDs; ++i) {
      OpenFDEntry &e = openFDs[i];
      if (e.useCount == 0) {
        if (firstFree < 0) firstFree = i;
      } else if (e.device == src.st.st_dev && e.fullInode == src.st.st_ino) {
        ++e.useCount;
        fileIndex = i;
        break;
      }
    }
    if (fileIndex < 0) {
      int idx = firstFree;
      if (idx < 0 && numOpenFDs < kMaxEntries) idx = numOpenFDs++;
      if (idx < 0) {
        SoReadError::post(in, "Cannot keep open fd for delayed data from %s", sourceFile.getString());
        delayed = false;
      } else {
        const int dupFd = fcntl(src.fd, F_DUPFD_CLOEXEC, 0);
        if (dupFd < 0) {
          SoReadError::post(in, "Cannot dup file descriptor for delayed data from %s",
                            sourceFile.getString());
          delayed = false;
        } else {
          OpenFDEntry &e = openFDs[idx];
          e.fd = dupFd;
          e.inode = static_cast<int>(src.st.st_ino);
          e.device = src.st.st_dev;
          e.fullInode = src.st.st_ino;
          e.useCount = 1;
          fileIndex = idx;
        }
      }
    }
  }

  // Whether the closing "]" was read with the header (an empty block).
  bool closed = false;
  if (in->isBinary()) {
    sourceIsBinary = 1;
    int count = 0;
    if (!in->read(count) || count < 0 || count > INT_MAX / 4) {
      dataSize = 0;
      clearFileIndex();
      return FALSE;
    }
    dataSize = 4 * count;
    if (delayed || canKeep) dataOffset = static_cast<int>(in->getNumBytesRead());
  } else {
    sourceIsBinary = 0;
    char c = 0;
    if (in->read(c) && c == '[') {
      char next = 0;
      if (in->read(next) && next == ']') {
        dataSize = 0;
        closed = true;
      } else {
        if (next != 0) in->putBack(next);
        int size = 0;
        if (!in->read(size)) {
          SoReadError::post(in, "Couldn't read dataSize of field");
          clearFileIndex();
          return FALSE;
        }
        dataSize = size;
        char d = 0;
        if (!in->read(d)) {
          SoReadError::post(in, "Couldn't read dataSize of field");
          clearFileIndex();
          return FALSE;
        }
        if (d == ',') {
          char e = 0;
          if (in->read(e)) {
            if (e == ']')
              closed = true;
            else
              in->putBack(e);
          }
        } else if (d == ']') {
          closed = true;
        } else {
          SoReadError::post(in, "Expected '%c' or '%c' but got '%c' while reading dataSize", ',',
                            ']', d);
          clearFileIndex();
          return FALSE;
        }
      }
      if (closed) dataSize = 0;
      if (dataSize < 0) {
        dataSize = 0;
        clearFileIndex();
        return FALSE;
      }
    } else {
      if (c != 0) in->putBack(c);
      int ignored = 0;
      if (!in->read(ignored)) {
        clearFileIndex();
        return FALSE;
      }
      dataSize = 0;
    }
    if (canKeep) dataOffset = static_cast<int>(in->getNumBytesRead());
  }

  if (delayed) {
    if (sourceIsBinary || closed) {
      if (!skipBytes(in, dataSize)) {
        dataSize = 0;
        clearFileIndex();
        return FALSE;
      }
    } else {
      // The block ends with " ]" and the character after it: the "]" is
      // the next to last of its dataSize characters.
      char last = 0;
      if (dataSize < 2 || !skipBytes(in, dataSize - 2) || !in->read(last) || last != ']') {
        dataSize = 0;
        clearFileIndex();
        return FALSE;
      }
    }
    setDefault(dataSize == 0);
    return TRUE;
  }

  // Not delayed: the block is copied into a cache file.
  dataOffset = 0;
  if (!canKeep) {
    SoReadError::post(in, "Can't read delayed-read data from non-file input");
    return FALSE;
  }
  const std::string dir = glossel_notes::defaultTempDir();
  std::string name = dir + "/_zek_" + std::to_string(static_cast<long>(getpid())) + "_XXXXXX";
  if (name.size() >= PATH_MAX) return FALSE;
  char path[PATH_MAX];
  std::memcpy(path, name.c_str(), name.size() + 1);
  const int out = mkostemp(path, O_CLOEXEC);
  if (out < 0) {
    SoReadError::post(in, "Can't open temporary file to cache delayed-read data in");
    return FALSE;
  }
  sourceFile = path;
  char buf[kCopyBlock];
  int left = dataSize;
  while (left > 0) {
    const int n = left < kCopyBlock ? left : kCopyBlock;
    if (!in->readBinaryArray(reinterpret_cast<unsigned char *>(buf), n)) {
      SoReadError::post(in, "Error reading delayed-read data");
      close(out);
      unlink(path);
      return FALSE;
    }
    if (!writeAll(out, buf, static_cast<size_t>(n))) {
      SoReadError::post(in, "Error writing temporary cache for delayed-read data");
      close(out);
      unlink(path);
      return FALSE;
    }
    left -= n;
  }
  close(out);
  cachedInTempFile = 1;
  return TRUE;
}

int SoSFDelayedData::writeBinaryToAscii(char *bytes, SoOutput *out, int n) {
  if (n < 0) n = 0;
  const int w = n / 4;
  const int r = n % 4;
  const int size = 11 * (w + (r > 0 ? 1 : 0)) + w / 6 + 3;
  char line[80];
  std::snprintf(line, sizeof line, "[ 0x%08lx,\n", static_cast<unsigned long>(size));
  out->write(line);
  int i = 0;
  for (; i + 6 <= w; i += 6) {
    const char *p = bytes + 4 * i;
    std::snprintf(line, sizeof line, "0x%08lx,0x%08lx,0x%08lx,0x%08lx,0x%08lx,0x%08lx,\n",
                  static_cast<unsigned long>(wordAt(p)), static_cast<unsigned long>(wordAt(p + 4)),
                  static_cast<unsigned long>(wordAt(p + 8)),
                  static_cast<unsigned long>(wordAt(p + 12)),
                  static_cast<unsigned long>(wordAt(p + 16)),
                  static_cast<unsigned long>(wordAt(p + 20)));
    out->write(line);
  }
  for (; i < w; ++i) {
    std::snprintf(line, sizeof line, "0x%08lx,", static_cast<unsigned long>(wordAt(bytes + 4 * i)));
    out->write(line);
  }
  if (r > 0) {
    std::snprintf(line, sizeof line, "0x%08lx,",
                  static_cast<unsigned long>(paddedWord(bytes + 4 * w, r)));
    out->write(line);
  }
  out->write(" ]");
  return 1;
}

void SoSFDelayedData::writeArrayInChunks(SoOutput *out, int *words, int count) {
  int i = 0;
  for (; i + kChunkWords <= count; i += kChunkWords)
    out->writeBinaryArray(reinterpret_cast<const int32_t *>(words + i), kChunkWords);
  if (i < count) out->writeBinaryArray(reinterpret_cast<const int32_t *>(words + i), count - i);
}

int SoSFDelayedData::writeBinaryToBinary(char *bytes, SoOutput *out, int fd, int n) {
  if (n < 0) return 0;
  if (out == nullptr) return writeAll(fd, bytes, static_cast<size_t>(n)) ? 1 : 0;
  const int w = n / 4;
  const int r = n % 4;
  out->write(w + (r > 0 ? 1 : 0));
  int chunk[kChunkWords];
  for (int i = 0; i < w; i += kChunkWords) {
    const int k = (w - i) < kChunkWords ? (w - i) : kChunkWords;
    for (int j = 0; j < k; ++j) chunk[j] = static_cast<int>(wordAt(bytes + 4 * (i + j)));
    writeArrayInChunks(out, chunk, k);
  }
  if (r > 0) out->write(static_cast<int>(paddedWord(bytes + 4 * w, r)));
  return 1;
}

int SoSFDelayedData::writeAsciiToAscii(char *text, SoOutput *out, int size) {
  if (size < 0) size = 0;
  char line[32];
  std::snprintf(line, sizeof line, "[ 0x%08lx,\n", static_cast<unsigned long>(size));
  out->write(line);
  // Single bytes up to an aligned address, then aligned blocks, then the
  // last few bytes.
  int i = 0;
  while (i < size && (reinterpret_cast<uintptr_t>(text + i) & 3u) != 0) out->write(text[i++]);
  char block[kCopyBlock + 1];
  while (size - i >= 4) {
    int k = (size - i) & ~3;
    if (k > kCopyBlock) k = kCopyBlock;
    std::memcpy(block, text + i, static_cast<size_t>(k));
    block[k] = '\0';
    // The text holds no NUL in a valid block; write what there is bytewise
    // otherwise.
    if (std::memchr(text + i, '\0', static_cast<size_t>(k)) == nullptr) {
      out->write(block);
    } else {
      for (int j = 0; j < k; ++j) out->write(text[i + j]);
    }
    i += k;
  }
  while (i < size) out->write(text[i++]);
  return 1;
}

void SoSFDelayedData::writeInt32StripPadding(int fd, int word, short padBytes) {
  if (padBytes >= 4) return;
  const uint32_t w = static_cast<uint32_t>(word);
  for (int i = 0; i < 4 - padBytes; ++i) {
    const unsigned char b = static_cast<unsigned char>(w >> (24 - 8 * i));
    writeAll(fd, &b, 1);
  }
}

int SoSFDelayedData::writeAsciiToBinary(char *text, SoOutput *out, int fd, int size,
                                        short padBytes) {
  if (size < 3) {
    if (out != nullptr) out->write(0);
    return 1;
  }
  const int lines = (size - 3) / 67;
  const int rest = (size - 3) % 67;
  const int singles = rest / 11;
  const int total = 6 * lines + singles;
  if (out != nullptr) out->write(total);
  char buf[80];
  int done = 0;
  // Raw words to the descriptor go through a buffer: a system call a word
  // would dominate the extraction.
  std::string pending;
  auto put = [&](uint32_t word) {
    const uint32_t be = htonl(word);
    pending.append(reinterpret_cast<const char *>(&be), 4);
    if (pending.size() >= 65536) {
      if (!writeAll(fd, pending.data(), pending.size())) return false;
      pending.clear();
    }
    return true;
  };
  auto flush = [&]() {
    const bool ok = writeAll(fd, pending.data(), pending.size());
    pending.clear();
    return ok;
  };
  for (int l = 0; l < lines; ++l) {
    std::memcpy(buf, text + 67 * l, 67);
    buf[67] = '\0';
    unsigned int v[6];
    int used = 0;
    bool strict = true;
    for (int j = 0; j < 6 && strict; ++j) strict = strictWord(buf + 11 * j, v[j]);
    if (!strict && (std::sscanf(buf, "0x%8x,0x%8x,0x%8x,0x%8x,0x%8x,0x%8x,%n", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &used) != 6 ||
                    used != 66))
      return 0;
    if (out != nullptr) {
      int words[6];
      for (int j = 0; j < 6; ++j) words[j] = static_cast<int>(v[j]);
      writeArrayInChunks(out, words, 6);
    } else {
      for (int j = 0; j < 6; ++j) {
        ++done;
        if (done == total && padBytes > 0) {
          if (!flush()) return 0;
          writeInt32StripPadding(fd, static_cast<int>(v[j]), padBytes);
        } else if (!put(v[j])) {
          return 0;
        }
      }
    }
  }
  for (int s = 0; s < singles; ++s) {
    std::memcpy(buf, text + 67 * lines + 11 * s, 11);
    buf[11] = '\0';
    unsigned int v = 0;
    int used = 0;
    if (!strictWord(buf, v) && (std::sscanf(buf, "0x%8x,%n", &v, &used) != 1 || used != 11))
      return 0;
    if (out != nullptr) {
      out->write(static_cast<int>(v));
    } else {
      ++done;
      if (done == total && padBytes > 0) {
        if (!flush()) return 0;
        writeInt32StripPadding(fd, static_cast<int>(v), padBytes);
      } else if (!put(v)) {
        return 0;
      }
    }
  }
  if (out == nullptr && !flush()) return 0;
  return 1;
}
