// Tests of glob patterns, directory tests and the Macintosh ancillary file.
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pictor/fileicon_records.hpp"
#include "tests/pictor/pictor_test_tools.hpp"

using namespace pictor_test;

namespace {

struct GlobCase {
  const char *name;
  const char *pattern;
  int match;
};

class GlobTest : public ::testing::TestWithParam<GlobCase> {};

TEST_P(GlobTest, Matches) {
  EXPECT_EQ(GlobMatch(GetParam().name, GetParam().pattern), GetParam().match)
      << GetParam().name << " vs " << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, GlobTest,
    ::testing::Values(
        GlobCase{"core", "*", 1}, GlobCase{"core", "c*e", 1}, GlobCase{"core", "c?r", 0},
        GlobCase{"", "*", 1}, GlobCase{"", "?", 0}, GlobCase{"bx", "[a-c]x", 1},
        GlobCase{"dx", "[a-c]x", 0}, GlobCase{"-", "[-a]", 1}, GlobCase{"-", "[a-]", 1},
        GlobCase{"a", "[]", 0}, GlobCase{"]", "[]]", 0}, GlobCase{"a", "[a", 0},
        GlobCase{"a", "[a\\", 0}, GlobCase{"*", "\\*", 1}, GlobCase{"a", "\\*", 0},
        GlobCase{"a", "a\\", 0}, GlobCase{"a.b/c", "*", 1}, GlobCase{".x", "*x", 1},
        GlobCase{"\\", "[\\]]", 1}, GlobCase{"]", "[\\]]", 1}, GlobCase{"Core", "core", 0},
        GlobCase{"abc", "a*c*", 1}, GlobCase{"abc", "a**c", 1}, GlobCase{"ab", "a?c", 0},
        // brace groups
        GlobCase{"a.c", "*.{c,h}", 1}, GlobCase{"a.h", "*.{c,h}", 1}, GlobCase{"a.o", "*.{c,h}", 0},
        GlobCase{"ab", "{a,b}{a,b}", 1}, GlobCase{"axyz", "a{x{y,z},q}z", 1},
        GlobCase{"axz", "a{x{y,z},q}z", 0}, GlobCase{"aqz", "a{x{y,z},q}z", 1},
        GlobCase{"a", "{,a}a", 1}, GlobCase{"x,y", "x,y", 1}, GlobCase{"a", "{a", 0},
        GlobCase{"a]", "{a]}", 0}, GlobCase{"a", "{[a]}", 1}, GlobCase{"}", "}", 1},
        GlobCase{",", "{[,]}", 1}, GlobCase{"ab", "{a*,c}b", 1}));

TEST(GlobEnds, StarRunsDoNotBacktrackExponentially) {
  std::string name(60, 'a');
  EXPECT_EQ(GlobMatch(name.c_str(), "*a*a*a*a*a*a*a*a*b"), 0);
  EXPECT_EQ(GlobMatch((name + "b").c_str(), "*a*a*a*a*a*a*a*a*b"), 1);
  std::string braces;
  for (int i = 0; i < 30; ++i) braces += "{a,a*}";
  EXPECT_EQ(GlobMatch(name.c_str(), (braces + "b").c_str()), 0);
}

TEST(GlobEnds, RandomBracePatternsEnd) {
  std::mt19937 rng(1234);
  const char alphabet[] = "ab*?{},[]\\-";
  for (int n = 0; n < 2000; ++n) {
    std::string p, s;
    int pl = (int)(rng() % 24), sl = (int)(rng() % 16);
    for (int i = 0; i < pl; ++i) p += alphabet[rng() % (sizeof alphabet - 1)];
    for (int i = 0; i < sl; ++i) s += "ab,-"[rng() % 4];
    int r = GlobMatch(s.c_str(), p.c_str());
    EXPECT_TRUE(r == 0 || r == 1);
  }
}

TEST(WildChars, Set) {
  for (const char *w : {"a?", "*", "[", "]", "{", "}", "(", ")", "+"}) EXPECT_NE(hasWildChars(w), 0) << w;
  EXPECT_EQ(hasWildChars("plain.name"), 0);
  EXPECT_EQ(hasWildChars(nullptr), 0);
}

// Runs f in a child that gives up root first (root ignores permissions).
template <class F>
int in_unprivileged_child(F f) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(f());
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 99;
}

class DirTest : public ::testing::Test {
protected:
  TempDir dir;
};

TEST_F(DirTest, PlainNamesAreStattedPatternsRead) {
  dir.write("hello.c", "x");
  const char *d = dir.path().c_str();
  EXPECT_EQ(_fiDirHasFile(d, "hello.c"), 1);
  EXPECT_EQ(_fiDirHasFile(d, "other.c"), 0);
  EXPECT_EQ(_fiDirHasFile(d, "*.c"), 1);
  EXPECT_EQ(_fiDirHasFile(d, "*.h"), 0);
  EXPECT_EQ(_fiDirHasFile(d, ".?"), 1);  // "." and ".." are entries too
  EXPECT_EQ(_fiDirHasFile(d, ""), 0);
  EXPECT_EQ(_fiDirHasFile(nullptr, "x"), 0);
  EXPECT_EQ(_fiDirHasFile((dir.path() + "/none").c_str(), "*"), 0);
  EXPECT_EQ(_fiDirHasFile(std::string(1100, 'd').c_str(), "x"), 0);
}

TEST_F(DirTest, SearchOnlyDirectoryFindsNamesNotPatterns) {
  std::string sub = dir.path() + "/search";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  dir.write("search/file.c", "x");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(sub.c_str(), 0111), 0);
  int r = in_unprivileged_child([&] {
    return _fiDirHasFile(sub.c_str(), "file.c") * 2 + _fiDirHasFile(sub.c_str(), "*.c");
  });
  chmod(sub.c_str(), 0755);
  EXPECT_EQ(r, 2);
}

std::string ai_record(const std::string &name, const char *type, const char *creator,
                      int version = kAiVersion) {
  std::string r(kAiRecordSize, '\x5a');
  std::memcpy(&r[8], type, 4);
  std::memcpy(&r[12], creator, 4);
  set32(r, 48, (uint32_t)version);
  std::memset(&r[254], 0, 46);
  std::memcpy(&r[254], name.data(), std::min<size_t>(name.size(), 46));
  return r;
}

class AncillaryTest : public ::testing::Test {
protected:
  std::string type_of(const std::string &base) {
    char out[5];
    MacType(base.c_str(), (dir.path() + "/" + base).c_str(), out);
    return out;
  }
  std::string creator_of(const std::string &base) {
    char out[5];
    MacCreator(base.c_str(), (dir.path() + "/" + base).c_str(), out);
    return out;
  }
  TempDir dir;
};

TEST_F(AncillaryTest, RecordsGiveTypeAndCreator) {
  dir.write(".HSancillary", ai_record("one", "TEXT", "ttxt") + ai_record("two", "APPL", "MSWD") +
                                ai_record(std::string(46, 'n'), "LONG", "long"));
  EXPECT_EQ(type_of("two"), "APPL");
  EXPECT_EQ(creator_of("two"), "MSWD");
  EXPECT_EQ(type_of("one"), "TEXT");
  EXPECT_EQ(type_of("three"), "????");
  EXPECT_EQ(type_of(std::string(46, 'n')), "LONG");  // a name filling its field
  EXPECT_EQ(type_of(std::string(47, 'n')), "????");
}

TEST_F(AncillaryTest, WrongVersionStopsTheSearch) {
  dir.write(".HSancillary", ai_record("a", "AAAA", "aaaa") + ai_record("b", "BBBB", "bbbb", 8140) +
                                ai_record("c", "CCCC", "cccc"));
  ::testing::internal::CaptureStderr();
  std::string t = type_of("c");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(t, "????");
  EXPECT_EQ(err, "MacTypeCreator:read ai: wrong version: 8140, sb 8139\n");
}

TEST_F(AncillaryTest, ShortRecordAndMissingFileGiveQuestionMarks) {
  EXPECT_EQ(type_of("a"), "????");
  dir.write(".HSancillary", ai_record("a", "AAAA", "aaaa").substr(0, 299));
  EXPECT_EQ(type_of("a"), "????");
  char out[5];
  MacType("a", "a", out);  // no folder in the path: ".HSancillary" here
  EXPECT_STREQ(out, "????");
}

TEST_F(AncillaryTest, ReadOnlyAncillaryGivesQuestionMarks) {
  std::string p = dir.write(".HSancillary", ai_record("a", "AAAA", "aaaa"));
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(p.c_str(), 0444), 0);
  std::string base = dir.path() + "/a";
  int r = in_unprivileged_child([&] {
    char out[5];
    MacType("a", base.c_str(), out);
    return std::strcmp(out, "????") == 0 ? 0 : 1;
  });
  EXPECT_EQ(r, 0);
}

TEST_F(AncillaryTest, RewriteReplacesTheRecordJustRead) {
  std::string p = dir.write(".HSancillary", ai_record("a", "AAAA", "aaaa") + ai_record("b", "BBBB", "bbbb"));
  int fd = open(p.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  unsigned char rec[kAiRecordSize];
  ASSERT_NE(readai(fd, rec), nullptr);
  ASSERT_NE(readai(fd, rec), nullptr);
  std::memcpy(rec + 8, "ZZZZ", 4);
  EXPECT_EQ(rewriteai(fd, rec), 0);
  close(fd);
  EXPECT_EQ(type_of("b"), "ZZZZ");
  EXPECT_EQ(type_of("a"), "AAAA");
  int rd = open(p.c_str(), O_RDONLY);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(rewriteai(rd, rec), -1);  // at offset 0 the seek back fails
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string("MacTypeCreator: rewriteai seek: ") + std::strerror(EINVAL) + "\n");
  close(rd);
}

}  // namespace
