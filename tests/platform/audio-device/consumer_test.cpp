// The emulated device's consumer and sinks: a full ring drains without the
// test's help (paced and free-running), and what is consumed reaches the
// file sink whole frames at a time, as WAV or AIFF by the path's ending.
#include "platform/audio-device/audio_device.hpp"
#include "platform/audio-device/emulator.hpp"

#include <gtest/gtest.h>

#include <audiofile.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace dev = platform_audio_device;

namespace {

// A port node set up as the library does it: channels, mapping, ring.
struct DevicePort {
  explicit DevicePort(int ring_words, int channels = 2) : ring(ring_words) {
    fd = dev::open_node("/dev/vrdx/vrdx0r1", O_RDWR);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(dev::control(fd, 10, channels), 0);
    bytes = 4 * static_cast<size_t>(ring + 4);
    area = static_cast<int *>(dev::map_node(fd, bytes));
    EXPECT_NE(area, nullptr);
    struct {
      int32_t words;
      unsigned char direction, pad[3];
    } record{ring + 4, 1, {}};
    EXPECT_EQ(dev::control(fd, 3, reinterpret_cast<intptr_t>(&record)), 0);
  }
  ~DevicePort() { close(); }
  void close() {
    if (fd < 0)
      return;
    dev::unmap_node(area, bytes);
    dev::close_node(fd);
    fd = -1;
  }
  // Writes words at the library index and publishes it.
  void write(const std::vector<int> &words) {
    int w = library();
    for (int v : words) {
      area[4 + w] = v;
      w = (w + 1) % ring;
    }
    __atomic_store_n(&area[1], w, __ATOMIC_RELEASE);
  }
  int device() const { return __atomic_load_n(&area[0], __ATOMIC_ACQUIRE); }
  int library() const { return __atomic_load_n(&area[1], __ATOMIC_ACQUIRE); }
  int ring;
  int fd = -1;
  size_t bytes = 0;
  int *area = nullptr;
};

// Waits, without a time limit of its own, until done() holds.
template <class F>
void wait_until(F done) {
  while (!done())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int open_descriptors() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d))
      n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

std::string temp_dir() {
  std::string t = ::testing::TempDir() + "audio-sink-XXXXXX";
  EXPECT_NE(mkdtemp(t.data()), nullptr);
  return t;
}

std::vector<int> read_frames(const std::string &path, int *channels, int *rate) {
  AFfilehandle f = afOpenFile(path.c_str(), "r", nullptr);
  if (f == AF_NULL_FILEHANDLE)
    return {};
  afSetVirtualSampleFormat(f, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 24);
  *channels = afGetChannels(f, AF_DEFAULT_TRACK);
  *rate = static_cast<int>(afGetRate(f, AF_DEFAULT_TRACK));
  const AFframecount frames = afGetFrameCount(f, AF_DEFAULT_TRACK);
  std::vector<int> words(static_cast<size_t>(frames * *channels));
  afReadFrames(f, AF_DEFAULT_TRACK, words.data(), static_cast<int>(frames));
  afCloseFile(f);
  return words;
}

std::string head(const std::string &path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<size_t>(in.gcount()));
  return s;
}

class Consumer : public ::testing::TestWithParam<dev::Consumer> {
 protected:
  void SetUp() override { dev::reset(); }
  void TearDown() override {
    dev::set_consumer(dev::Consumer::kManual);
    EXPECT_EQ(dev::open_nodes(), 0);
  }
};

TEST_P(Consumer, DrainsAFullRingOnItsOwn) {
  dev::set_parameter(4, 20);  // 22050 Hz
  DevicePort port(65);
  std::vector<int> words(64);
  for (int i = 0; i < 64; ++i)
    words[i] = i * 1000;
  port.write(words);
  port.area[3] = 65 - 32;  // the writer waits for 32 words of room
  ASSERT_EQ(dev::consume(port.fd, 0), 0);
  pollfd p{port.fd, POLLOUT, 0};
  ASSERT_EQ(poll(&p, 1, 0), 0) << "a full ring is not writable";

  dev::set_consumer(GetParam());
  ASSERT_EQ(poll(&p, 1, -1), 1) << "the consumer makes room and signals it";
  wait_until([&] { return port.device() == port.library(); });

  // An odd word waits for its frame's other half.
  ASSERT_EQ(port.device(), 64);
  port.write({1, 2, 3});
  wait_until([&] { return port.device() != 64; });
  EXPECT_EQ(port.device(), 1) << "whole frames only: 64 + 2 words wrap to 1";
  port.write({4});
  wait_until([&] { return port.device() == port.library(); });
}

INSTANTIATE_TEST_SUITE_P(Modes, Consumer,
                         ::testing::Values(dev::Consumer::kPaced, dev::Consumer::kFreeRunning),
                         [](const ::testing::TestParamInfo<dev::Consumer> &i) {
                           return std::string(i.param == dev::Consumer::kPaced ? "Paced" : "FreeRunning");
                         });

struct FileCase {
  const char *ending;
  const char *magic;
};

class FileSink : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    dev::reset();
    dir_ = temp_dir();
    fds_ = open_descriptors();
  }
  void TearDown() override {
    EXPECT_EQ(dev::open_nodes(), 0);
    EXPECT_EQ(open_descriptors(), fds_) << "a finished file keeps no descriptor";
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
  int fds_ = 0;
};

TEST_P(FileSink, WritesWholeFramesAtTheOutputRate) {
  const std::string path = dir_ + "/out" + GetParam().ending;
  dev::set_sink(("file:" + path).c_str());
  dev::set_parameter(4, 52);  // 11025 Hz
  {
    DevicePort port(9);
    port.write({-8388608, 8388607, 256, -256, 7, -7});
    // Consumed in pieces that split frames: the sink keeps the halves.
    EXPECT_EQ(dev::consume(port.fd, 1), 1);
    EXPECT_EQ(dev::consume(port.fd, 2), 2);
    port.write({100, 200, 300});  // wraps the 8-word ring
    EXPECT_EQ(dev::consume(port.fd, 5), 5);
    EXPECT_EQ(dev::consume(port.fd, 100), 1);
  }
  EXPECT_EQ(head(path, 4), GetParam().magic);
  int channels = 0, rate = 0;
  std::vector<int> words = read_frames(path, &channels, &rate);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 11025);
  EXPECT_EQ(words, (std::vector<int>{-8388608, 8388607, 256, -256, 7, -7, 100, 200})) << "the lone 300 never made a frame";
}

INSTANTIATE_TEST_SUITE_P(Endings, FileSink,
                         ::testing::Values(FileCase{".wav", "RIFF"}, FileCase{".aiff", "FORM"},
                                           FileCase{".AIF", "FORM"}, FileCase{".raw", "RIFF"}),
                         [](const ::testing::TestParamInfo<FileCase> &i) {
                           std::string s = i.param.ending + 1;
                           return s + std::to_string(i.index);
                         });

class Sinks : public FileSink {};

TEST_F(Sinks, ASymbolicLinkIsNotFollowed) {
  const std::string target = dir_ + "/target";
  const std::string link = dir_ + "/link.wav";
  { std::ofstream(target) << "keep"; }
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  dev::set_sink(("file:" + link).c_str());
  {
    DevicePort port(9);
    port.write({1, 2});
    EXPECT_EQ(dev::consume(port.fd, 2), 2) << "the null sink takes the samples";
  }
  EXPECT_EQ(head(target, 16), "keep");
}

TEST_F(Sinks, OneFileHasOnePortAtATime) {
  const std::string path = dir_ + "/one.wav";
  dev::set_sink(("file:" + path).c_str());
  DevicePort first(9);
  int second_fd = dev::open_node("/dev/vrdx/vrdx0r2", O_RDWR);
  ASSERT_GE(second_fd, 0);
  const size_t bytes = 4 * 13;
  int *area = static_cast<int *>(dev::map_node(second_fd, bytes));
  struct {
    int32_t words;
    unsigned char direction, pad[3];
  } record{13, 1, {}};
  ASSERT_EQ(dev::control(second_fd, 3, reinterpret_cast<intptr_t>(&record)), 0);
  area[4] = 99;
  area[5] = 99;
  area[1] = 2;
  EXPECT_EQ(dev::consume(second_fd, 2), 2);
  dev::unmap_node(area, bytes);
  dev::close_node(second_fd);
  first.write({5, 6});
  dev::consume(first.fd, 2);
  first.close();
  int channels = 0, rate = 0;
  EXPECT_EQ(read_frames(path, &channels, &rate), (std::vector<int>{5, 6}));
  EXPECT_EQ(rate, 48000) << "rate code 0";
}

TEST_F(Sinks, APortLeftOpenAtExitFinishesItsFile) {
  const std::string path = dir_ + "/exit.wav";
  dev::set_sink(("file:" + path).c_str());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DevicePort *port = new DevicePort(9);  // never closed
    port->write({11, 12, 13, 14});
    dev::consume(port->fd, 4);
    std::exit(0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int channels = 0, rate = 0;
  EXPECT_EQ(read_frames(path, &channels, &rate), (std::vector<int>{11, 12, 13, 14}));
}

TEST_F(Sinks, TheEnvironmentNamesTheSink) {
  const std::string path = dir_ + "/env.aiff";
  ASSERT_EQ(setenv("GLOSSEL_AUDIO_SINK", ("file:" + path).c_str(), 1), 0);
  dev::set_sink(nullptr);
  {
    DevicePort port(9);
    port.write({1, 2});
    dev::consume(port.fd, 2);
  }
  unsetenv("GLOSSEL_AUDIO_SINK");
  EXPECT_EQ(head(path, 4), "FORM");
}

}  // namespace
