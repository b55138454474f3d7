// Arenas, the inventory, pinning, prctl and the error number.
#include "platform/arena/arena.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A private directory, removed with what the test made in it.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/arena_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    for (const std::string &f : made_)
      unlink(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string path(const char *leaf) {
    std::string p = dir_ + "/" + leaf;
    made_.push_back(p);
    return p;
  }
  std::string dir_;
  std::vector<std::string> made_;
};

using Usinit = TempDir;

TEST_F(Usinit, MakesTheFileOnceAndAttachesByName) {
  std::string name = path("arena");
  usarena_t *a = usinit(name.c_str());
  ASSERT_NE(a, nullptr);
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(usinit(name.c_str()), a);
}

TEST_F(Usinit, RefusesMissingDirectoryAndForeignFile) {
  std::string missing = dir_ + "/no/such/dir/arena";
  setoserror(0);
  EXPECT_EQ(usinit(missing.c_str()), nullptr);
  EXPECT_EQ(oserror(), ENOENT);

  // A file this process did not make through usinit: someone else's.
  std::string foreign = path("foreign");
  int fd = open(foreign.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  close(fd);
  setoserror(0);
  EXPECT_EQ(usinit(foreign.c_str()), nullptr);
  EXPECT_EQ(oserror(), EEXIST);

  setoserror(0);
  EXPECT_EQ(usinit(""), nullptr);
  EXPECT_EQ(oserror(), EINVAL);
  EXPECT_EQ(usinit(nullptr), nullptr);
}

TEST(Usconfig, RecordsAndAnswersThePreviousValue) {
  EXPECT_EQ(usconfig(4711, 3), 0);
  EXPECT_EQ(usconfig(4711, 5), 3);
  EXPECT_EQ(usconfig(4711, 0), 5);
}

TEST(Inventory, ListsTheAudioDeviceOnly) {
  setinvent();
  int entries = 0, audio = 0, board = 0, video = 0;
  while (inventory_entry_t *e = getinvent()) {
    ++entries;
    audio += e->inv_class == INV_CLASS_AUDIO;
    board += e->inv_class == 7 && e->inv_type == 10;
    video += e->inv_class == 12;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(audio, 1);
  EXPECT_EQ(board, 0);
  EXPECT_EQ(video, 0);
  EXPECT_EQ(getinvent(), nullptr) << "the walk stays at its end";
  setinvent();
  ASSERT_NE(getinvent(), nullptr) << "setinvent rewinds";
  endinvent();
  EXPECT_NE(getinvent(), nullptr);
}

TEST(Mpin, PinsAndUnpinsABuffer) {
  std::vector<char> buffer(1 << 16);
  EXPECT_EQ(mpin(buffer.data(), buffer.size()), 0);
  EXPECT_EQ(munpin(buffer.data(), buffer.size()), 0);
}

TEST(Mpin, ReportsABadRange) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer answers every mlock with success";
#endif
  // A range that wraps around the address space is refused by the kernel
  // (EINVAL), not excused like a lock-limit refusal.
  struct rlimit lim;
  if (getrlimit(RLIMIT_MEMLOCK, &lim) == 0 && lim.rlim_cur == 0 && geteuid() != 0)
    GTEST_SKIP() << "no memory may be locked here: the kernel answers EPERM first";
  long page = sysconf(_SC_PAGESIZE);
  void *top = reinterpret_cast<void *>(~static_cast<uintptr_t>(page - 1));
  errno = 0;
  EXPECT_EQ(mpin(top, static_cast<size_t>(page) * 2), -1);
  EXPECT_EQ(errno, EINVAL);
}

TEST(Prctl, TermChildIsAcceptedOtherOptionsAreNot) {
  EXPECT_EQ(prctl(PR_TERMCHILD), 0);
  errno = 0;
  EXPECT_EQ(prctl(1, 9), -1);
  EXPECT_EQ(errno, EINVAL);
}

TEST(Oserror, ReadsAndWritesErrno) {
  errno = EPIPE;
  EXPECT_EQ(oserror(), EPIPE);
  EXPECT_EQ(setoserror(22), EPIPE);
  EXPECT_EQ(errno, 22);
}

}  // namespace
