// Audio written through a port into the emulated device's file sink, read
// back by sox: the rate, the channels, the length and every sample.
#include "glossel/audio/port_record.hpp"
#include "platform/audio-device/emulator.hpp"

#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace emu = platform_audio_device;

namespace {


bool have_sox() {
  int status = -1;
  suite_test::run_capture({"sox", "--version"}, &status);
  return status == 0;
}

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

struct Case {
  const char *ending;
  const char *type;  // as sox names it
};

class SoxPeer : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!have_sox())
      GTEST_SKIP() << "sox is not installed";
    previous_ = ALseterrorhandler(nullptr);
    emu::reset();
    dir_ = ::testing::TempDir() + "audio-sox-XXXXXX";
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
  }
  void TearDown() override {
    if (dir_.empty())
      return;
    ALseterrorhandler(previous_);
    int status;
    suite_test::run_capture({"rm", "-rf", dir_}, &status);
  }
  ALerrorHandlerFunc previous_ = nullptr;
  std::string dir_;
};

TEST_P(SoxPeer, ToneReadsBackSampleForSample) {
  constexpr int kRate = 22050;
  const std::string path = dir_ + "/tone" + GetParam().ending;
  emu::set_sink(("file:" + path).c_str());
  int rate[2] = {4, kRate};
  ASSERT_EQ(ALsetparams(1, rate, 2), 0);

  // One second of 440 Hz, the right channel at half the left's level.
  std::vector<int16_t> tone(2 * kRate);
  for (int i = 0; i < kRate; ++i) {
    const double v = std::sin(2 * M_PI * 440.0 * i / kRate);
    tone[2 * i] = static_cast<int16_t>(std::lround(32767 * v));
    tone[2 * i + 1] = static_cast<int16_t>(std::lround(-16384 * v));
  }
  ALconfigHandle c = ALnewconfig();
  ASSERT_EQ(ALsetqueuesize(c, 2 * kRate), 0);
  ALportHandle port = ALopenport("tone", "w", c);
  ALfreeconfig(c);
  ASSERT_NE(port, nullptr);
  ASSERT_EQ(ALwritesamps(port, tone.data(), 2 * kRate), 0) << "the whole second fits the ring";
  EXPECT_EQ(emu::consume(port->fd, 2 * kRate), 2 * kRate);
  ASSERT_EQ(ALcloseport(port), 0);

  int status = -1;
  EXPECT_EQ(trim(suite_test::run_capture({"sox", "--i", "-t", path}, &status)), GetParam().type);
  EXPECT_EQ(trim(suite_test::run_capture({"sox", "--i", "-r", path}, &status)), "22050");
  EXPECT_EQ(trim(suite_test::run_capture({"sox", "--i", "-c", path}, &status)), "2");
  EXPECT_EQ(trim(suite_test::run_capture({"sox", "--i", "-s", path}, &status)), "22050") << "frames";
  EXPECT_EQ(trim(suite_test::run_capture({"sox", "--i", "-b", path}, &status)), "24") << "the sink's width";

  // sox widens the 24-bit samples to 32 bits; a 16-bit sample went into the
  // ring shifted by 8, so it comes back shifted by 16.
  std::string raw = suite_test::run_capture({"sox", path, "-t", "raw", "-e", "signed-integer", "-b", "32", "-L", "-"}, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(raw.size(), tone.size() * 4);
  std::vector<int32_t> back(tone.size());
  std::memcpy(back.data(), raw.data(), raw.size());
  int mismatches = 0;
  for (size_t i = 0; i < tone.size(); ++i)
    if (back[i] != static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(tone[i])) << 16))
      ++mismatches;
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoxPeer, ::testing::Values(Case{".wav", "wav"}, Case{".aiff", "aiff"}),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.type); });

}  // namespace

namespace {

// Outside manual mode the device's own consumer makes room: a write many
// times the ring's size returns once the device has taken it in.
class ConsumerDrains : public ::testing::TestWithParam<emu::Consumer> {
 protected:
  void SetUp() override {
    previous_ = ALseterrorhandler(nullptr);
    emu::reset();
  }
  void TearDown() override {
    emu::set_consumer(emu::Consumer::kManual);
    ALseterrorhandler(previous_);
  }
  ALerrorHandlerFunc previous_ = nullptr;
};

TEST_P(ConsumerDrains, AWriteLargerThanTheRingCompletes) {
  ALconfigHandle c = ALnewconfig();
  ASSERT_EQ(ALsetqueuesize(c, 64), 0);
  ALportHandle port = ALopenport("drain", "w", c);
  ALfreeconfig(c);
  ASSERT_NE(port, nullptr);
  emu::set_consumer(GetParam());
  std::vector<int16_t> samples(4000);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(i);
  EXPECT_EQ(ALwritesamps(port, samples.data(), static_cast<int>(samples.size())), 0);
  EXPECT_EQ(port->mapbase[1], 4000 % 65);
  EXPECT_EQ(ALcloseport(port), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsumerDrains,
                         ::testing::Values(emu::Consumer::kPaced, emu::Consumer::kFreeRunning),
                         [](const ::testing::TestParamInfo<emu::Consumer> &i) {
                           return std::string(i.param == emu::Consumer::kPaced ? "Paced" : "FreeRunning");
                         });

}  // namespace
