// The digital-media parameter library: typed elements in insertion order,
// copies, the image and audio descriptions and frame sizes.
#include "glossel/movie/dmedia.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

class List : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dmParamsCreate(&a_), DM_SUCCESS);
    ASSERT_EQ(dmParamsCreate(&b_), DM_SUCCESS);
  }
  void TearDown() override {
    dmParamsDestroy(a_);
    dmParamsDestroy(b_);
  }
  // (name, type) of every element, in list order.
  static std::vector<std::pair<std::string, int>> elems(const dmParamList *l) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < dmParamsGetNumElems(l); ++i)
      out.emplace_back(dmParamsGetElem(l, i), dmParamsGetElemType(l, i));
    return out;
  }
  // One element of each type, in this order.
  void fill(dmParamList *l) {
    ASSERT_EQ(dmParamsSetInt(l, "W", -7), DM_SUCCESS);
    ASSERT_EQ(dmParamsSetEnum(l, "E", 1101), DM_SUCCESS);
    ASSERT_EQ(dmParamsSetString(l, "S", "a title"), DM_SUCCESS);
    ASSERT_EQ(dmParamsSetFloat(l, "F", 29.97), DM_SUCCESS);
  }
  using Elems = std::vector<std::pair<std::string, int>>;
  const Elems kFilled{{"W", DM_TYPE_INT}, {"E", DM_TYPE_ENUM}, {"S", DM_TYPE_STRING}, {"F", DM_TYPE_FLOAT}};
  dmParamList *a_ = nullptr;
  dmParamList *b_ = nullptr;
};

TEST_F(List, FourTypesRoundTripInOrder) {
  EXPECT_EQ(dmParamsGetNumElems(a_), 0);
  fill(a_);
  EXPECT_EQ(elems(a_), kFilled);
  EXPECT_EQ(dmParamsGetInt(a_, "W"), -7);
  EXPECT_EQ(dmParamsGetEnum(a_, "E"), 1101);
  EXPECT_STREQ(dmParamsGetString(a_, "S"), "a title");
  EXPECT_DOUBLE_EQ(dmParamsGetFloat(a_, "F"), 29.97);
  EXPECT_TRUE(dmParamsIsPresent(a_, "S"));
  EXPECT_FALSE(dmParamsIsPresent(a_, "s")) << "names are compared exactly";
  EXPECT_EQ(dmParamsGetElem(a_, 4), nullptr);
  EXPECT_EQ(dmParamsGetElem(a_, -1), nullptr);
  EXPECT_EQ(dmParamsGetElemType(a_, 4), 0);
}

TEST_F(List, NewValueKeepsItsPlaceAndTakesTheNewType) {
  fill(a_);
  ASSERT_EQ(dmParamsSetString(a_, "E", "now a string"), DM_SUCCESS);
  ASSERT_EQ(dmParamsSetFloat(a_, "W", 2.5), DM_SUCCESS);
  EXPECT_EQ(elems(a_), (Elems{{"W", DM_TYPE_FLOAT}, {"E", DM_TYPE_STRING}, {"S", DM_TYPE_STRING}, {"F", DM_TYPE_FLOAT}}));
  EXPECT_STREQ(dmParamsGetString(a_, "E"), "now a string");
  EXPECT_EQ(dmParamsGetEnum(a_, "E"), 0) << "a string is no integer";
  EXPECT_DOUBLE_EQ(dmParamsGetFloat(a_, "W"), 2.5);
}

TEST_F(List, IntegerGettersReadIntAndEnumOnly) {
  fill(a_);
  EXPECT_EQ(dmParamsGetInt(a_, "E"), 1101);
  EXPECT_EQ(dmParamsGetEnum(a_, "W"), -7);
  EXPECT_EQ(dmParamsGetInt(a_, "F"), 0);
  EXPECT_DOUBLE_EQ(dmParamsGetFloat(a_, "W"), 0.0);
  EXPECT_EQ(dmParamsGetString(a_, "W"), nullptr);
  EXPECT_EQ(dmParamsGetInt(a_, "absent"), 0);
}

TEST_F(List, CopiesKeepTypesAndOrder) {
  fill(a_);
  for (const char *name : {"F", "S", "E", "W"})
    ASSERT_EQ(dmParamsCopyElem(a_, name, b_), DM_SUCCESS) << name;
  EXPECT_EQ(elems(b_), (Elems{{"F", DM_TYPE_FLOAT}, {"S", DM_TYPE_STRING}, {"E", DM_TYPE_ENUM}, {"W", DM_TYPE_INT}}));
  EXPECT_STREQ(dmParamsGetString(b_, "S"), "a title");
  EXPECT_EQ(dmParamsGetEnum(b_, "E"), 1101);

  dmParamList *c = nullptr;
  ASSERT_EQ(dmParamsCreate(&c), DM_SUCCESS);
  ASSERT_EQ(dmParamsSetInt(c, "S", 5), DM_SUCCESS);  // replaced in place
  ASSERT_EQ(dmParamsCopyAllElems(a_, c), DM_SUCCESS);
  EXPECT_EQ(elems(c), (Elems{{"S", DM_TYPE_STRING}, {"W", DM_TYPE_INT}, {"E", DM_TYPE_ENUM}, {"F", DM_TYPE_FLOAT}}));
  EXPECT_DOUBLE_EQ(dmParamsGetFloat(c, "F"), 29.97);
  // The copy is the list's own: changing the source leaves it alone.
  ASSERT_EQ(dmParamsSetString(a_, "S", "changed"), DM_SUCCESS);
  EXPECT_STREQ(dmParamsGetString(c, "S"), "a title");
  EXPECT_EQ(dmParamsCopyAllElems(c, c), DM_SUCCESS);
  EXPECT_EQ(dmParamsGetNumElems(c), 4);
  dmParamsDestroy(c);
}

TEST_F(List, CopyingAnAbsentElementFails) {
  fill(a_);
  EXPECT_NE(dmParamsCopyElem(a_, "missing", b_), DM_SUCCESS);
  EXPECT_EQ(dmParamsGetNumElems(b_), 0);
}

TEST_F(List, ImageDefaults) {
  ASSERT_EQ(dmSetImageDefaults(a_, 320, 240, DM_PACKING_XRGB), DM_SUCCESS);
  EXPECT_EQ(elems(a_), (Elems{{DM_IMAGE_WIDTH, DM_TYPE_INT},
                              {DM_IMAGE_HEIGHT, DM_TYPE_INT},
                              {DM_IMAGE_PACKING, DM_TYPE_ENUM},
                              {DM_IMAGE_INTERLACING, DM_TYPE_ENUM},
                              {DM_IMAGE_ORIENTATION, DM_TYPE_ENUM}}));
  EXPECT_EQ(dmParamsGetInt(a_, DM_IMAGE_WIDTH), 320);
  EXPECT_EQ(dmParamsGetInt(a_, DM_IMAGE_HEIGHT), 240);
  EXPECT_EQ(dmParamsGetEnum(a_, DM_IMAGE_PACKING), 1090);
  EXPECT_EQ(dmParamsGetEnum(a_, DM_IMAGE_INTERLACING), 0);
  EXPECT_EQ(dmParamsGetEnum(a_, DM_IMAGE_ORIENTATION), 1101);
}

TEST_F(List, AudioDefaults) {
  ASSERT_EQ(dmSetAudioDefaults(a_, 16, 22050.0, 2), DM_SUCCESS);
  EXPECT_EQ(elems(a_), (Elems{{DM_AUDIO_WIDTH, DM_TYPE_INT},
                              {DM_AUDIO_RATE, DM_TYPE_FLOAT},
                              {DM_AUDIO_CHANNELS, DM_TYPE_INT},
                              {DM_AUDIO_FORMAT, DM_TYPE_ENUM},
                              {DM_AUDIO_COMPRESSION, DM_TYPE_STRING}}));
  EXPECT_EQ(dmParamsGetInt(a_, DM_AUDIO_WIDTH), 16);
  EXPECT_DOUBLE_EQ(dmParamsGetFloat(a_, DM_AUDIO_RATE), 22050.0);
  EXPECT_EQ(dmParamsGetInt(a_, DM_AUDIO_CHANNELS), 2);
  EXPECT_EQ(dmParamsGetEnum(a_, DM_AUDIO_FORMAT), 401);
  EXPECT_STREQ(dmParamsGetString(a_, DM_AUDIO_COMPRESSION), "Uncompressed Audio");
  EXPECT_EQ(dmAudioFrameSize(a_), 4u);
}

// (width, height, packing) -> bytes of one frame
class ImageFrameSize : public ::testing::TestWithParam<std::tuple<int, int, int, size_t>> {};

TEST_P(ImageFrameSize, FromTheList) {
  auto [w, h, packing, bytes] = GetParam();
  dmParamList *l = nullptr;
  ASSERT_EQ(dmParamsCreate(&l), DM_SUCCESS);
  ASSERT_EQ(dmSetImageDefaults(l, w, h, packing), DM_SUCCESS);
  EXPECT_EQ(dmImageFrameSize(l), bytes);
  dmParamsDestroy(l);
}

INSTANTIATE_TEST_SUITE_P(Packings, ImageFrameSize,
                         ::testing::Values(std::make_tuple(320, 240, 1001, size_t{307200}),
                                           std::make_tuple(320, 240, 1090, size_t{307200}),
                                           std::make_tuple(320, 240, 1005, size_t{76800}),
                                           std::make_tuple(320, 240, 1091, size_t{153600}),
                                           std::make_tuple(320, 240, 1002, size_t{0}),
                                           std::make_tuple(0, 240, 1001, size_t{0}),
                                           std::make_tuple(320, -1, 1001, size_t{0}),
                                           std::make_tuple(65536, 65536, 1001, size_t{17179869184ull})));

// (width in bits, channels) -> bytes of one sample frame
class AudioFrameSize : public ::testing::TestWithParam<std::tuple<int, int, size_t>> {};

TEST_P(AudioFrameSize, FromTheList) {
  auto [width, channels, bytes] = GetParam();
  dmParamList *l = nullptr;
  ASSERT_EQ(dmParamsCreate(&l), DM_SUCCESS);
  ASSERT_EQ(dmSetAudioDefaults(l, width, 44100.0, channels), DM_SUCCESS);
  EXPECT_EQ(dmAudioFrameSize(l), bytes);
  dmParamsDestroy(l);
}

INSTANTIATE_TEST_SUITE_P(Widths, AudioFrameSize,
                         ::testing::Values(std::make_tuple(16, 2, size_t{4}), std::make_tuple(8, 1, size_t{1}),
                                           std::make_tuple(12, 2, size_t{4}), std::make_tuple(24, 4, size_t{12}),
                                           std::make_tuple(1, 1, size_t{1}), std::make_tuple(0, 2, size_t{0}),
                                           std::make_tuple(16, 0, size_t{0}), std::make_tuple(-8, 2, size_t{0})));

TEST(NullList, NeverCrashes) {
  EXPECT_NE(dmParamsCreate(nullptr), DM_SUCCESS);
  dmParamsDestroy(nullptr);
  EXPECT_EQ(dmParamsIsPresent(nullptr, "W"), 0);
  EXPECT_EQ(dmParamsGetInt(nullptr, "W"), 0);
  EXPECT_EQ(dmParamsGetEnum(nullptr, "W"), 0);
  EXPECT_EQ(dmParamsGetString(nullptr, "W"), nullptr);
  EXPECT_EQ(dmParamsGetFloat(nullptr, "W"), 0.0);
  EXPECT_NE(dmParamsSetInt(nullptr, "W", 1), DM_SUCCESS);
  EXPECT_NE(dmParamsSetEnum(nullptr, "W", 1), DM_SUCCESS);
  EXPECT_NE(dmParamsSetString(nullptr, "W", "x"), DM_SUCCESS);
  EXPECT_NE(dmParamsSetFloat(nullptr, "W", 1.0), DM_SUCCESS);
  EXPECT_EQ(dmParamsGetNumElems(nullptr), 0);
  EXPECT_EQ(dmParamsGetElem(nullptr, 0), nullptr);
  EXPECT_EQ(dmParamsGetElemType(nullptr, 0), 0);
  EXPECT_NE(dmParamsCopyElem(nullptr, "W", nullptr), DM_SUCCESS);
  EXPECT_NE(dmParamsCopyAllElems(nullptr, nullptr), DM_SUCCESS);
  EXPECT_NE(dmSetImageDefaults(nullptr, 1, 1, 1001), DM_SUCCESS);
  EXPECT_NE(dmSetAudioDefaults(nullptr, 16, 8000.0, 1), DM_SUCCESS);
  EXPECT_EQ(dmImageFrameSize(nullptr), 0u);
  EXPECT_EQ(dmAudioFrameSize(nullptr), 0u);

  dmParamList *l = nullptr;
  ASSERT_EQ(dmParamsCreate(&l), DM_SUCCESS);
  EXPECT_NE(dmParamsCopyElem(l, "W", nullptr), DM_SUCCESS);
  EXPECT_NE(dmParamsCopyAllElems(l, nullptr), DM_SUCCESS);
  EXPECT_NE(dmParamsCopyAllElems(nullptr, l), DM_SUCCESS);
  EXPECT_NE(dmParamsSetInt(l, nullptr, 1), DM_SUCCESS);
  EXPECT_NE(dmParamsSetString(l, "S", nullptr), DM_SUCCESS);
  EXPECT_EQ(dmParamsIsPresent(l, nullptr), 0);
  EXPECT_EQ(dmParamsGetNumElems(l), 0);
  dmParamsDestroy(l);
}

}  // namespace
