// ResourceFile: lookups with the "default" fallback, booleans, value types,
// long names, the merge into the display's database.
#include "tests/vistal/vistal_fixture.hpp"

#include "vistal/ResourceFile.hpp"

using vistal_test::VistalTest;

namespace {

class ResourcesTest : public VistalTest {};

TEST_F(ResourcesTest, TargetNameThenDefault) {
  std::string path = file("rc", "image_gif.viewer: gif.so\ndefault.viewer: any.so\n");
  ResourceFile rf(path.c_str(), nullptr, 0);
  EXPECT_STREQ(rf.getValue("image/gif", "viewer"), "gif.so");
  EXPECT_STREQ(rf.getValue("image/png", "viewer"), "any.so");
  EXPECT_STREQ(rf.getValue("image_gif.viewer"), "gif.so");
  EXPECT_EQ(rf.getValue("image/gif", "copyFile"), nullptr);
  EXPECT_EQ(rf.getValue(nullptr, "viewer"), nullptr);
  EXPECT_EQ(rf.getValue("image/gif", nullptr), nullptr);
}

TEST_F(ResourcesTest, LongNamesAreCutTo255) {
  std::string name(300, 'n');
  std::string path = file("rc", std::string(255, 'n') + ".viewer: cut.so\n");
  ResourceFile rf(path.c_str(), nullptr, 0);
  EXPECT_STREQ(rf.getValue(name.c_str(), "viewer"), "cut.so");
}

struct BoolCase {
  const char *value;  // null: not set
  const char *fallback;
  int expected;
};

class BooleanTest : public VistalTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BooleanTest, Values) {
  std::string text;
  if (GetParam().value) text += std::string("t.viewAsFile: ") + GetParam().value + "\n";
  if (GetParam().fallback) text += std::string("default.viewAsFile: ") + GetParam().fallback + "\n";
  ResourceFile rf(file("rc", text).c_str(), nullptr, 0);
  EXPECT_EQ(rf.getBoolean("t", "viewAsFile"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vs, BooleanTest,
    ::testing::Values(BoolCase{"ON", "false", 1}, BoolCase{"True", nullptr, 1},
                      BoolCase{"1", nullptr, 1}, BoolCase{"yes", "true", 0},
                      BoolCase{"off", "true", 0}, BoolCase{nullptr, "on", 1},
                      BoolCase{nullptr, nullptr, 0}, BoolCase{"10", nullptr, 0}));

TEST_F(ResourcesTest, ValueOfAnotherTypeCountsAsMissing) {
  put("typed_t.viewer", "own.so");
  put("default.viewer", "fallback.so");
  unset("typed_t.viewer");  // now of type "Cleared"
  ResourceFile rf(nullptr, dpy, 0);
  EXPECT_STREQ(rf.getValue("typed/t", "viewer"), "fallback.so");
  put("typed_b.copyFile", "on");
  unset("typed_b.copyFile");
  put("default.copyFile", "on");
  EXPECT_EQ(rf.getBoolean("typed/b", "copyFile"), 1);
  unset("default.copyFile");
  unset("default.viewer");
}

TEST_F(ResourcesTest, UnreadableFileWithoutDisplayFindsNothing) {
  ResourceFile rf((tmp.path() + "/missing").c_str(), nullptr, 0);
  EXPECT_EQ(rf.getValue("default", "viewer"), nullptr);
  EXPECT_EQ(rf.getBoolean("x", "copyFile"), 0);
}

TEST_F(ResourcesTest, MergeKeepsTheDisplaysEntriesAndIsStableTheSecondTime) {
  put("mergeA.viewer", "application.so");
  std::string path = file("rc", "mergeA.viewer: file.so\nmergeB.viewer: fileB.so\n");
  ResourceFile first(path.c_str(), dpy, 0);
  EXPECT_STREQ(first.getValue("mergeA", "viewer"), "application.so");
  EXPECT_STREQ(first.getValue("mergeB", "viewer"), "fileB.so");
  // A changed file merged again adds nothing over what is there.
  file("rc", "mergeA.viewer: other.so\nmergeB.viewer: otherB.so\n");
  ResourceFile second(path.c_str(), dpy, 0);
  EXPECT_STREQ(second.getValue("mergeB", "viewer"), "fileB.so");
  EXPECT_STREQ(first.getValue("mergeA", "viewer"), "application.so");
}

}  // namespace
