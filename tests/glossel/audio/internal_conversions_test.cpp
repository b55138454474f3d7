// The rate and gain conversions and the default handler (internal names).
#include "glossel/audio/conversions.hpp"
#include "glossel/audio/error_report.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

class RateToCode : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RateToCode, NearestRow) { EXPECT_EQ(_ALratetocode(GetParam().first), GetParam().second); }

INSTANTIATE_TEST_SUITE_P(Rates, RateToCode,
                         ::testing::Values(std::make_pair(48000, 0), std::make_pair(46050, 4), std::make_pair(46051, 0),
                                           std::make_pair(38050, 2), std::make_pair(16000, 32),
                                           std::make_pair(15500, 18), std::make_pair(15350, 36),
                                           std::make_pair(11025, 52), std::make_pair(3837, 118),
                                           std::make_pair(100000, 0), std::make_pair(3000, 126)));

TEST(Tables, RateTableGroups) {
  ASSERT_EQ(_ALrate_table_size, 48);
  for (int row = 0; row < 48; ++row)
    EXPECT_EQ(_ALrate_table[row][2], row < 32 ? 0 : 1) << row;
  for (int row = 1; row < 32; ++row)
    EXPECT_LE(_ALrate_table[row][1], _ALrate_table[row - 1][1]) << "the first group descends";
}

TEST(Tables, AttenuationWordsAreDistinct) {
  EXPECT_EQ(_AL_atten_table[0], 0x7FFFFF);
  for (int i = 1; i < 256; ++i)
    EXPECT_EQ(_AL_atten_table[i], (255 - i) * 32767) << i;
}

TEST(Conversions, CodesToRatesAndFlags) {
  const int special[][2] = {{12, -2}, {28, -3}, {44, -4}, {60, -5}, {92, -6}, {14, -7}, {1, -1}, {-1, -8}, {-2, -9}, {-3, -10}};
  for (const auto &s : special)
    EXPECT_EQ(_ALcodetorate(s[0]), s[1]) << s[0];
  EXPECT_EQ(_ALcodetorate(0), 48000);
  EXPECT_EQ(_ALcodetorate(52), 11025);
  EXPECT_EQ(_ALcodetorate(126), 4000);
  EXPECT_EQ(_ALcodetorate(7), 0) << "no such code";
  EXPECT_EQ(_ALcodetoflag(12), 1);
  EXPECT_EQ(_ALcodetoflag(0), 0);
  EXPECT_EQ(_ALcodetoflag(1), 0);
  EXPECT_EQ(_ALcodetoflag(7), 0);
}

TEST(Conversions, Gains) {
  EXPECT_EQ(_ALgaintoatten(300), 0);
  EXPECT_EQ(_ALgaintoatten(-5), 8388607);
  EXPECT_EQ(_ALgaintoatten(1), 254 * 32767);
  EXPECT_EQ(_ALattentogain(32767), 254);
  for (int g = 0; g < 256; ++g)
    EXPECT_EQ(_ALattentogain(_ALgaintoatten(g)), g) << g;
  // Words in no entry: the nearest entry.
  EXPECT_EQ(_ALattentogain(16383), 255);
  EXPECT_EQ(_ALattentogain(16384), 254);
  EXPECT_EQ(_ALattentogain(-100), 255);
  EXPECT_EQ(_ALattentogain(0x7FFFFFFF), 0);
}

TEST(Handler, FirstInstalledIsTheDefault) {
  EXPECT_EXIT(std::exit(ALseterrorhandler(nullptr) == _ALdefaulthandler ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
