// MOVI version 1 and 2 files: headers and directories built by the test
// from the layout, read through mvOpenMem or mvOpenFD; a changed version 1
// movie is written back as version 3.
#include "format_walkers.hpp"
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>

using namespace movie_test;

namespace {

struct Old {
  int version = 2;
  int width = 8, height = 8;
  double rate = 15.0;
  int audio = 1;
  int32_t frames = 2;
  int32_t code = 10;
  int32_t loopMode = 1;
  int32_t audioRate = 8000, audioBytes = 1, channels = 1;
  std::vector<std::array<uint32_t, 3>> entries = {{1000, 400, 3000}, {4400, 400, 2900}};
  size_t length = 8000;

  Bytes build() const {
    Bytes b(592, 0);
    std::memcpy(b.data(), "MOVI", 4);
    auto put16 = [&](size_t at, int v) {
      b[at] = static_cast<unsigned char>(v >> 8);
      b[at + 1] = static_cast<unsigned char>(v);
    };
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    put16(4, version);
    put16(6, width);
    put16(8, height);
    uint64_t bits = 0;
    std::memcpy(&bits, &rate, 8);
    put32(16, static_cast<uint32_t>(bits >> 32));
    put32(20, static_cast<uint32_t>(bits));
    put16(24, audio);
    put32(28, static_cast<uint32_t>(frames));
    put32(32, static_cast<uint32_t>(code));
    put32(52, static_cast<uint32_t>(loopMode));
    put32(56, static_cast<uint32_t>(audioRate));
    put32(60, static_cast<uint32_t>(audioBytes));
    put32(68, static_cast<uint32_t>(channels));
    for (const auto &e : entries) {
      app32(b, e[0]);
      app32(b, e[1]);
      app32(b, e[2]);
      app32(b, 0);
      app32(b, 0);
    }
    if (b.size() < length)
      b.resize(length, 0x5A);
    return b;
  }
};

struct OpenedOld {
  Bytes file;
  mvID id = -1;
  explicit OpenedOld(const Old &o) : file(o.build()) {
    if (mvOpenMem(file.data(), static_cast<int>(file.size()), &id) < 0)
      id = -1;
  }
  ~OpenedOld() {
    if (id > 0)
      mvClose(id);
  }
  mvID track(int medium) const {
    mvID t = -1;
    mvFindTrackByMedium(id, medium, &t);
    return t;
  }
  int dirSize() const {
    mvMovie *m = nullptr;
    __mvMV_Find(id, &m);
    return m ? m->dirSize : -1;
  }
};

std::vector<std::pair<int, int>> entries_of(mvID track) {
  std::vector<std::pair<int, int>> out;
  int n = 0;
  mvDirList *d = __mvT_DirList(track);
  __mvDL_DirCount(d, &n);
  for (int i = 0; i < n; ++i) {
    int o = 0, s = 0, c = 0;
    dmParamList *p = nullptr;
    __mvDL_DirEntry(d, i, &o, &s, &c, &p);
    out.emplace_back(o, s);
  }
  return out;
}

}  // namespace

TEST(Movi12, VersionTwoFixture) {
  OpenedOld m(Old{});
  ASSERT_GT(m.id, 0) << mvGetErrno();
  EXPECT_EQ(mvGetFileFormat(m.id), MV_FORMAT_MOVI);
  EXPECT_EQ(mvGetLoopMode(m.id), 1);
  const mvID i = m.track(DM_IMAGE), a = m.track(DM_AUDIO);
  EXPECT_EQ(entries_of(i), (std::vector<std::pair<int, int>>{{1400, 3000}, {4800, 2900}}));
  EXPECT_EQ(entries_of(a), (std::vector<std::pair<int, int>>{{1000, 400}, {4400, 400}}));
  EXPECT_EQ(m.dirSize(), 632);
  EXPECT_STREQ(mvGetImageCompression(i), "JPEG");
  EXPECT_DOUBLE_EQ(mvGetImageRate(i), 15.0);
  EXPECT_EQ(mvGetAudioWidth(a), 8);
  EXPECT_DOUBLE_EQ(mvGetAudioRate(a), 8000.0);
  EXPECT_EQ(mvGetTrackLength(a), 800);
}

TEST(Movi12, VersionOneCountsEveryChannel) {
  Old o;
  o.version = 1;
  o.channels = 2;
  OpenedOld m(o);
  ASSERT_GT(m.id, 0) << mvGetErrno();
  EXPECT_EQ(entries_of(m.track(DM_AUDIO)), (std::vector<std::pair<int, int>>{{1000, 200}, {4400, 200}}));
}

TEST(Movi12, NoFramesReadsOneEntryAndNoAudioOneTrack) {
  Old o;
  o.frames = 0;
  o.entries = {{0, 0, 0}};
  OpenedOld m(o);
  ASSERT_GT(m.id, 0) << mvGetErrno();
  EXPECT_EQ(m.dirSize(), 612);
  EXPECT_EQ(mvGetTrackLength(m.track(DM_IMAGE)), 0);
  EXPECT_EQ(mvGetTrackLength(m.track(DM_AUDIO)), 0);
  Old silent;
  silent.audio = 0;
  OpenedOld s(silent);
  ASSERT_GT(s.id, 0) << mvGetErrno();
  mvMovie *rec = nullptr;
  ASSERT_EQ(__mvMV_Find(s.id, &rec), 0);
  EXPECT_EQ(__mvIS_Size(rec->tracks), 1);
}

struct OldDamage {
  const char *name;
  void (*change)(Old &);
  int code;
};
class Movi12Damaged : public ::testing::TestWithParam<OldDamage> {};

TEST_P(Movi12Damaged, FailsAndLeavesNoMovie) {
  Old o;
  GetParam().change(o);
  OpenedOld m(o);
  EXPECT_EQ(m.id, -1);
  EXPECT_EQ(mvGetErrno(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Movi12Damaged,
    ::testing::Values(OldDamage{"negative_frames", [](Old &o) { o.frames = -3; }, MV_ERR_BAD_FILE},
                      OldDamage{"frames_beyond_file", [](Old &o) { o.frames = 100000; }, MV_ERR_BAD_FILE},
                      OldDamage{"v1_no_channels", [](Old &o) { o.version = 1; o.channels = 0; }, MV_ERR_BAD_FILE},
                      OldDamage{"huge_width", [](Old &o) { o.audioBytes = 0x40000000; }, MV_ERR_BAD_FILE},
                      OldDamage{"entry_outside_file", [](Old &o) { o.entries[1][0] = 7000; }, MV_ERR_BAD_FILE},
                      OldDamage{"overlapping", [](Old &o) { o.entries[1][0] = 1100; }, MV_ERR_BAD_FILE},
                      OldDamage{"code_without_name", [](Old &o) { o.code = 7; }, MV_ERR_UNSUPPORTED},
                      OldDamage{"code_outside", [](Old &o) { o.code = 11; }, MV_ERR_UNSUPPORTED},
                      OldDamage{"short_header", [](Old &o) { o.entries.clear(); o.length = 0; o.frames = 0; }, MV_ERR_BAD_FILE}),
    [](const ::testing::TestParamInfo<OldDamage> &i) { return std::string(i.param.name); });

TEST(Movi12, ChangedVersionOneIsWrittenAsVersionThree) {
  Old o;
  o.version = 1;
  const Bytes b = o.build();
  const int fd = memfd_create("movi1", MFD_CLOEXEC);
  ASSERT_EQ(write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  lseek(fd, 0, SEEK_SET);
  mvID id = -1;
  ASSERT_EQ(mvOpenFD(fd, &id), 0) << mvGetErrno();
  ASSERT_EQ(mvSetTitle(id, "new"), 0);
  ASSERT_EQ(mvClose(id), 0);
  lseek(fd, 0, SEEK_SET);
  ASSERT_EQ(mvOpenFD(fd, &id), 0) << mvGetErrno();
  EXPECT_EQ(mvGetFileFormat(id), MV_FORMAT_MOVI3);
  EXPECT_STREQ(mvGetTitle(id), "new");
  mvID i = -1;
  ASSERT_EQ(mvFindTrackByMedium(id, DM_IMAGE, &i), 0);
  EXPECT_EQ(mvGetTrackLength(i), 2);
  Bytes frame(2900);
  ASSERT_EQ(mvReadCompressedImage(i, 1, 2900, frame.data()), 0);
  EXPECT_EQ(frame, Bytes(b.begin() + 4800, b.begin() + 7700));
  EXPECT_EQ(mvClose(id), 0);
  close(fd);
}
