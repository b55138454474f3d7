// The detail text: cut to the buffer.
#include "glossel/movie/error_state.hpp"
#include "glossel/movie/movie.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorDetail, ShortTextIsCopied) {
  glossel_movie::set_error_detail("TITLE");
  EXPECT_STREQ(__mvErrorDetail, "TITLE");
}

TEST(ErrorDetail, LongTextIsCutTo127Characters) {
  std::string longer(300, 'n');
  longer[126] = 'x';
  longer[127] = 'y';
  glossel_movie::set_error_detail(longer.c_str());
  EXPECT_EQ(std::string(__mvErrorDetail), longer.substr(0, 127));
  EXPECT_EQ(__mvErrorDetail[127], '\0');
}

}  // namespace
