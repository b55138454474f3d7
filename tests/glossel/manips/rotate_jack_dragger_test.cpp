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
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>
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

// Reaches the kit's protected setAnyPart for any kit; never instantiated.
class KitAccess : public SoBaseKit {
public:
  static SbBool setAny(SoBaseKit *kit, const char *name, SoNode *node) {
    SbBool (SoBaseKit::*f)(const SbName &, SoNode *, SbBool) = &KitAccess::setAnyPart;
    return (kit->*f)(name, node, TRUE);
  }
};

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


// ---- the built-in scene ----

TEST_F(RotateJackBasics, TheBuiltInSceneHoldsEveryResource) {
  RJ *d = new RJ;  // the first dragger reads the scene
  d->ref();
  const char *const names[] = {
      "rotateJackOverallStyle", "rotateJackRotator1", "rotateJackRotator2",
      "rotateJackRotator3", "rotateJackRotator4", "rotateJackRotator5", "rotateJackRotator6",
      "rotateJackRotator1Active", "rotateJackRotator2Active", "rotateJackRotator3Active",
      "rotateJackRotator4Active", "rotateJackRotator5Active", "rotateJackRotator6Active",
      "rotateJackXAxisFeedback", "rotateJackYAxisFeedback", "rotateJackZAxisFeedback",
      "rotateJackXAxisFeedbackActive", "rotateJackYAxisFeedbackActive",
      "rotateJackZAxisFeedbackActive", "rotateJackXAxisFeedbackSelect",
      "rotateJackYAxisFeedbackSelect", "rotateJackZAxisFeedbackSelect",
      "rotateJackXCircleFeedback", "rotateJackYCircleFeedback", "rotateJackZCircleFeedback",
      "rotateJackPosXRoundWallFeedback", "rotateJackPosYRoundWallFeedback",
      "rotateJackPosZRoundWallFeedback", "rotateJackNegXRoundWallFeedback",
      "rotateJackNegYRoundWallFeedback", "rotateJackNegZRoundWallFeedback",
      "rotateJackLocateMaterial"};
  for (const char *n : names) EXPECT_NE(SoNode::getByName(n), nullptr) << n;
  d->unref();
}

// Reads the built-in text once more (its named nodes go again with root).
SoSeparator *readBuiltIn(SoInput &in) {
  in.setBuffer(SoRotateJackDragger::geomBuffer, sizeof(SoRotateJackDragger::geomBuffer));
  SoNode *n = nullptr;
  if (!SoDB::read(&in, n) || !n || !n->isOfType(SoSeparator::getClassTypeId())) return nullptr;
  n->ref();
  return static_cast<SoSeparator *>(n);
}

SoNode *childNamed(SoGroup *g, const char *name) {
  for (int i = 0; i < g->getNumChildren(); ++i)
    if (g->getChild(i)->getName() == SbName(name)) return g->getChild(i);
  return nullptr;
}

TEST_F(RotateJackBasics, TheBuiltInTextIsReadToItsEnd) {
  initAll();
  SoInput in;
  SoSeparator *root = readBuiltIn(in);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(in.isBinary());
  SoNode *more = reinterpret_cast<SoNode *>(1);
  EXPECT_TRUE(SoDB::read(&in, more));
  EXPECT_EQ(more, nullptr);
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(SoRotateJackDragger::geomBuffer[sizeof(SoRotateJackDragger::geomBuffer) - 1], '\n');
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(SoRotateJackDragger::geomBuffer), 21),
            "#Inventor V2.1 ascii\n");

  ASSERT_EQ(root->getNumChildren(), 45);
  const char *const order[45] = {
      "rotateJackOverallStyle", "SO_ROTATE_JACK_DRAGGER_ROTATOR_STYLE",
      "SO_ROTATE_JACK_DRAGGER_ROTATOR_STYLE_ACTIVE", "SO_ROTATE_JACK_DRAGGER_ROTATOR_1",
      "SO_ROTATE_JACK_DRAGGER_ROTATOR_2", "SO_ROTATE_JACK_DRAGGER_ROTATOR_3",
      "SO_ROTATE_JACK_DRAGGER_ROTATOR_4", "SO_ROTATE_JACK_DRAGGER_ROTATOR_5",
      "SO_ROTATE_JACK_DRAGGER_ROTATOR_6", "rotateJackRotator1", "rotateJackRotator2",
      "rotateJackRotator3", "rotateJackRotator4", "rotateJackRotator5", "rotateJackRotator6",
      "rotateJackRotator1Active", "rotateJackRotator2Active", "rotateJackRotator3Active",
      "rotateJackRotator4Active", "rotateJackRotator5Active", "rotateJackRotator6Active",
      "SO_ROTATE_JACK_DRAGGER_FEEDBACK_STYLE", "SO_ROTATE_JACK_DRAGGER_FEEDBACK_ACTIVE_STYLE",
      "SO_ROTATE_JACK_DRAGGER_FEEDBACK_SELECT_STYLE", "SO_ROTATE_JACK_DRAGGER_Y_AXIS",
      "rotateJackXAxisFeedback", "rotateJackYAxisFeedback", "rotateJackZAxisFeedback",
      "rotateJackXAxisFeedbackActive", "rotateJackYAxisFeedbackActive",
      "rotateJackZAxisFeedbackActive", "rotateJackXAxisFeedbackSelect",
      "rotateJackYAxisFeedbackSelect", "rotateJackZAxisFeedbackSelect",
      "SO_ROTATE_JACK_Y_CIRCLE_COORDS_AND_NORMALS", "rotateJackXCircleFeedback",
      "rotateJackYCircleFeedback", "rotateJackZCircleFeedback",
      "rotateJackPosXRoundWallFeedback", "rotateJackPosYRoundWallFeedback",
      "rotateJackPosZRoundWallFeedback", "rotateJackNegXRoundWallFeedback",
      "rotateJackNegYRoundWallFeedback", "rotateJackNegZRoundWallFeedback",
      "rotateJackLocateMaterial"};
  for (int i = 0; i < 45; ++i) EXPECT_EQ(root->getChild(i)->getName(), SbName(order[i])) << i;

  // Shared groups are used again by reference.
  SoGroup *rot1 = static_cast<SoGroup *>(childNamed(root, "rotateJackRotator1"));
  SoGroup *rot1a = static_cast<SoGroup *>(childNamed(root, "rotateJackRotator1Active"));
  ASSERT_EQ(rot1->getNumChildren(), 2);
  EXPECT_EQ(rot1->getChild(0), root->getChild(1));
  EXPECT_EQ(rot1->getChild(1), root->getChild(3));
  EXPECT_EQ(rot1a->getChild(0), root->getChild(2));
  EXPECT_EQ(static_cast<SoSeparator *>(rot1)->renderCaching.getValue(), SoSeparator::ON);

  // Rotator ends at 1.25 along each axis.
  const SbVec3f ends[6] = {SbVec3f(0, 1.25f, 0),  SbVec3f(0, -1.25f, 0), SbVec3f(-1.25f, 0, 0),
                           SbVec3f(1.25f, 0, 0),  SbVec3f(0, 0, 1.25f),  SbVec3f(0, 0, -1.25f)};
  for (int i = 0; i < 6; ++i) {
    SoGroup *g = static_cast<SoGroup *>(root->getChild(3 + i));
    ASSERT_EQ(g->getNumChildren(), 4);
    SoCoordinate3 *c = static_cast<SoCoordinate3 *>(g->getChild(0));
    ASSERT_EQ(c->point.getNum(), 2);
    EXPECT_EQ(c->point[0], SbVec3f(0, 0, 0));
    EXPECT_EQ(c->point[1], ends[i]);
    EXPECT_EQ(static_cast<SoTranslation *>(g->getChild(2))->translation.getValue(), ends[i]);
    EXPECT_FLOAT_EQ(static_cast<SoSphere *>(g->getChild(3))->radius.getValue(), 0.05f);
  }
  // The circle: 36 points in four quarter arcs of nine, 11.25 degrees
  // apart, from (1,0,0) towards +z; the normals equal the points.
  SoGroup *circle = static_cast<SoGroup *>(root->getChild(34));
  ASSERT_EQ(circle->getNumChildren(), 4);
  EXPECT_EQ(static_cast<SoScale *>(circle->getChild(0))->scaleFactor.getValue(),
            SbVec3f(1.25f, 1.25f, 1.25f));
  SoCoordinate3 *pts = static_cast<SoCoordinate3 *>(circle->getChild(2));
  SoNormal *nrm = static_cast<SoNormal *>(circle->getChild(3));
  ASSERT_EQ(pts->point.getNum(), 36);
  ASSERT_EQ(nrm->vector.getNum(), 36);
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i < 9; ++i) {
      const double a = (q * 8 + i) * M_PI / 16.0;
      const SbVec3f p = pts->point[q * 9 + i];
      EXPECT_NEAR(p[0], std::cos(a), 1e-5) << q << " " << i;
      EXPECT_EQ(p[1], 0.0f);
      EXPECT_NEAR(p[2], std::sin(a), 1e-5) << q << " " << i;
      EXPECT_EQ(nrm->vector[q * 9 + i], p);
    }
  }
  // The locate material and the feedback styles.
  SoMaterial *locate = static_cast<SoMaterial *>(root->getChild(44));
  EXPECT_EQ(locate->emissiveColor[0], SbColor(0.8f, 0.3f, 0.1f));
  const SbColor feedback[3] = {SbColor(0.36f, 0.05f, 0.44f), SbColor(0.5f, 0.5f, 0),
                               SbColor(0.8f, 0.3f, 0.1f)};
  for (int i = 0; i < 3; ++i) {
    SoGroup *g = static_cast<SoGroup *>(root->getChild(21 + i));
    ASSERT_EQ(g->getNumChildren(), 4);
    EXPECT_EQ(static_cast<SoPickStyle *>(g->getChild(0))->style.getValue(), SoPickStyle::UNPICKABLE);
    EXPECT_EQ(static_cast<SoMaterial *>(g->getChild(1))->diffuseColor[0], feedback[i]);
    EXPECT_EQ(static_cast<SoMaterial *>(g->getChild(1))->emissiveColor[0], feedback[i]);
    EXPECT_FLOAT_EQ(static_cast<SoDrawStyle *>(g->getChild(2))->lineWidth.getValue(), 2.0f);
  }
  root->unref();
}

// ---- fields, connections, highlighting, files ----

struct Counter {
  int n = 0;
  static void cb(void *data, SoSensor *) { ++static_cast<Counter *>(data)->n; }
};

TEST_F(RotateJackBasics, FieldsAndMotionMatrixKeepInStep) {
  RJ *d = new RJ;
  d->ref();
  const SbRotation r(SbVec3f(0, 0, 1), 0.5f);
  d->rotation = r;  // turns the geometry at once
  SbVec3f v;
  d->getMotionMatrix().multDirMatrix(SbVec3f(1, 0, 0), v);
  EXPECT_NEAR(v[0], std::cos(0.5f), 1e-6f);
  EXPECT_NEAR(v[1], std::sin(0.5f), 1e-6f);
  d->translation = SbVec3f(1, 2, 3);
  EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
  EXPECT_EQ(d->getMotionMatrix()[3][2], 3.0f);

  // A new matrix writes only the fields whose values change.
  d->rotation = SbRotation::identity();
  Counter ct, cs, cr;
  SoFieldSensor st(Counter::cb, &ct), ss(Counter::cb, &cs), sr(Counter::cb, &cr);
  st.setPriority(0);
  ss.setPriority(0);
  sr.setPriority(0);
  st.attach(&d->translation);
  ss.attach(&d->scaleFactor);
  sr.attach(&d->rotation);
  SbMatrix m = SbMatrix::identity();
  m.setTranslate(SbVec3f(4, 5, 6));
  d->setMotionMatrix(m);
  EXPECT_EQ(d->translation.getValue(), SbVec3f(4, 5, 6));
  EXPECT_EQ(ct.n, 1);
  EXPECT_EQ(cs.n, 0);
  EXPECT_EQ(cr.n, 0);
  SbMatrix scale = SbMatrix::identity();
  scale.setScale(SbVec3f(2, 2, 2));
  m.multLeft(scale);
  d->setMotionMatrix(m);
  EXPECT_EQ(d->scaleFactor.getValue(), SbVec3f(2, 2, 2));
  EXPECT_EQ(ct.n, 1);
  EXPECT_EQ(cs.n, 1);
  EXPECT_EQ(cr.n, 0);

  // Disconnected, the fields no longer move the dragger.
  EXPECT_EQ(d->setUpConnections(FALSE, FALSE), TRUE);
  const SbMatrix before = d->getMotionMatrix();
  d->translation = SbVec3f(-1, -1, -1);
  EXPECT_EQ(d->getMotionMatrix(), before);
  EXPECT_EQ(d->setUpConnections(FALSE, FALSE), FALSE);  // already so: returns onOff
  EXPECT_EQ(d->setUpConnections(TRUE, FALSE), FALSE);
  EXPECT_EQ(d->getMotionMatrix()[3][0], -1.0f);  // the fields folded in again
  d->unref();
}

TEST_F(RotateJackBasics, LocateHighlightingSwitchesAllSixGroups) {
  RJ *d = new RJ;
  d->ref();
  Counter c;
  SoNodeSensor ns(Counter::cb, &c);
  ns.setPriority(0);
  ns.attach(d);
  d->setLocateHighlighting(2);
  for (int i = 1; i <= 6; ++i) {
    const std::string g = "rotator" + std::to_string(i) + "LocateGroup";
    EXPECT_EQ(part<SoLocateHighlight>(d, g.c_str())->mode.getValue(), SoLocateHighlight::OFF);
  }
  EXPECT_EQ(c.n, 1);
  d->setLocateHighlighting(2);
  EXPECT_EQ(c.n, 1);
  d->setLocateHighlighting(1);
  EXPECT_EQ(c.n, 2);
  for (int i = 1; i <= 6; ++i) {
    const std::string g = "rotator" + std::to_string(i) + "LocateGroup";
    EXPECT_EQ(part<SoLocateHighlight>(d, g.c_str())->mode.getValue(), SoLocateHighlight::AUTO);
  }
  d->setLocateHighlighting(1);
  EXPECT_EQ(c.n, 2);
  ns.detach();
  d->unref();
}

TEST_F(RotateJackBasics, WritingLeavesOutTheThreeHiddenParts) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  RJ *d = new RJ;
  root->addChild(d);
  d->setPart("surroundScale", new SoSurroundScale);
  KitAccess::setAny(d, "axisFeedbackLocation", new SoTranslation);
  KitAccess::setAny(d, "circleFeedbackAntiSquish", new SoAntiSquish);
  d->rotation = SbRotation(SbVec3f(0, 1, 0), 0.25f);
  d->minDiscRotDot = 0.5f;
  SoOutput out;
  out.setBuffer(malloc(4096), 4096, realloc);
  SoWriteAction wa(&out);
  wa.apply(root);
  void *buf = nullptr;
  size_t size = 0;
  out.getBuffer(buf, size);
  const std::string text(static_cast<const char *>(buf), size);
  free(buf);
  // The body after the field description that an extension node carries.
  const size_t described = text.find("fields [");
  ASSERT_NE(described, std::string::npos) << text;
  const std::string body = text.substr(text.find(']', described));
  EXPECT_NE(text.find("RotateJackDragger"), std::string::npos) << text;
  EXPECT_EQ(body.find("surroundScale"), std::string::npos) << text;
  EXPECT_EQ(body.find("SurroundScale"), std::string::npos) << text;
  EXPECT_EQ(body.find("axisFeedbackLocation"), std::string::npos) << text;
  EXPECT_EQ(body.find("circleFeedbackAntiSquish"), std::string::npos) << text;
  EXPECT_NE(body.find("minDiscRotDot"), std::string::npos) << text;
  root->unref();

  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator *read = SoDB::readAll(&in);
  ASSERT_NE(read, nullptr) << text;
  read->ref();
  SoSearchAction sa;
  sa.setType(RJ::getClassTypeId());
  sa.apply(read);
  ASSERT_NE(sa.getPath(), nullptr);
  RJ *r = static_cast<RJ *>(sa.getPath()->getTail());
  EXPECT_FLOAT_EQ(r->minDiscRotDot.getValue(), 0.5f);
  EXPECT_TRUE(r->rotation.getValue().equals(SbRotation(SbVec3f(0, 1, 0), 0.25f), 1e-6f));
  SbVec3f v;
  r->getMotionMatrix().multDirMatrix(SbVec3f(0, 0, 1), v);
  EXPECT_NEAR(v[0], std::sin(0.25f), 1e-5f);
  read->unref();
}


// ---- drags ----

// The world point under a pixel on the plane through p with normal n
// (the camera's ray, intersected here rather than by a projector).
SbVec3f rayOnPlane(const SceneHarness &h, SbVec2s pix, const SbVec3f &p, const SbVec3f &n) {
  const SbVec2s size = h.viewport().getViewportSizePixels();
  SbLine ray;
  h.viewVolume().projectPointToLine(
      SbVec2f(static_cast<float>(pix[0]) / size[0], static_cast<float>(pix[1]) / size[1]), ray);
  const float t = (p - ray.getPosition()).dot(n) / ray.getDirection().dot(n);
  return ray.getPosition() + ray.getDirection() * t;
}

// The nearer point where the camera's ray through a pixel meets a sphere.
bool rayOnSphere(const SceneHarness &h, SbVec2s pix, const SbVec3f &c, float r, SbVec3f &out) {
  const SbVec2s size = h.viewport().getViewportSizePixels();
  SbLine ray;
  h.viewVolume().projectPointToLine(
      SbVec2f(static_cast<float>(pix[0]) / size[0], static_cast<float>(pix[1]) / size[1]), ray);
  const SbVec3f o = ray.getPosition() - c, d = ray.getDirection();
  const double b = o.dot(d), q = o.dot(o) - static_cast<double>(r) * r;
  const double disc = b * b - q;
  if (disc < 0) return false;
  out = ray.getPosition() + d * static_cast<float>(-b - std::sqrt(disc));
  return true;
}

bool finite(const SbMatrix &m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

// Perspective camera at (0, 0, 10) looking down -z, 400 by 400 pixels;
// the dragger at the origin, box space its local space unless a test puts
// a surround scale in.
class RotateJackDrag : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initAll(); }
  void SetUp() override {
    dragger = new RJ;
    h.scene()->addChild(dragger);
    dragger->addStartCallback(count, &starts);
    dragger->addFinishCallback(count, &finishes);
  }
  static void count(void *n, SoDragger *) { ++*static_cast<int *>(n); }

  // A point of box space in world space, through the current motion.
  SbVec3f world(const SbVec3f &box) { return dragger->getBoxPointInWorldSpace(box); }
  SbVec2s at(const SbVec3f &w) const { return h.pixelOf(w); }
  SbVec2s offset(SbVec2s p, int dx, int dy) const {
    return SbVec2s(static_cast<short>(p[0] + dx), static_cast<short>(p[1] + dy));
  }
  // The rotation of the motion matrix as axis and angle.
  void rotationOf(SbVec3f &axis, float &angle) const {
    dragger->rotation.getValue().getValue(axis, angle);
  }
  // The side's handle end in box space.
  static SbVec3f handle(RJ::DragState s) {
    switch (s) {
      case RJ::ROTATE_POS_X: return SbVec3f(1.25f, 0, 0);
      case RJ::ROTATE_NEG_X: return SbVec3f(-1.25f, 0, 0);
      case RJ::ROTATE_POS_Y: return SbVec3f(0, 1.25f, 0);
      case RJ::ROTATE_NEG_Y: return SbVec3f(0, -1.25f, 0);
      case RJ::ROTATE_POS_Z: return SbVec3f(0, 0, 1.25f);
      case RJ::ROTATE_NEG_Z: return SbVec3f(0, 0, -1.25f);
      default: return SbVec3f(0, 0, 0);
    }
  }

  SceneHarness h;
  RJ *dragger = nullptr;
  int starts = 0, finishes = 0;
};

TEST_F(RotateJackDrag, ConstrainedDiscWaitsThenFollowsTheGesture) {
  const SbVec2s p0 = at(SbVec3f(1.25f, 0, 0));
  h.press(p0);
  h.move(offset(p0, 0, 5));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(dragger->dragState, RJ::ROTATE_POS_X);
  EXPECT_TRUE(dragger->constrainedDrag);
  EXPECT_FALSE(dragger->pivotOnOppositeFace);
  EXPECT_EQ(dragger->pivotInBox, SbVec3f(0, 0, 0));
  EXPECT_EQ(dragger->constraintAxis, -1);
  h.move(offset(p0, 0, 14));  // under 15 pixels from the press: nothing yet
  EXPECT_EQ(dragger->constraintAxis, -1);
  EXPECT_EQ(dragger->rotation.getValue(), SbRotation::identity());
  const SbVec3f start = dragger->getWorldStartingPoint();
  const SbVec2s p1 = offset(p0, 0, 30);  // along the screen image of y
  h.move(p1);
  EXPECT_EQ(dragger->constraintAxis, 2);
  EXPECT_TRUE(dragger->rotatingAsDisc);  // z faces the viewer
  SbVec3f axis;
  float angle;
  rotationOf(axis, angle);
  EXPECT_GT(angle, 0.1f);
  EXPECT_NEAR(std::fabs(axis[2]), 1.0f, 1e-5f);
  // The start point turned about z lands on the direction of the pointer's
  // point in the disc's plane (the gesture before the choice included).
  const SbVec3f q = rayOnPlane(h, p1, start, SbVec3f(0, 0, 1));
  SbVec3f turned;
  dragger->getMotionMatrix().multVecMatrix(start, turned);
  SbVec3f a(turned[0], turned[1], 0), b(q[0], q[1], 0);
  a.normalize();
  b.normalize();
  EXPECT_NEAR(a.dot(b), 1.0f, 1e-5f);
  h.release(p1);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(dragger->dragState, RJ::INACTIVE);
  expectAtRest(dragger);
}


// Camera looking at the origin from (1, 1.2, 1.5) * 10 / |.|: every
// handle and every box axis has its own screen image.
void lookOblique(SceneHarness &h) {
  SbVec3f d(1.0f, 1.2f, 1.5f);
  d.normalize();
  h.placeCamera(d * 10.0f, SbRotation(SbVec3f(0, 0, -1), -d));
}

struct AxisCase {
  RJ::DragState side;
  const char *rotator;
  int gesture;   // box axis the pointer moves along
  int expected;  // rotation axis
};

class RotateJackAxisTable : public RotateJackDrag, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(RotateJackAxisTable, TheGestureChoosesTheOtherInSideAxis) {
  const AxisCase &c = GetParam();
  lookOblique(h);
  const SbVec3f end = handle(c.side);
  SbVec3f along(0, 0, 0);
  along[c.gesture] = 0.6f;
  const SbVec2s p0 = at(end);
  // The pick through the switch gives the side.
  h.press(p0);
  const SbVec2s p1 = at(end + along * 0.1f);
  h.move(p1);
  ASSERT_EQ(dragger->dragState, c.side) << c.rotator;
  EXPECT_EQ(dragger->getStateFromPick(), c.side);
  EXPECT_EQ(dragger->constraintAxis, -1);
  const SbVec2s p2 = at(end + along);
  ASSERT_GT((SbVec2f(p2[0], p2[1]) - SbVec2f(p0[0], p0[1])).length(), 16.0f);
  h.move(p2);
  EXPECT_EQ(dragger->constraintAxis, c.expected) << c.rotator;
  SbVec3f axis;
  float angle;
  rotationOf(axis, angle);
  EXPECT_GT(angle, 0.05f) << c.rotator;
  EXPECT_NEAR(std::fabs(axis[c.expected]), 1.0f, 1e-4f) << c.rotator;
  EXPECT_TRUE(finite(dragger->getMotionMatrix()));
  h.release(p2);
  expectAtRest(dragger);
}

INSTANTIATE_TEST_SUITE_P(
    AllSides, RotateJackAxisTable,
    ::testing::Values(AxisCase{RJ::ROTATE_POS_X, "rotator4", 1, 2},
                      AxisCase{RJ::ROTATE_POS_X, "rotator4", 2, 1},
                      AxisCase{RJ::ROTATE_NEG_X, "rotator3", 1, 2},
                      AxisCase{RJ::ROTATE_NEG_X, "rotator3", 2, 1},
                      AxisCase{RJ::ROTATE_POS_Y, "rotator1", 0, 2},
                      AxisCase{RJ::ROTATE_POS_Y, "rotator1", 2, 0},
                      AxisCase{RJ::ROTATE_NEG_Y, "rotator2", 0, 2},
                      AxisCase{RJ::ROTATE_NEG_Y, "rotator2", 2, 0},
                      AxisCase{RJ::ROTATE_POS_Z, "rotator5", 0, 1},
                      AxisCase{RJ::ROTATE_POS_Z, "rotator5", 1, 0},
                      AxisCase{RJ::ROTATE_NEG_Z, "rotator6", 0, 1},
                      AxisCase{RJ::ROTATE_NEG_Z, "rotator6", 1, 0}),
    [](const ::testing::TestParamInfo<AxisCase> &i) {
      return std::string(i.param.rotator) + "_along" + "XYZ"[i.param.gesture];
    });

TEST_F(RotateJackDrag, SurrogatePartsGiveTheirSide) {
  const RJ::DragState states[6] = {RJ::ROTATE_POS_Y, RJ::ROTATE_NEG_Y, RJ::ROTATE_NEG_X,
                                   RJ::ROTATE_POS_X, RJ::ROTATE_POS_Z, RJ::ROTATE_NEG_Z};
  for (int i = 0; i < 6; ++i) {
    SoSeparator *sep = new SoSeparator;
    SoTranslation *t = new SoTranslation;
    t->translation.setValue(-3.0f, 3.0f - static_cast<float>(i), 0);
    SoCube *cube = new SoCube;
    cube->width = cube->height = cube->depth = 0.5f;
    sep->addChild(t);
    sep->addChild(cube);
    h.scene()->addChild(sep);
    SoPath *path = new SoPath(h.root());
    path->append(h.scene());
    path->append(sep);
    path->append(cube);
    const std::string name = "rotator" + std::to_string(i + 1);
    dragger->setPartAsPath(name.c_str(), path);
  }
  for (int i = 0; i < 6; ++i) {
    const SbVec2s p = at(SbVec3f(-3.0f, 3.0f - static_cast<float>(i), 0.25f));
    h.press(p);
    h.move(offset(p, 0, 3));
    EXPECT_EQ(dragger->getSurrogatePartPickedName(), SbName(("rotator" + std::to_string(i + 1)).c_str()));
    EXPECT_EQ(dragger->dragState, states[i]) << i;
    EXPECT_EQ(dragger->getStateFromPick(), states[i]) << i;
    h.release(offset(p, 0, 3));
  }
  // A press elsewhere on the dragger's own parts is no drag.
  EXPECT_EQ(dragger->dragState, RJ::INACTIVE);
}


TEST_F(RotateJackDrag, ShiftTurnsFreelyOnTheSphereThroughThePressPoint) {
  const Modifiers sh = glossel_manips_test::shift();
  const SbVec2s p0 = at(SbVec3f(0, 0, 1.25f));  // rotator5 faces the camera
  h.press(p0, sh);
  h.move(offset(p0, 2, 1), sh);
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_Z);
  EXPECT_FALSE(dragger->constrainedDrag);
  EXPECT_TRUE(dragger->shiftAtStart);
  const SbVec3f start = dragger->getWorldStartingPoint();
  const float radius = start.length();
  EXPECT_NEAR(radius, 1.3f, 0.01f);
  const SbVec2s p1 = offset(p0, 25, 18);
  h.move(p1, sh);
  SbVec3f q;
  ASSERT_TRUE(rayOnSphere(h, p1, SbVec3f(0, 0, 0), radius, q));
  SbVec3f turned;
  dragger->getMotionMatrix().multVecMatrix(start, turned);
  EXPECT_NEAR(turned.length(), radius, 1e-4f);  // keeps its distance to the pivot
  EXPECT_NEAR((turned - q).length(), 0.0f, 2e-3f);
  // Free: no arrows; all three circles; rotator5 and rotator6 active.
  for (const char *a : {"xAxisFeedbackSwitch", "yAxisFeedbackSwitch", "zAxisFeedbackSwitch"})
    EXPECT_EQ(whichChild(dragger, a), SO_SWITCH_NONE) << a;
  h.release(p1, sh);
  expectAtRest(dragger);
}

TEST_F(RotateJackDrag, ControlPutsThePivotOnTheOppositeFace) {
  const Modifiers c = glossel_manips_test::ctrl();
  lookOblique(h);
  const SbVec2s p0 = at(SbVec3f(0, 1.25f, 0));  // rotator1, +y
  h.press(p0, c);
  h.move(offset(p0, 2, 0), c);
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_Y);
  EXPECT_TRUE(dragger->pivotOnOppositeFace);
  EXPECT_EQ(dragger->pivotInBox, SbVec3f(0, -1, 0));
  const SbVec2s p1 = at(SbVec3f(0.7f, 1.25f, 0));
  h.move(p1, c);
  EXPECT_EQ(dragger->constraintAxis, 2);
  SbVec3f pivot;
  dragger->getMotionMatrix().multVecMatrix(SbVec3f(0, -1, 0), pivot);
  EXPECT_NEAR((pivot - SbVec3f(0, -1, 0)).length(), 0.0f, 1e-5f);  // the pivot stays
  EXPECT_NE(dragger->rotation.getValue(), SbRotation::identity());
  h.release(p1, c);
}

TEST_F(RotateJackDrag, BoxSpaceFollowsASurroundScaleAroundACube) {
  // A 4 x 2 x 2 cube centred on (1, 0, 0): box space is scaled 2 along x
  // and moved 1 along x.
  SoTranslation *t = new SoTranslation;
  t->translation.setValue(1, 0, 0);
  SoCube *cube = new SoCube;
  cube->width = 4;
  h.scene()->addChild(t);
  h.scene()->addChild(cube);
  SoSurroundScale *ss = new SoSurroundScale;
  ss->numNodesUpToContainer = 3;  // the scene: what follows the dragger
  ss->numNodesUpToReset = 2;
  dragger->setPart("surroundScale", ss);
  SoPickStyle *ps = new SoPickStyle;  // the cube is in the way of nothing
  ps->style = SoPickStyle::UNPICKABLE;
  h.scene()->insertChild(ps, 1);
  lookOblique(h);
  // (The box conversions need the path of a drag in progress.)  A first
  // pick fits the surround scale to the cube.
  h.pick(SbVec2s(1, 1));
  const Modifiers sh = glossel_manips_test::shift();
  const SbVec2s p0 = at(SbVec3f(1, 1.25f, 0));  // rotator1 over the box's +y face
  h.press(p0, sh);
  h.move(offset(p0, 1, 1), sh);
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_Y);
  // The first motion has turned the box a little already: its centre
  // stays on the cube's and its corner at the cube corner's distance.
  EXPECT_NEAR((world(SbVec3f(1, 1, 1)) - SbVec3f(1, 0, 0)).length(), std::sqrt(6.0f), 1e-4f);
  EXPECT_NEAR((world(SbVec3f(0, 0, 0)) - SbVec3f(1, 0, 0)).length(), 0.0f, 1e-4f);
  const SbVec3f centre = world(SbVec3f(0, 0, 0));
  const SbVec3f start = dragger->getWorldStartingPoint();
  const float radius = (start - centre).length();
  const SbVec2s p1 = offset(p0, 12, -15);
  h.move(p1, sh);
  // The box centre stays where it was and the start point moves on the
  // sphere around it.
  EXPECT_NEAR((world(SbVec3f(0, 0, 0)) - centre).length(), 0.0f, 1e-4f);
  SbVec3f turned;
  dragger->getMotionMatrix().multVecMatrix(start, turned);
  SbVec3f q;
  ASSERT_TRUE(rayOnSphere(h, p1, centre, radius, q));
  EXPECT_NEAR((turned - q).length(), 0.0f, 2e-3f);
  EXPECT_NE(dragger->rotation.getValue(), SbRotation::identity());
  h.release(p1, sh);
}

struct DiscCase {
  float tiltDegrees;  // the box's y axis tilted towards the viewer
  float minDot;
  bool disc;
};

class RotateJackDiscOrCylinder : public RotateJackDrag,
                                 public ::testing::WithParamInterface<DiscCase> {};

TEST_P(RotateJackDiscOrCylinder, ChosenByTheAngleToTheLineOfSight) {
  const DiscCase &c = GetParam();
  dragger->minDiscRotDot = c.minDot;
  dragger->rotation = SbRotation(SbVec3f(1, 0, 0), c.tiltDegrees * static_cast<float>(M_PI / 180.0));
  // rotator4 (+x), the pointer along screen x, the image of box z: the
  // rotation is about box y.
  const SbVec2s p0 = at(world(SbVec3f(1.25f, 0, 0)));
  h.press(p0);
  h.move(offset(p0, 3, 0));
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_X);
  h.move(offset(p0, 25, 0));
  EXPECT_EQ(dragger->constraintAxis, 1);
  EXPECT_EQ(dragger->rotatingAsDisc != FALSE, c.disc);
  EXPECT_TRUE(finite(dragger->getMotionMatrix()));
  h.release(offset(p0, 25, 0));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, RotateJackDiscOrCylinder,
                         ::testing::Values(DiscCase{0.0f, 0.025f, false},
                                           DiscCase{1.0f, 0.025f, false},
                                           DiscCase{2.0f, 0.025f, true},
                                           DiscCase{30.0f, 0.025f, true},
                                           DiscCase{30.0f, 1.0f, false}));

TEST_F(RotateJackDrag, TheCylinderCountsTheGestureBeforeTheChoice) {
  // rotator5 faces the camera; a gesture along x turns about y, which is
  // perpendicular to the line of sight: the cylinder through the start
  // point around the y axis.
  const SbVec2s p0 = at(SbVec3f(0, 0, 1.25f));
  h.press(p0);
  h.move(offset(p0, 4, 0));
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_Z);
  const SbVec3f start = dragger->getWorldStartingPoint();
  const SbVec2s p1 = offset(p0, 30, 0);
  h.move(p1);
  ASSERT_EQ(dragger->constraintAxis, 1);
  EXPECT_FALSE(dragger->rotatingAsDisc);
  // Where the pointer's ray meets that cylinder (front side), by hand.
  const float r = std::sqrt(start[0] * start[0] + start[2] * start[2]);
  const SbVec2s size = h.viewport().getViewportSizePixels();
  SbLine ray;
  h.viewVolume().projectPointToLine(SbVec2f(static_cast<float>(p1[0]) / size[0],
                                            static_cast<float>(p1[1]) / size[1]), ray);
  const SbVec3f o = ray.getPosition(), d = ray.getDirection();
  const double A = d[0] * d[0] + d[2] * d[2], B = o[0] * d[0] + o[2] * d[2],
               C = o[0] * o[0] + o[2] * o[2] - static_cast<double>(r) * r;
  const double tHit = (-B - std::sqrt(B * B - A * C)) / A;
  const SbVec3f q = o + d * static_cast<float>(tHit);
  SbVec3f turned;
  dragger->getMotionMatrix().multVecMatrix(start, turned);
  const double expected = std::atan2(q[0], q[2]) - std::atan2(start[0], start[2]);
  const double got = std::atan2(turned[0], turned[2]) - std::atan2(start[0], start[2]);
  EXPECT_NEAR(got, expected, 1e-3);
  EXPECT_GT(got, 0.2);
  h.release(p1);
}

TEST_F(RotateJackDrag, ADiscDragAcrossTheAxisStaysFinite) {
  // rotator5 facing the camera, gesture along y: rotation about x on a
  // disc; then the pointer crosses the axis line and comes back.
  lookOblique(h);
  const SbVec3f end(0, 0, 1.25f);
  const SbVec2s p0 = at(end);
  h.press(p0);
  h.move(at(end + SbVec3f(0, 0.1f, 0)));
  h.move(at(end + SbVec3f(0, 0.6f, 0)));
  ASSERT_EQ(dragger->constraintAxis, 0);
  ASSERT_TRUE(dragger->rotatingAsDisc);
  // The pixels of points on the rotation axis (the x axis through the
  // pivot) and beyond it.
  const SbVec3f path[] = {SbVec3f(0, 0.3f, 0.3f), SbVec3f(0, 0, 0), SbVec3f(0, 0, 0),
                          SbVec3f(0.5f, 0, 0), SbVec3f(0, -0.4f, -0.2f), SbVec3f(0, -0.8f, 0.5f),
                          SbVec3f(0, 0, 0), SbVec3f(0, 0.5f, 1.0f)};
  for (const SbVec3f &w : path) {
    h.move(at(w));
    EXPECT_TRUE(finite(dragger->getMotionMatrix()));
    EXPECT_TRUE(finite(dragger->accumulatedMotion));
  }
  h.release(at(path[7]));
  EXPECT_TRUE(finite(dragger->getMotionMatrix()));
}


// ---- restarts ----

TEST_F(RotateJackDrag, ShiftAndControlRestartInPlace) {
  const Modifiers none, sh = glossel_manips_test::shift(), c = glossel_manips_test::ctrl();
  const SbVec2s p0 = at(SbVec3f(1.25f, 0, 0));
  h.press(p0);
  h.move(offset(p0, 0, 3));
  h.move(offset(p0, 0, 30));
  ASSERT_EQ(dragger->constraintAxis, 2);
  ASSERT_EQ(starts, 1);
  const SbMatrix m1 = dragger->getMotionMatrix();
  const SbVec3f current = dragger->restartPoint;

  // Shift down: free, on the same side, from the current point.
  EXPECT_TRUE(h.key(SoKeyboardEvent::LEFT_SHIFT, true, offset(p0, 0, 30), sh));
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(h.action().getGrabber(), dragger);
  EXPECT_EQ(dragger->dragState, RJ::ROTATE_POS_X);
  EXPECT_EQ(dragger->restartState, RJ::ROTATE_POS_X);
  EXPECT_FALSE(dragger->constrainedDrag);
  EXPECT_EQ(dragger->constraintAxis, -1);
  EXPECT_EQ(dragger->getWorldStartingPoint(), current);
  EXPECT_EQ(dragger->getMotionMatrix(), m1);
  EXPECT_EQ(whichChild(dragger, "xCircleFeedbackSwitch"), 0);  // free: all circles
  h.move(offset(p0, 6, 34), sh);
  EXPECT_NE(dragger->getMotionMatrix(), m1);

  // Shift up: constrained again, the axis chosen afresh from here.
  const SbVec2s p2 = offset(p0, 6, 34);
  EXPECT_TRUE(h.key(SoKeyboardEvent::LEFT_SHIFT, false, p2, none));
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(starts, 3);
  EXPECT_TRUE(dragger->constrainedDrag);
  EXPECT_EQ(dragger->constraintAxis, -1);
  const SbMatrix m2 = dragger->getMotionMatrix();
  h.move(offset(p2, 0, 10));
  EXPECT_EQ(dragger->constraintAxis, -1);
  EXPECT_EQ(dragger->getMotionMatrix(), m2);
  h.move(offset(p2, 0, 30));
  EXPECT_EQ(dragger->constraintAxis, 2);
  EXPECT_NE(dragger->getMotionMatrix(), m2);

  // Control down: still constrained, so the axis is kept; the pivot moves
  // to the opposite face.
  const SbVec2s p3 = offset(p2, 0, 30);
  EXPECT_TRUE(h.key(SoKeyboardEvent::RIGHT_CONTROL, true, p3, c));
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(dragger->constraintAxis, 2);
  EXPECT_TRUE(dragger->pivotOnOppositeFace);
  EXPECT_EQ(dragger->pivotInBox, SbVec3f(-1, 0, 0));
  EXPECT_EQ(whichChild(dragger, "negXWallFeedbackSwitch"), 0);

  // Other keys change nothing.
  const SbMatrix m3 = dragger->getMotionMatrix();
  EXPECT_FALSE(h.key(SoKeyboardEvent::A, true, p3, c));
  EXPECT_FALSE(h.key(SoKeyboardEvent::LEFT_ALT, true, p3, c));
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(finishes, 3);
  EXPECT_EQ(dragger->getMotionMatrix(), m3);
  h.move(offset(p3, 0, 8), c);
  EXPECT_TRUE(finite(dragger->getMotionMatrix()));

  h.release(offset(p3, 0, 8), c);
  EXPECT_EQ(finishes, 4);
  EXPECT_EQ(dragger->dragState, RJ::INACTIVE);
  EXPECT_EQ(dragger->restartState, RJ::INACTIVE);
  expectAtRest(dragger);
}

TEST_F(RotateJackDrag, KeysWithoutAGrabChangeNothing) {
  const SbVec2s p0 = at(SbVec3f(1.25f, 0, 0));
  EXPECT_FALSE(h.key(SoKeyboardEvent::LEFT_SHIFT, true, p0, glossel_manips_test::shift()));
  EXPECT_EQ(starts, 0);
  // Pressed but not yet grabbed: the key may begin the toolkit's drag but
  // is no restart.
  h.press(p0);
  h.key(SoKeyboardEvent::LEFT_CONTROL, true, p0, glossel_manips_test::ctrl());
  EXPECT_LE(starts, 1);
  EXPECT_EQ(finishes, 0);
  h.move(offset(p0, 0, 3), glossel_manips_test::ctrl());
  EXPECT_EQ(starts, 1);
  h.release(offset(p0, 0, 3), glossel_manips_test::ctrl());
  EXPECT_EQ(finishes, 1);
  expectAtRest(dragger);
  EXPECT_FALSE(h.key(SoKeyboardEvent::LEFT_SHIFT, false, p0));
  EXPECT_EQ(starts, 1);
}

// ---- feedback ----

TEST_F(RotateJackDrag, FeedbackOfAConstrainedDrag) {
  const SbVec2s p0 = at(SbVec3f(0, 0, 1.25f));  // rotator5, +z
  h.press(p0);
  h.move(offset(p0, 2, 0));
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_Z);
  EXPECT_EQ(whichChild(dragger, "xAxisFeedbackSwitch"), 2);
  EXPECT_EQ(whichChild(dragger, "yAxisFeedbackSwitch"), 2);
  EXPECT_EQ(whichChild(dragger, "zAxisFeedbackSwitch"), SO_SWITCH_NONE);
  EXPECT_EQ(part<SoTranslation>(dragger, "axisFeedbackLocation")->translation.getValue(),
            SbVec3f(0, 0, 1.25f));
  EXPECT_EQ(whichChild(dragger, "xCircleFeedbackSwitch"), 0);
  EXPECT_EQ(whichChild(dragger, "yCircleFeedbackSwitch"), 0);
  EXPECT_EQ(whichChild(dragger, "zCircleFeedbackSwitch"), SO_SWITCH_NONE);
  EXPECT_EQ(whichChild(dragger, "circleFeedbackTransformSwitch"), SO_SWITCH_ALL);
  EXPECT_EQ(part<SoAntiSquish>(dragger, "circleFeedbackAntiSquish")->sizing.getValue(),
            SoAntiSquish::Z);
  EXPECT_EQ(part<SoTransform>(dragger, "circleFeedbackTransform")->scaleFactor.getValue(),
            SbVec3f(1, 1, 1));
  for (const char *w : {"posXWallFeedbackSwitch", "posYWallFeedbackSwitch", "posZWallFeedbackSwitch",
                        "negXWallFeedbackSwitch", "negYWallFeedbackSwitch", "negZWallFeedbackSwitch"})
    EXPECT_EQ(whichChild(dragger, w), SO_SWITCH_NONE) << w;
  const int rotators[6] = {0, 0, 0, 0, 1, 1};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(whichChild(dragger, ("rotator" + std::to_string(i + 1) + "Switch").c_str()), rotators[i]) << i;
  // Along x: rotation about y chosen; the x arrow active, the y circle.
  h.move(offset(p0, 30, 0));
  ASSERT_EQ(dragger->constraintAxis, 1);
  EXPECT_EQ(whichChild(dragger, "xAxisFeedbackSwitch"), 1);
  EXPECT_EQ(whichChild(dragger, "yAxisFeedbackSwitch"), SO_SWITCH_NONE);
  EXPECT_EQ(whichChild(dragger, "xCircleFeedbackSwitch"), SO_SWITCH_NONE);
  EXPECT_EQ(whichChild(dragger, "yCircleFeedbackSwitch"), 0);
  EXPECT_EQ(whichChild(dragger, "zCircleFeedbackSwitch"), SO_SWITCH_NONE);
  EXPECT_TRUE(dragger->isNotifyEnabled());
  h.release(offset(p0, 30, 0));
  expectAtRest(dragger);
}

TEST_F(RotateJackDrag, FeedbackOfAFreeDragAndOfAMovedPivot) {
  lookOblique(h);
  const SbVec2s p0 = at(SbVec3f(0, -1.25f, 0));  // rotator2, -y
  h.press(p0, glossel_manips_test::shift());
  h.move(offset(p0, 2, 0), glossel_manips_test::shift());
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_NEG_Y);
  for (const char *c : {"xCircleFeedbackSwitch", "yCircleFeedbackSwitch", "zCircleFeedbackSwitch"})
    EXPECT_EQ(whichChild(dragger, c), 0) << c;
  for (const char *a : {"xAxisFeedbackSwitch", "yAxisFeedbackSwitch", "zAxisFeedbackSwitch"})
    EXPECT_EQ(whichChild(dragger, a), SO_SWITCH_NONE) << a;
  const int free[6] = {1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(whichChild(dragger, ("rotator" + std::to_string(i + 1) + "Switch").c_str()), free[i]) << i;
  EXPECT_EQ(part<SoAntiSquish>(dragger, "circleFeedbackAntiSquish")->sizing.getValue(),
            SoAntiSquish::Y);
  h.release(offset(p0, 2, 0), glossel_manips_test::shift());
  expectAtRest(dragger);

  const SbVec2s p1 = at(SbVec3f(-1.25f, 0, 0));  // rotator3, -x, with Control
  h.press(p1, glossel_manips_test::ctrl());
  h.move(offset(p1, 2, 0), glossel_manips_test::ctrl());
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_NEG_X);
  EXPECT_EQ(whichChild(dragger, "posXWallFeedbackSwitch"), 0);
  EXPECT_EQ(whichChild(dragger, "negXWallFeedbackSwitch"), SO_SWITCH_NONE);
  SoTransform *xf = part<SoTransform>(dragger, "circleFeedbackTransform");
  EXPECT_EQ(xf->translation.getValue(), SbVec3f(1, 0, 0));
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(1.8f, 1.8f, 1.8f));
  EXPECT_EQ(whichChild(dragger, "rotator3Switch"), 1);
  EXPECT_EQ(whichChild(dragger, "rotator4Switch"), 1);
  h.release(offset(p1, 2, 0), glossel_manips_test::ctrl());
  expectAtRest(dragger);
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(1.8f, 1.8f, 1.8f));  // left until the next drag
}

TEST_F(RotateJackDrag, EmptiedFeedbackPartsAreSkippedOrMadeAgain) {
  KitAccess::setAny(dragger, "circleFeedbackAntiSquish", NULL);
  KitAccess::setAny(dragger, "circleFeedbackTransform", NULL);
  KitAccess::setAny(dragger, "axisFeedbackLocation", NULL);
  ASSERT_EQ(part<SoNode>(dragger, "axisFeedbackLocation"), nullptr);
  const SbVec2s p0 = at(SbVec3f(1.25f, 0, 0));
  h.press(p0, glossel_manips_test::ctrl());
  h.move(offset(p0, 0, 3), glossel_manips_test::ctrl());
  ASSERT_EQ(dragger->dragState, RJ::ROTATE_POS_X);
  EXPECT_EQ(whichChild(dragger, "circleFeedbackTransformSwitch"), SO_SWITCH_ALL);
  EXPECT_EQ(part<SoNode>(dragger, "circleFeedbackTransform"), nullptr);
  SoTranslation *loc = part<SoTranslation>(dragger, "axisFeedbackLocation");
  ASSERT_NE(loc, nullptr);
  EXPECT_EQ(loc->translation.getValue(), SbVec3f(1.25f, 0, 0));
  h.move(offset(p0, 0, 30), glossel_manips_test::ctrl());
  EXPECT_EQ(dragger->constraintAxis, 2);
  h.release(offset(p0, 0, 30), glossel_manips_test::ctrl());
  expectAtRest(dragger);
}

TEST_F(RotateJackBasics, HighlightsLeaveNotificationOn) {
  RJ *d = new RJ;
  d->ref();
  d->enableNotify(FALSE);
  d->setHighlights();
  EXPECT_TRUE(d->isNotifyEnabled());
  d->setAllPartsActive(1);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(whichChild(d, ("rotator" + std::to_string(i) + "Switch").c_str()), 1);
  d->setAllPartsActive(2);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(whichChild(d, ("rotator" + std::to_string(i) + "Switch").c_str()), 0);
  d->highlightAxisForScale(RJ::NEG_Z);
  EXPECT_EQ(whichChild(d, "rotator6Switch"), 1);
  EXPECT_EQ(whichChild(d, "rotator5Switch"), 1);
  d->highlightAxisForScale(static_cast<RJ::WhichAxis>(9));
  d->unref();
}

// ---- picture ----

class RotateJackPicture : public glossel_manips_test::PictureTest {
protected:
  static void SetUpTestSuite() {
    PictureTest::SetUpTestSuite();
    SoRotateJackDragger::initClass();
  }
};

TEST_F(RotateJackPicture, SixGreenHandlesEndInSpheres) {
  SceneHarness h;
  lookOblique(h);
  h.scene()->addChild(new SoDirectionalLight);
  RJ *d = new RJ;
  h.scene()->addChild(d);
  glossel_manips_test::Picture pic;
  ASSERT_TRUE(render(h.root(), 400, 400, SbColor(0, 0, 0), pic));
  const SbVec3f ends[6] = {SbVec3f(0, 1.25f, 0),  SbVec3f(0, -1.25f, 0), SbVec3f(-1.25f, 0, 0),
                           SbVec3f(1.25f, 0, 0),  SbVec3f(0, 0, 1.25f),  SbVec3f(0, 0, -1.25f)};
  for (const SbVec3f &e : ends) {
    const SbVec2s p = h.pixelOf(e);
    const unsigned char *px = pic.at(p[0], p[1]);
    EXPECT_GT(px[1], 60) << e[0] << " " << e[1] << " " << e[2];
    EXPECT_GT(px[1], px[0] + 40) << e[0] << " " << e[1] << " " << e[2];
    EXPECT_GT(px[1], px[2] + 40) << e[0] << " " << e[1] << " " << e[2];
  }
  // A sphere has a radius of 0.05: a pixel 0.15 beyond an end is empty.
  const SbVec2s beyond = h.pixelOf(SbVec3f(1.4f, 0, 0));
  EXPECT_LT(pic.at(beyond[0], beyond[1])[1], 20);
  // Nothing but the rotators: the feedback is hidden.
  const SbVec2s corner = h.pixelOf(SbVec3f(1, 1, 1));
  EXPECT_LT(pic.at(corner[0], corner[1])[1], 20);
}

}  // namespace
