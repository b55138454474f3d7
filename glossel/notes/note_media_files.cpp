// NkNote's data files: getTempDirName, buildUniqueFilename, the external
// file prefix, getDataFilename, setDataFilename, makeNameRelative,
// makeNameFullPath, setDataExternal, makeDataExternal, makeDataInline,
// checkFilename, checkDataFile, isSameFile, copyDataToExternalFile,
// makeCopyOfNoteDataFile, estimateDiskSpaceRequired, dataWriteCB,
// cleanUpWorkProc and cleanUpWorkProcTest.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/data_file_open.hpp"
#include "glossel/notes/temp_dir.hpp"

namespace {

const int kNameSize = 1024;

bool isDirectory(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A read-only mapping of the first `length` bytes of fd, refused when the
// file is shorter (a mapping past the end faults on access).
struct Mapping {
  void *base = MAP_FAILED;
  size_t length = 0;
  bool map(int fd, off_t needed) {
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < needed) return false;
    length = static_cast<size_t>(needed);
    if (length == 0) return true;
    base = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    return base != MAP_FAILED;
  }
  char *bytes() { return length == 0 ? nullptr : static_cast<char *>(base); }
  ~Mapping() {
    if (base != MAP_FAILED) munmap(base, length);
  }
};

// Opens a data file for writing: created 0666 less the mask, cut to 0.
// Files in the temporary directory are not followed through a link and
// are refused when another user owns them.
int openForWriting(const char *name) {
  const std::string dir = NkNote::getTempDirName();
  const bool inTemp = std::strncmp(name, dir.c_str(), dir.size()) == 0 && name[dir.size()] == '/';
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  if (inTemp) flags |= O_NOFOLLOW;
  const int fd = open(name, flags, inTemp ? 0600 : 0666);
  if (fd < 0) return -1;
  if (inTemp) {
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid()) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

off_t fileSize(const char *name) {
  struct stat st;
  if (name == nullptr || stat(name, &st) != 0) return -1;
  return st.st_size;
}

}  // namespace

namespace glossel_notes {
int openDataFileForWriting(const char *name) { return openForWriting(name); }

bool writeAll(int fd, const void *data, std::size_t n) {
  const char *p = static_cast<const char *>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}
}  // namespace glossel_notes

using glossel_notes::writeAll;

const char *NkNote::getTempDirName(void) {
  if (tmpDirName.getLength() > 0) return tmpDirName.getString();
  const char *env = std::getenv("TMPDIR");
  if (env != nullptr && *env != '\0' && isDirectory(env)) {
    std::string d = env;
    if (d.size() > 1 && d.back() == '/') d.pop_back();
    tmpDirName = d.c_str();
  } else if (isDirectory("/var/tmp/")) {
    tmpDirName = "/var/tmp";
  } else {
    tmpDirName = "/tmp";
  }
  return tmpDirName.getString();
}

int NkNote::buildUniqueFilename(const char *directory, const char *prefix, const char *suffix,
                                char *buffer) {
  if (prefix == nullptr) prefix = "";
  if (suffix == nullptr) suffix = "";
  for (long n = 0; n < INT_MAX; ++n) {
    int len;
    if (directory != nullptr && *directory != '\0')
      len = std::snprintf(buffer, kNameSize, "%s/%s%ld%s", directory, prefix, n, suffix);
    else
      len = std::snprintf(buffer, kNameSize, "%s%ld%s", prefix, n, suffix);
    // A name that does not fit is never cut into another file's name.
    if (len < 0 || len >= kNameSize) {
      buffer[0] = '\0';
      return 0;
    }
    struct stat st;
    if (lstat(buffer, &st) != 0) return errno == ENOENT ? 1 : 0;
  }
  return 0;
}

void NkNote::setExternalFilePrefix(const char *prefix) {
  externalFilePrefix = prefix != nullptr ? prefix : "";
  if (externalFilePrefix.getLength() > 0) externalFilePrefix += ".";
}

const char *NkNote::getExternalFilePrefix(void) {
  return externalFilePrefix.getLength() > 0 ? externalFilePrefix.getString() : nullptr;
}

const char *NkNote::getDataFilename(void) {
  if (filename.getValue().getLength() > 0) return filename.getValue().getString();
  if (tmpDataFile.getLength() > 0) return tmpDataFile.getString();
  return nullptr;
}

void NkNote::makeNameRelative(SbString &result, const char *path) {
  if (dataInTempDir) return;
  result = "";
  if (path == nullptr) return;
  const char *slash = std::strrchr(path, '/');
  if (slash == nullptr) return;
  std::string dir(path, static_cast<size_t>(slash - path));
  if (dir.empty()) dir = "/";
  char resolved[PATH_MAX];
  if (realpath(dir.c_str(), resolved) == nullptr) return;
  std::string full = resolved;
  if (full == "/") full.clear();
  full += slash;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) != nullptr) {
    const std::string c = cwd;
    if (c != "/" && full.compare(0, c.size(), c) == 0 && full.size() > c.size() &&
        full[c.size()] == '/')
      full = full.substr(c.size() + 1);
  }
  result = full.c_str();
}

void NkNote::makeNameFullPath(SbString &result, const char *directory) {
  const char *name = getDataFilename();
  if (name == nullptr) {
    result = "";
  } else if (name[0] == '/') {
    result = name;
  } else {
    std::string s = directory != nullptr ? directory : "";
    s += "/";
    s += name;
    result = s.c_str();
  }
}

void NkNote::setDataFilename(const char *name, int owns) {
  dataInTempDir = 0;
  if (dataExternal) {
    SbString rel;
    makeNameRelative(rel, name);
    filename.setValue(rel.getLength() > 0 ? rel : SbString(name != nullptr ? name : ""));
    tmpDataFile = "";
  } else {
    tmpDataFile = name != nullptr ? name : "";
    if (usingMediaData()) mediaData.setDefault(FALSE);
  }
  if (!owns) ownsDataFile = 0;
}

void NkNote::setDataExternal(int external) {
  if ((dataExternal != 0) == (external != 0)) return;
  dataExternal = external ? 1 : 0;
  if (dataExternal) {
    tmpDataFile = "";
    mediaData.clearFileIndex();
    mediaData.setFileInfo("", 0, 0);
    mediaData.setDefault(TRUE);
  } else {
    tmpDataFile = filename.getValue();
    filename.setValue("");
    filename.setDefault(TRUE);
    if (usingMediaData()) mediaData.setDefault(FALSE);
  }
}

int NkNote::makeDataInline(void) {
  setDataExternal(0);
  return 1;
}

int NkNote::makeDataExternal(const char *name, int owns) {
  if (!hasDataFile) return 0;
  char buf[kNameSize];
  std::string target;
  if (name != nullptr) {
    target = name;
    dataInTempDir = 0;
  } else if (getExternalFilePrefix() != nullptr) {
    if (ownsDataFile || tmpDataFile.getLength() == 0) {
      if (!buildUniqueFilename(nullptr, getExternalFilePrefix(), getFileSuffix(), buf)) return 0;
      target = buf;
      dataInTempDir = 0;
    } else {
      target = tmpDataFile.getString();
    }
  } else {
    if (tmpDataFile.getLength() == 0) {
      if (!buildUniqueFilename(getTempDirName(), "zek_note", getFileSuffix(), buf)) return 0;
      target = buf;
      dataInTempDir = 1;
    } else {
      target = tmpDataFile.getString();
    }
  }
  auto setTarget = [&]() {
    SbString rel;
    makeNameRelative(rel, target.c_str());
    filename.setValue(rel.getLength() > 0 ? rel : SbString(target.c_str()));
  };
  if (dataExternal || tmpDataFile.getLength() > 0) {
    const std::string old = getDataFilename() != nullptr ? getDataFilename() : "";
    if (tmpDataFile.getLength() > 0 && usingMediaData()) {
      const off_t size = fileSize(tmpDataFile.getString());
      if (size >= 0) {
        mediaData.clearFileIndex();
        mediaData.setFileInfo(tmpDataFile, 0, static_cast<int>(size));
      }
    }
    setTarget();
    if (old != filename.getValue().getString()) {
      int same = 0;
      if (!ownsDataFile && wasImported.getValue()) {
        const off_t size = fileSize(old.c_str());
        if (size >= 0) {
          mediaData.clearFileIndex();
          mediaData.setFileInfo(old.c_str(), 0, static_cast<int>(size));
          padByteCount.setValue(0);
        }
        if (!copyDataToExternalFile(&same) && !same) return 0;
      } else if (rename(old.c_str(), target.c_str()) != 0) {
        if (errno == EXDEV) {
          const off_t size = fileSize(old.c_str());
          if (size >= 0) {
            mediaData.clearFileIndex();
            mediaData.setFileInfo(old.c_str(), 0, static_cast<int>(size));
            padByteCount.setValue(0);
          }
          if (copyDataToExternalFile(&same))
            unlink(old.c_str());
          else if (!same)
            return 0;
        } else if (errno == ENOENT) {
          NkCommon::displayError("cannotRenameNoteMsg", "fileNonexistentMsg", nullptr, old.c_str());
          filename.setValue(old.c_str());
          return 0;
        } else {
          NkCommon::displayError("renamingErrorMsg", "renamingErrorMsgPart2", nullptr, old.c_str());
          filename.setValue(old.c_str());
          return 0;
        }
      }
    }
  } else {
    setTarget();
    int same = 0;
    if (!copyDataToExternalFile(&same) && !same) return 0;
  }
  tmpDataFile = "";
  dataExternal = 0;
  setDataExternal(1);
  if (name != nullptr) {
    wasImported.setValue(FALSE);
    ownsDataFile = owns;
  }
  return 1;
}

int NkNote::checkFilename(void) {
  char buf[kNameSize];
  if (dataExternal) {
    if (filename.getValue().getLength() > 0) return 1;
    int ok;
    if (getExternalFilePrefix() != nullptr) {
      ok = buildUniqueFilename(nullptr, getExternalFilePrefix(), getFileSuffix(), buf);
      dataInTempDir = 0;
    } else {
      ok = buildUniqueFilename(getTempDirName(), "zek_note", getFileSuffix(), buf);
      dataInTempDir = 1;
    }
    if (!ok) {
      NkCommon::displayError("cannotCreateNoteMsg", nullptr, nullptr, nullptr);
      return 0;
    }
    SbString rel;
    makeNameRelative(rel, buf);
    filename.setValue(rel.getLength() > 0 ? rel : SbString(buf));
    return 1;
  }
  const bool someoneElses = wasImported.getValue() && !dataInTempDir;
  if (!someoneElses && tmpDataFile.getLength() > 0) return 1;
  if (!buildUniqueFilename(getTempDirName(), "zek_note", getFileSuffix(), buf)) {
    NkCommon::displayError("cannotCreateTempNoteMsg", nullptr, nullptr, nullptr);
    return 0;
  }
  dataInTempDir = 1;
  tmpDataFile = buf;
  ownsDataFile = 1;
  return 1;
}

int NkNote::checkDataFile(int report) {
  const char *name = getDataFilename();
  if (name != nullptr) {
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      return 1;
    }
  }
  if (report)
    NkCommon::displayError("cannotOpenNoteMsg", "fileNotReadableMsg", nullptr,
                           name != nullptr ? name : "");
  return 0;
}

int NkNote::isSameFile(void) {
  const char *name = getDataFilename();
  if (name == nullptr) return 0;
  int src = mediaData.getFD();
  bool opened = false;
  if (src < 0) {
    if (mediaData.sourceFile.getLength() == 0) return 0;
    src = open(mediaData.sourceFile.getString(), O_RDONLY | O_CLOEXEC);
    if (src < 0) return 0;
    opened = true;
  }
  int same = 0;
  const int dst = open(name, O_RDONLY | O_CLOEXEC);
  struct stat a, b;
  if (dst >= 0 && fstat(src, &a) == 0 && fstat(dst, &b) == 0)
    same = (a.st_dev == b.st_dev && a.st_ino == b.st_ino) ? 1 : 0;
  if (dst >= 0) close(dst);
  if (opened) close(src);
  return same;
}

int NkNote::copyDataToExternalFile(int *sameFile) {
  if (!hasDataFile || !usingMediaData()) return 0;
  if (sameFile != nullptr) {
    *sameFile = isSameFile();
    if (*sameFile) return 0;
  }
  int size = mediaData.dataSize;
  if (mediaData.sourceIsBinary) size -= padByteCount.getValue();
  if (size < 0) size = 0;
  int src = mediaData.getFD();
  bool opened = false;
  if (src < 0) {
    src = open(mediaData.sourceFile.getString(), O_RDONLY | O_CLOEXEC);
    if (src < 0) {
      NkCommon::displayError("cannotOpenForExtractMsg", "fileNotReadableMsg", nullptr,
                             mediaData.sourceFile.getString());
      return 0;
    }
    opened = true;
  }
  const off_t offset = mediaData.dataOffset;
  const off_t extent = offset + (mediaData.sourceIsBinary ? size : mediaData.dataSize);
  Mapping map;
  if (offset < 0 || !map.map(src, extent)) {
    NkCommon::displayError("cannotOpenForExtractMsg", "fileNotReadableMsg", nullptr,
                           mediaData.sourceFile.getString());
    if (opened) close(src);
    return 0;
  }
  const char *name = getDataFilename();
  const int out = name != nullptr ? openForWriting(name) : -1;
  if (out < 0) {
    NkCommon::displayError("cannotCreateTempFileMsg", nullptr, nullptr, nullptr);
    if (opened) close(src);
    return 0;
  }
  char *base = map.bytes() != nullptr ? map.bytes() + offset : nullptr;
  int ok;
  if (mediaData.sourceIsBinary)
    ok = size == 0 ? 1 : SoSFDelayedData::writeBinaryToBinary(base, nullptr, out, size);
  else
    ok = SoSFDelayedData::writeAsciiToBinary(base, nullptr, out, mediaData.dataSize,
                                             padByteCount.getValue());
  close(out);
  if (opened) close(src);
  return ok ? 1 : 0;
}

int NkNote::makeCopyOfNoteDataFile(const char *source, const char *target) {
  const int src = open(source, O_RDONLY | O_CLOEXEC);
  if (src < 0) {
    NkCommon::displayError("cannotOpenForCopyingMsg", "fileNotReadableMsg", nullptr, source);
    return 0;
  }
  struct stat st;
  Mapping map;
  if (fstat(src, &st) != 0 || !map.map(src, st.st_size)) {
    NkCommon::displayError("cannotOpenForCopyingMsg", "fileNotReadableMsg", nullptr, source);
    close(src);
    return 0;
  }
  const int out = openForWriting(target);
  if (out < 0) {
    NkCommon::displayError("cannotCreateTempFileMsg", nullptr, nullptr, nullptr);
    close(src);
    return 0;
  }
  const bool ok = map.length == 0 || writeAll(out, map.bytes(), map.length);
  close(out);
  close(src);
  return ok ? 1 : 0;
}

int NkNote::estimateDiskSpaceRequired(int binary) {
  long size;
  if (dataExternal) {
    size = filename.getValue().getLength();
  } else if (!usingMediaData()) {
    size = 0;
  } else {
    const off_t s = fileSize(tmpDataFile.getLength() > 0 ? tmpDataFile.getString() : nullptr);
    size = s >= 0 ? static_cast<long>(s) : mediaData.dataSize;
  }
  if (binary) return static_cast<int>(size + 200);
  return static_cast<int>(11 * ((size + 3) / 4) + 300);
}

void NkNote::dataWriteCB(const SoSFDelayedData *constField, SoOutput *out) {
  SoSFDelayedData *field = const_cast<SoSFDelayedData *>(constField);
  NkNote *note = static_cast<NkNote *>(field->getContainer());
  if (note == nullptr) return;
  if (!note->usingMediaData()) {
    field->setFileInfo("", 0, 0);
    field->setDefault(TRUE);
    return;
  }
  if (out->getStage() == SoOutput::COUNT_REFS) {
    if (!note->dataExternal && note->tmpDataFile.getLength() == 0) {
      FILE *fp = out->getFilePointer();
      struct stat os, ss;
      const int src = field->getFD();
      bool same = false;
      if (fp != nullptr && fstat(fileno(fp), &os) == 0) {
        if (src >= 0 && fstat(src, &ss) == 0)
          same = os.st_dev == ss.st_dev && os.st_ino == ss.st_ino;
        else if (src < 0 && field->sourceFile.getLength() > 0 &&
                 stat(field->sourceFile.getString(), &ss) == 0)
          same = os.st_dev == ss.st_dev && os.st_ino == ss.st_ino;
      }
      if (same) {
        char buf[kNameSize];
        if (!buildUniqueFilename(getTempDirName(), "zek_note", note->getFileSuffix(), buf)) {
          NkCommon::displayError("cannotCreateTempFileMsg", nullptr, nullptr, nullptr);
          return;
        }
        note->dataInTempDir = 1;
        note->tmpDataFile = buf;
        int sameFile = 0;
        if (!note->copyDataToExternalFile(&sameFile) && !sameFile)
          NkCommon::displayError("cannotCopyToTempMsg", nullptr, nullptr, nullptr);
      }
    } else if (!note->dataExternal) {
      const off_t size = fileSize(note->tmpDataFile.getString());
      if (size >= 0) note->padByteCount.setValue(static_cast<short>((4 - size % 4) % 4));
    }
    return;
  }
  if (note->dataExternal && note->dataInTempDir) note->makeDataExternal(nullptr, 0);
  if (note->dataExternal) {
    if (out->isBinary()) {
      out->write(1);
      out->write(0);
    } else {
      out->write(0);
    }
    return;
  }
  int fd = -1;
  bool opened = false;
  int binary, offset, size;
  const char *name;
  if (note->tmpDataFile.getLength() > 0 && fileSize(note->tmpDataFile.getString()) >= 0) {
    name = note->tmpDataFile.getString();
    fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      NkCommon::displayError("cannotWriteNoteMsg", "tmpFileNotReadableMsg", nullptr, name);
      return;
    }
    opened = true;
    binary = 1;
    offset = 0;
    size = static_cast<int>(fileSize(name));
  } else {
    name = field->sourceFile.getString();
    binary = field->sourceIsBinary;
    offset = field->dataOffset;
    size = field->dataSize;
    fd = field->getFD();
    if (fd < 0 && size > 0) {
      fd = open(name, O_RDONLY | O_CLOEXEC);
      opened = fd >= 0;
    }
  }
  Mapping map;
  if (size > 0 && (fd < 0 || offset < 0 || !map.map(fd, static_cast<off_t>(offset) + size))) {
    NkCommon::displayError("cannotWriteNoteMsg", nullptr, nullptr, nullptr);
    if (opened) close(fd);
    return;
  }
  char *base = map.bytes() != nullptr ? map.bytes() + offset : nullptr;
  char empty[4] = {0, 0, 0, 0};
  if (base == nullptr) base = empty;
  if (binary && out->isBinary())
    SoSFDelayedData::writeBinaryToBinary(base, out, -1, size);
  else if (binary)
    SoSFDelayedData::writeBinaryToAscii(base, out, size);
  else if (out->isBinary())
    SoSFDelayedData::writeAsciiToBinary(base, out, -1, size, 0);
  else
    SoSFDelayedData::writeAsciiToAscii(base, out, size);
  if (opened) close(fd);
}

int NkNote::cleanUpWorkProcTest(const struct dirent *entry) {
  return std::strncmp(entry->d_name, "_zek_", 5) == 0;
}

Boolean NkNote::cleanUpWorkProc(XtPointer) {
  const std::string dir = glossel_notes::defaultTempDir();
  struct dirent **list = nullptr;
  const int n = scandir(dir.c_str(), &list, cleanUpWorkProcTest, nullptr);
  for (int i = 0; i < n; ++i) {
    int pid = 0;
    if (std::sscanf(list[i]->d_name, "_zek_%d", &pid) == 1 && pid > 0) {
      char proc[64];
      std::snprintf(proc, sizeof proc, "/proc/%d", pid);
      struct stat st;
      if (stat(proc, &st) != 0 && errno == ENOENT)
        unlink((dir + "/" + list[i]->d_name).c_str());
    }
    std::free(list[i]);
  }
  std::free(list);
  cleanUpWorkProcId = 0;
  return True;
}
