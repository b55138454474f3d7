// Movies: ids of movies and tracks, the format sniffer, creating, opening,
// writing and closing movies on files, descriptors and memory.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace movie_test;

namespace {

std::string temp_dir() {
  const char *t = std::getenv("TMPDIR");
  std::string dir = std::string(t && *t ? t : "/tmp") + "/movie-files-XXXXXX";
  std::vector<char> name(dir.begin(), dir.end());
  name.push_back('\0');
  if (!mkdtemp(name.data()))
    return "";
  return name.data();
}

struct TempDir {
  std::string path = temp_dir();
  std::vector<std::string> files;
  std::string file(const std::string &name) {
    files.push_back(path + "/" + name);
    return files.back();
  }
  ~TempDir() {
    for (const auto &f : files)
      unlink(f.c_str());
    rmdir(path.c_str());
  }
};

void write_file(const std::string &name, const std::vector<unsigned char> &bytes) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// The ids of a fresh process: two movies, then an audio and an image track.
bool fresh_ids_in_order() {
  static unsigned char region[4096];
  Params p;
  movie_defaults(p);
  mvID first = -1, second = -1, audio = -1, image = -1;
  bool ok = mvCreateMem(region, 2048, p, nullptr, &first) == 0 && first == 10001;
  ok = ok && mvCreateMem(region + 2048, 2048, p, nullptr, &second) == 0 && second == 10011;
  Params a, i;
  audio_params(a, 16, 22050.0, 2);
  image_params(i, 4, 4, "Uncompressed Video");
  ok = ok && mvAddTrack(second, DM_AUDIO, a, nullptr, &audio) == 0 && audio == 10022;
  ok = ok && mvAddTrack(second, DM_IMAGE, i, nullptr, &image) == 0 && image == 10033;
  return ok;
}

TEST(MovieIds, FreshProcessNumbersMoviesAndTracksInOrder) {
  // Re-executed in a fresh child, so no other test has issued ids.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(fresh_ids_in_order() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(MovieIds, ClosedIdIsDeadAndNeverReused) {
  Movie m;
  const mvID id = m.id;
  ASSERT_EQ(mvClose(id), 0);
  EXPECT_EQ(mvClose(id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(mvGetParams(id), nullptr);
  Movie later;
  EXPECT_NE(later.id, id);
  EXPECT_GT(later.id, id);
}

TEST(MovieIds, TrackParamsFoundAfterMissingMovieAndAudioLookups) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  __mvSetErrno(0);
  dmParamList *p = mvGetParams(image);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(dmParamsGetEnum(p, DM_MEDIUM), DM_IMAGE);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

struct SniffCase {
  const char *name;
  std::vector<unsigned char> bytes;
  int kind;  // -1: not a movie
};

std::vector<unsigned char> with_atom(uint32_t size, const char *type, std::vector<unsigned char> tail = {}) {
  std::vector<unsigned char> b(8);
  put_be32(b.data(), size);
  std::memcpy(b.data() + 4, type, 4);
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

std::vector<unsigned char> mdat_then(const char *type) {
  std::vector<unsigned char> b = with_atom(24, "mdat", std::vector<unsigned char>(16, 0xEE));
  std::vector<unsigned char> next = with_atom(8, type);
  b.insert(b.end(), next.begin(), next.end());
  return b;
}

class Sniffer : public ::testing::TestWithParam<SniffCase> {};

TEST_P(Sniffer, KindOfTheBytes) {
  std::vector<unsigned char> bytes = GetParam().bytes;
  mvStream *s = nullptr;
  ASSERT_EQ(__mvS_CreateWithMem(bytes.data(), static_cast<int>(bytes.size()), &s), 0);
  int kind = -7;
  const int rc = __mvSniffFormat(s, &kind);
  if (GetParam().kind < 0) {
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
    EXPECT_EQ(kind, -7);
  } else {
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(kind, GetParam().kind);
    int at = -1;
    ASSERT_EQ(__mvS_Seek(s, 0, 1, &at), 0);
    EXPECT_EQ(at, 0);
  }
  __mvS_Destroy(s);
  EXPECT_EQ(mvIsMovieMem(bytes.data(), static_cast<int>(bytes.size())), GetParam().kind < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sniffer,
    ::testing::Values(SniffCase{"movi_v1", {'M', 'O', 'V', 'I', 0, 1, 0, 0, 0, 0}, 0},
                      SniffCase{"movi_v2", {'M', 'O', 'V', 'I', 0, 2, 0, 0, 0, 0}, 1},
                      SniffCase{"movi_v3", {'M', 'O', 'V', 'I', 0, 0, 0, 3, 0, 0}, 2},
                      SniffCase{"old_magic_v1", {0, 1, 4, 0, 0, 1, 9, 9}, 0},
                      SniffCase{"movi_v4", {'M', 'O', 'V', 'I', 0, 0, 0, 4}, -1},
                      SniffCase{"moov_first", with_atom(8, "moov"), 3},
                      SniffCase{"mdat_then_moov", mdat_then("moov"), 3},
                      SniffCase{"mdat_then_free", mdat_then("free"), -1},
                      SniffCase{"mdat_size_0", with_atom(0, "mdat", with_atom(8, "moov")), -1},
                      SniffCase{"magic_only", {'M', 'O', 'V', 'I'}, -1},
                      SniffCase{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, -1}),
    [](const ::testing::TestParamInfo<SniffCase> &i) { return i.param.name; });

TEST(MovieFiles, MagicOnlyFileIsNoMovie) {
  TempDir d;
  const std::string name = d.file("magic.mv");
  write_file(name, {'M', 'O', 'V', 'I'});
  EXPECT_EQ(mvIsMovieFile(name.c_str()), 0);
  mvID id = -1;
  EXPECT_EQ(mvOpenFile(name.c_str(), O_RDONLY, &id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(mvIsMovieFile(d.file("missing.mv").c_str()), 0);
  mvID other = -1;
  EXPECT_EQ(mvOpenFile(d.files.back().c_str(), O_RDONLY, &other), -1);
  EXPECT_EQ(mvGetErrno(), ENOENT);
}

TEST(MovieFiles, OpenWithoutAReaderFailsAndLeavesTheDescriptor) {
  const std::vector<unsigned char> v3 = {'M', 'O', 'V', 'I', 0, 0, 0, 3, 0, 0, 0, 0};
  int fd = memfd_create("open", MFD_CLOEXEC);
  ASSERT_EQ(write(fd, v3.data(), v3.size()), static_cast<ssize_t>(v3.size()));
  lseek(fd, 0, SEEK_SET);
  mvID id = -1;
  EXPECT_EQ(mvOpenFD(fd, &id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  EXPECT_NE(fcntl(fd, F_GETFD), -1);  // still the caller's, still open
  close(fd);
}

TEST(MovieFiles, IsMovieFDKeepsThePosition) {
  int fd = memfd_create("sniff", MFD_CLOEXEC);
  std::vector<unsigned char> bytes = {'x', 'y', 'z', 'M', 'O', 'V', 'I', 0, 2, 0, 0};
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 3, SEEK_SET);
  EXPECT_EQ(mvIsMovieFD(fd), 1);  // the movie begins at the position
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 3);
  lseek(fd, 1, SEEK_SET);
  EXPECT_EQ(mvIsMovieFD(fd), 0);
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 1);
  close(fd);
}

TEST(MovieFiles, CreateThenCloseLeavesAnEmptyFile) {
  TempDir d;
  const std::string name = d.file("old.mv");
  write_file(name, {1, 2, 3, 4, 5, 6});
  Params p;
  movie_defaults(p);
  mvID id = -1;
  ASSERT_EQ(mvCreateFile(name.c_str(), p, nullptr, &id), 0);
  ASSERT_EQ(mvClose(id), 0);
  struct stat st {};
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(mvClose(id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);

  const mode_t mask = umask(0);
  umask(mask);
  const std::string fresh = d.file("fresh.mv");
  ASSERT_EQ(mvCreateFile(fresh.c_str(), p, nullptr, &id), 0);
  ASSERT_EQ(mvClose(id), 0);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u & ~static_cast<unsigned>(mask));
  EXPECT_EQ(st.st_size, 0);
}

TEST(MovieFiles, CreateInAMissingDirectoryGivesTheSystemError) {
  Params p;
  movie_defaults(p);
  mvID id = -1;
  EXPECT_EQ(mvCreateFile("/nonexistent-dir-of-tests/x.mv", p, nullptr, &id), -1);
  EXPECT_EQ(mvGetErrno(), ENOENT);
}

struct BadMovieParams {
  const char *name;
  const char *drop;  // parameter left out, or null
  const char *set;   // parameter given a bad value, or null
  int value;
};

class CreateRefused : public ::testing::TestWithParam<BadMovieParams> {};

TEST_P(CreateRefused, WithMovieParamsError) {
  Params full;
  movie_defaults(full);
  Params p;
  for (int i = 0; i < dmParamsGetNumElems(full); ++i) {
    const char *name = dmParamsGetElem(full, i);
    if (!GetParam().drop || std::strcmp(name, GetParam().drop) != 0)
      dmParamsCopyElem(full, name, p);
  }
  if (GetParam().set) {
    if (std::strcmp(GetParam().set, MV_LOOP_LIMIT) == 0)
      dmParamsSetInt(p, GetParam().set, GetParam().value);
    else
      dmParamsSetEnum(p, GetParam().set, GetParam().value);
  }
  static unsigned char region[256];
  mvID id = -1;
  EXPECT_EQ(mvCreateMem(region, sizeof region, p, nullptr, &id), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_MOVIE_PARAMS);
  EXPECT_EQ(id, -1);
}

INSTANTIATE_TEST_SUITE_P(Table, CreateRefused,
                         ::testing::Values(BadMovieParams{"no_file_format", MV_FILE_FORMAT, nullptr, 0},
                                           BadMovieParams{"no_loop_limit", MV_LOOP_LIMIT, nullptr, 0},
                                           BadMovieParams{"no_loop_mode", MV_LOOP_MODE, nullptr, 0},
                                           BadMovieParams{"no_optimized", MV_OPTIMIZED, nullptr, 0},
                                           BadMovieParams{"file_format_4", nullptr, MV_FILE_FORMAT, 4},
                                           BadMovieParams{"file_format_5", nullptr, MV_FILE_FORMAT, 5},
                                           BadMovieParams{"loop_limit_negative", nullptr, MV_LOOP_LIMIT, -1},
                                           BadMovieParams{"loop_mode_3", nullptr, MV_LOOP_MODE, 3}),
                         [](const ::testing::TestParamInfo<BadMovieParams> &i) { return i.param.name; });

TEST(MovieFiles, FailedCreateLeavesNoMovieAndKeepsTheDescriptor) {
  int fd = memfd_create("create", MFD_CLOEXEC);
  Params p;  // empty: refused
  mvID id = -1;
  EXPECT_EQ(mvCreateFD(fd, p, nullptr, &id), -1);
  EXPECT_NE(fcntl(fd, F_GETFD), -1);
  close(fd);
}

TEST(MovieFiles, AcceptedParamsReceiveWhatTheMovieTookOver) {
  Params p, accepted;
  movie_defaults(p, MV_FORMAT_QT);
  dmParamsSetString(p, MV_TITLE, "t");
  dmParamsSetString(p, "NOT_A_MOVIE_PARAM", "x");
  static unsigned char region[256];
  mvID id = -1;
  ASSERT_EQ(mvCreateMem(region, sizeof region, p, accepted, &id), 0);
  EXPECT_EQ(dmParamsGetNumElems(accepted), 5);
  EXPECT_EQ(dmParamsGetEnum(accepted, MV_FILE_FORMAT), MV_FORMAT_QT);
  EXPECT_STREQ(dmParamsGetString(accepted, MV_TITLE), "t");
  EXPECT_FALSE(dmParamsIsPresent(accepted, "NOT_A_MOVIE_PARAM"));
  EXPECT_EQ(__mvMV_IsQT(nullptr), 0);
  mvMovie *m = nullptr;
  ASSERT_EQ(__mvMV_Find(id, &m), 0);
  EXPECT_EQ(__mvMV_IsQT(m), 1);
  EXPECT_EQ(__mvMV_IsMPEG1(m), 0);
  EXPECT_EQ(m->dirty, 0);
  EXPECT_EQ(mvClose(id), 0);
}

TEST(MovieFiles, WriteClearsTheDirtyFlagAndUpgradesVersionOne) {
  Movie mpeg(MV_FORMAT_MPEG1);
  ASSERT_EQ(mvSetTitle(mpeg.id, "changed"), 0);
  EXPECT_EQ(mpeg.record()->dirty, 1);
  EXPECT_EQ(mvWrite(mpeg.id), 0);
  EXPECT_EQ(mpeg.record()->dirty, 0);
  EXPECT_EQ(mvGetFileFormat(mpeg.id), MV_FORMAT_MPEG1);

  Movie old(MV_FORMAT_MOVI1);
  EXPECT_EQ(mvWrite(old.id), 0);  // clean: nothing to write
  EXPECT_EQ(mvGetFileFormat(old.id), MV_FORMAT_MOVI1);
  ASSERT_EQ(mvSetTitle(old.id, "changed"), 0);
  EXPECT_EQ(mvWrite(old.id), 0);
  EXPECT_EQ(mvGetFileFormat(old.id), MV_FORMAT_MOVI3);
  EXPECT_EQ(mvWrite(99999), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(MovieFiles, FindTrackByMediumFollowsTheSetOrder) {
  Movie m;
  const mvID a1 = m.add_audio(8, 8000.0, 1);
  const mvID i1 = m.add_image(4, 4, "Uncompressed Video");
  const mvID a2 = m.add_audio(16, 8000.0, 1);
  mvID t = -1;
  ASSERT_EQ(mvFindTrackByMedium(m.id, DM_AUDIO, &t), 0);
  EXPECT_EQ(t, a1);
  ASSERT_EQ(mvFindTrackByMedium(m.id, DM_IMAGE, &t), 0);
  EXPECT_EQ(t, i1);
  // Removing the first audio track moves the last one into its slot.
  ASSERT_EQ(mvRemoveTrack(m.id, a1), 0);
  ASSERT_EQ(mvFindTrackByMedium(m.id, DM_AUDIO, &t), 0);
  EXPECT_EQ(t, a2);
  EXPECT_EQ(mvRemoveTrack(m.id, a1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  Movie empty;
  EXPECT_EQ(mvFindTrackByMedium(empty.id, DM_IMAGE, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_NO_TRACK);
  EXPECT_EQ(mvFindTrackByMedium(i1, DM_IMAGE, &t), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(MovieFiles, CloseFreesTheTracks) {
  mvID audio = -1, image = -1;
  {
    Movie m;
    audio = m.add_audio(16, 44100.0, 2);
    image = m.add_image(8, 8, "Uncompressed Video");
    std::vector<unsigned char> frame(8 * 8 * 4, 7);
    ASSERT_EQ(mvInsertFrames(image, 0, 1, 0, frame.data()), 0);
    ASSERT_EQ(mvClose(m.id), 0);
  }
  EXPECT_EQ(mvGetParams(audio), nullptr);
  EXPECT_EQ(mvGetParams(image), nullptr);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

}  // namespace
