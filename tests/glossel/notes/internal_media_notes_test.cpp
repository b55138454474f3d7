// The image, movie and sound notes (and what the 3-D scene note shares
// with them) without a display: the kinds' settings, the recorder and
// player argument lists, the per-player resource file, the failure
// messages, missing hardware, data files (missing, inline, named "-x"),
// the undo weights and the measured lengths of movies made with the
// movie library and AIFF-C files written with libaudiofile.
//
// The 3-D scene note's viewer, run by its fixed path, is notes-stub-helper
// too, through notes_exec_redirect (drivers/exec_redirect.c).
//
// The players and the recorder are notes-stub-helper
// (drivers/stub_helper.c) behind one small script per program name on
// PATH; a script hands the stub its log file and what to do
// (NOTES_STUB_ACTION, "exit:0" by default) before the program's own
// arguments.  Without an Xt application context the note adds no input
// handler: the tests call playerCB and editorCB themselves.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>
#include <audiofile.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glossel/movie/movie.h"
#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkImageNote.h"
#include "glossel/notes/NkInventorNote.h"
#include "glossel/notes/NkMovieNote.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkSoundNote.h"
#include "glossel/notes/SoSFDelayedData.h"
#include "glossel/notes/error_report.hpp"
#include "tests/glossel/notes/support/scratch_files.hpp"

extern "C" int notesExecRedirectInstalled(void);

namespace {

using notes_test_support::fileText;
using notes_test_support::putFile;

using Args = std::vector<std::string>;

std::vector<std::string> g_reports;
void record(const glossel_notes::ErrorTexts &t) {
  g_reports.push_back(t.messageName + "/" + t.detailName);
}

int g_playDone = 0;
void *g_playDoneData = nullptr;
void playDone(void *data, SoSensor *sensor) {
  ++g_playDone;
  g_playDoneData = data;
  EXPECT_EQ(sensor, nullptr);
}

int g_pendingFailed = 0;
void pendingFailed(NkNote *, int) { ++g_pendingFailed; }

enum Kind { IMAGE, MOVIE, SOUND, SCENE };
const char *const kKindNames[] = {"Image", "Movie", "Sound", "Scene"};

NkNote *newNote(Kind kind) {
  switch (kind) {
    case IMAGE: return new NkImageNote;
    case MOVIE: return new NkMovieNote;
    case SOUND: return new NkSoundNote;
    case SCENE: return new NkInventorNote;
  }
  return nullptr;
}

// A movie of `frames` 8 by 8 frames at `rate` frames per second; with no
// image track when frames < 0 (an audio track instead).
void makeMovie(const std::string &path, int frames, double rate) {
  dmParamList *p = nullptr;
  ASSERT_EQ(dmParamsCreate(&p), DM_SUCCESS);
  mvSetMovieDefaults(p, MV_FORMAT_MOVI3);
  mvID movie;
  ASSERT_EQ(mvCreateFile(path.c_str(), p, nullptr, &movie), 0) << mvGetErrno();
  dmParamsDestroy(p);
  ASSERT_EQ(dmParamsCreate(&p), DM_SUCCESS);
  mvID track;
  if (frames < 0) {
    dmSetAudioDefaults(p, 16, 8000.0, 1);
    ASSERT_EQ(mvAddTrack(movie, DM_AUDIO, p, nullptr, &track), 0) << mvGetErrno();
    std::vector<char> samples(2 * 800, 0);
    ASSERT_EQ(mvInsertFrames(track, 0, 800, static_cast<int>(samples.size()), samples.data()), 0);
  } else {
    dmSetImageDefaults(p, 8, 8, DM_PACKING_RGBX);
    dmParamsSetFloat(p, DM_IMAGE_RATE, rate);
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, "Uncompressed Video");
    ASSERT_EQ(mvAddTrack(movie, DM_IMAGE, p, nullptr, &track), 0) << mvGetErrno();
    std::vector<char> pixels(static_cast<size_t>(8 * 8 * 4 * frames), 0x40);
    ASSERT_EQ(mvInsertFrames(track, 0, frames, static_cast<int>(pixels.size()), pixels.data()), 0)
        << mvGetErrno();
  }
  dmParamsDestroy(p);
  ASSERT_EQ(mvClose(movie), 0);
}

// An AIFF-C file of `frames` 16-bit mono frames at `rate` Hz.
void makeAifc(const std::string &path, int frames, double rate) {
  AFfilesetup setup = afNewFileSetup();
  afInitFileFormat(setup, AF_FILE_AIFFC);
  afInitChannels(setup, AF_DEFAULT_TRACK, 1);
  afInitRate(setup, AF_DEFAULT_TRACK, rate);
  afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 16);
  AFfilehandle file = afOpenFile(path.c_str(), "w", setup);
  afFreeFileSetup(setup);
  ASSERT_NE(file, AF_NULL_FILEHANDLE);
  std::vector<short> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<short>(i % 200);
  ASSERT_EQ(afWriteFrames(file, AF_DEFAULT_TRACK, samples.data(), frames), frames);
  ASSERT_EQ(afCloseFile(file), 0);
}

class MediaNotes : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoInteraction::init();
    NkImageNote::initClass();
    NkInventorNote::initClass();
    NkMovieNote::initClass();
    NkSoundNote::initClass();
    ASSERT_EQ(notesExecRedirectInstalled(), 1);
  }

  void SetUp() override {
    ASSERT_TRUE(scratch_.enter("media_notes_"));
    dir_ = scratch_.path();
    ASSERT_EQ(mkdir("bin", 0700), 0);
    ASSERT_EQ(mkdir("tmp", 0700), 0);
    for (const char *program : {"picpin", "cinerun", "audiorun", "snaptake"}) {
      const std::string script = dir_ + "/bin/" + program;
      putFile(script, std::string("#!/bin/sh\nexec '") + NOTES_TEST_STUB_DIR +
                          "/notes-stub-helper' '" + dir_ + "/" + program +
                          ".log' \"${NOTES_STUB_ACTION:-exit:0}\" \"$@\"\n");
      ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    }
    scratch_.prependPath(dir_ + "/bin");
    unsetenv("XENVIRONMENT");
    unsetenv("NOTES_STUB_ACTION");
    oldTmpDir_ = NkNote::tmpDirName;
    NkNote::tmpDirName = (dir_ + "/tmp").c_str();
    oldScreen_ = NkNote::screenLimits;
    oldVideo_ = NkMovieNote::hasVideoHW;
    oldAudio_ = NkSoundNote::hasAudioHW;
    NkMovieNote::hasVideoHW = 1;
    NkSoundNote::hasAudioHW = 1;
    g_reports.clear();
    g_playDone = 0;
    g_playDoneData = nullptr;
    g_pendingFailed = 0;
    glossel_notes::setErrorHook(&record);
  }

  void TearDown() override {
    for (NkNote *n : notes_) n->unref();
    notes_.clear();
    glossel_notes::setErrorHook(nullptr);
    NkMovieNote::hasVideoHW = oldVideo_;
    NkSoundNote::hasAudioHW = oldAudio_;
    NkNote::screenLimits = oldScreen_;
    NkNote::tmpDirName = oldTmpDir_;
    SoSFDelayedData::supportDelayedReading = 0;
    unsetenv("NOTES_STUB_ACTION");
    unsetenv("NOTES_EXEC_STUB");
    unsetenv("NOTES_STUB_LOG");
    if (!scratch_.leave()) ADD_FAILURE();
  }

  NkNote *make(Kind kind) {
    NkNote *n = newNote(kind);
    n->ref();
    // The process's first note reads the screen's size (none here).
    NkNote::screenLimits.setValue(1280, 1024);
    notes_.push_back(n);
    return n;
  }

  // An external note over the file `name` in the test's directory.
  NkNote *external(Kind kind, const std::string &name, const std::string &content = "medium") {
    NkNote *n = make(kind);
    if (!content.empty()) putFile(name, content);
    n->setDataExternal(1);
    n->filename.setValue(name.c_str());
    return n;
  }

  static void drivePlayer(NkNote *n) {
    for (int i = 0; i < 10 && n->playerPipe[0] >= 0; ++i) {
      struct pollfd p = {n->playerPipe[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, 10000), 0);
      int fd = n->playerPipe[0];
      unsigned long id = n->playerInputId;
      NkNote::playerCB(n, &fd, &id);
    }
    EXPECT_EQ(n->playerPipe[0], -1);
  }

  static void driveEditor(NkNote *n) {
    for (int i = 0; i < 10 && n->editorPipe[0] >= 0; ++i) {
      struct pollfd p = {n->editorPipe[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, 10000), 0);
      int fd = n->editorPipe[0];
      unsigned long id = n->editorInputId;
      NkNote::editorCB(n, &fd, &id);
    }
    EXPECT_EQ(n->editorPipe[0], -1);
  }

  std::string logOf(const std::string &program) const {
    return fileText(dir_ + "/" + program + ".log");
  }

  // The program's argument list as it was started: its name, then what
  // it got after the stub's log file and action.
  Args argsOf(const std::string &program) const {
    std::istringstream log(logOf(program));
    Args args;
    std::string line;
    int n = 0;
    while (std::getline(log, line) && line.compare(0, 4, "arg:") == 0)
      if (n++ >= 3) args.push_back(line.substr(4));
    if (n == 0) return args;
    args.insert(args.begin(), program);
    return args;
  }

  // The value the program saw in XENVIRONMENT.
  std::string xenvironmentOf(const std::string &program) const {
    const std::string log = logOf(program);
    const std::string::size_type at = log.find("XENVIRONMENT:");
    if (at == std::string::npos) return "";
    return log.substr(at + 13, log.find('\n', at) - at - 13);
  }

  notes_test_support::ScratchWorkDir scratch_;
  std::string dir_;
  SbString oldTmpDir_;
  SbVec2s oldScreen_;
  int oldVideo_ = 0, oldAudio_ = 0;
  std::vector<NkNote *> notes_;
};

// ---- what each kind is -------------------------------------------------

struct KindCase {
  Kind kind;
  const char *typeName;
  short lifetimeType, startNextNote;
  float nextNoteDelay;
  int usePlayerResourceFile, playerPositionable;
  const char *suffix;
  const char *staticSuffix;
};

void PrintTo(const KindCase &c, std::ostream *os) { *os << kKindNames[c.kind]; }

class Kinds : public MediaNotes, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, SettingsIconsAndType) {
  const KindCase &c = GetParam();
  NkNote *n = make(c.kind);
  EXPECT_EQ(n->getTypeId(), SoType::fromName(c.typeName));
  EXPECT_TRUE(n->getTypeId().isDerivedFrom(NkNote::getClassTypeId()));
  EXPECT_TRUE(n->getTypeId().canCreateInstance());
  EXPECT_EQ(n->lifetimeType.getValue(), c.lifetimeType);
  EXPECT_EQ(n->startNextNote.getValue(), c.startNextNote);
  EXPECT_EQ(n->nextNoteDelay.getValue(), c.nextNoteDelay);
  EXPECT_EQ(n->usePlayerResourceFile, c.usePlayerResourceFile);
  EXPECT_EQ(n->playerPositionable, c.playerPositionable);
  EXPECT_STREQ(n->getFileSuffix(), c.suffix);
  EXPECT_STREQ(c.staticSuffix, c.suffix);
  EXPECT_EQ(n->usingMediaData(), TRUE);
  // The kind's own defaults are not written.
  EXPECT_TRUE(n->lifetimeType.isDefault());
  EXPECT_TRUE(n->startNextNote.isDefault());
  // A pair of different 24 by 24 pictures, the inactive one shown first.
  EXPECT_EQ(n->iconWidth, 24);
  EXPECT_EQ(n->iconHeight, 24);
  ASSERT_NE(n->inactiveIcon, nullptr);
  ASSERT_NE(n->activeIcon, nullptr);
  EXPECT_EQ(n->currentIcon, n->inactiveIcon);
  EXPECT_NE(std::memcmp(n->inactiveIcon, n->activeIcon, 24 * 24 * 3), 0);
  // Each kind its own picture.
  for (Kind other : {IMAGE, MOVIE, SOUND, SCENE}) {
    if (other == c.kind) continue;
    NkNote *o = make(other);
    EXPECT_NE(std::memcmp(n->inactiveIcon, o->inactiveIcon, 24 * 24 * 3), 0) << kKindNames[other];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(
        KindCase{IMAGE, "NkImageNote", 0, 2, 5.0f, 0, 1, ".rgb", NkImageNote::fileSuffix},
        KindCase{MOVIE, "NkMovieNote", 2, 1, 5.0f, 0, 1, ".mv", NkMovieNote::fileSuffix},
        KindCase{SOUND, "NkSoundNote", 2, 1, 5.0f, 1, 0, ".aifc", NkSoundNote::fileSuffix},
        KindCase{SCENE, "NkInventorNote", 0, 2, 5.0f, 0, 1, ".iv", NkInventorNote::fileSuffix}),
    [](const auto &info) { return std::string(kKindNames[info.param.kind]); });

// ---- undo weights --------------------------------------------------------

struct WeightCase {
  Kind kind;
  int size;
  int weight;
};

void PrintTo(const WeightCase &c, std::ostream *os) { *os << kKindNames[c.kind] << c.size; }

class Weights : public MediaNotes, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(Weights, FollowTheMediumsSize) {
  NkNote *n = make(GetParam().kind);
  n->mediaData.dataSize = GetParam().size;
  EXPECT_EQ(n->getUndoWeight(), GetParam().weight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Weights,
    ::testing::Values(WeightCase{IMAGE, 0, 672}, WeightCase{IMAGE, 999, 672},
                      WeightCase{IMAGE, 12345, 684}, WeightCase{MOVIE, 2000000, 2672},
                      WeightCase{SOUND, 1000, 673}, WeightCase{SCENE, 0, 740},
                      WeightCase{SCENE, 12999, 752}),
    [](const auto &info) {
      return std::string(kKindNames[info.param.kind]) + std::to_string(info.param.size);
    });

// ---- recorders -------------------------------------------------------------

struct RecorderCase {
  Kind kind;
  Args args;  // before the data file
};

void PrintTo(const RecorderCase &c, std::ostream *os) { *os << kKindNames[c.kind]; }

class Recorders : public MediaNotes, public ::testing::WithParamInterface<RecorderCase> {};

TEST_P(Recorders, GetTheirListWithTheFileLast) {
  NkNote *n = make(GetParam().kind);
  n->mediaLength = 3.5f;
  n->edit();
  ASSERT_GT(n->editorChildId, 0);
  const std::string file = n->getDataFilename();
  // A name of the temporary directory, with the kind's suffix.
  EXPECT_EQ(file.compare(0, dir_.size() + 14, dir_ + "/tmp/zek_note0"), 0) << file;
  EXPECT_EQ(file.substr(file.size() - std::strlen(n->getFileSuffix())), n->getFileSuffix());
  driveEditor(n);
  Args expect = GetParam().args;
  expect.push_back(file);
  EXPECT_EQ(argsOf("snaptake"), expect);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(n->mediaLength, 0.0f);
}

TEST_P(Recorders, ThatCannotRunReportNoSnaptake) {
  setenv("NOTES_STUB_ACTION", "exit:1", 1);
  NkNote *n = make(GetParam().kind);
  n->edit();
  driveEditor(n);
  EXPECT_EQ(g_reports, Args{"noSnaptakeMsg/"});
  // Off the command path: the note's own process ends with 1.
  g_reports.clear();
  unlink((dir_ + "/bin/snaptake").c_str());
  n->edit();
  driveEditor(n);
  EXPECT_EQ(g_reports, Args{"noSnaptakeMsg/"});
}

TEST_P(Recorders, PassADashNameAsAPath) {
  NkNote *n = external(GetParam().kind, "-x", "");
  n->edit();
  driveEditor(n);
  Args expect = GetParam().args;
  expect.push_back("./-x");
  EXPECT_EQ(argsOf("snaptake"), expect);
}

int g_pendingData = 0;
void pendingData(NkNote *, int) { ++g_pendingData; }

TEST_P(Recorders, EndAPendingNoteByWhetherTheFileIsThere) {
  for (bool recorded : {true, false}) {
    g_pendingData = 0;
    g_pendingFailed = 0;
    NkNote *n = make(GetParam().kind);
    n->pendingData = 1;
    n->pendingDataCB = &pendingData;
    n->pendingFailedCB = &pendingFailed;
    n->edit();
    ASSERT_GT(n->editorChildId, 0);
    // The stub records nothing: the test writes the file in its place.
    if (recorded) putFile(n->getDataFilename(), "recorded");
    driveEditor(n);
    EXPECT_EQ(g_pendingData, recorded ? 1 : 0);
    EXPECT_EQ(g_pendingFailed, recorded ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Recorders,
    ::testing::Values(
        RecorderCase{IMAGE,
                     {"snaptake", "-nofork", "-snapshot", "-guaranteeVideo", "-fixedMode", "snapshot",
                      "still", "-fixedFile"}},
        RecorderCase{MOVIE,
                     {"snaptake", "-nofork", "-guaranteeVideo", "-video", "-fixedMode", "video",
                      "-movieFormat", "qel", "-movieCompression", "mvc2", "-fixedFile"}},
        RecorderCase{SOUND,
                     {"snaptake", "-nofork", "-audio", "-fixedMode", "audio", "-fixedFile"}}),
    [](const auto &info) { return std::string(kKindNames[info.param.kind]); });

TEST_F(MediaNotes, AnEditWithoutANameFailsThePendingNote) {
  // No name can be built: the temporary directory is a plain file.
  putFile("plain", "");
  NkNote::tmpDirName = (dir_ + "/plain").c_str();
  NkNote *n = make(IMAGE);
  n->pendingData = 1;
  n->pendingFailedCB = &pendingFailed;
  n->edit();
  EXPECT_EQ(n->editorChildId, -1);
  EXPECT_EQ(g_pendingFailed, 1);
  EXPECT_EQ(g_reports, Args{"cannotCreateTempNoteMsg/"});
}

TEST_F(MediaNotes, AnEditStopsTheEditorOfTheOptionsDialogsNote) {
  setenv("NOTES_STUB_ACTION", "sleep", 1);
  NkNote *shown = make(SOUND);
  shown->edit();
  ASSERT_GT(shown->editorChildId, 0);
  // Until its program has started.
  for (int i = 0; i < 1000 && argsOf("snaptake").empty(); ++i) usleep(10000);
  NkNote::noteToEdit = shown;
  unsetenv("NOTES_STUB_ACTION");
  NkNote *n = make(IMAGE);
  n->edit();
  NkNote::noteToEdit = nullptr;
  EXPECT_EQ(shown->editorChildId, -1);
  EXPECT_EQ(shown->editorProcessId, -1);
  driveEditor(n);
}

TEST_F(MediaNotes, PendingDataAreThereWhenTheFileCanBeRead) {
  for (Kind k : {IMAGE, MOVIE, SOUND}) {
    NkNote *n = external(k, std::string("data") + kKindNames[k], "");
    EXPECT_EQ(n->gatherPendingData(0), FALSE) << kKindNames[k];
    putFile(n->getDataFilename(), "x");
    EXPECT_EQ(n->gatherPendingData(0), TRUE) << kKindNames[k];
  }
  // The 3-D scene note records nothing.
  NkNote *scene = external(SCENE, "scene.iv");
  EXPECT_EQ(scene->gatherPendingData(0), FALSE);
}

// ---- players ----------------------------------------------------------------

struct PlayerCase {
  const char *name;
  Kind kind;
  const char *file;
  short x, y, width, height;
  int autoPlay;
  Args args;           // the whole list
  bool resourceFile;   // the player gets the per-player resource file
};

void PrintTo(const PlayerCase &c, std::ostream *os) { *os << c.name; }

class Players : public MediaNotes, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(Players, GetTheirListAndResourceFile) {
  const PlayerCase &c = GetParam();
  NkNote *n = external(c.kind, c.file);
  n->playerLocationX.setValue(c.x);
  n->playerLocationY.setValue(c.y);
  n->playerWidth.setValue(c.width);
  n->playerHeight.setValue(c.height);
  n->playDoneCB = &playDone;
  n->play(c.autoPlay);
  ASSERT_GT(n->playerChildId, 0);
  const std::string resource = n->playerResourceFile.getString();
  drivePlayer(n);
  EXPECT_TRUE(g_reports.empty()) << g_reports[0];
  // An automatic play goes on when the player has ended.
  EXPECT_EQ(g_playDone, c.autoPlay);
  EXPECT_EQ(argsOf(c.args[0]), c.args);
  EXPECT_EQ(xenvironmentOf(c.args[0]), c.resourceFile ? resource : "(none)");
  if (c.resourceFile) {
    EXPECT_NE(logOf(c.args[0]).find("*geometry:200x100+10+20\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Players,
    ::testing::Values(
        PlayerCase{"ImageWithoutHeight", IMAGE, "a.rgb", 10, 20, 200, 0, 0,
                   {"picpin", "-f", "a.rgb"}, false},
        PlayerCase{"ImageAtAPosition", IMAGE, "a.rgb", 10, 20, 200, 100, 1,
                   {"picpin", "-f", "-o", "10", "906", "a.rgb"}, false},
        PlayerCase{"ImageNamedDashX", IMAGE, "-x", -1, -1, -1, -1, 0, {"picpin", "-f", "./-x"},
                   false},
        PlayerCase{"MovieClicked", MOVIE, "m.mv", 10, 20, 200, 100, 0,
                   {"cinerun", "-nofork", "-S", "10,906", "m.mv"}, false},
        PlayerCase{"MovieAutoPlayed", MOVIE, "m.mv", 10, 20, 200, 100, 1,
                   {"cinerun", "-nofork", "-l", "1", "-S", "10,906", "m.mv"}, false},
        PlayerCase{"MovieAutoPlayedWithoutPosition", MOVIE, "m.mv", 10, 20, 200, 0, 1,
                   {"cinerun", "-nofork", "-l", "1", "m.mv"}, false},
        PlayerCase{"MovieClickedWithoutPosition", MOVIE, "m.mv", -1, -1, -1, -1, 0,
                   {"cinerun", "-nofork", "m.mv"}, false},
        PlayerCase{"SoundWithAWidth", SOUND, "s.aifc", 10, 20, 200, 100, 0,
                   {"audiorun", "-nice", "s.aifc"}, true},
        PlayerCase{"SoundAutoPlayed", SOUND, "s.aifc", -1, -1, -1, -1, 1,
                   {"audiorun", "-nice", "s.aifc"}, false},
        PlayerCase{"SoundNamedDashX", SOUND, "-x", -1, -1, -1, -1, 0,
                   {"audiorun", "-nice", "./-x"}, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct FailureCase {
  Kind kind;
  const char *program;
  const char *message;
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << kKindNames[c.kind]; }

class PlayerFailures : public MediaNotes, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlayerFailures, ReportTheKindsMessage) {
  const FailureCase &c = GetParam();
  setenv("NOTES_STUB_ACTION", "exit:1", 1);
  NkNote *n = external(c.kind, "data");
  n->play(0);
  drivePlayer(n);
  EXPECT_EQ(g_reports, Args{std::string(c.message) + "/"});
  g_reports.clear();
  unlink((dir_ + "/bin/" + c.program).c_str());
  n->play(0);
  drivePlayer(n);
  EXPECT_EQ(g_reports, Args{std::string(c.message) + "/"});
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerFailures,
                         ::testing::Values(FailureCase{IMAGE, "picpin", "noPicpinMsg"},
                                           FailureCase{MOVIE, "cinerun", "noCinerunMsg"},
                                           FailureCase{SOUND, "audiorun", "noAudiorunMsg"}),
                         [](const auto &info) { return std::string(kKindNames[info.param.kind]); });

class DataFiles : public MediaNotes, public ::testing::WithParamInterface<Kind> {};

TEST_P(DataFiles, AMissingFileIsReportedAndStartsNothing) {
  NkNote *n = external(GetParam(), "missing", "");
  n->play(0);
  EXPECT_EQ(g_reports, Args{"cannotOpenNoteMsg/fileNotReadableMsg"});
  EXPECT_EQ(n->playerChildId, -1);
  EXPECT_EQ(n->playerPipe[0], -1);
}

TEST_P(DataFiles, InlineDataAreWrittenOutBeforeTheFirstPlay) {
  NkNote *n = make(GetParam());
  const std::string source = dir_ + "/source";
  putFile(source, "the medium's bytes");
  n->mediaData.setFileInfo(source.c_str(), 4, 7);
  n->play(0);
  ASSERT_GT(n->tmpDataFile.getLength(), 0);
  const std::string tmp = n->tmpDataFile.getString();
  EXPECT_EQ(tmp.compare(0, dir_.size() + 5, dir_ + "/tmp/"), 0) << tmp;
  EXPECT_EQ(fileText(tmp), "medium'");
  if (GetParam() != SCENE) {
    // The player got the written file.
    drivePlayer(n);
    const Args args = argsOf(GetParam() == IMAGE ? "picpin" : GetParam() == MOVIE ? "cinerun"
                                                                                   : "audiorun");
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), tmp);
  } else {
    n->killPlayer();
  }
  // Not again at the next play.
  putFile(tmp, "changed");
  n->play(0);
  EXPECT_EQ(fileText(tmp), "changed");
  n->killPlayer();
}

TEST_P(DataFiles, InlineDataThatCannotBeWrittenOutStartNothing) {
  NkNote *n = make(GetParam());
  n->mediaData.setFileInfo((dir_ + "/no-such-source").c_str(), 0, 7);
  n->play(0);
  EXPECT_EQ(g_reports, Args{"cannotOpenForExtractMsg/fileNotReadableMsg"});
  EXPECT_EQ(n->playerChildId, -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataFiles, ::testing::Values(IMAGE, MOVIE, SOUND, SCENE),
                         [](const auto &info) { return std::string(kKindNames[info.param]); });

// ---- hardware ------------------------------------------------------------------

TEST_F(MediaNotes, ASoundWithoutAudioHardwareLetsAutoPlayGoOn) {
  NkSoundNote::hasAudioHW = 0;
  int data = 0;
  for (int autoPlay : {1, 0}) {
    g_reports.clear();
    g_playDone = 0;
    NkNote *n = external(SOUND, "s.aifc");
    n->playDoneCB = &playDone;
    n->playDoneData = &data;
    n->play(autoPlay);
    EXPECT_EQ(n->playerChildId, -1);
    EXPECT_EQ(g_playDone, 1);
    EXPECT_EQ(g_playDoneData, &data);
    EXPECT_EQ(n->playDoneCB, nullptr);
    EXPECT_EQ(g_reports, autoPlay ? Args{} : Args{"noAudioHWMsg/"});
    // Without a callback: the message only.
    n->play(autoPlay);
    EXPECT_EQ(g_playDone, 1);
  }
}

struct NoHardwareCase {
  Kind kind;
  const char *message;
};

void PrintTo(const NoHardwareCase &c, std::ostream *os) { *os << kKindNames[c.kind]; }

class NoHardware : public MediaNotes, public ::testing::WithParamInterface<NoHardwareCase> {};

TEST_P(NoHardware, AnEditStartsNothingAndLeavesThePendingNote) {
  NkMovieNote::hasVideoHW = 0;
  NkSoundNote::hasAudioHW = 0;
  NkNote *n = make(GetParam().kind);
  n->pendingData = 1;
  n->pendingFailedCB = &pendingFailed;
  n->mediaLength = 4.0f;
  n->edit();
  EXPECT_EQ(g_reports, Args{GetParam().message});
  EXPECT_EQ(n->editorChildId, -1);
  EXPECT_EQ(n->pendingData, 1);
  EXPECT_EQ(g_pendingFailed, 0);
  EXPECT_EQ(n->mediaLength, 4.0f);
  EXPECT_EQ(n->getDataFilename(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, NoHardware,
                         ::testing::Values(NoHardwareCase{MOVIE, "noCameraMsg/"},
                                           NoHardwareCase{SOUND, "noAudioHWMsg/"}),
                         [](const auto &info) { return std::string(kKindNames[info.param.kind]); });

// ---- lengths -------------------------------------------------------------------

TEST_F(MediaNotes, SoundLengthComesFromTheAudioFile) {
  makeAifc("two.aifc", 22050, 11025.0);
  NkNote *n = external(SOUND, "two.aifc", "");
  n->findMediaLength();
  EXPECT_FLOAT_EQ(n->mediaLength, 22050.0f / 11025.0f);
  // Not an audio file, and no file at all.
  putFile("text.aifc", "no sound in here");
  n->filename.setValue("text.aifc");
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, 0.0f);
  n->mediaLength = 5.0f;
  n->filename.setValue("missing.aifc");
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, 0.0f);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(MediaNotes, InlineSoundIsWrittenOutToBeMeasured) {
  makeAifc(dir_ + "/src.aifc", 5000, 8000.0);
  NkNote *n = make(SOUND);
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/src.aifc").c_str(), &st), 0);
  n->mediaData.setFileInfo((dir_ + "/src.aifc").c_str(), 0, static_cast<int>(st.st_size));
  n->findMediaLength();
  EXPECT_FLOAT_EQ(n->mediaLength, 5000.0f / 8000.0f);
  EXPECT_GT(n->tmpDataFile.getLength(), 0);
}

TEST_F(MediaNotes, MovieLengthComesFromTheImageTrack) {
  makeMovie("twenty.mv", 20, 10.0);
  NkNote *n = external(MOVIE, "twenty.mv", "");
  n->findMediaLength();
  EXPECT_FLOAT_EQ(n->mediaLength, 20.0f / 10.0f);
  // Measured again after a record.
  makeMovie("twenty.mv", 30, 15.0);
  n->findMediaLength();
  EXPECT_FLOAT_EQ(n->mediaLength, 30.0f / 15.0f);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(MediaNotes, MoviesThatCannotBeMeasured) {
  NkNote *n = external(MOVIE, "text.mv", "this is no movie at all, just text");
  n->mediaLength = 5.0f;
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, 0.0f);

  n->filename.setValue("missing.mv");
  n->mediaLength = 5.0f;
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, 0.0f);

  // Recognised by its header, but cut short.
  makeMovie("whole.mv", 20, 10.0);
  const std::string whole = fileText("whole.mv");
  putFile("cut.mv", whole.substr(0, 64));
  ASSERT_EQ(mvIsMovieFile("cut.mv"), 1);
  n->filename.setValue("cut.mv");
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, -1.0f);

  makeMovie("sound-only.mv", -1, 0.0);
  n->filename.setValue("sound-only.mv");
  n->mediaLength = 5.0f;
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, 0.0f);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(MediaNotes, AMovieOfRateZeroCannotBeOpened) {
  // The movie library keeps image rates within 0.25 to 100 frames a
  // second, on reading too: a file whose rate (kept as text) says 0 is
  // recognised but not opened, so its length is -1.0, never a division
  // by 0.
  makeMovie("still.mv", 20, 10.0);
  std::string bytes = fileText("still.mv");
  const std::string::size_type at = bytes.find("FPS");
  ASSERT_NE(at, std::string::npos);
  const std::string::size_type rate = bytes.find("10.000000", at);
  ASSERT_NE(rate, std::string::npos);
  bytes.replace(rate, 9, "00.000000");
  putFile("still.mv", bytes);
  ASSERT_EQ(mvIsMovieFile("still.mv"), 1);
  NkNote *n = external(MOVIE, "still.mv", "");
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, -1.0f);
}

// An inline movie read back from a scene file: delay-read from the scene
// file or cached, in binary or ASCII form.
struct InlineMovieCase {
  const char *name;
  bool binary;
  bool delayed;
  bool writtenOut;  // delay-read, but written out to be measured
};

void PrintTo(const InlineMovieCase &c, std::ostream *os) { *os << c.name; }

class InlineMovies : public MediaNotes, public ::testing::WithParamInterface<InlineMovieCase> {};

TEST_P(InlineMovies, AreMeasuredInPlace) {
  const InlineMovieCase &c = GetParam();
  makeMovie(dir_ + "/inline.mv", 20, 10.0);
  {
    NkNote *n = make(MOVIE);
    n->setDataFilename((dir_ + "/inline.mv").c_str(), 0);
    SoOutput out;
    ASSERT_TRUE(out.openFile("scene.iv"));
    out.setBinary(c.binary);
    SoWriteAction wa(&out);
    wa.apply(n);
    out.closeFile();
  }
  SoSFDelayedData::supportDelayedReading = c.delayed ? 1 : 0;
  SoInput in;
  ASSERT_TRUE(in.openFile("scene.iv"));
  SoSeparator *root = SoDB::readAll(&in);
  in.closeFile();
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  ASSERT_TRUE(root->getChild(0)->isOfType(NkMovieNote::getClassTypeId()));
  NkNote *n = static_cast<NkNote *>(root->getChild(0));
  // A cached block is the note's temporary data file already.
  EXPECT_EQ(n->getDataFilename() == nullptr, c.delayed);
  EXPECT_EQ(n->mediaData.getFD() >= 0, c.delayed);
  n->findMediaLength();
  EXPECT_FLOAT_EQ(n->mediaLength, 2.0f);
  EXPECT_EQ(n->tmpDataFile.getLength() > 0, c.writtenOut || !c.delayed);
  EXPECT_TRUE(g_reports.empty());
  root->unref();
}

INSTANTIATE_TEST_SUITE_P(
    Table, InlineMovies,
    ::testing::Values(InlineMovieCase{"BinaryDelayed", true, true, false},
                      InlineMovieCase{"BinaryCached", true, false, false},
                      InlineMovieCase{"AsciiDelayed", false, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MediaNotes, AnInlineMovieCutShortInItsSceneFileMeasuresZero) {
  // The block claims more bytes than the file holds.
  NkNote *n = make(MOVIE);
  putFile("short", "MOVI");
  n->mediaData.setFileInfo((dir_ + "/short").c_str(), 0, 4000);
  n->mediaLength = 5.0f;
  n->findMediaLength();
  EXPECT_EQ(n->mediaLength, 0.0f);
  EXPECT_EQ(n->tmpDataFile.getLength(), 0);
}

TEST_F(MediaNotes, ANoteWithoutAMediumMeasuresZeroQuietly) {
  for (Kind k : {MOVIE, SOUND}) {
    NkNote *n = make(k);
    n->mediaLength = 5.0f;
    n->findMediaLength();
    EXPECT_EQ(n->mediaLength, 0.0f) << kKindNames[k];
    EXPECT_EQ(n->getDataFilename(), nullptr) << kKindNames[k];
  }
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(MediaNotes, DurationTextsWithoutTheResource) {
  NkNote *movie = make(MOVIE);
  NkNote *sound = make(SOUND);
  movie->mediaLength = 12.34f;
  sound->mediaLength = 0.96f;
  EXPECT_STREQ(movie->getDurationMsg(), "for duration of movie (12.3 sec)");
  EXPECT_STREQ(sound->getDurationMsg(), "for duration of audio recording (1.0 sec)");
  movie->mediaLength = -1.0f;
  EXPECT_STREQ(movie->getDurationMsg(), "for duration of movie (-1.0 sec)");
}

// ---- the 3-D scene note's viewer ------------------------------------------------

struct SceneCase {
  const char *name;
  const char *file;
  const char *directory;
  short x, y, width, height;
  Args args;  // after the viewer's path
};

void PrintTo(const SceneCase &c, std::ostream *os) { *os << c.name; }

class SceneViewer : public MediaNotes, public ::testing::WithParamInterface<SceneCase> {
protected:
  void SetUp() override {
    MediaNotes::SetUp();
    setenv("NOTES_EXEC_STUB", (std::string(NOTES_TEST_STUB_DIR) + "/notes-stub-helper").c_str(), 1);
    setenv("NOTES_STUB_LOG", (dir_ + "/scenepeek.log").c_str(), 1);
  }

  // The viewer's whole argument list, its path first.
  Args viewerArgs() const {
    std::istringstream log(logOf("scenepeek"));
    Args args;
    std::string line;
    // Lines 2 and 3 are the stub's log file and action.
    for (int index = 0; std::getline(log, line) && line.compare(0, 4, "arg:") == 0; ++index)
      if (index != 1 && index != 2) args.push_back(line.substr(4));
    return args;
  }

  NkInventorNote *scene(const char *file, const char *directory) {
    auto *n = static_cast<NkInventorNote *>(external(SCENE, file, "#Inventor V2.1 ascii\n"));
    n->externalNoteDirName.setValue(directory);
    return n;
  }
};

TEST_P(SceneViewer, GetsItsListByItsPath) {
  const SceneCase &c = GetParam();
  NkInventorNote *n = scene(c.file, c.directory);
  n->playerLocationX.setValue(c.x);
  n->playerLocationY.setValue(c.y);
  n->playerWidth.setValue(c.width);
  n->playerHeight.setValue(c.height);
  n->play(0);
  ASSERT_GT(n->playerChildId, 0);
  drivePlayer(n);
  EXPECT_TRUE(g_reports.empty()) << g_reports[0];
  Args expect = {"/usr/lib/Glossel/scenepeek"};
  expect.insert(expect.end(), c.args.begin(), c.args.end());
  EXPECT_EQ(viewerArgs(), expect);
  // Its geometry goes as arguments only.
  EXPECT_EQ(xenvironmentOf("scenepeek"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneViewer,
    ::testing::Values(
        SceneCase{"SizeAndPosition", "s.iv", "scenes", 10, 20, 300, 200,
                  {"-s", "300", "200", "-o", "10", "20", "s.iv", "scenes"}},
        SceneCase{"NoPositionAtXZero", "s.iv", "scenes", 0, 50, 300, 200,
                  {"-s", "300", "200", "s.iv", "scenes"}},
        SceneCase{"NoSizeAtHeightZero", "s.iv", "scenes", 10, 20, 300, 0,
                  {"-o", "10", "20", "s.iv", "scenes"}},
        SceneCase{"EmptyDirectoryStillPassed", "s.iv", "", -1, -1, -1, -1, {"s.iv", ""}},
        SceneCase{"DashNames", "-x", "-d", -1, -1, -1, -1, {"./-x", "./-d"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SceneViewer, ThatCannotRunReportsNoScenepeek) {
  NkInventorNote *n = scene("s.iv", "");
  setenv("NOTES_STUB_ACTION", "exit:1", 1);
  n->play(0);
  drivePlayer(n);
  EXPECT_EQ(g_reports, Args{"noScenepeekMsg/"});
  // No viewer there at all.
  g_reports.clear();
  setenv("NOTES_EXEC_STUB", (dir_ + "/no-viewer").c_str(), 1);
  n->play(0);
  drivePlayer(n);
  EXPECT_EQ(g_reports, Args{"noScenepeekMsg/"});
}

TEST_F(SceneViewer, AnEditChangesNothing) {
  NkInventorNote *n = scene("s.iv", "scenes");
  n->pendingData = 1;
  n->pendingFailedCB = &pendingFailed;
  n->edit();
  EXPECT_EQ(g_reports, Args{"cannotEdit3DMsg/"});
  EXPECT_EQ(n->editorChildId, -1);
  EXPECT_EQ(n->pendingData, 1);
  EXPECT_EQ(g_pendingFailed, 0);
  EXPECT_EQ(n->currentIcon, n->inactiveIcon);
}

// ---- the 3-D scene note's directory ---------------------------------------------

TEST_F(MediaNotes, TheSceneDirectoryIsKeptRelativeWherePossible) {
  ASSERT_EQ(mkdir("scenes", 0700), 0);
  auto *n = static_cast<NkInventorNote *>(make(SCENE));
  n->dataInTempDir = 0;
  n->setExternalNoteDirName((dir_ + "/scenes").c_str());
  EXPECT_EQ(std::string(n->externalNoteDirName.getValue().getString()), "scenes");
  n->setExternalNoteDirName("/usr/share");
  EXPECT_EQ(std::string(n->externalNoteDirName.getValue().getString()), "/usr/share");
  // A note whose data lie in the temporary directory keeps the path as
  // given, as does a path that cannot be resolved.
  n->dataInTempDir = 1;
  n->setExternalNoteDirName((dir_ + "/scenes").c_str());
  EXPECT_EQ(std::string(n->externalNoteDirName.getValue().getString()), dir_ + "/scenes");
  n->dataInTempDir = 0;
  n->setExternalNoteDirName("nowhere/at/all");
  EXPECT_EQ(std::string(n->externalNoteDirName.getValue().getString()), "nowhere/at/all");
}

TEST_F(MediaNotes, TheSceneNotesFieldsAreWrittenAndRead) {
  auto *n = static_cast<NkInventorNote *>(make(SCENE));
  n->externalNoteDirName.setValue("scenes");
  SoOutput out;
  ASSERT_TRUE(out.openFile("note.iv"));
  SoWriteAction wa(&out);
  wa.apply(n);
  out.closeFile();
  const std::string text = fileText("note.iv");
  EXPECT_NE(text.find("NkInventorNote {"), std::string::npos) << text;
  EXPECT_NE(text.find("externalNoteDirName \"scenes\""), std::string::npos) << text;
  SoInput in;
  ASSERT_TRUE(in.openFile("note.iv"));
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  ASSERT_TRUE(root->getChild(0)->isOfType(NkInventorNote::getClassTypeId()));
  auto *back = static_cast<NkInventorNote *>(root->getChild(0));
  EXPECT_EQ(std::string(back->externalNoteDirName.getValue().getString()), "scenes");
  EXPECT_EQ(back->sceneGraph.getValue(), nullptr);
  root->unref();
}

}  // namespace
