// QuickTime reading: files built by the test's own atom builder, read
// through mvOpenMem; refusals, damaged files, rates, sample-to-chunk
// mapping and sync samples.
#include "movie_fixture.hpp"
#include "qt_builder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using namespace movie_test;

namespace {

Bytes payload(int n) {
  Bytes b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    b[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 3 + 1);
  return b;
}

struct Opened {
  Bytes file;
  mvID id = -1;
  explicit Opened(Bytes f) : file(std::move(f)) {
    if (mvOpenMem(file.data(), static_cast<int>(file.size()), &id) < 0)
      id = -1;
  }
  ~Opened() {
    if (id > 0)
      mvClose(id);
  }
  mvID track(int medium) const {
    mvID t = -1;
    mvFindTrackByMedium(id, medium, &t);
    return t;
  }
};

std::vector<int> offsets_of(mvID track) {
  std::vector<int> out;
  int n = 0;
  mvDirList *d = __mvT_DirList(track);
  __mvDL_DirCount(d, &n);
  for (int i = 0; i < n; ++i) {
    int o = 0, s = 0, c = 0;
    dmParamList *p = nullptr;
    __mvDL_DirEntry(d, i, &o, &s, &c, &p);
    out.push_back(o);
  }
  return out;
}

}  // namespace

TEST(QtRead, VideoOnlyRawMovie) {
  Opened m(qt_file(payload(3 * 32), {qt_video(3, 32)}));
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_EQ(mvGetFileFormat(m.id), MV_FORMAT_QT);
  const mvID v = m.track(DM_IMAGE);
  EXPECT_EQ(mvGetImageWidth(v), 4);
  EXPECT_EQ(mvGetImageHeight(v), 2);
  EXPECT_EQ(mvGetImagePacking(v), DM_PACKING_XRGB);
  EXPECT_STREQ(mvGetImageCompression(v), "Uncompressed Video");
  EXPECT_DOUBLE_EQ(mvGetImageRate(v), 15.0);  // 600 / 40
  EXPECT_EQ(mvGetImageOrientation(v), DM_BOTTOM_TO_TOP);
  EXPECT_EQ(dmParamsGetInt(mvGetParams(v), MV_IMAGE_CSIZE), 32);
  EXPECT_EQ(mvGetTrackLength(v), 3);
  EXPECT_EQ(offsets_of(v), (std::vector<int>{8, 40, 72}));
  Bytes frame(32);
  ASSERT_EQ(mvReadCompressedImage(v, 1, 32, frame.data()), 0);
  EXPECT_EQ(frame, Bytes(m.file.begin() + 40, m.file.begin() + 72));
  EXPECT_EQ(m.track(DM_AUDIO), -1);
  mvMovie *rec = nullptr;
  ASSERT_EQ(__mvMV_Find(m.id, &rec), 0);
  EXPECT_EQ(rec->dirSize, 8);
  EXPECT_EQ(rec->dirty, 0);
}

TEST(QtRead, MoovFirstReadsLikeMdatFirst) {
  QtTrackPlan t = qt_video(2, 32);
  Bytes moovBody = qt_mvhd();
  app(moovBody, qt_trak(t));
  const Bytes moov = atom("moov", moovBody);
  // The frames now follow the "moov" and an "mdat" header.
  QtTrackPlan shifted = qt_video(2, 32, static_cast<uint32_t>(moov.size() + 8));
  Bytes body2 = qt_mvhd();
  app(body2, qt_trak(shifted));
  Bytes f = atom("moov", body2);
  app(f, atom("mdat", payload(64)));
  Opened m(f);
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_EQ(mvGetTrackLength(m.track(DM_IMAGE)), 2);
  EXPECT_EQ(offsets_of(m.track(DM_IMAGE))[0], static_cast<int>(moov.size() + 8));
}

TEST(QtRead, NoMoovIsNotAMovie) {
  Bytes f = atom("mdat", payload(16));
  app(f, atom("moov", {}));
  f.resize(f.size() - 8);
  app(f, atom("free", payload(4)));
  Opened m(f);
  EXPECT_EQ(m.id, -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  // Sniffed as QuickTime, with no "moov" inside.
  Bytes g = atom("moov", {});
  Bytes h = atom("mdat", payload(4));
  app(h, atom("moov", {}));
  Opened empty(h);
  EXPECT_EQ(empty.id, -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_UNSUPPORTED);
  EXPECT_STREQ(__mvErrorDetail, "Movie without an image track");
}

struct Refusal {
  const char *name;
  const char *detail;
  void (*change)(QtTrackPlan &, Bytes &extraMoov, uint32_t &mvhdMatrix, bool &addSound);
};

class QtRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(QtRefusal, GivesUnsupportedWithItsText) {
  QtTrackPlan t = qt_video(2, 32);
  Bytes extra;
  uint32_t mvhdMatrix = 0x10000;
  bool sound = false;
  GetParam().change(t, extra, mvhdMatrix, sound);
  std::vector<QtTrackPlan> tracks{t};
  if (sound) {
    QtTrackPlan s = qt_video(1, 32);
    s.video = false;
    s.type = "ima4";
    s.timeScale = 22050;
    tracks.push_back(s);
  }
  Opened m(qt_file(payload(64), tracks, extra, mvhdMatrix));
  EXPECT_EQ(m.id, -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_UNSUPPORTED);
  EXPECT_STREQ(__mvErrorDetail, GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QtRefusal,
    ::testing::Values(
        Refusal{"tkhd_matrix", "Transformation matrix", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.matrixA = 0x20000; }},
        Refusal{"mvhd_matrix", "Transformation matrix", [](QtTrackPlan &, Bytes &, uint32_t &m, bool &) { m = 0x20000; }},
        Refusal{"moov_clip", "Clipping", [](QtTrackPlan &, Bytes &e, uint32_t &, bool &) { e = atom("clip", {}); }},
        Refusal{"trak_clip", "Clipping", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.extraTrak = atom("clip", {}); }},
        Refusal{"mattes", "Mattes", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.extraTrak = atom("matt", {}); }},
        Refusal{"edit_list", "Edit list", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.editCount = 2; }},
        Refusal{"media", "Unexpected atom type in media", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.extraMdia = atom("junk", {}); }},
        Refusal{"media_info", "Unexpected atom type in media information",
                [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.extraMinf = atom("junk", {}); }},
        Refusal{"not_dref", "Data information other than 'dref'", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.dinfChild = "xref"; }},
        Refusal{"two_refs", "More than one data reference in a track", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.drefCount = 2; }},
        Refusal{"not_alis", "Data reference other than 'alis'", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.drefType = "url "; }},
        Refusal{"external", "External data reference", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.alisFlags = 0; }},
        Refusal{"two_descriptions", "Multiple sample descriptions in one track",
                [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.stsdCount = 2; }},
        Refusal{"no_kind", "Media type other than video or sound", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.noMediaHeader = true; }},
        Refusal{"sample_table", "Unexpected atom type in sample table",
                [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.extraStbl = atom("junk", {}); }},
        Refusal{"cvid", "Compression scheme", [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.type = "cvid"; }},
        Refusal{"ima4", "Sound format", [](QtTrackPlan &, Bytes &, uint32_t &, bool &s) { s = true; }},
        Refusal{"raw24", "Only 16-bit and 24-bit raw images are supported",
                [](QtTrackPlan &t, Bytes &, uint32_t &, bool &) { t.depth = 24; }}),
    [](const ::testing::TestParamInfo<Refusal> &i) { return std::string(i.param.name); });

struct Damage {
  const char *name;
  void (*change)(QtTrackPlan &);
  int code;
};

class QtDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(QtDamaged, FailsAndLeavesNoMovie) {
  QtTrackPlan t = qt_video(2, 32);
  GetParam().change(t);
  Opened m(qt_file(payload(64), {t}));
  EXPECT_EQ(m.id, -1);
  EXPECT_EQ(mvGetErrno(), GetParam().code);
  mvMovie *rec = nullptr;
  EXPECT_EQ(__mvMV_Find(m.id, &rec), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QtDamaged,
    ::testing::Values(
        Damage{"empty_stts", [](QtTrackPlan &t) { t.stts.clear(); }, MV_ERR_BAD_FILE},
        Damage{"zero_duration", [](QtTrackPlan &t) { t.stts = {{2, 0}}; }, MV_ERR_BAD_FILE},
        Damage{"short_stsz", [](QtTrackPlan &t) { t.sizes.pop_back(); t.stszCount = 1; }, MV_ERR_BAD_FILE},
        Damage{"stsz_count_too_large", [](QtTrackPlan &t) { t.stszCount = 1000000; }, MV_ERR_BAD_FILE},
        Damage{"more_samples_than_sizes", [](QtTrackPlan &t) { t.stts = {{5, 40}}; }, MV_ERR_BAD_FILE},
        Damage{"chunk_outside_file", [](QtTrackPlan &t) { t.chunks[1] = 100000; }, MV_ERR_BAD_FILE},
        Damage{"overlapping", [](QtTrackPlan &t) { t.chunks[1] = 20; }, MV_ERR_BAD_FILE},
        Damage{"constant_size_beyond_file", [](QtTrackPlan &t) { t.constantSize = 0x40000000; t.sizes.clear(); }, MV_ERR_BAD_FILE},
        Damage{"no_chunk_holds_sample", [](QtTrackPlan &t) { t.chunks.pop_back(); }, MV_ERR_IO},
        Damage{"stsc_past_stco", [](QtTrackPlan &t) { t.stsc = {{1, 1, 1}, {9, 1, 1}}; t.chunks.pop_back(); }, MV_ERR_IO},
        Damage{"long_sound_description", [](QtTrackPlan &t) { t.extraStbl = atom("stsd", vf()); }, MV_ERR_BAD_FILE}),
    [](const ::testing::TestParamInfo<Damage> &i) { return std::string(i.param.name); });

TEST(QtRead, AppleVideoSizeIsRoundedUp) {
  install_apple_hooks();
  QtTrackPlan t = qt_video(1, 32);
  t.type = "rpza";
  t.width = 161;
  t.height = 119;
  t.depth = 16;
  {
    Opened m(qt_file(payload(32), {t}));
    EXPECT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
    EXPECT_EQ(mvGetImageWidth(m.track(DM_IMAGE)), 164);
    EXPECT_EQ(mvGetImageHeight(m.track(DM_IMAGE)), 120);
    EXPECT_EQ(mvGetImagePacking(m.track(DM_IMAGE)), DM_PACKING_RGBX);
  }
  remove_apple_hooks();
}

QtTrackPlan sound_track(uint32_t samples, uint32_t rate, uint32_t perChunk, uint32_t base) {
  QtTrackPlan s;
  s.video = false;
  s.type = "twos";
  s.rate = rate;
  s.timeScale = rate;
  s.stts = {{samples, 1}};
  s.constantSize = 4;
  s.stszCount = samples;
  s.stsc = {{1, perChunk, 1}};
  for (uint32_t i = 0; i * perChunk < samples; ++i)
    s.chunks.push_back(base + i * perChunk * 4);
  return s;
}

TEST(QtRead, RateFromTheSoundAndSoundChunks) {
  // 30 frames over 44,100 samples at 22,050 Hz: 15 frames a second.
  QtTrackPlan v = qt_video(30, 8);
  v.timeScale = 1000;  // would give 25 without sound
  const uint32_t base = 8 + 30 * 8;
  Bytes data = payload(static_cast<int>(30 * 8 + 44100 * 4));
  Opened m(qt_file(data, {v, sound_track(44100, 22050, 4410, base)}));
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_DOUBLE_EQ(mvGetImageRate(m.track(DM_IMAGE)), 15.0);
  const mvID a = m.track(DM_AUDIO);
  EXPECT_EQ(mvGetAudioWidth(a), 16);
  EXPECT_EQ(mvGetAudioChannels(a), 2);
  EXPECT_DOUBLE_EQ(mvGetAudioRate(a), 22050.0);
  EXPECT_EQ(mvGetAudioFormat(a), DM_AUDIO_TWOS_COMPLEMENT);
  EXPECT_EQ(mvGetTrackLength(a), 44100);
  EXPECT_EQ(run_lengths(a), std::vector<int>(10, 4410));
}

TEST(QtRead, ZeroSoundRateUsesTheVideoRule) {
  QtTrackPlan v = qt_video(3, 8);
  QtTrackPlan s = sound_track(10, 0, 10, 8 + 24);
  Opened m(qt_file(payload(3 * 8 + 40), {v, s}));
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_DOUBLE_EQ(mvGetImageRate(m.track(DM_IMAGE)), 15.0);
}

TEST(QtRead, SoundChunksOfASizeTable) {
  QtTrackPlan v = qt_video(1, 8);
  QtTrackPlan s = sound_track(6, 90, 3, 16);  // 1 frame over 6 samples at 90 Hz: 15 a second
  s.constantSize = 0;
  s.sizes = std::vector<uint32_t>(6, 4);
  Opened m(qt_file(payload(8 + 24), {v, s}));
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_EQ(run_lengths(m.track(DM_AUDIO)), (std::vector<int>{3, 3}));
}

TEST(QtRead, SampleToChunkMapping) {
  // (1, 2, 1), (3, 1, 1) over 4 chunks: samples 0-1, 2-3, 4, 5.
  QtTrackPlan t = qt_video(6, 8);
  t.stsc = {{1, 2, 1}, {3, 1, 1}};
  t.chunks = {8, 100, 200, 300};
  Opened m(qt_file(payload(400), {t}));
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_EQ(offsets_of(m.track(DM_IMAGE)), (std::vector<int>{8, 16, 100, 108, 200, 300}));
  // A seventh sample lies in no chunk.
  t.stts = {{7, 40}};
  t.sizes.push_back(8);
  t.stszCount = 7;
  Opened seven(qt_file(payload(400), {t}));
  EXPECT_EQ(seven.id, -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
}

TEST(QtRead, SyncSamplesGiveKeyFrames) {
  Opened all(qt_file(payload(12 * 8), {qt_video(12, 8)}));
  ASSERT_GT(all.id, 0);
  for (int f = 0; f < 12; ++f)
    EXPECT_EQ(dmParamsGetInt(__mvGetFrameParams(all.track(DM_IMAGE), f), MV_KEY_FRAME), 1);
  QtTrackPlan t = qt_video(12, 8);
  t.hasStss = true;
  t.stss = {1, 11};
  Opened some(qt_file(payload(12 * 8), {t}));
  ASSERT_GT(some.id, 0);
  for (int f = 0; f < 12; ++f)
    EXPECT_EQ(dmParamsGetInt(__mvGetFrameParams(some.track(DM_IMAGE), f), MV_KEY_FRAME), f == 0 || f == 10) << f;
}

TEST(QtRead, OfTwoVideoTracksTheLastIsUsed) {
  QtTrackPlan a = qt_video(2, 8);
  QtTrackPlan b = qt_video(3, 8);
  b.width = 8;
  Opened m(qt_file(payload(24), {a, b}));
  ASSERT_GT(m.id, 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_EQ(mvGetImageWidth(m.track(DM_IMAGE)), 8);
  EXPECT_EQ(mvGetTrackLength(m.track(DM_IMAGE)), 3);
}

TEST(QtRead, AtomsFromTheResourceForkFramesFromTheFile) {
  char tmpl[] = "/tmp/qtforkXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string data = dir + "/m.mov", forkDir = dir + "/.resource", fork = forkDir + "/m.mov";
  ASSERT_EQ(mkdir(forkDir.c_str(), 0700), 0);
  // The data file: the frames and an empty "moov"; the fork: the real one.
  Bytes frames = atom("mdat", payload(64));
  app(frames, atom("moov", {}));
  const Bytes real = qt_file(payload(64), {qt_video(2, 32)});
  auto put = [](const std::string &name, const Bytes &b) {
    FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
    std::fclose(f);
  };
  put(data, frames);
  put(fork, real);
  mvID id = -1;
  ASSERT_EQ(mvOpenFile(data.c_str(), O_RDONLY, &id), 0) << mvGetErrno() << " " << __mvErrorDetail;
  mvID v = -1;
  ASSERT_EQ(mvFindTrackByMedium(id, DM_IMAGE, &v), 0);
  EXPECT_EQ(mvGetTrackLength(v), 2);
  Bytes frame(32);
  ASSERT_EQ(mvReadCompressedImage(v, 1, 32, frame.data()), 0);
  EXPECT_EQ(frame, Bytes(frames.begin() + 40, frames.begin() + 72));
  EXPECT_EQ(mvClose(id), 0);
  unlink(fork.c_str());
  rmdir(forkDir.c_str());
  unlink(data.c_str());
  rmdir(dir.c_str());
}
