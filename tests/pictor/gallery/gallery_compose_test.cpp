// gallery_compose_test.cpp: composeGalleryFile, the image path of a type's
// "ImageIcon" value for a typed path, as a table of cases.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "pictor/gallery/gallery_internal.hpp"
#include "tests/pictor/pictor_test_tools.hpp"

namespace {

// "$DIR" is a scratch folder, "$FILE" a regular file in it, "$CWD" the
// working directory; "#N" adds 'x's until the text reaches N characters,
// where a relative value at the start counts as joined to "$DIR/".
struct ComposeCase {
  const char *name;
  const char *value;
  const char *path;  // NULL: a NULL path
  const char *expected;
};

void PrintTo(const ComposeCase &c, std::ostream *os) { *os << c.name; }

class Compose : public ::testing::TestWithParam<ComposeCase> {
protected:
  void SetUp() override {
    dir.write("photo.jpg", "not a picture");
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    cwd = buf;
  }
  std::string expand(std::string s) const {
    std::string out;
    for (size_t i = 0; i < s.size();) {
      if (s.compare(i, 4, "$DIR") == 0) {
        out += dir.path();
        i += 4;
      } else if (s.compare(i, 5, "$FILE") == 0) {
        out += dir.path() + "/photo.jpg";
        i += 5;
      } else if (s.compare(i, 4, "$CWD") == 0) {
        out += cwd;
        i += 4;
      } else if (s[i] == '#') {
        size_t n = 0, j = i + 1;
        while (j < s.size() && isdigit(static_cast<unsigned char>(s[j]))) n = n * 10 + size_t(s[j++] - '0');
        const size_t have = out.empty() ? dir.path().size() + 1 : out.size();
        out += std::string(n > have ? n - have : 0, 'x');
        i = j;
      } else {
        out += s[i++];
      }
    }
    return out;
  }
  pictor_test::TempDir dir;
  std::string cwd;
};

TEST_P(Compose, JoinsValueAndPath) {
  const ComposeCase &c = GetParam();
  const std::string value = expand(c.value);
  const std::string path = c.path ? expand(c.path) : std::string();
  EXPECT_EQ(pictor_gallery::composeGalleryFile(value.c_str(), c.path ? path.c_str() : nullptr),
            expand(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Compose,
    ::testing::Values(
        ComposeCase{"Directory", "overview.tif", "$DIR", "$DIR/overview.tif"},
        ComposeCase{"RegularFile", "overview.tif", "$FILE", "$CWD/overview.tif"},
        ComposeCase{"AbsoluteValue", "/photos/pic.png", "$DIR", "/photos/pic.png"},
        ComposeCase{"NullPath", "overview.tif", nullptr, "overview.tif"},
        ComposeCase{"EmptyPath", "overview.tif", "", "overview.tif"},
        ComposeCase{"MissingPath", "overview.tif", "$DIR/gone", "$DIR/gone"},
        ComposeCase{"Joined1023", "#1023", "$DIR", "$DIR/#1023"},
        ComposeCase{"Joined1024", "#1024", "$DIR", ""},
        ComposeCase{"Absolute1023", "/#1023", "$DIR", "/#1023"},
        ComposeCase{"Absolute1024", "/#1024", "$DIR", ""}),
    [](const ::testing::TestParamInfo<ComposeCase> &i) { return std::string(i.param.name); });

// A working directory that no longer exists cannot be read: the path.
TEST(ComposeWithoutWorkingDirectory, GivesThePath) {
  pictor_test::TempDir dir;
  const std::string file = dir.write("photo.jpg", "x");
  int here = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(here, 0);
  const std::string gone = dir.path() + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  const std::string got = pictor_gallery::composeGalleryFile("overview.tif", file.c_str());
  ASSERT_EQ(fchdir(here), 0);
  close(here);
  EXPECT_EQ(got, file);
}

}  // namespace
