// Byte streams: the four kinds, the read cache's windows, the resource fork
// lookup and seek-and-read from several threads.
#include "glossel/movie/movie_storage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

unsigned char pattern(int64_t i) { return static_cast<unsigned char>((i * 2654435761u) >> 13); }

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/mvstreamXXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  const std::string &path() const { return path_; }
  // A file of n pattern bytes.
  std::string file(const std::string &name, int64_t n) const {
    std::string p = path_ + "/" + name;
    int fd = open(p.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    std::vector<unsigned char> data(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
      data[static_cast<size_t>(i)] = pattern(i);
    EXPECT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(n));
    close(fd);
    return p;
  }

 private:
  std::string path_;
};

void expect_pattern(const unsigned char *got, int64_t at, int n) {
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(got[i], pattern(at + i)) << "byte " << at + i;
}

TEST(Streams, DescriptorStreamStartsAtTheDescriptorsPosition) {
  TempDir dir;
  std::string p = dir.file("f", 2000);
  int fd = open(p.c_str(), O_RDONLY);
  ASSERT_EQ(lseek(fd, 1000, SEEK_SET), 1000);
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateWithFD(fd, 0, &s), 0);
  EXPECT_EQ(__mvS_FileMode(s), 0);
  int pos = -1;
  ASSERT_EQ(__mvS_Seek(s, 0, 0, &pos), 0);
  EXPECT_EQ(pos, 0);
  unsigned char buf[16];
  ASSERT_EQ(__mvS_Read(s, buf, 16), 0);
  expect_pattern(buf, 1000, 16);
  ASSERT_EQ(__mvS_SeeknRead(s, 500, buf, 16), 0);
  expect_pattern(buf, 1500, 16);
  // A read short of the end fails.
  EXPECT_EQ(__mvS_SeeknRead(s, 990, buf, 16), -1);
  __mvS_Destroy(s);
  // The caller's descriptor stays open.
  EXPECT_NE(fcntl(fd, F_GETFD), -1);
  close(fd);
}

TEST(Streams, NamedFileStreamClosesItsOwnDescriptor) {
  TempDir dir;
  std::string p = dir.file("f", 10);
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateWithFile(p.c_str(), O_RDWR, &s), 0);
  EXPECT_EQ(__mvS_FileMode(s), 2);
  EXPECT_STREQ(s->name, p.c_str());
  const int fd = s->fd;
  __mvS_Destroy(s);
  errno = 0;
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);

  EXPECT_EQ(__mvS_CreateWithFile((dir.path() + "/missing").c_str(), O_RDONLY, &s), -1);
  EXPECT_EQ(mvGetErrno(), ENOENT);
}

TEST(Streams, MemoryStreamStaysInsideItsRegion) {
  unsigned char region[100];
  std::memset(region, 7, sizeof region);
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateWithMem(region, 100, &s), 0);
  int pos = -1;
  ASSERT_EQ(__mvS_Seek(s, 100, 0, &pos), 0);
  EXPECT_EQ(pos, 100);
  unsigned char b = 0;
  EXPECT_EQ(__mvS_Read(s, &b, 1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_MEM_POSITION);
  std::vector<unsigned char> big(101, 9);
  ASSERT_EQ(__mvS_Seek(s, 0, 0, nullptr), 0);
  EXPECT_EQ(__mvS_Write(s, big.data(), 101), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_MEM_POSITION);
  for (unsigned char c : region)
    ASSERT_EQ(c, 7);
  EXPECT_EQ(__mvS_Seek(s, -1, 2, &pos), 0);
  EXPECT_EQ(pos, 99);
  EXPECT_EQ(__mvS_Seek(s, 2, 1, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_MEM_POSITION);
  // Cache and fork are not for memory streams.
  EXPECT_EQ(__mvS_CacheFile(s, 1), -1);
  mvStream *fork = nullptr;
  EXPECT_EQ(__mvS_OpenResourceFork(s, &fork), -1);
  __mvS_Destroy(s);
}

TEST(Streams, CountingStreamMeasuresAndCannotRead) {
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateDummy(&s), 0);
  char buf[40] = {};
  ASSERT_EQ(__mvS_Write(s, buf, 24), 0);
  ASSERT_EQ(__mvS_Write(s, buf, 40), 0);
  int pos = -1;
  ASSERT_EQ(__mvS_Seek(s, 0, 1, &pos), 0);
  EXPECT_EQ(pos, 64);
  EXPECT_EQ(__mvS_Read(s, buf, 1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  __mvS_Destroy(s);
}

TEST(Streams, UnknownKindFailsEveryOperation) {
  unsigned char region[8] = {};
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateWithMem(region, 8, &s), 0);
  s->kind = 42;
  EXPECT_EQ(__mvS_Seek(s, 0, 0, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_EQ(__mvS_Read(s, region, 1), -1);
  EXPECT_EQ(__mvS_Write(s, region, 1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  s->kind = MV_STREAM_MEM;
  __mvS_Destroy(s);
}

class CachedStream : public ::testing::Test {
 protected:
  static constexpr int W = MV_STREAM_WINDOW;
  void open_file(int64_t n) {
    path_ = dir_.file("big", n);
    ASSERT_EQ(__mvS_CreateWithFile(path_.c_str(), O_RDONLY, &s_), 0);
    ASSERT_EQ(__mvS_CacheFile(s_, 1), 0);
  }
  void TearDown() override { __mvS_Destroy(s_); }
  void read_ok(int offset, int n) {
    std::vector<unsigned char> buf(static_cast<size_t>(n));
    ASSERT_EQ(__mvS_SeeknRead(s_, offset, buf.data(), n), 0) << "at " << offset;
    expect_pattern(buf.data(), offset, n);
  }
  TempDir dir_;
  std::string path_;
  mvStream *s_ = nullptr;
};

TEST_F(CachedStream, WindowsSlideAndReload) {
  open_file(1100000);
  EXPECT_EQ(s_->offsetA, 0);
  EXPECT_EQ(s_->offsetB, W);
  // 2 bytes from the end of A, 8 from the start of B, no refill.
  read_ok(131070, 10);
  EXPECT_EQ(s_->offsetA, 0);
  EXPECT_EQ(s_->offsetB, W);
  // Above a window: bypasses the cache.
  read_ok(5, W + 1);
  EXPECT_EQ(s_->offsetA, 0);
  read_ok(300000, 100);
  EXPECT_EQ(s_->offsetA, 131072);
  EXPECT_EQ(s_->offsetB, 262144);
  read_ok(1000000, 1000);
  EXPECT_EQ(s_->offsetA, 917504);
  EXPECT_EQ(s_->offsetB, 1048576);
  // Just before: slide down one window.
  read_ok(917500, 10);
  EXPECT_EQ(s_->offsetA, 786432);
  EXPECT_EQ(s_->offsetB, 917504);
  // Far before: reload.
  read_ok(10, 10);
  EXPECT_EQ(s_->offsetA, 0);
  // Switched off, reads go to the file and the windows stay.
  ASSERT_EQ(__mvS_CacheFile(s_, 0), 0);
  read_ok(700000, 10);
  EXPECT_EQ(s_->offsetA, 0);
  ASSERT_EQ(__mvS_CacheFile(s_, 1), 0);
  EXPECT_EQ(s_->offsetA, 0);
}

TEST_F(CachedStream, BytesPastTheEndOfTheFileFail) {
  open_file(1000);
  read_ok(990, 10);
  unsigned char buf[16];
  EXPECT_EQ(__mvS_SeeknRead(s_, 995, buf, 10), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_EQ(__mvS_SeeknRead(s_, 500000, buf, 10), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  EXPECT_EQ(__mvS_SeeknRead(s_, -1, buf, 10), -1);
}

TEST_F(CachedStream, FailedFillFailsTheRequestAndEmptiesTheWindow) {
  open_file(600000);
  // The stream's descriptor now names a directory: every read fails.
  int d = open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(d, 0);
  const int saved = dup(s_->fd);
  ASSERT_EQ(dup2(d, s_->fd), s_->fd);
  unsigned char buf[16];
  EXPECT_EQ(__mvS_SeeknRead(s_, 500000, buf, 10), -1);
  EXPECT_TRUE(mvGetErrno() == EISDIR || mvGetErrno() == EINVAL) << mvGetErrno();
  EXPECT_EQ(s_->heldA, 0);
  // Put the file back: the emptied windows never serve old bytes.
  ASSERT_EQ(dup2(saved, s_->fd), s_->fd);
  EXPECT_EQ(__mvS_SeeknRead(s_, s_->offsetA + 4, buf, 10), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
  // A reload brings them back.
  read_ok(10, 10);
  read_ok(500000, 10);
  close(d);
  close(saved);
}

class ThreadedReads : public ::testing::TestWithParam<bool> {};

TEST_P(ThreadedReads, EachThreadGetsItsOwnBytes) {
  TempDir dir;
  std::string p = dir.file("f", 1 << 20);
  int fd = open(p.c_str(), O_RDONLY);
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateWithFD(fd, 0, &s), 0);
  if (GetParam()) {
    ASSERT_EQ(__mvS_CacheFile(s, 1), 0);
  }
  std::vector<int> bad(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      unsigned char buf[64];
      for (int k = 0; k < 2000; ++k) {
        const int at = ((k * 7919 + t * 262144) % ((1 << 20) - 64));
        if (__mvS_SeeknRead(s, at, buf, 64) != 0) {
          ++bad[static_cast<size_t>(t)];
          continue;
        }
        for (int i = 0; i < 64; ++i)
          if (buf[i] != pattern(at + i)) {
            ++bad[static_cast<size_t>(t)];
            break;
          }
      }
    });
  for (auto &th : threads)
    th.join();
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(bad[static_cast<size_t>(t)], 0) << "thread " << t;
  __mvS_Destroy(s);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(CacheOffAndOn, ThreadedReads, ::testing::Bool());

struct ForkCase {
  const char *name;
  const char *folder;
  const char *path;
};

class ForkPath : public ::testing::TestWithParam<ForkCase> {};

TEST_P(ForkPath, KeepsTheFolderOfTheFile) {
  char path[1024];
  ASSERT_EQ(__mvS_ForkPath(GetParam().folder, GetParam().name, path, sizeof path), 0);
  EXPECT_STREQ(path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForkPath,
                         ::testing::Values(ForkCase{"/a/b/movie.mov", ".HSresource", "/a/b/.HSresource/movie.mov"},
                                           ForkCase{"/a/b/movie.mov", ".resource", "/a/b/.resource/movie.mov"},
                                           ForkCase{"movie.mov", ".HSresource", ".HSresource/movie.mov"},
                                           ForkCase{"movie.mov", ".resource", ".resource/movie.mov"}));

TEST(ResourceFork, TriesHSresourceThenResource) {
  TempDir dir;
  std::string movie = dir.file("movie.mov", 10);
  ASSERT_EQ(mkdir((dir.path() + "/.resource").c_str(), 0700), 0);
  dir.file(".resource/movie.mov", 3);
  mvStream *s = nullptr, *fork = nullptr;
  ASSERT_EQ(__mvS_CreateWithFile(movie.c_str(), O_RDONLY, &s), 0);
  ASSERT_EQ(__mvS_OpenResourceFork(s, &fork), 0);
  EXPECT_EQ(std::string(fork->name), dir.path() + "/.resource/movie.mov");
  __mvS_Destroy(fork);
  ASSERT_EQ(mkdir((dir.path() + "/.HSresource").c_str(), 0700), 0);
  dir.file(".HSresource/movie.mov", 3);
  ASSERT_EQ(__mvS_OpenResourceFork(s, &fork), 0);
  EXPECT_EQ(std::string(fork->name), dir.path() + "/.HSresource/movie.mov");
  EXPECT_EQ(__mvS_FileMode(fork), 0);
  __mvS_Destroy(fork);
  __mvS_Destroy(s);
}

TEST(ResourceFork, OverlongNameFailsWithoutOverflow) {
  TempDir dir;
  std::string movie = dir.file("movie.mov", 10);
  mvStream *s = nullptr, *fork = nullptr;
  ASSERT_EQ(__mvS_CreateWithFile(movie.c_str(), O_RDONLY, &s), 0);
  std::free(s->name);
  std::string longName = "/" + std::string(2000, 'x');
  s->name = strdup(longName.c_str());
  EXPECT_EQ(__mvS_OpenResourceFork(s, &fork), -1);
  EXPECT_EQ(mvGetErrno(), ENAMETOOLONG);
  char path[1024];
  EXPECT_EQ(__mvS_ForkPath(".HSresource", longName.c_str(), path, sizeof path), -1);
  EXPECT_EQ(mvGetErrno(), ENAMETOOLONG);
  EXPECT_STREQ(path, "");
  __mvS_Destroy(s);
}

}  // namespace
