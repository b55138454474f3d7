// The pieces the note kinds played by outside programs share:
// fileArgument, runProgram, writeInlineDataOut, playDataFile,
// recordDataFile and durationText.
#include "glossel/notes/media_notes.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "glossel/notes/NkNote.h"
#include "platform/inventor-xt/SoXt.hpp"

namespace glossel_notes {

std::string fileArgument(const char *name) {
  if (name == nullptr) return std::string();
  if (name[0] == '-') return std::string("./") + name;
  return std::string(name);
}

void runProgram(const std::vector<std::string> &args, bool searchPath) {
  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  if (!args.empty()) {
    if (searchPath)
      execvp(argv[0], argv.data());
    else
      execv(argv[0], argv.data());
  }
  _exit(1);
}

bool writeInlineDataOut(NkNote *note) {
  if (note->dataExternal || note->tmpDataFile.getLength() > 0) return true;
  if (!note->checkFilename()) return false;
  return note->copyDataToExternalFile(nullptr) != 0;
}

void playDataFile(NkNote *note, int autoPlay) {
  if (!writeInlineDataOut(note)) return;
  if (note->checkDataFile(1)) note->playExternal(autoPlay);
}

void recordDataFile(NkNote *note, bool resetLength) {
  if (NkNote::noteToEdit != nullptr) NkNote::noteToEdit->killEditor();
  if (note->checkFilename()) {
    if (resetLength) note->mediaLength = 0.0f;
    note->editExternal();
  } else if (note->pendingData && note->pendingFailedCB != nullptr) {
    note->pendingFailedCB(note, 0);
  }
}

const char *durationText(std::string &storage, const char *resource, const char *fallback,
                         float length) {
  const char *text = nullptr;
  Display *display = SoXt::getDisplay();
  if (display != nullptr) text = XGetDefault(display, "Glossel", resource);
  if (text == nullptr) text = fallback;
  char number[64];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(length));
  // The text is never a format: only its first "%s" is replaced.
  storage = text;
  const std::string::size_type at = storage.find("%s");
  if (at != std::string::npos) storage.replace(at, 2, number);
  return storage.c_str();
}

}  // namespace glossel_notes
