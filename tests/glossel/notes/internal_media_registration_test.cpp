// The sound note's initClass as a process's first registration: NkNote,
// the sound note, then every other class through NkInit::initClasses (the
// movie note's video probe among them), then the audio probe; and a second
// call that probes nothing.  It needs a process where nothing is
// registered yet: the test runs itself again in a fresh run of this test
// program (/proc/self/exe), with NOTES_FRESH_REGISTRATION set.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoType.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkImageNote.h"
#include "glossel/notes/NkInventorNote.h"
#include "glossel/notes/NkMovieNote.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkSoundNote.h"
#include "glossel/notes/SoSFDelayedData.h"
#include "glossel/notes/hardware_probes.hpp"
#include "platform/arena/arena.hpp"
#include "platform/audio-device/emulator.hpp"

namespace {

// The checks, in the fresh process.
void soundNoteFirst();

TEST(MediaRegistration, TheSoundNoteFirstRegistersAllThenProbes) {
  if (std::getenv("NOTES_FRESH_REGISTRATION") != nullptr) {
    soundNoteFirst();
    return;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("NOTES_FRESH_REGISTRATION", "1", 1);
    execl("/proc/self/exe", "fresh",
          "--gtest_filter=MediaRegistration.TheSoundNoteFirstRegistersAllThenProbes",
          static_cast<char *>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

void soundNoteFirst() {
  namespace dev = platform_audio_device;
  dev::reset();
  dev::set_sink("null");
  const std::vector<inventory_entry_t> inventory = {{INV_CLASS_VIDEO, 1, 0, 0, 0},
                                                    {INV_CLASS_AUDIO, 1, 0, 0, 0}};
  ASSERT_EQ(setinvententries(inventory.data(), inventory.size()), 0);
  glossel_notes::setVideoLibraryName(NOTES_TEST_VIDEO_MODULE);
  SoDB::init();
  SoInteraction::init();
  ASSERT_TRUE(NkNote::getClassTypeId().isBad());
  ASSERT_TRUE(NkSoundNote::getClassTypeId().isBad());
  ASSERT_EQ(NkMovieNote::hasVideoHW, 0);
  ASSERT_EQ(NkSoundNote::hasAudioHW, 0);

  NkSoundNote::initClass();

  // Types are numbered as they are made.
  const SoType note = NkNote::getClassTypeId(), sound = NkSoundNote::getClassTypeId();
  const SoType arrow = NkArrow::getClassTypeId(), image = NkImageNote::getClassTypeId();
  const SoType scene = NkInventorNote::getClassTypeId(), movie = NkMovieNote::getClassTypeId();
  const SoType field = SoSFDelayedData::getClassTypeId();
  for (SoType t : {note, sound, arrow, image, scene, movie, field}) ASSERT_FALSE(t.isBad());
  EXPECT_LT(note.getKey(), sound.getKey());
  EXPECT_LT(sound.getKey(), arrow.getKey());
  EXPECT_LT(arrow.getKey(), image.getKey());
  EXPECT_LT(image.getKey(), scene.getKey());
  EXPECT_LT(scene.getKey(), movie.getKey());
  EXPECT_LT(movie.getKey(), field.getKey());
  EXPECT_EQ(SoType::fromName("NkSoundNote"), sound);
  EXPECT_EQ(sound.getParent(), note);
  for (SoType t : {image, scene, movie, sound}) EXPECT_TRUE(t.canCreateInstance());
  // Both probes found their hardware.
  EXPECT_EQ(NkMovieNote::hasVideoHW, 1);
  EXPECT_EQ(NkSoundNote::hasAudioHW, 1);

  // Again, with no hardware left: nothing is registered or probed twice.
  ASSERT_EQ(setinvententries(nullptr, 0), 0);
  NkSoundNote::initClass();
  NkMovieNote::initClass();
  EXPECT_EQ(NkSoundNote::getClassTypeId(), sound);
  EXPECT_EQ(NkMovieNote::getClassTypeId(), movie);
  EXPECT_EQ(NkMovieNote::hasVideoHW, 1);
  EXPECT_EQ(NkSoundNote::hasAudioHW, 1);
  resetinvent();
  dev::reset();
}

}  // namespace
