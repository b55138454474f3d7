// Damaged movie files of every format: truncations, counts and lengths
// too large for the file, seeded random byte flips of valid files, and two
// threads at once.  Each open either succeeds or fails with an error,
// leaving no movie.  (Named to link after ids_test.cpp, whose fresh-process
// id test must run before any movie is made.)
#include "format_walkers.hpp"
#include "movie_fixture.hpp"
#include "qt_builder.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

using namespace movie_test;

namespace {

Bytes v3_file(const std::string &imageCountText, uint32_t lengthOverride = 0, bool intShort = false) {
  Bytes movie;
  v3_text(movie, "__NUM_A_TRACKS", "0");
  v3_text(movie, "__NUM_I_TRACKS", imageCountText);
  Bytes b = v3_header(2);
  app(b, movie);
  app32(b, 0);
  app32(b, 5);
  app32(b, 0);
  v3_text(b, "__DIR_COUNT", "0");
  if (intShort)
    v3_record(b, "MV_WIDTH", Bytes{0, 1});
  else
    v3_text(b, "WIDTH", "8");
  v3_text(b, "HEIGHT", "8");
  v3_text(b, "FPS", "15.000000");
  if (lengthOverride) {
    Bytes field(16, ' ');
    std::memcpy(field.data(), "COMPRESSION", 11);
    field[11] = 0;
    app(b, field);
    app32(b, lengthOverride);
    app(b, Bytes{'1', '0', 0});
  } else {
    v3_text(b, "COMPRESSION", "10");
  }
  return b;
}

struct Case {
  const char *name;
  Bytes file;
  std::vector<int> codes;  // any of these
};

class Malformed : public ::testing::TestWithParam<Case> {};

TEST_P(Malformed, FailsWithItsErrorAndNoMovie) {
  Bytes f = GetParam().file;
  mvID id = 12345;
  if (mvOpenMem(f.data(), static_cast<int>(f.size()), &id) == 0) {
    ADD_FAILURE() << "opened";
    mvClose(id);
    return;
  }
  EXPECT_EQ(id, 12345);
  const int e = mvGetErrno();
  bool known = false;
  for (int c : GetParam().codes)
    known = known || c == e;
  EXPECT_TRUE(known) << e;
}

Bytes truncated(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

Bytes qt_valid() {
  QtTrackPlan t = qt_video(2, 32);
  t.hasStss = true;
  t.stss = {1};
  return qt_file(Bytes(64, 1), {t});
}

Bytes with_count(Bytes b, const char *type, uint32_t count) {
  // The first atom of the type: its entry count after version and flags.
  for (size_t i = 4; i + 8 <= b.size(); ++i)
    if (std::memcmp(&b[i], type, 4) == 0) {
      b[i + 8] = static_cast<unsigned char>(count >> 24);
      b[i + 9] = static_cast<unsigned char>(count >> 16);
      b[i + 10] = static_cast<unsigned char>(count >> 8);
      b[i + 11] = static_cast<unsigned char>(count);
      break;
    }
  return b;
}

std::vector<Case> cases() {
  std::vector<Case> c;
  const Bytes v3 = v3_file("1");
  c.push_back({"v3_truncated_header", truncated(v3, 20), {MV_ERR_BAD_FILE}});
  c.push_back({"v3_truncated_record", truncated(v3, v3.size() - 2), {MV_ERR_BAD_FILE, MV_ERR_IO}});
  c.push_back({"v3_length_ffffffff", v3_file("1", 0xFFFFFFFFu), {MV_ERR_BAD_FILE}});
  c.push_back({"v3_track_count_huge", v3_file("100000000"), {MV_ERR_BAD_FILE}});
  c.push_back({"v3_track_count_negative", v3_file("-1"), {MV_ERR_BAD_FILE}});
  c.push_back({"v3_int_of_two_bytes", v3_file("1", 0, true), {MV_ERR_BAD_FILE}});
  {
    Bytes b = v3_header(0x7FFFFFFF);
    c.push_back({"v3_record_count_huge", b, {MV_ERR_BAD_FILE}});
  }
  {
    // A directory count far beyond the file.
    Bytes movie;
    v3_text(movie, "__NUM_A_TRACKS", "0");
    v3_text(movie, "__NUM_I_TRACKS", "1");
    Bytes d = v3_header(2);
    app(d, movie);
    app32(d, 0);
    app32(d, 5);
    app32(d, 0);
    v3_text(d, "__DIR_COUNT", "99999999");
    v3_text(d, "WIDTH", "8");
    v3_text(d, "HEIGHT", "8");
    v3_text(d, "FPS", "15.000000");
    v3_text(d, "COMPRESSION", "10");
    c.push_back({"v3_dir_count_huge", d, {MV_ERR_BAD_FILE}});
    // One entry outside the file, one overlapping the directory.
    Bytes e = v3_header(2);
    app(e, movie);
    app32(e, 0);
    app32(e, 5);
    app32(e, 0);
    v3_text(e, "__DIR_COUNT", "1");
    v3_text(e, "WIDTH", "8");
    v3_text(e, "HEIGHT", "8");
    v3_text(e, "FPS", "15.000000");
    v3_text(e, "COMPRESSION", "10");
    Bytes outside = e;
    app32(outside, 100000);
    app32(outside, 16);
    app32(outside, 0);
    app32(outside, 0);
    c.push_back({"v3_entry_outside", outside, {MV_ERR_BAD_FILE}});
    Bytes inside = e;
    app32(inside, 30);
    app32(inside, 16);
    app32(inside, 0);
    app32(inside, 0);
    inside.resize(inside.size() + 64, 0);
    c.push_back({"v3_entry_in_directory", inside, {MV_ERR_BAD_FILE}});
  }
  const Bytes qt = qt_valid();
  c.push_back({"qt_truncated_moov", truncated(qt, qt.size() - 10), {MV_ERR_BAD_FILE}});
  c.push_back({"qt_stco_count_huge", with_count(qt, "stco", 0x40000000), {MV_ERR_BAD_FILE}});
  c.push_back({"qt_stts_count_huge", with_count(qt, "stts", 0x40000000), {MV_ERR_BAD_FILE}});
  c.push_back({"qt_stsc_count_huge", with_count(qt, "stsc", 0x40000000), {MV_ERR_BAD_FILE}});
  c.push_back({"qt_stss_count_huge", with_count(qt, "stss", 0x40000000), {MV_ERR_BAD_FILE}});
  {
    Bytes b = qt;
    b[3] = 4;  // an "mdat" of size 4
    c.push_back({"qt_atom_size_below_8", b, {MV_ERR_BAD_FILE}});
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(Table, Malformed, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// Valid files of each format, written by the library.
Bytes written(int format, bool audio) {
  const int fd = memfd_create("flip", MFD_CLOEXEC);
  Params p;
  movie_defaults(p, format);
  mvID id = -1;
  EXPECT_EQ(mvCreateFD(fd, p, nullptr, &id), 0);
  Params ip;
  image_params(ip, 4, 4, format == MV_FORMAT_QT ? "Uncompressed Video" : "JPEG",
               format == MV_FORMAT_QT ? DM_PACKING_XRGB : DM_PACKING_RGBX, 15.0);
  mvID v = -1;
  EXPECT_EQ(mvAddTrack(id, DM_IMAGE, ip, nullptr, &v), 0);
  Bytes fr(64);
  for (int f = 0; f < 4; ++f) {
    for (size_t i = 0; i < fr.size(); ++i)
      fr[i] = static_cast<unsigned char>(i * (f + 1));
    EXPECT_EQ(mvInsertFrames(v, f, 1, 64, fr.data()), 0);
  }
  if (audio) {
    Params ap;
    audio_params(ap, 16, 60.0, 2);
    mvID a = -1;
    EXPECT_EQ(mvAddTrack(id, DM_AUDIO, ap, nullptr, &a), 0);
    Bytes s(16 * 4, 3);
    EXPECT_EQ(mvInsertFrames(a, 0, 16, static_cast<int>(s.size()), s.data()), 0);
  }
  EXPECT_EQ(mvClose(id), 0);
  const off_t n = lseek(fd, 0, SEEK_END);
  Bytes b(static_cast<size_t>(n));
  EXPECT_EQ(pread(fd, b.data(), b.size(), 0), n);
  close(fd);
  return b;
}

struct Flips {
  const char *name;
  int format;
};
class ByteFlips : public ::testing::TestWithParam<Flips> {};

TEST_P(ByteFlips, OpenOrFailNeverCrash) {
  const Bytes valid = written(GetParam().format, true);
  std::mt19937 rng(1234);
  int opened = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes b = valid;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k)
      b[rng() % b.size()] ^= static_cast<unsigned char>(1 + rng() % 255);
    mvID id = -1;
    if (mvOpenMem(b.data(), static_cast<int>(b.size()), &id) == 0) {
      ++opened;
      mvMovie *m = nullptr;
      ASSERT_EQ(__mvMV_Find(id, &m), 0);
      for (int i = 0; i < __mvIS_Size(m->tracks); ++i) {
        const mvID t = __mvIS_Elem(m->tracks, i);
        if (mvGetTrackMedium(t) == DM_IMAGE && mvGetTrackLength(t) > 0) {
          const int n = mvGetCompressedImageSize(t, 0);
          if (n > 0 && n < (1 << 20)) {
            Bytes fr(static_cast<size_t>(n));
            mvReadCompressedImage(t, 0, n, fr.data());
          }
        }
      }
      EXPECT_EQ(mvClose(id), 0);
    } else {
      EXPECT_EQ(id, -1);
      EXPECT_NE(mvGetErrno(), 0);
    }
  }
  EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, ByteFlips,
                         ::testing::Values(Flips{"movi3", MV_FORMAT_MOVI3}, Flips{"quicktime", MV_FORMAT_QT}),
                         [](const ::testing::TestParamInfo<Flips> &i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Each read and write keeps its own state: two threads may open and save
// movies of different formats at once.
TEST(FormatThreads, TwoThreadsOpenAndWriteAtOnce) {
  const Bytes v3 = written(MV_FORMAT_MOVI3, true);
  const Bytes qt = written(MV_FORMAT_QT, true);
  // QuickTime files keep no title: there only the reopening counts.
  auto work = [](const Bytes *file, bool titled, int *ok) {
    for (int i = 0; i < 40; ++i) {
      const int fd = memfd_create("thread", MFD_CLOEXEC);
      if (write(fd, file->data(), file->size()) != static_cast<ssize_t>(file->size()))
        break;
      lseek(fd, 0, SEEK_SET);
      mvID id = -1;
      if (mvOpenFD(fd, &id) == 0 && mvSetTitle(id, "t") == 0 && mvClose(id) == 0) {
        lseek(fd, 0, SEEK_SET);
        if (mvOpenFD(fd, &id) == 0) {
          *ok += !titled || (mvGetTitle(id) && std::string(mvGetTitle(id)) == "t");
          mvClose(id);
        }
      }
      close(fd);
    }
  };
  int a = 0, b = 0;
  std::thread t1(work, &v3, true, &a), t2(work, &qt, false, &b);
  t1.join();
  t2.join();
  EXPECT_EQ(a, 40);
  EXPECT_EQ(b, 40);
}

}  // namespace
