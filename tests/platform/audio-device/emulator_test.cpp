// The emulated audio device: which paths it serves, the master's requests
// and a port node's readiness following the ring.
#include "platform/audio-device/audio_device.hpp"
#include "platform/audio-device/emulator.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

namespace dev = platform_audio_device;

namespace {

bool writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT);
}

class Emulator : public ::testing::Test {
 protected:
  void SetUp() override { dev::reset(); }
  void TearDown() override { EXPECT_EQ(dev::open_nodes(), 0); }
};

TEST_F(Emulator, OtherPathsGoToTheKernel) {
  errno = 0;
  EXPECT_EQ(dev::open_node("/nonexistent/vrdx0master", O_RDWR), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dev::open_node("/dev/vrdx/vrdx0r8", O_RDWR), -1) << "eight ports only";
  EXPECT_EQ(dev::open_node("/dev/vrdx/vrdx0r01", O_RDWR), -1);
}

TEST_F(Emulator, MasterParameterRequests) {
  int m = dev::open_node(dev::kMasterPath, O_RDWR);
  ASSERT_GE(m, 0);
  int set[] = {5, 3, 12, 13, 32767};
  ASSERT_EQ(dev::control(m, 4, reinterpret_cast<intptr_t>(set)), 0);
  EXPECT_EQ(dev::parameter(3), 12);
  int get[] = {5, 13, 0, 3, 0};
  ASSERT_EQ(dev::control(m, 5, reinterpret_cast<intptr_t>(get)), 0);
  EXPECT_EQ(get[2], 32767);
  EXPECT_EQ(get[4], 12);
  EXPECT_EQ(dev::control(m, 17, 31), 0);
  errno = 0;
  EXPECT_EQ(dev::control(m, 17, 32), -1);
  EXPECT_EQ(errno, ENOENT);
  int bad[] = {2, 3};  // an even word count is no record
  EXPECT_EQ(dev::control(m, 4, reinterpret_cast<intptr_t>(bad)), -1);
  int out_of_range[] = {3, 40, 1};
  EXPECT_EQ(dev::control(m, 4, reinterpret_cast<intptr_t>(out_of_range)), -1);
  int n1 = -1, n2 = -1;
  ASSERT_EQ(dev::control(m, 2, reinterpret_cast<intptr_t>(&n1)), 0);
  ASSERT_EQ(dev::control(m, 2, reinterpret_cast<intptr_t>(&n2)), 0);
  EXPECT_NE(n1, n2);
  EXPECT_EQ(dev::requests().size(), 7u) << "a malformed record is not taken";
  EXPECT_EQ(dev::close_node(m), 0);
}

TEST_F(Emulator, PortNodeIsBusyWhileOpenAndSignalsRoom) {
  int fd = dev::open_node("/dev/vrdx/vrdx0r3", O_RDWR);
  ASSERT_GE(fd, 0);
  errno = 0;
  EXPECT_EQ(dev::open_node("/dev/vrdx/vrdx0r3", O_RDWR), -1);
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(dev::control(fd, 10, 3), -1) << "two or four channels only";
  EXPECT_EQ(dev::control(fd, 10, 4), 0);

  constexpr int kRing = 9;
  const size_t bytes = 4 * (kRing + 4);
  int *area = static_cast<int *>(dev::map_node(fd, bytes));
  ASSERT_NE(area, nullptr);
  struct {
    int32_t words;
    unsigned char direction, pad[3];
  } ring{kRing + 4, 1, {}};
  ASSERT_EQ(dev::control(fd, 3, reinterpret_cast<intptr_t>(&ring)), 0);
  // Fill point 0 asks for the whole ring, which never fits.
  EXPECT_FALSE(writable(fd));
  area[3] = kRing - 2;  // room of two words wanted
  area[1] = 7;          // seven words written
  EXPECT_EQ(dev::consume(fd, 0), 0);
  EXPECT_FALSE(writable(fd)) << "room 1 < 2";
  EXPECT_EQ(dev::consume(fd, 3), 3);
  EXPECT_TRUE(writable(fd)) << "room 4";
  EXPECT_EQ(dev::consume(fd, 100), 4) << "no further than the library index";
  EXPECT_EQ(area[0], 7);
  EXPECT_EQ(dev::port_records(fd).channels, 4);
  EXPECT_EQ(dev::unmap_node(area, bytes), 0);
  EXPECT_EQ(dev::close_node(fd), 0);
  int again = dev::open_node("/dev/vrdx/vrdx0r3", O_RDWR);
  EXPECT_GE(again, 0) << "free once closed";
  dev::close_node(again);
}

TEST_F(Emulator, InjectedFailures) {
  int fd = dev::open_node("/dev/vrdx/vrdx0r0", O_RDWR);
  ASSERT_GE(fd, 0);
  dev::fail_next_map(ENOMEM);
  errno = 0;
  EXPECT_EQ(dev::map_node(fd, 64), nullptr);
  EXPECT_EQ(errno, ENOMEM);
  dev::refuse_four_channels(true);
  EXPECT_EQ(dev::control(fd, 10, 4), -1);
  dev::fail_next(10, EIO);
  errno = 0;
  EXPECT_EQ(dev::control(fd, 10, 2), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(dev::control(fd, 10, 2), 0) << "only the next one fails";
  dev::close_node(fd);
}

}  // namespace
