// Ftr and FtrTargets: typing through libpictor and the target name of a
// type: its "targetType", its supertypes', its "SelectionTarget" map value,
// then "%s_FILE" for files and the plain name otherwise.
#include "tests/vistal/vistal_fixture.hpp"

#include <sys/stat.h>

#include "platform/loomwork/LwNameList.hpp"
#include "vistal/Ftr.hpp"
#include "vistal/ResourceFile.hpp"
#include "platform/paths/paths.hpp"
#include "vistal/vistal_paths.hpp"

using vistal_test::VistalTest;

namespace {

struct TargetCase {
  const char *file;  // name in the test folder; ending in '/' makes a folder
  const char *type;
  const char *target;
};

class TargetsTest : public VistalTest, public ::testing::WithParamInterface<TargetCase> {
protected:
  void SetUp() override {
    VistalTest::SetUp();
    put("ImageGif.targetType", "image/gif");
    unset("default.targetType");
  }
};

TEST_P(TargetsTest, FromTheFilesType) {
  const TargetCase &c = GetParam();
  std::string path = tmp.path() + "/" + c.file;
  if (path.back() == '/')
    mkdir(path.c_str(), 0755);
  else
    file(c.file, "content");
  ResourceFile rf(nullptr, dpy, 0);
  FtrTargets ftr(dpy, &rf);
  ASSERT_EQ(ftr.setFileName(path.c_str()), 1);
  EXPECT_STREQ(ftr.getTypeName(), c.type);
  EXPECT_STREQ(ftr.getTargetName(), c.target);
  EXPECT_EQ(ftr.getTargetAtom(), XInternAtom(dpy, c.target, False));
}

INSTANTIATE_TEST_SUITE_P(
    Vs, TargetsTest,
    ::testing::Values(TargetCase{"a.gif", "ImageGif", "image/gif"},
                      TargetCase{"a.sub", "SubImage", "image/gif"},
                      TargetCase{"a.map", "Mapped", "MAPPED_TARGET"},
                      TargetCase{"a.txt", "Plain", "Plain_FILE"},
                      TargetCase{"a.odd", "Odd-Name", "Odd-Name_FILE"},
                      TargetCase{"folder/", "DirType", "DirType"}));

TEST_F(VistalTest, TargetTypeOfDefaultGivesEveryTypeThatValue) {
  put("ImageGif.targetType", "image/gif");
  put("default.targetType", "EVERYTHING");
  ResourceFile rf(nullptr, dpy, 0);
  FtrTargets ftr(dpy, &rf);
  ASSERT_EQ(ftr.setFileName(file("b.txt", "x").c_str()), 1);
  EXPECT_STREQ(ftr.getTargetName(), "EVERYTHING");
  ASSERT_EQ(ftr.setFileName(file("b.gif", "x").c_str()), 1);
  EXPECT_STREQ(ftr.getTargetName(), "image/gif");
  unset("default.targetType");
}

TEST_F(VistalTest, TypingByNameAndFailures) {
  put("ImageGif.targetType", "image/gif");
  unset("default.targetType");
  ResourceFile rf(nullptr, dpy, 0);
  FtrTargets ftr(dpy, &rf);
  ASSERT_EQ(ftr.setFileType("Plain"), 1);
  EXPECT_STREQ(ftr.getTargetName(), "Plain_FILE");  // no file name: the file form
  EXPECT_EQ(ftr.setFileType("NoSuchType"), 0);
  EXPECT_STREQ(ftr.getTypeName(), "NoSuchType");

  ASSERT_EQ(ftr.setFileName(file("c.gif", "x").c_str()), 1);
  EXPECT_STREQ(ftr.getDescription(), "GIF image");
  // A file no type matches: no type, no target (not the previous file's).
  EXPECT_EQ(ftr.setFileName(file("c.none", "x").c_str()), 0);
  EXPECT_EQ(ftr.getTypeName(), nullptr);
  EXPECT_EQ(ftr.getTargetName(), nullptr);
  EXPECT_EQ(ftr.getTargetAtom(), 0u);
  EXPECT_EQ(ftr.getSuperTypes(), nullptr);
  EXPECT_EQ(ftr.getDescription(), nullptr);
  EXPECT_EQ(ftr.setFileName(""), 0);
  EXPECT_EQ(ftr.setFileName(nullptr), 0);
}

TEST_F(VistalTest, SupertypesInOrder) {
  ResourceFile rf(nullptr, dpy, 0);
  FtrTargets ftr(dpy, &rf);
  ASSERT_EQ(ftr.setFileName(file("d.sub", "x").c_str()), 1);
  LwNameList *supers = ftr.getSuperTypes();
  ASSERT_NE(supers, nullptr);
  ASSERT_EQ(supers->size(), 2);
  char *first = (*supers)[0], *second = (*supers)[1];
  EXPECT_STREQ(first, "NoTarget");
  EXPECT_STREQ(second, "ImageGif");
  free(first);
  free(second);
  EXPECT_EQ((*supers)[2], nullptr);
  EXPECT_EQ(ftr.isSubtype("ImageGif"), 1);
  EXPECT_EQ(ftr.isSubtype("Plain"), 0);
  EXPECT_EQ(ftr.isSubtype(nullptr), 0);
}

TEST_F(VistalTest, DatabaseFallbackAndNoDatabase) {
  fiFileIconDB *db = Ftr::loadDB((tmp.path() + "/none.otr").c_str());
  EXPECT_NE(db, nullptr);  // the default database in its place
  if (db) fiFreeDB(db);
  const std::string fixture = platform_paths::resolve(vistal_paths::kFileTypeDB);
  platform_paths::set_prefix(vistal_paths::kFileTypeDB, (tmp.path() + "/none.otr").c_str());
  {
    ResourceFile rf(nullptr, dpy, 0);
    FtrTargets ftr(dpy, &rf);
    EXPECT_EQ(ftr.setFileName(file("e.gif", "x").c_str()), 0);
    EXPECT_EQ(ftr.setFileType("Plain"), 0);
    EXPECT_EQ(ftr.getTargetName(), nullptr);
  }
  platform_paths::set_prefix(vistal_paths::kFileTypeDB, fixture.c_str());
}

}  // namespace
