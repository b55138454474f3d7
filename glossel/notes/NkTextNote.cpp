// NkTextNote: the class statics, initClass, constructor, destructor, the
// scene-file hooks (readInstance, write), playing and editing (edit, play,
// isPlaying, isEditing, killPlayer, killEditor), the note operations
// (gatherPendingData, getFileSuffix, estimateDiskSpaceRequired,
// setDataFilename, getUndoWeight) and the text itself
// (copyDataToExternalFile, blastDataToExternalFile, loadFromFile,
// loadFromString, loadFromField, updateLocalData, findDialogSize,
// setFieldFromString).  The dialog is in text_note_dialog.cpp.
#include "glossel/notes/NkTextNote.h"

#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoFieldData.h>
#include <Xm/Xm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/data_file_open.hpp"
#include "glossel/notes/note_texts.hpp"
#include "glossel/notes/text_view_icons.hpp"

using glossel_notes::writeAll;

SO_NODE_SOURCE(NkTextNote);

const char *NkTextNote::fileSuffix = "";
Pixel NkTextNote::textBgPixel = 0;
Pixel NkTextNote::textReadOnlyBgPixel = 0;
int NkTextNote::textColorInitialized = 0;
int NkTextNote::firstInstance = 1;

namespace {

// The longest piece of textData.
const size_t kPiece = 1023;
const int kColumns = 60;
const int kMinRows = 5;
const int kMaxRows = 40;

}  // namespace

void NkTextNote::initClass(void) {
  if (NkTextNote::classTypeId == SoType::badType()) {
    SO_NODE_INIT_CLASS(NkTextNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
}

NkTextNote::NkTextNote(void) {
  SO_NODE_CONSTRUCTOR(NkTextNote);
  SO_NODE_ADD_FIELD(textData, (""));
  firstInstance = 0;
  startNextNote.setValue(2);
  startNextNote.setDefault(TRUE);
  nextNoteDelay.setValue(5.0f);
  nextNoteDelay.setDefault(TRUE);
  // The text is in textData or the data file: never a media blob.
  mediaData.setWriteCB(nullptr);
  mediaData.setDefault(TRUE);
  setIconData(24, 24, glossel_notes::textNoteIcon(false));
  setActiveIconData(glossel_notes::textNoteIcon(true));
  localText = "";
  textWidget = nullptr;
  dialogShell = nullptr;
  editMode = 0;
  rows = kMinRows;
  columns = kColumns;
  dialogX = dialogY = dialogWidth = dialogHeight = 0;
}

NkTextNote::~NkTextNote() {
  // The shell holds the dialog and its text.
  if (dialogShell != nullptr)
    XtDestroyWidget(dialogShell);
  else if (noteDialog != nullptr)
    XtDestroyWidget(noteDialog);
  dialogShell = nullptr;
  noteDialog = nullptr;
  textWidget = nullptr;
}

SbBool NkTextNote::readInstance(SoInput *in, unsigned short flags) {
  return inherited::readInstance(in, flags);
}

void NkTextNote::write(SoWriteAction *action) {
  if (dataExternal) {
    textData.setValue("");
  } else if (localText.getLength() > 0) {
    setFieldFromString(localText.getString());
  } else if (tmpDataFile.getLength() > 0) {
    loadFromFile();
    setFieldFromString(localText.getString());
  }
  mediaData.setDefault(TRUE);
  if (playerWidth.getValue() <= 0 && dialogWidth > 0) {
    playerLocationX.setValue(dialogX);
    playerLocationY.setValue(dialogY);
    playerWidth.setValue(dialogWidth);
    playerHeight.setValue(dialogHeight);
  }
  inherited::write(action);
}

void NkTextNote::edit(void) {
  if (pendingData) {
    rows = 10;
    columns = kColumns;
  } else if (!updateLocalData()) {
    return;
  }
  if (dataExternal) {
    const char *name = filename.getValue().getString();
    if (*name != '\0' && access(name, F_OK) == 0 && access(name, W_OK) != 0) {
      NkCommon::displayError("noPermissionMsg", "permissionDeniedMsg", name, nullptr);
      editMode = 0;
      createDialog(glossel_notes::resourceText("title_text_read", "Glossel : Text for this Note")
                       .c_str(),
                   this);
      return;
    }
  }
  editMode = 1;
  inherited::edit();
  createDialog(
      glossel_notes::resourceText("title_text_edit", "Glossel : Edit the text for the Note").c_str(),
      this);
}

void NkTextNote::play(int autoPlay) {
  if (!updateLocalData()) return;
  editMode = 0;
  createDialog(glossel_notes::resourceText("title_text_read", "Glossel : Text for this Note").c_str(),
               this);
  inherited::play(autoPlay);
}

int NkTextNote::isPlaying(void) const {
  return noteDialog != nullptr && XtIsManaged(noteDialog) && editMode == 0;
}

int NkTextNote::isEditing(void) const {
  return noteDialog != nullptr && XtIsManaged(noteDialog) && editMode == 1;
}

void NkTextNote::killPlayer(void) {
  if (!isPlaying()) return;
  currentIcon = inactiveIcon;
  touch();
  XtUnmanageChild(noteDialog);
}

void NkTextNote::killEditor(void) {
  if (!isEditing()) return;
  currentIcon = inactiveIcon;
  touch();
  XtUnmanageChild(noteDialog);
}

int NkTextNote::gatherPendingData(int) { return FALSE; }

const char *NkTextNote::getFileSuffix(void) { return fileSuffix; }

int NkTextNote::estimateDiskSpaceRequired(int binary) {
  updateLocalData();
  return inherited::estimateDiskSpaceRequired(binary) + localText.getLength();
}

void NkTextNote::setDataFilename(const char *name, int owns) {
  inherited::setDataFilename(name, owns);
  updateLocalData();
}

int NkTextNote::getUndoWeight(void) {
  int weight = 760 + localText.getLength();
  for (int i = 0; i < textData.getNum(); ++i) weight += textData[i].getLength();
  return weight;
}

namespace {

// The text into the named file with the base's open for writing; reports
// cannotOpenForWritingMsg when it cannot be opened or written whole.
int writeTextFile(const char *name, const SbString &text) {
  const int fd = name != nullptr ? glossel_notes::openDataFileForWriting(name) : -1;
  bool ok = fd >= 0;
  if (ok) {
    ok = writeAll(fd, text.getString(), static_cast<size_t>(text.getLength()));
    if (close(fd) != 0) ok = false;
  }
  if (!ok) {
    NkCommon::displayError("cannotOpenForWritingMsg", "fileNotWriteableMsg", nullptr,
                           name != nullptr ? name : "");
    return 0;
  }
  return 1;
}

}  // namespace

int NkTextNote::copyDataToExternalFile(int *sameFile) {
  if (sameFile != nullptr) {
    *sameFile = isSameFile();
    if (*sameFile == 1) return 0;
  }
  updateLocalData();
  return writeTextFile(getDataFilename(), localText);
}

int NkTextNote::blastDataToExternalFile(void) { return writeTextFile(getDataFilename(), localText); }

void NkTextNote::loadFromFile(void) {
  const char *name = getDataFilename();
  std::string text;
  bool ok = false;
  FILE *fp = name != nullptr ? std::fopen(name, "re") : nullptr;
  if (fp != nullptr) {
    struct stat st;
    if (fstat(fileno(fp), &st) == 0 && st.st_size >= 0) {
      try {
        text.resize(static_cast<size_t>(st.st_size));
        const size_t got = text.empty() ? 0 : std::fread(&text[0], 1, text.size(), fp);
        ok = got == text.size();
      } catch (const std::bad_alloc &) {
        ok = false;
      }
    }
    std::fclose(fp);
  }
  if (!ok) {
    NkCommon::displayError("cannotExtractTextMsg", "cannotExtractTextMsgPart2", nullptr,
                           name != nullptr ? name : "");
    return;
  }
  // The text ends at its first NUL, as the dialog shows it.
  loadFromString(text.c_str());
}

void NkTextNote::loadFromString(const char *text) {
  localText = text != nullptr ? text : "";
  findDialogSize(localText.getString());
}

void NkTextNote::loadFromField(void) {
  std::string text;
  for (int i = 0; i < textData.getNum(); ++i) text += textData[i].getString();
  if (text.empty() || text.back() != '\n') text += '\n';
  localText = text.c_str();
  findDialogSize(localText.getString());
}

int NkTextNote::updateLocalData(void) {
  if (localText.getLength() > 0) return 1;
  if (dataExternal) {
    if (!checkDataFile(1)) return 0;
    loadFromFile();
    return 1;
  }
  if (tmpDataFile.getLength() > 0) {
    loadFromFile();
    return 1;
  }
  loadFromField();
  return 1;
}

void NkTextNote::findDialogSize(const char *text) {
  columns = kColumns;
  int lines = 0;
  const char *p = text != nullptr ? text : "";
  while (lines < kMaxRows) {
    const char *newline = std::strchr(p, '\n');
    if (newline == nullptr) break;
    ++lines;
    p = newline + 1;
    if (*p == '\0') break;
  }
  if (*p != '\0' && lines < kMaxRows) ++lines;
  rows = lines < kMinRows ? kMinRows : lines;
}

void NkTextNote::setFieldFromString(const char *text) {
  const std::string s = text != nullptr ? text : "";
  if (s.size() < kPiece) {
    textData.setValue(s.c_str());
    return;
  }
  const int pieces = static_cast<int>((s.size() + kPiece - 1) / kPiece);
  textData.setNum(pieces);
  SbString *values = textData.startEditing();
  for (int i = 0; i < pieces; ++i)
    values[i] = s.substr(static_cast<size_t>(i) * kPiece, kPiece).c_str();
  textData.finishEditing();
}
