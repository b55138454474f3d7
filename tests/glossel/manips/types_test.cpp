// Type registration of the extension classes: names, parents, instances,
// and a second initClass that leaves one type of each name.
#include <Inventor/SoType.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/elements/SoInt32Element.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <gtest/gtest.h>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"

namespace {

struct TypeCase {
  const char *name;
  SoType (*type)();
  SoType (*parent)();
  void (*init)();
  bool instantiable;
};

class Registration : public ::testing::TestWithParam<TypeCase> {
protected:
  static void SetUpTestSuite() { glossel_manips_test::initScene(); }
};

// Counts every registered type of this name, whatever its parent.
int countNamed(const SbName &name) {
  SoTypeList all;
  // Every type derives from the bad type's hierarchy roots; the element
  // and node roots cover the classes here.
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), all);
  SoType::getAllDerivedFrom(SoElement::getClassTypeId(), all);
  int n = 0;
  for (int i = 0; i < all.getLength(); ++i) {
    if (all[i].getName() == name) ++n;
  }
  return n;
}

TEST_P(Registration, NameParentAndInstance) {
  const TypeCase &c = GetParam();
  const SoType t = c.type();
  ASSERT_FALSE(t.isBad());
  EXPECT_STREQ(t.getName().getString(), c.name);
  EXPECT_EQ(t.getParent(), c.parent());
  EXPECT_EQ(SoType::fromName(c.name), t);
  if (c.instantiable) {
    ASSERT_TRUE(t.canCreateInstance());
    SoNode *n = static_cast<SoNode *>(t.createInstance());
    ASSERT_NE(n, nullptr);
    n->ref();
    EXPECT_EQ(n->getTypeId(), t);
    n->unref();
  }
}

TEST_P(Registration, SecondInitClassKeepsOneType) {
  const TypeCase &c = GetParam();
  const SoType before = c.type();
  c.init();
  EXPECT_EQ(c.type(), before);
  EXPECT_EQ(SoType::fromName(c.name), before);
  EXPECT_EQ(countNamed(c.name), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, Registration,
    ::testing::Values(
        TypeCase{"GestureDragger", &SoGestureDragger::getClassTypeId, &SoDragger::getClassTypeId,
                 &SoGestureDragger::initClass, true},
        TypeCase{"HideManip", &SoHideManip::getClassTypeId, &SoNode::getClassTypeId,
                 &SoHideManip::initClass, true},
        TypeCase{"HideableTransformManip", &SoHideableTransformManip::getClassTypeId,
                 &SoTransformManip::getClassTypeId, &SoHideableTransformManip::initClass, true},
        TypeCase{"SoHideManipElement", &SoHideManipElement::getClassTypeId,
                 &SoInt32Element::getClassTypeId, &SoHideManipElement::initClass, false},
        TypeCase{"GraphPaper", &SoGraphPaper::getClassTypeId, &SoBaseKit::getClassTypeId,
                 &SoGraphPaper::initClass, true},
        TypeCase{"ScreenPlaneDragger", &SoScreenPlaneDragger::getClassTypeId,
                 &SoDragger::getClassTypeId, &SoScreenPlaneDragger::initClass, true},
        TypeCase{"ScreenCompoundDragger", &SoScreenCompoundDragger::getClassTypeId,
                 &SoDragger::getClassTypeId, &SoScreenCompoundDragger::initClass, true}),
    [](const ::testing::TestParamInfo<TypeCase> &i) { return std::string(i.param.name); });

TEST(Registration, ElementStackIndex) {
  glossel_manips_test::initScene();
  // SoInt32Element is abstract and has no stack index of its own: the hide
  // element gets a new one.
  ASSERT_LT(SoInt32Element::getClassStackIndex(), 0);
  EXPECT_GE(SoHideManipElement::getClassStackIndex(), 0);
  EXPECT_TRUE(SoHideManipElement::getClassTypeId().canCreateInstance());
}

TEST(Registration, GestureDraggerCatalogueIsTheDraggers) {
  glossel_manips_test::initScene();
  SoGestureDragger *d = new SoGestureDragger;
  d->ref();
  const SoNodekitCatalog *mine = d->getNodekitCatalog();
  const SoNodekitCatalog *parent = SoDragger::getClassNodekitCatalog();
  ASSERT_NE(mine, parent);
  ASSERT_EQ(mine->getNumEntries(), parent->getNumEntries());
  for (int i = 0; i < mine->getNumEntries(); ++i)
    EXPECT_EQ(mine->getName(i), parent->getName(i));
  EXPECT_EQ(mine->getPartNumber("surroundScale"), SO_CATALOG_NAME_NOT_FOUND);
  d->unref();
}

}  // namespace
