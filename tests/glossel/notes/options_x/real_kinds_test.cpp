// The options dialog on the library's own note kinds: a web-link note
// (its player is shared, it has no data file), a sound note with a
// measured recording, an image note (no length) and a system-command note
// (no data file), with the sensitivity and texts each one gets.
#include "tests/glossel/notes/options_x/options_fixture.hpp"

#include <audiofile.h>

#include "glossel/notes/NkImageNote.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkSoundNote.h"
#include "glossel/notes/NkSystemNote.h"
#include "glossel/notes/NkURLNote.h"

namespace {

using namespace options_test;

enum {
  kUntilClosed = 5, kFor = 6, kTime = 7, kTimeUnit = 8, kDuration = 9, kExternal = 18,
  kFile = 19, kLocation = 21, kPlayNote = 22, kGrab = 23
};

// An AIFF-C file of `frames` 16-bit mono frames at `rate` Hz.
bool makeAifc(const std::string &path, int frames, double rate) {
  AFfilesetup setup = afNewFileSetup();
  afInitFileFormat(setup, AF_FILE_AIFFC);
  afInitChannels(setup, AF_DEFAULT_TRACK, 1);
  afInitRate(setup, AF_DEFAULT_TRACK, rate);
  afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 16);
  AFfilehandle file = afOpenFile(path.c_str(), "w", setup);
  afFreeFileSetup(setup);
  if (file == AF_NULL_FILEHANDLE) return false;
  std::vector<short> samples(static_cast<size_t>(frames), 0);
  const bool written = afWriteFrames(file, AF_DEFAULT_TRACK, samples.data(), frames) == frames;
  return afCloseFile(file) == 0 && written;
}

class RealKinds : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(setUpProcess()) << "no X server";
    NkInit::initClasses();
  }
  void TearDown() override {
    if (note_ != nullptr) note_->unref();
    pump(5);
  }
  void show(NkNote *note) {
    note_ = note;
    note_->ref();
    note_->editNoteOptions();
    pump(10);
  }
  bool sensitive(int index) { return XtIsSensitive(option(index)) != False; }
  NkNote *note_ = nullptr;
};

TEST_F(RealKinds, AWebLinkNoteOffersOnlyUntilClosedAndNoFile) {
  NkURLNote *link = new NkURLNote;
  link->filename.setValue("stale.html");
  show(link);
  EXPECT_EQ(link->ownsPlayer, 0);
  EXPECT_TRUE(sensitive(kUntilClosed));
  for (int i : {kFor, kTime, kTimeUnit, kDuration}) EXPECT_FALSE(sensitive(i)) << XtName(option(i));
  EXPECT_EQ(fieldText(option(kFile)), "");
  EXPECT_FALSE(sensitive(kFile));
  EXPECT_FALSE(sensitive(kExternal));
  EXPECT_TRUE(sensitive(17));  // "inline"
  EXPECT_TRUE(sensitive(16));  // its heading
  EXPECT_FALSE(sensitive(20));  // "Accept"
}

TEST_F(RealKinds, ASystemCommandNoteHasNoFileChoice) {
  show(new NkSystemNote);
  EXPECT_EQ(fieldText(option(kFile)), "");
  EXPECT_FALSE(sensitive(kFile));
  EXPECT_FALSE(sensitive(kExternal));
}

TEST_F(RealKinds, AMeasuredSoundOffersOnlyItsDuration) {
  const std::string recording = processTemp() / "recording.aifc";
  ASSERT_TRUE(makeAifc(recording, 4000, 8000.0));
  NkSoundNote *sound = new NkSoundNote;
  sound->setDataFilename(recording.c_str(), 1);
  sound->mediaLength = 0.0f;
  show(sound);
  EXPECT_FLOAT_EQ(sound->mediaLength, 0.5f);
  for (int i : {kUntilClosed, kFor, kTime, kTimeUnit}) EXPECT_FALSE(sensitive(i)) << XtName(option(i));
  EXPECT_TRUE(sensitive(kDuration));
  EXPECT_EQ(labelOf(option(kDuration)), "for duration of audio recording (0.5 sec)");
  // A sound's player has no place on the screen.
  for (int i : {kLocation, kPlayNote, kGrab}) EXPECT_FALSE(sensitive(i)) << XtName(option(i));
}

TEST_F(RealKinds, AnImageOffersTheFirstTwoChoices) {
  show(new NkImageNote);
  EXPECT_EQ(note_->mediaLength, 0.0f);
  for (int i : {kUntilClosed, kFor, kTime, kTimeUnit}) EXPECT_TRUE(sensitive(i)) << XtName(option(i));
  EXPECT_FALSE(sensitive(kDuration));
  EXPECT_EQ(labelOf(option(kDuration)), "for duration of media");
  EXPECT_TRUE(sensitive(kFile));
  EXPECT_TRUE(sensitive(kExternal));
  EXPECT_TRUE(sensitive(kLocation));
  EXPECT_TRUE(sensitive(kPlayNote));
  EXPECT_FALSE(sensitive(kGrab));
}

}  // namespace
