// Tests of gettxt: with no catalogues installed every id gives its default.
#include <gtest/gtest.h>

#include "platform/catalogue/gettxt.hpp"

namespace {

struct Lookup {
  const char *id;
  const char *dflt;
  const char *text;
};

class GettxtTest : public ::testing::TestWithParam<Lookup> {};

TEST_P(GettxtTest, GivesTheDefaultText) {
  EXPECT_STREQ(gettxt(GetParam().id, GetParam().dflt), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, GettxtTest,
    ::testing::Values(Lookup{"uxqeldesktop:12", "Open", "Open"}, Lookup{"mycat:0", "", ""},
                      Lookup{"mycat:99999", "Print", "Print"}, Lookup{"", "x", "x"},
                      Lookup{"no-number", "y", "y"}, Lookup{nullptr, "z", "z"},
                      Lookup{"uxqeldesktop:1", nullptr, ""}));

TEST(Gettxt, ReturnsTheCallersDefaultItself) {
  const char *d = "Default";
  EXPECT_EQ(gettxt("cat:1", d), d);
}

}  // namespace
