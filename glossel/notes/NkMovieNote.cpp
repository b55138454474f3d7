// NkMovieNote: hasVideoHW, initClass, the constructor and destructor,
// edit, play, gatherPendingData, getDurationMsg, getFileSuffix,
// getUndoWeight, findMediaLength, invokeExternalPlayer,
// invokeExternalEditor, externalPlayerFailed, externalEditorFailed and
// usingMediaData.
#include "glossel/notes/NkMovieNote.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "glossel/movie/movie.h"
#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/hardware_probes.hpp"
#include "glossel/notes/media_notes.hpp"

SO_NODE_SOURCE(NkMovieNote);

const char *NkMovieNote::fileSuffix = ".mv";
int NkMovieNote::hasVideoHW = 0;

void NkMovieNote::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice, so a registered class stays as it is and is probed once.
  const bool first = classTypeId == SoType::badType();
  if (first) {
    if (NkNote::getClassTypeId() == SoType::badType()) NkNote::initClass();
    SO_NODE_INIT_CLASS(NkMovieNote, NkNote, "NkNote");
  }
  NkInit::initClasses();
  if (first) glossel_notes::probeVideoHardware(&hasVideoHW);
}

NkMovieNote::NkMovieNote(void) {
  SO_NODE_CONSTRUCTOR(NkMovieNote);
  lifetimeType.setValue(2);
  lifetimeType.setDefault(TRUE);
  startNextNote.setValue(1);
  startNextNote.setDefault(TRUE);
  usePlayerResourceFile = 0;
  playerPositionable = 1;
  setIconData(24, 24, glossel_notes::kindIcon(glossel_notes::MOVIE_ICON, false));
  setActiveIconData(glossel_notes::kindIcon(glossel_notes::MOVIE_ICON, true));
}

NkMovieNote::~NkMovieNote() {}

void NkMovieNote::edit(void) {
  if (!hasVideoHW) {
    NkCommon::displayError("noCameraMsg", nullptr, nullptr, nullptr);
    return;
  }
  glossel_notes::recordDataFile(this, true);
}

void NkMovieNote::play(int autoPlay) { glossel_notes::playDataFile(this, autoPlay); }

int NkMovieNote::gatherPendingData(int) { return checkDataFile(0) ? TRUE : FALSE; }

const char *NkMovieNote::getDurationMsg(void) {
  static std::string text;
  return glossel_notes::durationText(text, "duration_movie", "for duration of movie (%s sec)",
                                     mediaLength);
}

const char *NkMovieNote::getFileSuffix(void) { return fileSuffix; }

int NkMovieNote::getUndoWeight(void) { return 672 + mediaData.dataSize / 1000; }

namespace {

// frames / rate of the movie's first image track; 0.0 without one or with
// rate 0.
float imageTrackLength(mvID movie) {
  mvID track;
  if (mvFindTrackByMedium(movie, DM_IMAGE, &track) != 0) return 0.0f;
  const dmParamList *params = mvGetParams(track);
  const int frames = dmParamsGetInt(params, MV_TRACK_LENGTH);
  const float rate = static_cast<float>(dmParamsGetFloat(params, DM_IMAGE_RATE));
  if (rate == 0.0f) return 0.0f;
  return static_cast<float>(frames) / rate;
}

}  // namespace

void NkMovieNote::findMediaLength(void) {
  mediaLength = 0.0f;
  // Inline data whose source holds them as text are written out first, to
  // be measured as a file.  A note with no medium at all has length 0.0
  // (there is nothing to write out and nothing to report).
  if (getDataFilename() == nullptr && !dataExternal) {
    if (mediaData.sourceFile.getLength() == 0) return;
    if (!mediaData.sourceIsBinary && !glossel_notes::writeInlineDataOut(this)) return;
  }
  const char *name = getDataFilename();
  if (name != nullptr) {
    mvID movie;
    if (!checkDataFile(0) || !mvIsMovieFile(name)) {
      mediaLength = 0.0f;
    } else if (mvOpenFile(name, 0, &movie) != 0) {
      mediaLength = -1.0f;
    } else {
      mediaLength = imageTrackLength(movie);
      mvClose(movie);
    }
    return;
  }

  // The inline data in the scene file they were read from: that file
  // mapped from its start to the end of the data.
  const long offset = mediaData.dataOffset;
  const long end = offset + mediaData.dataSize - padByteCount.getValue();
  if (offset < 0 || end <= offset || end > INT_MAX) return;
  int fd = mediaData.getFD();
  const bool opened = fd < 0;
  if (opened) fd = open(mediaData.sourceFile.getString(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  void *base = MAP_FAILED;
  // A mapping past the end of the file would fault when read.
  if (fstat(fd, &st) == 0 && st.st_size >= end)
    base = mmap(nullptr, static_cast<size_t>(end), PROT_READ, MAP_SHARED, fd, 0);
  if (opened) close(fd);
  if (base == MAP_FAILED) return;
  mvID movie;
  if (mvOpenMem(static_cast<char *>(base) + offset, static_cast<int>(end - offset), &movie) == 0) {
    mediaLength = imageTrackLength(movie);
    mvClose(movie);
  }
  munmap(base, static_cast<size_t>(end));
}

void NkMovieNote::invokeExternalPlayer(int autoPlay) {
  std::vector<std::string> args = {"cinerun", "-nofork"};
  if (autoPlay) {
    args.push_back("-l");
    args.push_back("1");
  }
  if (playerHeight.getValue() > 0) {
    // cinerun counts y from the bottom of the screen.
    const int y = screenLimits[1] - playerLocationY.getValue() - playerHeight.getValue() + 2;
    char xy[32];
    std::snprintf(xy, sizeof xy, "%d,%d", playerLocationX.getValue(), y);
    args.push_back("-S");
    args.push_back(xy);
  }
  args.push_back(glossel_notes::fileArgument(getDataFilename()));
  glossel_notes::runProgram(args, true);
}

void NkMovieNote::invokeExternalEditor(void) {
  glossel_notes::runProgram({"snaptake", "-nofork", "-guaranteeVideo", "-video", "-fixedMode",
                             "video", "-movieFormat", "qel", "-movieCompression", "mvc2",
                             "-fixedFile", glossel_notes::fileArgument(getDataFilename())},
                            true);
}

void NkMovieNote::externalPlayerFailed(void) {
  NkCommon::displayError("noCinerunMsg", nullptr, nullptr, nullptr);
}

void NkMovieNote::externalEditorFailed(void) {
  NkCommon::displayError("noSnaptakeMsg", nullptr, nullptr, nullptr);
}

int NkMovieNote::usingMediaData(void) { return TRUE; }
