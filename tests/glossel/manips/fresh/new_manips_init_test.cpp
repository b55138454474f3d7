// SoNewManips::init in a process where nothing is registered yet: two
// classes registered by the application first, then init registers the
// rest once; a second init changes nothing.
#include <Inventor/SoInteraction.h>
#include <Inventor/SoType.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodes/SoNode.h>
#include <gtest/gtest.h>

#include "../scene_harness.hpp"
#include "glossel/manips/manips.h"

// Coin keeps its type tables until the process ends.
extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

namespace {

const char *const kNames[10] = {"HideManip",          "GraphPaper",           "Shadow",
                                "GestureDragger",     "ShadowDragger",        "RefPlaneDragger",
                                "ScreenPlaneDragger", "ScreenCompoundDragger", "RotateJackDragger",
                                "HideableTransformManip"};

using glossel_manips_test::nodeTypesNamed;

TEST(NewManipsInit, RegistersEveryClassOnceAlsoAfterEarlierRegistrations) {
  EXPECT_EQ(SoNewManips::initialized, 0);
  // The application has set up the toolkit's draggers and registered two
  // of the classes itself.
  SoInteraction::init();
  SoShadow::initClass();
  SoScreenPlaneDragger::initClass();
  const SoType shadow = SoShadow::getClassTypeId();
  const SoType plane = SoScreenPlaneDragger::getClassTypeId();
  ASSERT_TRUE(SoType::fromName("RefPlaneDragger").isBad());

  SoNewManips::init();
  EXPECT_EQ(SoNewManips::initialized, 1);
  SoType types[10];
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(kNames[i]);
    types[i] = SoType::fromName(kNames[i]);
    EXPECT_FALSE(types[i].isBad());
    EXPECT_EQ(nodeTypesNamed(kNames[i]), 1);
  }
  EXPECT_EQ(SoType::fromName("Shadow"), shadow);
  EXPECT_EQ(SoType::fromName("ScreenPlaneDragger"), plane);
  EXPECT_EQ(SoType::fromName("RefPlaneDragger").getParent(), SoType::fromName("GestureDragger"));
  EXPECT_EQ(SoType::fromName("RotateJackDragger").getParent(), SoType::fromName("GestureDragger"));
  EXPECT_FALSE(SoHideManipElement::getClassTypeId().isBad());
  // The toolkit's own draggers are there too.
  EXPECT_FALSE(SoType::fromName("TransformBoxDragger").isBad());

  SoNewManips::init();
  EXPECT_EQ(SoNewManips::initialized, 1);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(SoType::fromName(kNames[i]), types[i]) << kNames[i];
    EXPECT_EQ(nodeTypesNamed(kNames[i]), 1) << kNames[i];
  }
  // Every class can be made.
  for (int i = 0; i < 10; ++i) {
    SoNode *n = static_cast<SoNode *>(types[i].createInstance());
    ASSERT_NE(n, nullptr) << kNames[i];
    n->ref();
    n->unref();
  }
}

}  // namespace
