// The audio probe over the real audio library and the emulated device
// (inventories injected), the audio functions' edge cases, and the video
// probe over a stand-in video library.
#include <dlfcn.h>
#include <stdlib.h>

#include <gtest/gtest.h>
#include <vector>

#include "glossel/audio/audio.h"
#include "glossel/notes/audio_hardware.h"
#include "glossel/notes/hardware_probes.hpp"
#include "platform/arena/arena.hpp"
#include "platform/audio-device/emulator.hpp"

namespace {

namespace dev = platform_audio_device;

const inventory_entry_t kAudio = {INV_CLASS_AUDIO, 1, 0, 0, 0};
const inventory_entry_t kVideo = {INV_CLASS_VIDEO, 1, 0, 0, 0};
const inventory_entry_t kBoard = {7, 10, 0, 0, 0};

int inputRate() {
  int list[2] = {ALparamInputRate, 0};
  EXPECT_EQ(ALgetparams(1, list, 2), 0);
  return list[1];
}

void setParam(int parameter, int value) {
  int list[2] = {parameter, value};
  ASSERT_EQ(ALsetparams(1, list, 2), 0);
}

// How many ports the device handed out (master request 2) since reset.
int portsAsked() {
  int n = 0;
  for (const dev::Request &r : dev::requests())
    if (r.master && r.request == 2) ++n;
  return n;
}

struct AudioCase {
  const char *name;
  std::vector<inventory_entry_t> inventory;
  int rate;         // input rate set before the probe (Hz)
  int param7;       // input-in-use words
  int param12;
  bool takeAllPorts;
  int expectFlag;
  int expectRate;   // input rate after the probe
  int expectPorts;  // ports asked of the device by the probe (-1: not checked)
};

class AudioProbe : public ::testing::TestWithParam<AudioCase> {
protected:
  void SetUp() override {
    dev::reset();
    dev::set_sink("null");
  }
  void TearDown() override {
    for (ALportHandle p : taken_) ALcloseport(p);
    if (config_) ALfreeconfig(config_);
    resetinvent();
    dev::reset();
  }
  std::vector<ALportHandle> taken_;
  ALconfigHandle config_ = nullptr;
};

TEST_P(AudioProbe, FlagRateAndSilence) {
  const AudioCase &c = GetParam();
  setParam(ALparamInputRate, c.rate);
  setParam(7, c.param7);
  setParam(12, c.param12);
  if (c.takeAllPorts) {
    config_ = ALnewconfig();
    ASSERT_NE(config_, nullptr);
    for (int i = 0; i < dev::kPorts; ++i) {
      ALportHandle p = ALopenport("taken", "r", config_);
      ASSERT_NE(p, nullptr);
      taken_.push_back(p);
    }
  }
  const int rateBefore = inputRate();
  ASSERT_EQ(setinvententries(c.inventory.data(), c.inventory.size()), 0);
  const int portsBefore = portsAsked();
  int flag = -1;
  ::testing::internal::CaptureStderr();
  glossel_notes::probeAudioHardware(&flag);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(flag, c.expectFlag);
  if (c.expectPorts >= 0) {
    EXPECT_EQ(portsAsked() - portsBefore, c.expectPorts);
  }
  EXPECT_EQ(inputRate(), c.expectRate == 0 ? rateBefore : c.expectRate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioProbe,
    ::testing::Values(
        AudioCase{"NoAudioEntry", {kBoard, kVideo}, 44100, 0, 0, false, 0, 0, 0},
        AudioCase{"EmptyInventory", {}, 44100, 0, 0, false, 0, 0, 0},
        AudioCase{"IdleAt44100GetsTheProbeRate", {kAudio}, 44100, 0, 0, false, 1, 11025, 1},
        AudioCase{"AlreadyAt11025", {kAudio}, 11025, 0, 0, false, 1, 11025, 1},
        AudioCase{"InputInUseByParameter7", {kAudio}, 44100, 1, 0, false, 1, 0, 1},
        AudioCase{"InputInUseByParameter12", {kAudio}, 44100, 0, 3, false, 1, 0, 1},
        AudioCase{"AllPortsTaken", {kAudio}, 44100, 0, 0, true, 0, 0, -1},
        AudioCase{"OnlyTheFirstAudioEntryCounts", {kBoard, kAudio, kAudio}, 44100, 0, 0, true, 0, 0, -1},
        AudioCase{"AudioAfterOtherEntries", {kVideo, kBoard, kAudio}, 44100, 0, 0, false, 1, 11025, 1}),
    [](const ::testing::TestParamInfo<AudioCase> &info) { return std::string(info.param.name); });

// A refused port is asked for as often with two audio entries as with one:
// the probe stops at the first.
TEST_F(AudioProbe, LaterAudioEntriesAreNotTried) {
  config_ = ALnewconfig();
  ASSERT_NE(config_, nullptr);
  for (int i = 0; i < dev::kPorts; ++i) {
    ALportHandle p = ALopenport("taken", "r", config_);
    ASSERT_NE(p, nullptr);
    taken_.push_back(p);
  }
  int flag = -1;
  const std::vector<inventory_entry_t> one = {kAudio}, three = {kAudio, kBoard, kAudio};
  ASSERT_EQ(setinvententries(one.data(), one.size()), 0);
  int before = portsAsked();
  glossel_notes::probeAudioHardware(&flag);
  const int askedWithOne = portsAsked() - before;
  ASSERT_EQ(setinvententries(three.data(), three.size()), 0);
  before = portsAsked();
  glossel_notes::probeAudioHardware(&flag);
  EXPECT_EQ(flag, 0);
  EXPECT_GT(askedWithOne, 0);
  EXPECT_EQ(portsAsked() - before, askedWithOne);
}

class AudioFunctions : public ::testing::Test {
protected:
  void SetUp() override { dev::reset(); }
  void TearDown() override { dev::reset(); }
};

TEST_F(AudioFunctions, InputRateTrustsParameter3UnlessParameter0Is2) {
  setParam(ALparamInputRate, 22050);
  EXPECT_EQ(GetAudioHardwareInputRate(), 22050);
  setParam(0, 2);
  // Parameter 20 (the digital input rate) is read instead; the emulated
  // device's default answers, so its value is returned.
  setParam(ALparamDefaultRate, 48000);
  const int digital = [] {
    int list[2] = {ALparamDefaultRate, 0};
    ALgetparams(1, list, 2);
    return list[1];
  }();
  EXPECT_EQ(GetAudioHardwareInputRate(), digital);
}

TEST_F(AudioFunctions, InputRateIsMinus8WhenTheDefaultQueryFails) {
  setParam(ALparamInputRate, 22050);
  setParam(0, 2);
  ALerrorHandlerFunc old = ALseterrorhandler(nullptr);
  dev::fail_next(17, EIO);
  EXPECT_EQ(GetAudioHardwareInputRate(), -8);
  ALseterrorhandler(old);
}

TEST_F(AudioFunctions, InputInUseReadsParameters7And12) {
  EXPECT_EQ(AudioInputHardwareInUse(), 0);
  setParam(7, 5);
  EXPECT_EQ(AudioInputHardwareInUse(), 1);
  setParam(7, 0);
  setParam(12, 1);
  EXPECT_EQ(AudioInputHardwareInUse(), 1);
  // A query that fails reads as "not in use".
  ALerrorHandlerFunc old = ALseterrorhandler(nullptr);
  dev::fail_next(5, EIO);
  EXPECT_EQ(AudioInputHardwareInUse(), 0);
  ALseterrorhandler(old);
}

class VideoProbe : public ::testing::Test {
protected:
  void SetUp() override {
    glossel_notes::setVideoLibraryName(NOTES_TEST_VIDEO_MODULE);
    unsetenv("NOTES_TEST_NO_VIDEO_SERVICE");
  }
  void TearDown() override {
    glossel_notes::setVideoLibraryName(nullptr);
    unsetenv("NOTES_TEST_NO_VIDEO_SERVICE");
    resetinvent();
  }
  static int counter(const char *name) {
    void *h = dlopen(NOTES_TEST_VIDEO_MODULE, RTLD_LAZY | RTLD_NOLOAD);
    if (h == nullptr) return -1;  // never loaded
    int value = *static_cast<int *>(dlsym(h, name));
    dlclose(h);
    return value;
  }
};

TEST_F(VideoProbe, EmulatedInventoryHasNoVideo) {
  int flag = -1;
  glossel_notes::probeVideoHardware(&flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(VideoProbe, VideoEntryLoadsTheLibraryAndOpensAndClosesTheService) {
  const inventory_entry_t list[] = {kAudio, kVideo};
  ASSERT_EQ(setinvententries(list, 2), 0);
  int flag = -1;
  glossel_notes::probeVideoHardware(&flag);
  EXPECT_EQ(flag, 1);
  const int opens = counter("notes_test_video_opens");
  EXPECT_GE(opens, 1);
  EXPECT_EQ(counter("notes_test_video_closes"), opens);

  setenv("NOTES_TEST_NO_VIDEO_SERVICE", "1", 1);
  glossel_notes::probeVideoHardware(&flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(counter("notes_test_video_opens"), opens + 1);
  EXPECT_EQ(counter("notes_test_video_closes"), opens);  // nothing to close
}

TEST_F(VideoProbe, MissingLibraryLeavesTheFlagAt0) {
  glossel_notes::setVideoLibraryName("/nonexistent/libvl.so");
  const inventory_entry_t list[] = {kVideo};
  ASSERT_EQ(setinvententries(list, 1), 0);
  int flag = -1;
  glossel_notes::probeVideoHardware(&flag);
  EXPECT_EQ(flag, 0);
}

}  // namespace
