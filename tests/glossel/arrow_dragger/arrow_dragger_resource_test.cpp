// A replacing "nkArrowDragger.iv" in the dragger resource directory.  The
// handle scene is read by the first dragger of a process, so the case runs
// this program again in a process of its own, with SO_DRAGGER_DIR naming a
// directory the test made; the child's case is skipped in any other run.
#include <Inventor/draggers/SoRotateSphericalDragger.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/nodes/SoCube.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "arrow_dragger_support.hpp"
#include "child_process.hpp"

using namespace arrow_dragger_test;

namespace {

const char kChildDir[] = "NK_ARROW_DRAGGER_TEST_RESOURCE_DIR";

// Every handle a cube of its own width; "pushpinStretcher" is left out.
std::string replacingScene() {
  std::string text = "#Inventor V2.1 ascii\nSeparator {\n";
  int width = 1;
  for (const char *s : {"arrow", "lineArrow", "pushpin"}) {
    for (const char *suffix : {"Rotator", "RotatorActive", "RotatorFeedback",
                               "RotatorFeedbackActive", "Stretcher", "StretcherActive",
                               "Translator", "TranslatorActive"}) {
      const std::string name = std::string(s) + suffix;
      ++width;
      if (name == "pushpinStretcher") continue;
      text += "  DEF " + name + " Separator {\n";
      if (std::string(suffix) == "Translator") text += "    DEF TRANSLATOR_SCALE Scale { }\n";
      text += "    Cube { width " + std::to_string(width) + " height 1 depth 1 }\n  }\n";
    }
  }
  return text + "}\n";
}

float widthOf(SoNode *node) {
  SoGetBoundingBoxAction bb(SbViewportRegion(100, 100));
  bb.apply(node);
  float dx, dy, dz;
  bb.getBoundingBox().getSize(dx, dy, dz);
  return dx;
}

TEST(ArrowDraggerResourceFile, ReplacesTheHandlesOfLaterDraggers) {
  char dir[] = "/tmp/nkArrowDraggerTestXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/nkArrowDragger.iv";
  {
    std::ofstream out(file);
    out << replacingScene();
  }
  const int status = glossel_notes_test::runInChild([&]() {
    setenv(kChildDir, dir, 1);
    execl("/proc/self/exe", "glossel_arrow_dragger_tests",
          "--gtest_filter=ArrowDraggerResourceChild.*", static_cast<char *>(nullptr));
    return 99;
  });
  EXPECT_EQ(status, 0);
  std::remove(file.c_str());
  rmdir(dir);
}

TEST(ArrowDraggerResourceChild, HandlesComeFromTheFile) {
  const char *dir = std::getenv(kChildDir);
  if (dir == nullptr) GTEST_SKIP() << "runs in the process of ArrowDraggerResourceFile";
  initAll();  // removes SO_DRAGGER_DIR
  setenv("SO_DRAGGER_DIR", dir, 1);
  NkArrowDragger *first = new NkArrowDragger;
  first->ref();
  NkArrowDragger *d = new NkArrowDragger;
  d->ref();
  // Names 2, 6, 8 of the solid arrow: rotator, stretcher, translator.
  SoRotateSphericalDragger *rot = partOf<SoRotateSphericalDragger>(d, "rotator");
  SoTranslate1Dragger *st = partOf<SoTranslate1Dragger>(d, "stretcher");
  EXPECT_FLOAT_EQ(widthOf(partOf<SoNode>(rot, "rotator")), 2.0f);
  EXPECT_FLOAT_EQ(widthOf(partOf<SoNode>(st, "translator")), 6.0f);
  EXPECT_FLOAT_EQ(widthOf(partOf<SoNode>(d, "translator")), 8.0f);
  EXPECT_EQ(partOf<SoNode>(rot, "feedback"), SoNode::getByName("arrowRotatorFeedback"));
  // The inner scale node of the file's translator is connected.
  d->scaleFactor.setValue(3, 3, 3);
  EXPECT_FLOAT_EQ(widthOf(partOf<SoNode>(d, "translator")), 24.0f);
  // The pushpin's stretcher is missing: the stretcher's own handle stays.
  d->setArrowType(2);
  EXPECT_EQ(partOf<SoNode>(st, "translator"), SoNode::getByName("translate1Translator"));
  EXPECT_NE(SoNode::getByName("translate1Translator"), nullptr);
  EXPECT_FLOAT_EQ(widthOf(partOf<SoNode>(st, "translatorActive")), 23.0f);
  EXPECT_EQ(SoNode::getByName("ARROW_DRAGGER_ROTATOR"), nullptr);
  d->unref();
  first->unref();
}

}  // namespace
