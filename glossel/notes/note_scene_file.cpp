// NkNote's scene-file form: readInstance (files, copy-and-paste buffers,
// the extra word of binary files before 2.1) and write (the two passes).
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/class_fields_guard.hpp"

namespace {

const int kNameSize = 1024;

std::string currentDirectory() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
}

bool exists(const char *name) {
  struct stat st;
  return name != nullptr && stat(name, &st) == 0;
}

// A block cached in the ASCII form becomes raw bytes in a file of its own.
bool cachedTextToBytes(NkNote *note, const SbString &cache, SbString &bytesFile) {
  char buf[kNameSize];
  if (!NkNote::buildUniqueFilename(NkNote::getTempDirName(), "zek_note", note->getFileSuffix(),
                                   buf))
    return false;
  const int in = open(cache.getString(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || st.st_size > INT_MAX) {
    close(in);
    return false;
  }
  void *text = MAP_FAILED;
  if (st.st_size > 0) {
    text = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, in, 0);
    if (text == MAP_FAILED) {
      close(in);
      return false;
    }
  }
  close(in);
  const int out = open(buf, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  int ok = 0;
  if (out >= 0) {
    char none[1] = {0};
    ok = SoSFDelayedData::writeAsciiToBinary(
        text != MAP_FAILED ? static_cast<char *>(text) : none, nullptr, out,
        static_cast<int>(st.st_size), note->padByteCount.getValue());
    close(out);
  }
  if (text != MAP_FAILED) munmap(text, static_cast<size_t>(st.st_size));
  if (out < 0) return false;
  if (!ok) {
    unlink(buf);
    return false;
  }
  bytesFile = buf;
  return true;
}

void dropCache(SoSFDelayedData &field) {
  if (field.cachedInTempFile && field.sourceFile.getLength() > 0)
    unlink(field.sourceFile.getString());
  field.cachedInTempFile = 0;
}

}  // namespace

SbBool NkNote::readInstance(SoInput *in, unsigned short flags) {
  // Fields a file describes stay with this read, not with the kind's class.
  glossel_notes::ClassFieldsGuard ownFields(this);
  const SbBool result = inherited::readInstance(in, flags);
  ownFields.restore();
  if (!result) return result;
  const bool fromBuffer = in->getCurFile() == nullptr;
  char buf[kNameSize];
  if (fromBuffer && preferInline.getValue()) {
    preferInline.setValue(FALSE);
    preferInline.setDefault(TRUE);
    if (!buildUniqueFilename(getTempDirName(), "zek_note", getFileSuffix(), buf)) return FALSE;
    dataInTempDir = 1;
    if (!makeCopyOfNoteDataFile(filename.getValue().getString(), buf))
      NkCommon::displayError("cannotCopyNoteMsg", "copyToTempFailedMsg", nullptr, nullptr);
    wasImported.setValue(FALSE);
    filename.setValue(buf);
    dataExternal = 1;
    setDataExternal(0);
    if (usingMediaData() && exists(buf)) {
      struct stat st;
      stat(buf, &st);
      mediaData.clearFileIndex();
      mediaData.setFileInfo(buf, 0, static_cast<int>(st.st_size));
      padByteCount.setValue(0);
    }
  } else if (filename.getValue().getLength() > 0) {
    dropCache(mediaData);
    mediaData.clearFileIndex();
    mediaData.setFileInfo("", 0, 0);
    mediaData.setDefault(TRUE);
    dataExternal = 1;
    if (!fromBuffer) {
      dataInTempDir = 0;
      ownsDataFile = 0;
    } else if (wasImported.getValue()) {
      SbString rel;
      makeNameRelative(rel, filename.getValue().getString());
      if (rel.getLength() > 0) filename.setValue(rel);
      dataInTempDir = 0;
      ownsDataFile = 0;
    } else {
      int ok;
      if (getExternalFilePrefix() != nullptr) {
        ok = buildUniqueFilename(nullptr, getExternalFilePrefix(), getFileSuffix(), buf);
        dataInTempDir = 0;
      } else {
        ok = buildUniqueFilename(getTempDirName(), "zek_note", getFileSuffix(), buf);
        dataInTempDir = 1;
      }
      if (!ok) return FALSE;
      if (!makeCopyOfNoteDataFile(filename.getValue().getString(), buf)) {
        NkCommon::displayError("cannotCopyNoteMsg", "copyToTempFailedMsg", nullptr, nullptr);
        filename.setValue("");
      } else {
        SbString rel;
        makeNameRelative(rel, buf);
        filename.setValue(rel.getLength() > 0 ? rel : SbString(buf));
      }
      ownsDataFile = 1;
    }
  } else {
    dataExternal = 0;
    if (usingMediaData()) {
      if (mediaData.cachedInTempFile) {
        const SbString cache = mediaData.sourceFile;
        if (mediaData.sourceIsBinary) {
          // The cached words end in the pad bytes of the last one.
          const int pad = padByteCount.getValue();
          if (pad > 0 && pad < 4 && mediaData.dataSize >= pad)
            truncate(cache.getString(), mediaData.dataSize - pad);
          tmpDataFile = cache;
          mediaData.cachedInTempFile = 0;
        } else {
          SbString bytes;
          if (cachedTextToBytes(this, cache, bytes)) tmpDataFile = bytes;
          dropCache(mediaData);
        }
        mediaData.setFileInfo("", 0, 0);
        dataInTempDir = 1;
        ownsDataFile = 1;
      }
      mediaData.setDefault(FALSE);
    } else {
      dropCache(mediaData);
      mediaData.clearFileIndex();
      mediaData.setFileInfo("", 0, 0);
      mediaData.setDefault(TRUE);
    }
  }
  if (in->isBinary() && in->getIVVersion() < 2.1f) {
    int ignored = 0;
    in->read(ignored);
  }
  return result;
}

void NkNote::write(SoWriteAction *action) {
  SoOutput *out = action->getOutput();
  const bool toFile = out->getFilePointer() != nullptr;
  if (out->getStage() == SoOutput::COUNT_REFS) {
    if (usingMediaData()) {
      if (!toFile) {
        // A note without any medium yet has nothing to hand over.
        const bool hasMedium =
            tmpDataFile.getLength() > 0 || mediaData.sourceFile.getLength() > 0;
        bool handOver = !dataExternal && hasDataFile && hasMedium;
        if (handOver && tmpDataFile.getLength() == 0) {
          if (!checkFilename()) {
            NkCommon::displayError("cannotCopyNoteMsg", "cannotOpenTempMsg", nullptr, nullptr);
            handOver = false;
          } else {
            int same = 0;
            if (!copyDataToExternalFile(&same) && !same) {
              NkCommon::displayError("cannotCopyNoteMsg", "copyToTempFailedMsg", nullptr,
                                     nullptr);
              filename.setValue("");
              handOver = false;
            }
          }
        }
        if (handOver) {
          preferInline.setValue(TRUE);
          const SbString tmp = tmpDataFile;
          dataExternal = 1;
          tmpDataFile = "";
          mediaData.clearFileIndex();
          mediaData.setFileInfo("", 0, 0);
          mediaData.setDefault(TRUE);
          filename.setValue(tmp);
          wasImported.setValue(FALSE);
        }
        if (filename.getValue().getLength() > 0) {
          SbString full;
          makeNameFullPath(full, currentDirectory().c_str());
          filename.setValue(full);
        }
      }
      if (!preferInline.getValue() && tmpDataFile.getLength() > 0) mediaData.setDefault(FALSE);
    } else {
      mediaData.setFileInfo("", 0, 0);
      mediaData.setDefault(TRUE);
    }
  }
  inherited::write(action);
  if (out->getStage() == SoOutput::WRITE) {
    if (preferInline.getValue()) {
      preferInline.setValue(FALSE);
      preferInline.setDefault(TRUE);
      setDataExternal(0);
    }
    if (!toFile && filename.getValue().getLength() > 0) {
      SbString rel;
      const int saved = dataInTempDir;
      dataInTempDir = 0;
      makeNameRelative(rel, filename.getValue().getString());
      dataInTempDir = saved;
      if (rel.getLength() > 0) filename.setValue(rel);
    }
  }
  if (toFile && dataExternal) ownsDataFile = 0;
}
