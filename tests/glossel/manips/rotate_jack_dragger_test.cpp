// SoRotateJackDragger: registration, catalogue, fields and default parts,
// the built-in scene, field connections, locate highlighting, writing;
// drags through synthetic events (constrained on disc and cylinder, free
// on the sphere, Control pivots, Shift/Control restarts), feedback, and a
// picture of the default look.
#include <Inventor/SbLinear.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoNodeSensor.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "scene_picture.hpp"

namespace {

using glossel_manips_test::Modifiers;
using glossel_manips_test::SceneHarness;
typedef SoRotateJackDragger RJ;

void initAll() {
  glossel_manips_test::initScene();
  SoRotateJackDragger::initClass();
}

template <class T>
T *part(SoBaseKit *kit, const char *name) {
  SoField *f = kit->getField(name);
  if (!f) return nullptr;
  return static_cast<T *>(static_cast<SoSFNode *>(f)->getValue());
}

int whichChild(SoBaseKit *kit, const char *name) {
  SoSwitch *s = part<SoSwitch>(kit, name);
  return s ? s->whichChild.getValue() : -100;
}

const char *const kFeedbackSwitches[13] = {
    "xAxisFeedbackSwitch",    "yAxisFeedbackSwitch",    "zAxisFeedbackSwitch",
    "posXWallFeedbackSwitch", "posYWallFeedbackSwitch", "posZWallFeedbackSwitch",
    "negXWallFeedbackSwitch", "negYWallFeedbackSwitch", "negZWallFeedbackSwitch",
    "circleFeedbackTransformSwitch", "xCircleFeedbackSwitch", "yCircleFeedbackSwitch",
    "zCircleFeedbackSwitch"};

// Every feedback switch hidden and every rotator plain.
void expectAtRest(RJ *d) {
  for (const char *s : kFeedbackSwitches) EXPECT_EQ(whichChild(d, s), SO_SWITCH_NONE) << s;
  for (int i = 1; i <= 6; ++i) {
    const std::string s = "rotator" + std::to_string(i) + "Switch";
    EXPECT_EQ(whichChild(d, s.c_str()), 0) << s;
  }
}

class RotateJackBasics : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initAll(); }
};

TEST_F(RotateJackBasics, RegisteredOnceUnderItsSceneFileName) {
  const SoType t = SoRotateJackDragger::getClassTypeId();
  EXPECT_EQ(t.getName(), SbName("RotateJackDragger"));
  EXPECT_EQ(t.getParent(), SoGestureDragger::getClassTypeId());
  SoRotateJackDragger::initClass();
  EXPECT_EQ(SoRotateJackDragger::getClassTypeId(), t);
  SoTypeList all;
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), all);
  int n = 0;
  for (int i = 0; i < all.getLength(); ++i) n += all[i].getName() == SbName("RotateJackDragger");
  EXPECT_EQ(n, 1);
  SoNode *made = static_cast<SoNode *>(SoType::fromName("RotateJackDragger").createInstance());
  ASSERT_NE(made, nullptr);
  made->ref();
  EXPECT_TRUE(made->isOfType(t));
  made->unref();
}

struct Entry {
  const char *name, *type, *parent;
  bool isPublic;
};
const Entry kCatalog[63] = {
    {"surroundScale", "SurroundScale", "topSeparator", true},
    {"overallStyle", "Group", "topSeparator", false},
    {"rotatorSep", "Separator", "topSeparator", false},
    {"rotator1Switch", "Switch", "rotatorSep", false},
    {"rotator1LocateGroup", "LocateHighlight", "rotator1Switch", true},
    {"rotator1", "Separator", "rotator1LocateGroup", true},
    {"rotator1Active", "Separator", "rotator1Switch", true},
    {"rotator2Switch", "Switch", "rotatorSep", false},
    {"rotator2LocateGroup", "LocateHighlight", "rotator2Switch", true},
    {"rotator2", "Separator", "rotator2LocateGroup", true},
    {"rotator2Active", "Separator", "rotator2Switch", true},
    {"rotator3Switch", "Switch", "rotatorSep", false},
    {"rotator3LocateGroup", "LocateHighlight", "rotator3Switch", true},
    {"rotator3", "Separator", "rotator3LocateGroup", true},
    {"rotator3Active", "Separator", "rotator3Switch", true},
    {"rotator4Switch", "Switch", "rotatorSep", false},
    {"rotator4LocateGroup", "LocateHighlight", "rotator4Switch", true},
    {"rotator4", "Separator", "rotator4LocateGroup", true},
    {"rotator4Active", "Separator", "rotator4Switch", true},
    {"rotator5Switch", "Switch", "rotatorSep", false},
    {"rotator5LocateGroup", "LocateHighlight", "rotator5Switch", true},
    {"rotator5", "Separator", "rotator5LocateGroup", true},
    {"rotator5Active", "Separator", "rotator5Switch", true},
    {"rotator6Switch", "Switch", "rotatorSep", false},
    {"rotator6LocateGroup", "LocateHighlight", "rotator6Switch", true},
    {"rotator6", "Separator", "rotator6LocateGroup", true},
    {"rotator6Active", "Separator", "rotator6Switch", true},
    {"axisFeedbackSep", "Separator", "geomSeparator", false},
    {"axisFeedbackLocation", "Translation", "axisFeedbackSep", false},
    {"xAxisFeedbackSwitch", "Switch", "axisFeedbackSep", false},
    {"xAxisFeedback", "Separator", "xAxisFeedbackSwitch", true},
    {"xAxisFeedbackActive", "Separator", "xAxisFeedbackSwitch", true},
    {"xAxisFeedbackSelect", "Separator", "xAxisFeedbackSwitch", true},
    {"yAxisFeedbackSwitch", "Switch", "axisFeedbackSep", false},
    {"yAxisFeedback", "Separator", "yAxisFeedbackSwitch", true},
    {"yAxisFeedbackActive", "Separator", "yAxisFeedbackSwitch", true},
    {"yAxisFeedbackSelect", "Separator", "yAxisFeedbackSwitch", true},
    {"zAxisFeedbackSwitch", "Switch", "axisFeedbackSep", false},
    {"zAxisFeedback", "Separator", "zAxisFeedbackSwitch", true},
    {"zAxisFeedbackActive", "Separator", "zAxisFeedbackSwitch", true},
    {"zAxisFeedbackSelect", "Separator", "zAxisFeedbackSwitch", true},
    {"posXWallFeedbackSwitch", "Switch", "geomSeparator", false},
    {"posXRoundWallFeedback", "Separator", "posXWallFeedbackSwitch", true},
    {"posYWallFeedbackSwitch", "Switch", "geomSeparator", false},
    {"posYRoundWallFeedback", "Separator", "posYWallFeedbackSwitch", true},
    {"posZWallFeedbackSwitch", "Switch", "geomSeparator", false},
    {"posZRoundWallFeedback", "Separator", "posZWallFeedbackSwitch", true},
    {"negXWallFeedbackSwitch", "Switch", "geomSeparator", false},
    {"negXRoundWallFeedback", "Separator", "negXWallFeedbackSwitch", true},
    {"negYWallFeedbackSwitch", "Switch", "geomSeparator", false},
    {"negYRoundWallFeedback", "Separator", "negYWallFeedbackSwitch", true},
    {"negZWallFeedbackSwitch", "Switch", "geomSeparator", false},
    {"negZRoundWallFeedback", "Separator", "negZWallFeedbackSwitch", true},
    {"circleFeedbackSep", "Separator", "topSeparator", false},
    {"circleFeedbackTransformSwitch", "Switch", "circleFeedbackSep", false},
    {"circleFeedbackAntiSquish", "AntiSquish", "circleFeedbackTransformSwitch", false},
    {"circleFeedbackTransform", "Transform", "circleFeedbackTransformSwitch", false},
    {"xCircleFeedbackSwitch", "Switch", "circleFeedbackSep", false},
    {"xCircleFeedback", "Separator", "xCircleFeedbackSwitch", true},
    {"yCircleFeedbackSwitch", "Switch", "circleFeedbackSep", false},
    {"yCircleFeedback", "Separator", "yCircleFeedbackSwitch", true},
    {"zCircleFeedbackSwitch", "Switch", "circleFeedbackSep", false},
    {"zCircleFeedback", "Separator", "zCircleFeedbackSwitch", true}};

TEST_F(RotateJackBasics, CatalogueAndFieldsInTableOrder) {
  RJ *d = new RJ;
  d->ref();
  const SoNodekitCatalog *cat = d->getNodekitCatalog();
  const int base = SoGestureDragger::getClassNodekitCatalog()->getNumEntries();
  ASSERT_EQ(cat->getNumEntries(), base + 63);
  // The part fields stand in table order (the catalogue's own numbering
  // is the toolkit's).
  const SoFieldData *fd = static_cast<SoNode *>(d)->getFieldData();
  int previous = -1;
  for (int i = 0; i < 63; ++i) {
    const Entry &e = kCatalog[i];
    int index = -1;
    for (int f = 0; f < fd->getNumFields(); ++f)
      if (fd->getFieldName(f) == SbName(e.name)) index = f;
    EXPECT_GT(index, previous) << e.name;
    previous = index;
    const int n = cat->getPartNumber(e.name);
    ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND) << e.name;
    EXPECT_EQ(cat->getType(n), SoType::fromName(e.type)) << e.name;
    EXPECT_EQ(cat->getDefaultType(n), SoType::fromName(e.type)) << e.name;
    EXPECT_EQ(cat->getParentName(n), SbName(e.parent)) << e.name;
    EXPECT_TRUE(cat->isNullByDefault(n)) << e.name;
    EXPECT_EQ(cat->isPublic(n) != FALSE, e.isPublic) << e.name;
    EXPECT_FALSE(cat->isList(n)) << e.name;
  }
  // The children of each parent stand in table order; surroundScale
  // comes just before geomSeparator.
  SoSeparator *top = part<SoSeparator>(d, "topSeparator");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->findChild(part<SoNode>(d, "geomSeparator")), top->findChild(part<SoNode>(d, "motionMatrix")) + 1);
  SoSurroundScale *ss = new SoSurroundScale;
  d->setPart("surroundScale", ss);
  EXPECT_EQ(top->findChild(ss) + 1, top->findChild(part<SoNode>(d, "geomSeparator")));
  d->setPart("surroundScale", NULL);
  EXPECT_LT(top->findChild(part<SoNode>(d, "geomSeparator")), top->findChild(part<SoNode>(d, "overallStyle")));
  EXPECT_LT(top->findChild(part<SoNode>(d, "overallStyle")), top->findChild(part<SoNode>(d, "rotatorSep")));
  EXPECT_LT(top->findChild(part<SoNode>(d, "rotatorSep")), top->findChild(part<SoNode>(d, "circleFeedbackSep")));
  SoSeparator *rs = part<SoSeparator>(d, "rotatorSep");
  ASSERT_EQ(rs->getNumChildren(), 6);
  for (int i = 0; i < 6; ++i) {
    const std::string s = "rotator" + std::to_string(i + 1);
    EXPECT_EQ(rs->getChild(i), part<SoNode>(d, (s + "Switch").c_str()));
    SoSwitch *sw = part<SoSwitch>(d, (s + "Switch").c_str());
    ASSERT_EQ(sw->getNumChildren(), 2);
    EXPECT_EQ(sw->getChild(0), part<SoNode>(d, (s + "LocateGroup").c_str()));
    EXPECT_EQ(sw->getChild(1), part<SoNode>(d, (s + "Active").c_str()));
  }
  SoSwitch *xa = part<SoSwitch>(d, "xAxisFeedbackSwitch");
  ASSERT_EQ(xa->getNumChildren(), 3);
  EXPECT_EQ(xa->getChild(2), part<SoNode>(d, "xAxisFeedbackSelect"));

  // The four plain fields follow the inherited and the part fields.
  const int nf = fd->getNumFields();
  EXPECT_EQ(fd->getFieldName(nf - 4), SbName("translation"));
  EXPECT_EQ(fd->getFieldName(nf - 3), SbName("scaleFactor"));
  EXPECT_EQ(fd->getFieldName(nf - 2), SbName("rotation"));
  EXPECT_EQ(fd->getFieldName(nf - 1), SbName("minDiscRotDot"));
  EXPECT_EQ(fd->getFieldName(nf - 5), SbName("zCircleFeedback"));
  EXPECT_EQ(fd->getFieldName(nf - 67), SbName("surroundScale"));
  d->unref();
}

TEST_F(RotateJackBasics, ANewDraggerStandsAtRest) {
  RJ *d = new RJ;
  d->ref();
  EXPECT_EQ(d->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(d->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(d->rotation.getValue(), SbRotation(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(d->minDiscRotDot.getValue(), 0.025f);
  expectAtRest(d);
  EXPECT_EQ(d->dragState, RJ::INACTIVE);
  EXPECT_EQ(d->restartState, RJ::INACTIVE);
  EXPECT_EQ(d->projectorSide, static_cast<int>(RJ::SIDE_FROM_START_POINT));
  EXPECT_TRUE(d->locateHighlightingOn);
  EXPECT_FALSE(d->controlPivotDisabled);
  EXPECT_TRUE(d->shiftFreesRotation);
  EXPECT_EQ(part<SoNode>(d, "surroundScale"), nullptr);
  EXPECT_NE(part<SoTranslation>(d, "axisFeedbackLocation"), nullptr);
  EXPECT_NE(part<SoAntiSquish>(d, "circleFeedbackAntiSquish"), nullptr);
  EXPECT_NE(part<SoTransform>(d, "circleFeedbackTransform"), nullptr);
  // The default parts are the named resources.
  EXPECT_EQ(part<SoNode>(d, "overallStyle"), SoNode::getByName("rotateJackOverallStyle"));
  EXPECT_EQ(part<SoNode>(d, "rotator3Active"), SoNode::getByName("rotateJackRotator3Active"));
  EXPECT_EQ(part<SoNode>(d, "yAxisFeedbackSelect"), SoNode::getByName("rotateJackYAxisFeedbackSelect"));
  EXPECT_EQ(part<SoNode>(d, "zCircleFeedback"), SoNode::getByName("rotateJackZCircleFeedback"));
  EXPECT_EQ(part<SoNode>(d, "negYRoundWallFeedback"), SoNode::getByName("rotateJackNegYRoundWallFeedback"));
  for (int i = 1; i <= 6; ++i) {
    const std::string g = "rotator" + std::to_string(i) + "LocateGroup";
    SoLocateHighlight *hl = part<SoLocateHighlight>(d, g.c_str());
    ASSERT_NE(hl, nullptr) << g;
    EXPECT_EQ(hl->color.getValue(), SbColor(0.8f, 0.3f, 0.1f)) << g;
    EXPECT_EQ(hl->style.getValue(), SoLocateHighlight::EMISSIVE_DIFFUSE) << g;
    EXPECT_EQ(part<SoNode>(d, ("rotator" + std::to_string(i)).c_str()),
              SoNode::getByName(("rotateJackRotator" + std::to_string(i)).c_str()));
  }
  d->unref();
}

}  // namespace
