// Movie and track parameters: defaults, validation, copying, user
// parameters and the typed getters and setters.
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace movie_test;

namespace {

TEST(MovieParams, DefaultsAreExactlyTheFourParameters) {
  Params p;
  ASSERT_EQ(mvSetMovieDefaults(p, 2), 0);
  ASSERT_EQ(dmParamsGetNumElems(p), 4);
  const struct {
    const char *name;
    int type;
    int value;
  } want[] = {{"FILE_FORMAT", DM_TYPE_ENUM, 2},
              {"LOOP_LIMIT", DM_TYPE_INT, 0},
              {"LOOP_MODE", DM_TYPE_ENUM, 0},
              {"OPTIMIZED", DM_TYPE_INT, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(dmParamsGetElem(p, i), want[i].name);
    EXPECT_EQ(dmParamsGetElemType(p, i), want[i].type);
    EXPECT_EQ(dmParamsGetInt(p, want[i].name), want[i].value);
  }
  EXPECT_EQ(mvSetMovieDefaults(nullptr, 2), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_NO_MEMORY);
}

TEST(MovieParams, BadLoopValuesChangeNothing) {
  Movie m;
  ASSERT_EQ(mvSetLoopMode(m.id, 2), 0);
  EXPECT_EQ(mvSetLoopMode(m.id, 3), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_MOVIE_PARAMS);
  EXPECT_EQ(mvGetLoopMode(m.id), 2);
  ASSERT_EQ(mvSetLoopLimit(m.id, 5), 0);
  EXPECT_EQ(mvSetLoopLimit(m.id, -1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_MOVIE_PARAMS);
  EXPECT_EQ(mvGetLoopLimit(m.id), 5);
}

TEST(MovieParams, WrongTypeStopsTheCopyAtThatParameter) {
  Movie m;
  Params p;
  dmParamsSetEnum(p, MV_FILE_FORMAT, 2);
  dmParamsSetEnum(p, MV_LOOP_MODE, 1);
  dmParamsSetInt(p, MV_TITLE, 7);
  dmParamsSetString(p, MV_COMMENT, "not reached");
  std::strcpy(__mvErrorDetail, "before");
  EXPECT_EQ(mvSetParams(m.id, p, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_PARAM_TYPE);
  EXPECT_STREQ(__mvErrorDetail, "TITLE");
  EXPECT_EQ(mvGetFileFormat(m.id), 2);
  EXPECT_EQ(mvGetLoopMode(m.id), 1);
  EXPECT_EQ(mvGetTitle(m.id), nullptr);
  EXPECT_EQ(mvGetComment(m.id), nullptr);
}

TEST(MovieParams, UserParametersAreKeptOnlyOnceRegistered) {
  Movie m;
  const char *name = "MOVIE_PARAMS_TEST_NOTE";
  Params p;
  dmParamsSetString(p, name, "hello");
  ASSERT_EQ(mvSetParams(m.id, p, nullptr), 0);
  EXPECT_FALSE(dmParamsIsPresent(mvGetParams(m.id), name));
  ASSERT_EQ(mvAddUserParam(name), 0);
  ASSERT_EQ(mvAddUserParam(name), 0);
  int registered = 0;
  for (const mvUserParamNode *n = theDummyEntry->next; n; n = n->next)
    registered += std::strcmp(n->name, name) == 0;
  EXPECT_EQ(registered, 1);
  Params accepted;
  ASSERT_EQ(mvSetParams(m.id, p, accepted), 0);
  EXPECT_STREQ(dmParamsGetString(mvGetParams(m.id), name), "hello");
  EXPECT_STREQ(dmParamsGetString(accepted, name), "hello");
  Params bad;
  dmParamsSetInt(bad, name, 3);
  EXPECT_EQ(mvSetParams(m.id, bad, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_USER_PARAM_TYPE);
  EXPECT_STREQ(__mvErrorDetail, name);
}

TEST(MovieParams, DefaultVolumeOnAnImageTrackOnlyDirtiesTheMovie) {
  Movie m;
  const mvID image = m.add_image(4, 4, "Uncompressed Video");
  ASSERT_EQ(mvWrite(m.id), 0);
  ASSERT_EQ(m.record()->dirty, 0);
  dmParamList *list = mvGetParams(image);
  const int before = dmParamsGetNumElems(list);
  ASSERT_EQ(mvSetDefaultVol(image, 0.5), 0);
  EXPECT_EQ(dmParamsGetNumElems(list), before);
  EXPECT_FALSE(dmParamsIsPresent(list, MV_DEFAULT_VOL));
  EXPECT_EQ(m.record()->dirty, 1);
}

TEST(MovieParams, TypedSettersAndGettersRoundTrip) {
  Movie m;
  const mvID audio = m.add_audio(16, 22050.0, 2);
  const mvID image = m.add_image(8, 4, "Uncompressed Video", DM_PACKING_XRGB, 12.5);
  ASSERT_EQ(mvSetTitle(m.id, "A title"), 0);
  ASSERT_EQ(mvSetComment(m.id, "A comment"), 0);
  ASSERT_EQ(mvSetTrackSMPTEStart(audio, "01:00:00:00"), 0);
  ASSERT_EQ(mvSetTrackSMPTEStart(image, "02:00:00:00"), 0);
  ASSERT_EQ(mvSetDefaultVol(audio, 0.25), 0);
  ASSERT_EQ(mvSetImageRate(image, 24.0), 0);
  EXPECT_STREQ(mvGetTitle(m.id), "A title");
  EXPECT_STREQ(mvGetComment(m.id), "A comment");
  EXPECT_EQ(mvGetOptimized(m.id), 0);
  EXPECT_EQ(mvGetFileFormat(m.id), MV_FORMAT_MOVI3);
  EXPECT_STREQ(mvGetTrackSMPTEStart(audio), "01:00:00:00");
  EXPECT_STREQ(mvGetTrackSMPTEStart(image), "02:00:00:00");
  EXPECT_DOUBLE_EQ(mvGetDefaultVol(audio), 0.25);
  EXPECT_DOUBLE_EQ(mvGetImageRate(image), 24.0);
  EXPECT_EQ(mvGetTrackMedium(audio), DM_AUDIO);
  EXPECT_EQ(mvGetTrackMedium(image), DM_IMAGE);
  EXPECT_EQ(mvGetTrackLength(image), 0);
  EXPECT_EQ(mvGetImageWidth(image), 8);
  EXPECT_EQ(mvGetImageHeight(image), 4);
  EXPECT_STREQ(mvGetImageCompression(image), "Uncompressed Video");
  EXPECT_EQ(mvGetImageInterlacing(image), 0);
  EXPECT_EQ(mvGetImagePacking(image), DM_PACKING_XRGB);
  EXPECT_EQ(mvGetImageOrientation(image), DM_BOTTOM_TO_TOP);
  EXPECT_EQ(mvGetAudioFormat(audio), DM_AUDIO_TWOS_COMPLEMENT);
  EXPECT_EQ(mvGetAudioWidth(audio), 16);
  EXPECT_DOUBLE_EQ(mvGetAudioRate(audio), 22050.0);
  EXPECT_EQ(mvGetAudioChannels(audio), 2);
  EXPECT_STREQ(mvGetAudioCompression(audio), "Uncompressed Audio");
  // Image rates outside 0.25 .. 100 are refused.
  EXPECT_EQ(mvSetImageRate(image, 100.5), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_IMAGE_PARAMS);
  EXPECT_DOUBLE_EQ(mvGetImageRate(image), 24.0);
}

TEST(MovieParams, GettersOnADeadIdAnswerZero) {
  const mvID dead = 42;
  EXPECT_EQ(mvGetFileFormat(dead), 0);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  __mvSetErrno(0);
  EXPECT_EQ(mvGetTitle(dead), nullptr);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  __mvSetErrno(0);
  EXPECT_EQ(mvGetImageRate(dead), 0.0);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(mvSetTitle(dead, "x"), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
  EXPECT_EQ(mvGetTrackTotalLength(dead), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_ID);
}

TEST(MovieParams, TrackTotalLengthOfEachKind) {
  Movie m;
  const mvID audio = m.add_audio(8, 8000.0, 1);
  std::vector<unsigned char> samples(25, 1);
  ASSERT_EQ(mvInsertFrames(audio, 0, 25, 25, samples.data()), 0);
  EXPECT_EQ(mvGetTrackTotalLength(audio), 25);
  EXPECT_EQ(mvGetTrackTotalLength(m.id), 0);  // a movie's list has no TRACK_LENGTH
  dmParamsSetInt(mvGetParams(m.id), MV_TRACK_LENGTH, 9);
  EXPECT_EQ(mvGetTrackTotalLength(m.id), 9);
}

TEST(MovieParams, TrackParamsAcceptedOnCreation) {
  Movie m;
  Params p, accepted;
  audio_params(p, 16, 44100.0, 2);
  dmParamsSetString(p, MV_SMPTE_START, "00:00:01:00");
  dmParamsSetFloat(p, MV_DEFAULT_VOL, 0.75);
  dmParamsSetString(p, "UNREGISTERED_TRACK_NOTE", "dropped");
  mvID t = -1;
  ASSERT_EQ(mvAddTrack(m.id, DM_AUDIO, p, accepted, &t), 0);
  for (const char *name : {DM_AUDIO_WIDTH, DM_AUDIO_CHANNELS, DM_AUDIO_FORMAT, DM_AUDIO_RATE, DM_AUDIO_COMPRESSION,
                           MV_SMPTE_START, MV_DEFAULT_VOL}) {
    EXPECT_TRUE(dmParamsIsPresent(accepted, name)) << name;
    EXPECT_TRUE(dmParamsIsPresent(mvGetParams(t), name)) << name;
  }
  EXPECT_FALSE(dmParamsIsPresent(accepted, "UNREGISTERED_TRACK_NOTE"));
  EXPECT_EQ(dmParamsGetEnum(mvGetParams(t), DM_MEDIUM), DM_AUDIO);
  EXPECT_EQ(dmParamsGetInt(mvGetParams(t), MV_TRACK_LENGTH), 0);
}

}  // namespace
