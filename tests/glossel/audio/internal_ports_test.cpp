// Ports on the emulated device in manual mode: opening, the ring, the fill
// point and writes, with the test standing in for the device's consumer.
#include "glossel/audio/port_record.hpp"
#include "platform/arena/oserror.hpp"
#include "platform/audio-device/emulator.hpp"

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <string>
#include <vector>

namespace emu = platform_audio_device;
using namespace std::chrono_literals;

namespace {

int open_descriptors() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d))
      n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

class Ports : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ALseterrorhandler(nullptr);
    emu::reset();
    fds_ = open_descriptors();
    config_ = ALnewconfig();
    ASSERT_NE(config_, nullptr);
  }
  void TearDown() override {
    for (ALportHandle p : ports_)
      ALcloseport(p);
    ALfreeconfig(config_);
    EXPECT_EQ(emu::open_nodes(), 0);
    EXPECT_EQ(open_descriptors(), fds_) << "nothing left open";
    ALseterrorhandler(previous_);
  }
  ALportHandle open(const char *name = "test", const char *dir = "w") {
    ALportHandle p = ALopenport(name, dir, config_);
    if (p)
      ports_.push_back(p);
    return p;
  }
  void close(ALportHandle p) {
    for (auto it = ports_.begin(); it != ports_.end(); ++it)
      if (*it == p) {
        ports_.erase(it);
        break;
      }
    EXPECT_EQ(ALcloseport(p), 0);
  }
  static int library_index(ALportHandle p) { return __atomic_load_n(&p->mapbase[1], __ATOMIC_ACQUIRE); }
  ALerrorHandlerFunc previous_ = nullptr;
  ALconfigHandle config_ = nullptr;
  std::vector<ALportHandle> ports_;
  int fds_ = 0;
};

TEST_F(Ports, OpenSendsChannelsNameAndRing) {
  ALportHandle p = open("abcdefghijklmnopqrstuvwxy", "write");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->direction, 1) << "only the first character counts";
  EXPECT_STREQ(p->name, "abcdefghijklmnopqrs");
  emu::PortRecords r = emu::port_records(p->fd);
  EXPECT_EQ(std::string(r.name.data()), "abcdefghijklmnopqrs");
  EXPECT_EQ(r.name_word, 2);
  EXPECT_EQ(r.channels, 2);
  EXPECT_EQ(r.ring_request, 3u);
  EXPECT_EQ(r.ring_words, p->ringsize + 4);
  EXPECT_EQ(r.direction, 1);
  EXPECT_EQ(p->ringsize, 100001);
  EXPECT_EQ(p->maplength, 4 * (100001 + 4));
  EXPECT_EQ(p->runfunc, &_ALWriteStereoToStereo_16t);
}

TEST_F(Ports, BadDirectionAndConfig) {
  EXPECT_EQ(open("x", ""), nullptr);
  EXPECT_EQ(oserror(), 5);
  EXPECT_EQ(open("x", "q"), nullptr);
  EXPECT_EQ(oserror(), 5);
  ALconfigHandle gone = ALnewconfig();
  ALfreeconfig(gone);
  EXPECT_EQ(ALopenport("x", "w", gone), nullptr);
  EXPECT_EQ(oserror(), 2);
  ALportHandle d = ALopenport("default", "r", nullptr);
  ASSERT_NE(d, nullptr) << "null takes the default record";
  ports_.push_back(d);
  EXPECT_EQ(d->direction, 0);
}

TEST_F(Ports, FourChannelsRefusedFallBackToTwo) {
  emu::refuse_four_channels(true);
  ASSERT_EQ(ALsetchannels(config_, 4), 0);
  ASSERT_EQ(ALsetqueuesize(config_, 1001), 0);
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->devchannels, 2);
  EXPECT_EQ(p->ringsize, 501 + 1);
  EXPECT_EQ(p->runfunc, &_ALWrite4ChanTo2Chan_16t);
}

TEST_F(Ports, ANinthPortFindsNoNode) {
  for (int i = 0; i < 8; ++i)
    ASSERT_NE(open(), nullptr) << i;
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(oserror(), 7);
}

TEST_F(Ports, MissingMasterLeavesNothing) {
  const char *saved = _ALvrdx0master;
  _ALvrdx0master = "/nonexistent/vrdx0master";
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(oserror(), 4);
  _ALvrdx0master = saved;
}

class MapFailure : public Ports, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MapFailure, GivesItsCodeAndLeavesNothing) {
  emu::fail_next_map(GetParam().first);
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(oserror(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Errnos, MapFailure,
                         ::testing::Values(std::make_pair(ENOMEM, 6), std::make_pair(EBUSY, 7),
                                           std::make_pair(EFBIG, 10), std::make_pair(EIO, 9)));

TEST_F(Ports, PortNumberRequestFailureGives9) {
  emu::fail_next(2, EIO);
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(oserror(), 9);
}

TEST_F(Ports, FillPointInDeviceWords) {
  ASSERT_EQ(ALsetchannels(config_, 1), 0);
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ringsize, 200001);
  ASSERT_EQ(ALsetfillpoint(p, 100), 0);
  EXPECT_EQ(p->mapbase[3], p->ringsize - 200);
  ASSERT_EQ(ALsetfillpoint(p, 0), 0);
  EXPECT_EQ(p->mapbase[3], p->ringsize);
}

TEST_F(Ports, ClosedPortIsRefused) {
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  close(p);
  EXPECT_EQ(ALcloseport(p), -1);
  EXPECT_EQ(oserror(), 1);
  int16_t s[2] = {1, 2};
  EXPECT_EQ(ALwritesamps(p, s, 2), -1);
  EXPECT_EQ(oserror(), 1);
  EXPECT_EQ(ALsetfillpoint(p, 1), -1);
  EXPECT_EQ(oserror(), 1);
}

TEST_F(Ports, FullRingWaitsForTheConsumer) {
  ASSERT_EQ(ALsetqueuesize(config_, 4), 0);
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->ringsize, 5);
  int16_t s[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(ALwritesamps(p, s, 4), 0) << "four samples fit";
  EXPECT_EQ(library_index(p), 4);
  auto fifth = std::async(std::launch::async, [p, &s] { return ALwritesamps(p, s + 4, 1); });
  EXPECT_EQ(fifth.wait_for(100ms), std::future_status::timeout) << "the fifth waits";
  EXPECT_EQ(p->mapbase[3], 5 - 1) << "it asks for room of one sample";
  EXPECT_EQ(emu::consume(p->fd, 1), 1);
  ASSERT_EQ(fifth.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(fifth.get(), 0);
  EXPECT_EQ(library_index(p), 0);
  EXPECT_EQ(p->ringstart[4], 5 * 256);
}

TEST_F(Ports, StereoRunsAndOddCounts) {
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  std::vector<int16_t> s(250);
  for (int i = 0; i < 250; ++i)
    s[i] = static_cast<int16_t>(i - 125);
  ASSERT_EQ(ALwritesamps(p, s.data(), 250), 0);
  EXPECT_EQ(library_index(p), 250);
  for (int i = 0; i < 250; ++i)
    ASSERT_EQ(p->ringstart[i], (i - 125) * 256) << i;
  // An odd count goes on with the other channel in the next call.
  ASSERT_EQ(ALwritesamps(p, s.data(), 3), 0);
  ASSERT_EQ(ALwritesamps(p, s.data() + 3, 1), 0);
  EXPECT_EQ(library_index(p), 254);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(p->ringstart[250 + i], (i - 125) * 256);
  EXPECT_EQ(ALwritesamps(p, s.data(), 0), 0);
  EXPECT_EQ(library_index(p), 254) << "count 0 touches nothing";
}

// Each converter call is recorded with the library index the device can
// see when it starts: the index of the calls before it, all published.
struct RunCall {
  int n;
  int published;
};
std::vector<RunCall> run_calls;
ALportHandle recorded_port = nullptr;
void recording_run(void *samples, int *ring, int n, double floatmax) {
  run_calls.push_back({n, __atomic_load_n(&recorded_port->mapbase[1], __ATOMIC_ACQUIRE)});
  _ALWriteStereoToStereo_16t(samples, ring, n, floatmax);
}

TEST_F(Ports, TheIndexIsPublishedAfterEachConverterCall) {
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->runfunc, &_ALWriteStereoToStereo_16t);
  recorded_port = p;
  run_calls.clear();
  p->runfunc = recording_run;
  std::vector<int16_t> s(250, 1);
  ASSERT_EQ(ALwritesamps(p, s.data(), 250), 0);
  ASSERT_EQ(run_calls.size(), 3u);
  const int n[3] = {100, 100, 50}, published[3] = {0, 100, 200};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run_calls[i].n, n[i]) << i;
    EXPECT_EQ(run_calls[i].published, published[i]) << i;
  }
  EXPECT_EQ(library_index(p), 250);
}

TEST_F(Ports, FourChannelCountMustBeWholeFrames) {
  ASSERT_EQ(ALsetchannels(config_, 4), 0);
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  int16_t s[8] = {};
  EXPECT_EQ(ALwritesamps(p, s, 6), -1);
  EXPECT_EQ(oserror(), 21);
  EXPECT_EQ(library_index(p), 0) << "nothing written";
}

TEST_F(Ports, StraddlingFrameGoesThroughTheWrapMember) {
  ASSERT_EQ(ALsetchannels(config_, 4), 0);
  ASSERT_EQ(ALsetqueuesize(config_, 8), 0);  // ring 4 x 2 + 1 words
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->devchannels, 4);
  ASSERT_EQ(p->ringsize, 9);
  int16_t s[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(ALwritesamps(p, s, 8), 0);
  EXPECT_EQ(library_index(p), 8);
  EXPECT_EQ(emu::consume(p->fd, 8), 8);
  ASSERT_EQ(ALwritesamps(p, s + 8, 4), 0);
  EXPECT_EQ(library_index(p), 3);
  EXPECT_EQ(p->ringstart[8], 9 * 256);
  EXPECT_EQ(p->ringstart[0], 10 * 256);
  EXPECT_EQ(p->ringstart[1], 11 * 256);
  EXPECT_EQ(p->ringstart[2], 12 * 256);
}

TEST_F(Ports, PortsWithoutConvertersOpenButDoNotWrite) {
  ASSERT_EQ(ALsetwidth(config_, 32), 0);
  ALportHandle p = open();
  ASSERT_NE(p, nullptr);
  int s[2] = {};
  EXPECT_EQ(ALwritesamps(p, s, 2), -1);
  EXPECT_EQ(oserror(), 19);
  ALconfigRecord saved = _ALdefault_config;
  _ALdefault_config.channels = 3;
  ALportHandle q = ALopenport("three", "w", nullptr);
  _ALdefault_config = saved;
  ASSERT_NE(q, nullptr);
  ports_.push_back(q);
  EXPECT_EQ(ALwritesamps(q, s, 3), -1);
  EXPECT_EQ(oserror(), 17);
}

TEST_F(Ports, FloatPortNeedsAFiniteFloatmax) {
  ALconfigRecord saved = _ALdefault_config;
  _ALdefault_config.sampfmt = 32;
  _ALdefault_config.floatmax = 0.0;
  ALportHandle p = ALopenport("float", "w", nullptr);
  _ALdefault_config = saved;
  ASSERT_NE(p, nullptr);
  ports_.push_back(p);
  float s[2] = {0.5f, std::numeric_limits<float>::quiet_NaN()};
  EXPECT_EQ(ALwritesamps(p, s, 2), -1);
  EXPECT_EQ(oserror(), 22);
  EXPECT_EQ(library_index(p), 0);
  p->config.floatmax = 1.0;
  ASSERT_EQ(ALwritesamps(p, s, 2), 0);
  EXPECT_EQ(p->ringstart[0], 4194304);
  EXPECT_EQ(p->ringstart[1], 0) << "NaN becomes 0";
}

}  // namespace
