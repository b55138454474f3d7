// MOVI version 3 files: round trips through mvClose and mvOpenFD, the
// records written (by the test's own record walker), crafted files of
// older and newer names, frames moved out of the directory's way.
#include "format_walkers.hpp"
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

using namespace movie_test;

namespace {

Bytes whole_file(int fd) {
  const off_t n = lseek(fd, 0, SEEK_END);
  Bytes b(static_cast<size_t>(n));
  if (n > 0 && pread(fd, b.data(), b.size(), 0) != n)
    ADD_FAILURE() << "pread";
  return b;
}

int memfd_with(const Bytes &b) {
  const int fd = memfd_create("movi3", MFD_CLOEXEC);
  if (!b.empty() && write(fd, b.data(), b.size()) != static_cast<ssize_t>(b.size()))
    ADD_FAILURE() << "write";
  lseek(fd, 0, SEEK_SET);
  return fd;
}

mvID reopen(int fd) {
  lseek(fd, 0, SEEK_SET);
  mvID id = -1;
  EXPECT_EQ(mvOpenFD(fd, &id), 0) << mvGetErrno();
  return id;
}

Bytes rgbx_frame(int w, int h, int seed) {
  Bytes f(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < f.size(); ++i)
    f[i] = static_cast<unsigned char>((i * 7 + seed * 31) & 0xFF);
  return f;
}

Bytes stored_frame(mvID track, int frame) {
  const int n = mvGetCompressedImageSize(track, frame);
  Bytes b(static_cast<size_t>(n));
  EXPECT_EQ(mvReadCompressedImage(track, frame, n, b.data()), 0);
  return b;
}

void set_key(mvID track, int frame, int key) {
  Params p;
  dmParamsSetInt(p, MV_KEY_FRAME, key);
  ASSERT_EQ(__mvSetFrameParams(track, frame, p, nullptr), 0);
}

}  // namespace

TEST(Movi3, RoundTripKeepsParamsFramesKeysAndUserParams) {
  ASSERT_EQ(mvAddUserParam("DIRECTOR"), 0);
  int fd = -1;
  std::vector<Bytes> raw, jpeg;
  Bytes sound(400);
  for (size_t i = 0; i < sound.size(); ++i)
    sound[i] = static_cast<unsigned char>(i * 13);
  {
    Movie m;
    const mvID a = m.add_audio(16, 22050.0, 2);
    const mvID r = m.add_image(8, 6, "Uncompressed Video");
    const mvID j = m.add_image(16, 16, "JPEG", DM_PACKING_RGBX, 12.5);
    for (int f = 0; f < 3; ++f) {
      Bytes fr = rgbx_frame(8, 6, f);
      ASSERT_EQ(mvInsertFrames(r, f, 1, static_cast<int>(fr.size()), fr.data()), 0);
      Bytes fj = rgbx_frame(16, 16, f);
      ASSERT_EQ(mvInsertFrames(j, f, 1, static_cast<int>(fj.size()), fj.data()), 0);
    }
    ASSERT_EQ(mvInsertFrames(a, 0, 100, static_cast<int>(sound.size()), sound.data()), 0);
    set_key(j, 1, 0);
    set_key(j, 2, 1);
    Params user;
    dmParamsSetString(user, "DIRECTOR", "abc");
    ASSERT_EQ(mvSetParams(m.id, user, nullptr), 0);
    ASSERT_EQ(mvSetTitle(m.id, "round"), 0);
    ASSERT_EQ(mvSetLoopMode(m.id, 2), 0);
    ASSERT_EQ(mvSetLoopLimit(m.id, 4), 0);
    for (int f = 0; f < 3; ++f) {
      raw.push_back(stored_frame(r, f));
      jpeg.push_back(stored_frame(j, f));
    }
    ASSERT_EQ(mvClose(m.id), 0);
    fd = dup(m.fd);
  }
  const mvID id = reopen(fd);
  ASSERT_GT(id, 0);
  EXPECT_EQ(mvGetFileFormat(id), MV_FORMAT_MOVI3);
  EXPECT_STREQ(mvGetTitle(id), "round");
  EXPECT_EQ(mvGetLoopMode(id), 2);
  EXPECT_EQ(mvGetLoopLimit(id), 4);
  EXPECT_STREQ(dmParamsGetString(mvGetParams(id), "DIRECTOR"), "abc");
  mvID a = -1, r = -1;
  ASSERT_EQ(mvFindTrackByMedium(id, DM_AUDIO, &a), 0);
  EXPECT_EQ(mvGetAudioWidth(a), 16);
  EXPECT_EQ(mvGetAudioChannels(a), 2);
  EXPECT_DOUBLE_EQ(mvGetAudioRate(a), 22050.0);
  EXPECT_EQ(mvGetTrackLength(a), 100);
  Bytes back(400);
  ASSERT_EQ(mvReadFrames(a, 0, 100, 400, back.data()), 0);
  EXPECT_EQ(back, sound);
  // Both image tracks, in the order they were written.
  dmParamList *movie = mvGetParams(id);
  (void)movie;
  std::vector<mvID> images;
  mvMovie *rec = nullptr;
  ASSERT_EQ(__mvMV_Find(id, &rec), 0);
  for (int i = 0; i < __mvIS_Size(rec->tracks); ++i)
    if (mvGetTrackMedium(__mvIS_Elem(rec->tracks, i)) == DM_IMAGE)
      images.push_back(__mvIS_Elem(rec->tracks, i));
  ASSERT_EQ(images.size(), 2u);
  r = images[0];
  const mvID j = images[1];
  EXPECT_STREQ(mvGetImageCompression(r), "Uncompressed Video");
  EXPECT_EQ(mvGetImageWidth(r), 8);
  EXPECT_EQ(mvGetImageHeight(r), 6);
  EXPECT_DOUBLE_EQ(mvGetImageRate(r), 15.0);
  EXPECT_STREQ(mvGetImageCompression(j), "JPEG");
  EXPECT_DOUBLE_EQ(mvGetImageRate(j), 12.5);
  EXPECT_EQ(mvGetImagePacking(j), DM_PACKING_RGBX);
  EXPECT_EQ(mvGetImageOrientation(j), DM_BOTTOM_TO_TOP);
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(stored_frame(r, f), raw[f]) << f;
    EXPECT_EQ(stored_frame(j, f), jpeg[f]) << f;
  }
  EXPECT_EQ(dmParamsGetInt(__mvGetFrameParams(j, 1), MV_KEY_FRAME), 0);
  EXPECT_EQ(dmParamsGetInt(__mvGetFrameParams(j, 2), MV_KEY_FRAME), 1);
  EXPECT_EQ(mvClose(id), 0);
  close(fd);
}

TEST(Movi3, RecordsOfAnImageOnlyMovie) {
  ASSERT_EQ(mvAddUserParam("ABCDEFGHIJKLMNO"), 0);
  ASSERT_EQ(mvAddUserParam("ABCDEFGHIJKLMNOPQRS"), 0);
  Movie m;
  const mvID t = m.add_image(4, 4, "JPEG");
  for (int f = 0; f < 3; ++f) {
    Bytes fr = rgbx_frame(4, 4, f);
    ASSERT_EQ(mvInsertFrames(t, f, 1, static_cast<int>(fr.size()), fr.data()), 0);
  }
  ASSERT_EQ(mvSetTitle(m.id, "x"), 0);
  Params user;
  dmParamsSetString(user, "ABCDEFGHIJKLMNO", "fifteen");
  dmParamsSetString(user, "ABCDEFGHIJKLMNOPQRS", "longer");
  ASSERT_EQ(mvSetParams(m.id, user, nullptr), 0);
  ASSERT_EQ(mvWrite(m.id), 0);
  const Bytes b = whole_file(m.fd);
  const V3File f = walk_v3(b);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MOVI");
  EXPECT_EQ(f.version, 3u);
  EXPECT_EQ(f.records.size(), f.recordCount);
  std::vector<std::string> names;
  for (const V3Record &r : f.records)
    names.push_back(r.name);
  // The movie's list order: FILE_FORMAT is never written.
  EXPECT_EQ(names, (std::vector<std::string>{"LOOP_MODE", "NUM_LOOPS", "OPTIMIZED", "TITLE", "ABCDEFGHIJKLMNO",
                                             "ABCDEFGHIJKLMNO", "__NUM_A_TRACKS", "__NUM_I_TRACKS"}));
  EXPECT_EQ(f.find("TITLE")->text(), "x");
  EXPECT_EQ(f.find("TITLE")->value.size(), 2u);
  EXPECT_EQ(f.find("__NUM_A_TRACKS")->text(), "0");
  EXPECT_EQ(f.find("__NUM_I_TRACKS")->text(), "1");
  EXPECT_EQ(f.records[4].field[15], 0);  // 15 characters: the NUL is the last byte
  EXPECT_EQ(f.records[5].text(), "longer");
  EXPECT_EQ(f.records[5].field[15], 0);  // a longer name keeps its first 15
  EXPECT_EQ(f.records[6].field[14], 0);  // blanks after the NUL
  EXPECT_EQ(f.records[6].field[15], ' ');
  ASSERT_EQ(f.audio.size(), 0u);
  ASSERT_EQ(f.image.size(), 1u);
  const V3Track &it = f.image[0];
  EXPECT_EQ(it.find("__DIR_COUNT")->text(), "3");
  EXPECT_EQ(it.find("FPS")->text(), "15.000000");
  EXPECT_EQ(it.find("COMPRESSION")->text(), "10");
  EXPECT_EQ(it.find("WIDTH")->text(), "4");
  EXPECT_EQ(it.find("PACKING")->text(), "1001");
  ASSERT_EQ(it.entries.size(), 3u);
  for (const V3Entry &e : it.entries) {
    EXPECT_GE(e.offset, f.end);
    EXPECT_GT(e.size, 0u);
  }
  EXPECT_EQ(m.record()->dirSize, static_cast<int>(f.end));
}

TEST(Movi3, AudioWidthIsStoredInBytes) {
  Movie m;
  m.add_audio(16, 8000.0, 1);
  m.add_image(4, 4, "JPEG");
  ASSERT_EQ(mvSetTitle(m.id, "w"), 0);
  ASSERT_EQ(mvWrite(m.id), 0);
  const V3File f = walk_v3(whole_file(m.fd));
  ASSERT_EQ(f.audio.size(), 1u);
  EXPECT_EQ(f.audio[0].find("SAMPLE_WIDTH")->text(), "2");
  EXPECT_EQ(f.audio[0].find("NUM_CHANNELS")->text(), "1");
  EXPECT_EQ(f.audio[0].find("COMPRESSION")->text(), "100");
  EXPECT_EQ(f.audio[0].find("AUDIO_FORMAT")->text(), "401");
}

// A crafted file: the movie records, then tracks of the given records.
struct Crafted {
  Bytes movie;
  int movieCount = 0;
  Bytes audio, image;
  int audioCount = 0, imageCount = 0;
  bool hasAudio = false, hasImage = true;
  Bytes build() const {
    Bytes b = v3_header(static_cast<uint32_t>(movieCount));
    app(b, movie);
    if (hasAudio) {
      app32(b, 0);
      app32(b, static_cast<uint32_t>(audioCount));
      app32(b, 0);
      app(b, audio);
    }
    if (hasImage) {
      app32(b, 0);
      app32(b, static_cast<uint32_t>(imageCount));
      app32(b, 0);
      app(b, image);
    }
    return b;
  }
};

Crafted basic(bool audio, int extraMovie = 0) {
  Crafted c;
  v3_text(c.movie, "__NUM_A_TRACKS", audio ? "1" : "0");
  v3_text(c.movie, "__NUM_I_TRACKS", "1");
  c.movieCount = 2 + extraMovie;
  c.hasAudio = audio;
  v3_text(c.image, "__DIR_COUNT", "0");
  v3_text(c.image, "WIDTH", "8");
  v3_text(c.image, "HEIGHT", "8");
  v3_text(c.image, "FPS", "15.000000");
  v3_text(c.image, "COMPRESSION", "10");
  c.imageCount = 5;
  return c;
}

mvID open_bytes(const Bytes &b, int *fd) {
  *fd = memfd_with(b);
  mvID id = -1;
  if (mvOpenFD(*fd, &id) < 0)
    return -1;
  return id;
}

TEST(Movi3, CraftedFileDefaultsAndOlderNames) {
  Crafted c = basic(true);
  v3_record(c.movie, "MV_MAXFPS", v3_int(30));
  c.movieCount++;
  v3_text(c.audio, "__DIR_COUNT", "0");
  v3_text(c.audio, "SAMPLE_WIDTH", "3");
  v3_text(c.audio, "AUDIO_FORMAT", "402");
  v3_text(c.audio, "SAMPLE_RATE", "8000.000000");
  v3_record(c.audio, "MV_ANUM_CHANNELS", v3_int(2));
  c.audioCount = 5;
  // An older image track: its width as a 4-byte integer.
  c.image.clear();
  v3_text(c.image, "__DIR_COUNT", "0");
  v3_record(c.image, "MV_WIDTH", v3_int(320));
  v3_text(c.image, "HEIGHT", "240");
  v3_text(c.image, "FPS", "15.000000");
  v3_text(c.image, "COMPRESSION", "10");
  c.imageCount = 5;
  int fd = -1;
  const mvID id = open_bytes(c.build(), &fd);
  ASSERT_GT(id, 0) << mvGetErrno();
  EXPECT_EQ(mvGetFileFormat(id), MV_FORMAT_MOVI3);
  EXPECT_EQ(mvGetLoopMode(id), 0);
  EXPECT_EQ(dmParamsGetElemType(mvGetParams(id), 0) != 0, true);
  EXPECT_EQ(mvGetOptimized(id), 0);
  EXPECT_FALSE(dmParamsIsPresent(mvGetParams(id), "MV_MAXFPS"));
  EXPECT_EQ(__mvUP_Present("MV_MAXFPS"), 0);
  mvID a = -1, i = -1;
  ASSERT_EQ(mvFindTrackByMedium(id, DM_AUDIO, &a), 0);
  ASSERT_EQ(mvFindTrackByMedium(id, DM_IMAGE, &i), 0);
  EXPECT_EQ(mvGetAudioWidth(a), 3);
  EXPECT_EQ(mvGetAudioChannels(a), 2);  // a 16-character older name
  EXPECT_EQ(mvGetImageWidth(i), 320);
  EXPECT_STREQ(mvGetImageCompression(i), "JPEG");
  EXPECT_EQ(mvClose(id), 0);
  close(fd);
}

TEST(Movi3, WidthTwoBytesReadsSixteenAndUnknownCompressionStays) {
  Crafted c = basic(true);
  v3_text(c.audio, "__DIR_COUNT", "0");
  v3_text(c.audio, "SAMPLE_WIDTH", "2");
  v3_text(c.audio, "SAMPLE_RATE", "8000.000000");
  v3_text(c.audio, "NUM_CHANNELS", "1");
  c.audioCount = 4;
  int fd = -1;
  mvID id = open_bytes(c.build(), &fd);
  ASSERT_GT(id, 0) << mvGetErrno();
  mvID a = -1;
  ASSERT_EQ(mvFindTrackByMedium(id, DM_AUDIO, &a), 0);
  EXPECT_EQ(mvGetAudioWidth(a), 16);
  EXPECT_STREQ(mvGetAudioCompression(a), DM_AUDIO_UNCOMPRESSED);
  EXPECT_EQ(mvGetAudioFormat(a), DM_AUDIO_TWOS_COMPLEMENT);
  mvClose(id);
  close(fd);
  // "HDCC" has no code: the text stays, and no track of it can be made.
  Crafted h = basic(false);
  h.image.clear();
  v3_text(h.image, "__DIR_COUNT", "0");
  v3_text(h.image, "WIDTH", "8");
  v3_text(h.image, "HEIGHT", "8");
  v3_text(h.image, "FPS", "15.000000");
  v3_text(h.image, "COMPRESSION", "HDCC");
  id = open_bytes(h.build(), &fd);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IMAGE_PARAMS);
  close(fd);
}

TEST(Movi3, NoTrackCountsIsNotAMovie) {
  Crafted c = basic(false);
  c.movie.clear();
  v3_text(c.movie, "TITLE", "t");
  c.movieCount = 1;
  int fd = -1;
  EXPECT_EQ(open_bytes(c.build(), &fd), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  close(fd);
}

TEST(Movi3, FrameInTheWayOfTheDirectoryMovesToTheEnd) {
  // A file whose one frame lies right after its small directory block.
  Crafted c = basic(false);
  c.image.clear();
  v3_text(c.image, "__DIR_COUNT", "1");
  v3_text(c.image, "WIDTH", "2");
  v3_text(c.image, "HEIGHT", "2");
  v3_text(c.image, "FPS", "15.000000");
  v3_text(c.image, "COMPRESSION", "2");
  c.imageCount = 5;
  Bytes b = c.build();
  const uint32_t frameAt = static_cast<uint32_t>(b.size() + 16);
  app32(b, frameAt);
  app32(b, 16);
  app32(b, 0);
  app32(b, 0);
  const Bytes frame = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  app(b, frame);
  int fd = -1;
  const mvID id = open_bytes(b, &fd);
  ASSERT_GT(id, 0) << mvGetErrno();
  // A long title makes the block far larger than the frame's offset.
  ASSERT_EQ(mvSetTitle(id, std::string(300, 't').c_str()), 0);
  ASSERT_EQ(mvClose(id), 0);
  const Bytes after = whole_file(fd);
  const V3File f = walk_v3(after);
  ASSERT_EQ(f.image.size(), 1u);
  ASSERT_EQ(f.image[0].entries.size(), 1u);
  const V3Entry &e = f.image[0].entries[0];
  EXPECT_GE(e.offset, f.end);
  EXPECT_NE(e.offset, frameAt);
  EXPECT_EQ(e.size, 16u);
  EXPECT_EQ(Bytes(after.begin() + e.offset, after.begin() + e.offset + 16), frame);
  close(fd);
}
