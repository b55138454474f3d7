// NkCommon without a display: the statics' start values, the file list
// (removal at exit by the creating process only, through a driver
// program), updateCameraPath's cases, and displayError's one stderr line.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "glossel/notes/NkCommon.h"

namespace {

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string tempFile() {
  char name[] = "/tmp/notes_common_XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  close(fd);
  return name;
}

class Common : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SoDB::init(); }
};

TEST_F(Common, StartValues) {
  EXPECT_EQ(NkCommon::editMode, 1);
  EXPECT_EQ(NkCommon::instanceExists, 1);  // TarselCommonInfo was built at load
  EXPECT_EQ(NkCommon::originalProcessId, static_cast<int>(getpid()));
  // A second instance changes nothing.
  const int pid = NkCommon::originalProcessId;
  { NkCommon another; }
  EXPECT_EQ(NkCommon::originalProcessId, pid);
}

TEST_F(Common, CleanUpRemovesInOrderIgnoringFailuresAndEmptiesTheList) {
  const std::string a = tempFile(), b = tempFile();
  TarselCommonInfo.addFile(a.c_str());
  TarselCommonInfo.addFile("/nonexistent/notes_file");
  TarselCommonInfo.addFile(b.c_str());
  TarselCommonInfo.addFile(b.c_str());  // duplicates are kept
  EXPECT_EQ(NkCommon::filesToCleanUp.getNum(), 4);
  TarselCommonInfo.cleanUpAllFiles();
  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(b));
  EXPECT_EQ(NkCommon::filesToCleanUp.getNum(), 0);
}

TEST_F(Common, FilesGoAtExitOfTheCreatingProcessOnly) {
  const std::string a = tempFile(), b = tempFile();
  const std::string command =
      std::string(NOTES_TEST_CLEANUP_DRIVER) + " " + a + " " + b;
  FILE *p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[128] = {};
  std::string out;
  while (std::fgets(line, sizeof line, p)) out += line;
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(out, "after child: 2 left\n");  // the child's exit removed nothing
  EXPECT_FALSE(exists(a));                  // the driver's own exit did
  EXPECT_FALSE(exists(b));
}

TEST_F(Common, ExitOfAForkedChildRemovesNothing) {
  const std::string a = tempFile();
  TarselCommonInfo.addFile(a.c_str());
  const pid_t child = fork();
  if (child == 0) std::exit(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(exists(a));
  TarselCommonInfo.cleanUpAllFiles();
  EXPECT_FALSE(exists(a));
}

// The stderr line of a failed camera search without a display.
constexpr char kCannotRestoreLine[] = "^Glossel : Error Dialog: Unknown error occurred\n$";

class CameraPath : public Common {
protected:
  void SetUp() override {
    root_ = new SoSeparator;
    root_->ref();
    group_ = new SoGroup;
    first_ = new SoPerspectiveCamera;
    second_ = new SoOrthographicCamera;
    root_->addChild(group_);
    group_->addChild(first_);
    root_->addChild(second_);
  }
  void TearDown() override {
    if (NkCommon::cameraPath != nullptr) NkCommon::cameraPath->unref();
    NkCommon::cameraPath = nullptr;
    root_->unref();
  }
  SoSeparator *root_ = nullptr;
  SoGroup *group_ = nullptr;
  SoPerspectiveCamera *first_ = nullptr;
  SoOrthographicCamera *second_ = nullptr;
};

TEST_F(CameraPath, RootWithTwoCamerasKeepsTheFirstAsParentAndCamera) {
  EXPECT_EQ(NkCommon::updateCameraPath(root_), 1);
  SoPath *p = NkCommon::cameraPath;
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->getLength(), 2);
  EXPECT_EQ(p->getHead(), group_);
  EXPECT_EQ(p->getTail(), first_);
  EXPECT_GE(p->getRefCount(), 1);
  // A second search replaces it.
  group_->removeChild(first_);
  EXPECT_EQ(NkCommon::updateCameraPath(root_), 1);
  ASSERT_EQ(NkCommon::cameraPath->getLength(), 2);
  EXPECT_EQ(NkCommon::cameraPath->getHead(), root_);
  EXPECT_EQ(NkCommon::cameraPath->getTail(), second_);
}

TEST_F(CameraPath, RootWithoutCameraReports) {
  SoSeparator *empty = new SoSeparator;
  empty->ref();
  EXPECT_EXIT(
      {
        const int r = NkCommon::updateCameraPath(empty);
        std::exit(r == 0 && NkCommon::cameraPath == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), kCannotRestoreLine);
  empty->unref();
}

TEST_F(CameraPath, NoRootAndATwoNodePathReportsAndKeepsThePath) {
  ASSERT_EQ(NkCommon::updateCameraPath(root_), 1);
  SoPath *before = NkCommon::cameraPath;
  EXPECT_EXIT(
      {
        const int r = NkCommon::updateCameraPath(nullptr);
        std::exit(r == 0 && NkCommon::cameraPath == before && before->getLength() == 2 &&
                          before->getTail() == first_
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), kCannotRestoreLine);
}

TEST_F(CameraPath, NoRootAndNoPathReports) {
  EXPECT_EXIT({ std::exit(NkCommon::updateCameraPath(nullptr) == 0 ? 0 : 1); },
              ::testing::ExitedWithCode(0), kCannotRestoreLine);
}

TEST_F(CameraPath, ParentOnlyPathIsCompleted) {
  NkCommon::cameraPath = new SoPath(group_);
  NkCommon::cameraPath->ref();
  SoPath *kept = NkCommon::cameraPath;
  EXPECT_EQ(NkCommon::updateCameraPath(nullptr), 1);
  EXPECT_EQ(NkCommon::cameraPath, kept);  // appended to, not replaced
  ASSERT_EQ(kept->getLength(), 2);
  EXPECT_EQ(kept->getTail(), first_);
}

TEST_F(CameraPath, ParentOnlyPathWithADeeperCameraTakesItsLastTwoNodes) {
  NkCommon::cameraPath = new SoPath(root_);
  NkCommon::cameraPath->ref();
  EXPECT_EQ(NkCommon::updateCameraPath(nullptr), 1);
  ASSERT_EQ(NkCommon::cameraPath->getLength(), 2);
  EXPECT_EQ(NkCommon::cameraPath->getHead(), group_);
  EXPECT_EQ(NkCommon::cameraPath->getTail(), first_);
}

TEST_F(Common, DisplayErrorWithoutADisplayWritesOneLine) {
  EXPECT_EXIT(
      {
        NkCommon::displayError("someMsg", "someDetail", "a", "b");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^Glossel : Error Dialog: Unknown error occurred\n$");
  EXPECT_EXIT(
      {
        NkCommon::displayError(nullptr, nullptr, nullptr, nullptr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^Glossel : Error Dialog: \n$");
}

}  // namespace
