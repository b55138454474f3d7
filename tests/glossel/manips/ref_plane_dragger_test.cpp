// SoRefPlaneDragger: registration, catalogue and default parts, picks of
// the fourteen handles, highlights and feedback by state and modifiers,
// restarts on modifier keys, the field coupling, the display options, the
// shadows and the graph paper following the plane.
#include <Inventor/SbPlane.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "screen_drag_support.hpp"

namespace {

using namespace glossel_manips_test;

const char *const kHandleNames[14] = {
    "translator",   "normalSnapper", "rotator1",     "rotator2",   "rotator3",
    "rotator4",     "scaleCorner1",  "scaleCorner2", "scaleCorner3", "scaleCorner4",
    "scaleRight",   "scaleLeft",     "scaleFront",   "scaleBack",
};

const char *const kFeedbackSwitches[8] = {
    "xAxisFeedbackSwitch",   "yAxisFeedbackSwitch",   "zAxisFeedbackSwitch",
    "circleFeedbackAntiSquishSwitch", "xCircleFeedbackSwitch", "yCircleFeedbackSwitch",
    "zCircleFeedbackSwitch", "normalSnapperFeedbackSwitch",
};

class RefPlane : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    initScene();
    SoRefPlaneDragger::initClass();
  }
  void SetUp() override {
    d_ = new SoRefPlaneDragger;
    d_->ref();
  }
  void TearDown() override { d_->unref(); }
  SoRefPlaneDragger *d_ = nullptr;
};

TEST_F(RefPlane, RegistrationIsOnceUnderGestureDragger) {
  SoRefPlaneDragger::initClass();
  SoTypeList all;
  SoType::getAllDerivedFrom(SoGestureDragger::getClassTypeId(), all);
  int found = 0;
  for (int i = 0; i < all.getLength(); ++i)
    if (all[i].getName() == SbName("RefPlaneDragger")) ++found;
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SoType::fromName("RefPlaneDragger"), SoRefPlaneDragger::getClassTypeId());
  EXPECT_EQ(SoRefPlaneDragger::getClassTypeId().getParent(), SoGestureDragger::getClassTypeId());
  EXPECT_FALSE(SoShadow::getClassTypeId().isBad());
  EXPECT_FALSE(SoShadowDragger::getClassTypeId().isBad());
  EXPECT_FALSE(SoGraphPaper::getClassTypeId().isBad());
}

// The catalogue: SoDragger's entries, then ours in order.
struct CatalogueEntry {
  std::string name, type, parent, sibling;
  bool isPublic;
};

std::vector<CatalogueEntry> expectedCatalogue() {
  std::vector<CatalogueEntry> t = {
      {"graphPaperSep", "Separator", "topSeparator", "motionMatrix", false},
      {"graphPaperPickStyle", "PickStyle", "graphPaperSep", "", false},
      {"graphPaper", "GraphPaper", "graphPaperSep", "", false},
      // shadowDraggerList went in between shadowList and topSeparator.
      {"shadowList", "NodeKitListPart", "this", "shadowDraggerList", true},
      {"shadowDraggerList", "NodeKitListPart", "this", "topSeparator", true},
      {"surroundScale", "SurroundScale", "topSeparator", "geomSeparator", true},
      {"overallStyle", "Group", "geomSeparator", "", false},
  };
  for (const char *h : kHandleNames) {
    std::string s(h);
    t.push_back({s + "Switch", "Switch", "geomSeparator", "", false});
    t.push_back({s + "LocateGroup", "LocateHighlight", s + "Switch", "", true});
    t.push_back({s, "Separator", s + "LocateGroup", "", true});
    t.push_back({s + "Active", "Separator", s + "Switch", "", true});
  }
  t.push_back({"axisFeedbackSep", "Separator", "geomSeparator", "", false});
  t.push_back({"axisFeedbackLocation", "Translation", "axisFeedbackSep", "", false});
  for (const char *a : {"x", "y", "z"}) {
    std::string sw = std::string(a) + "AxisFeedbackSwitch";
    t.push_back({sw, "Switch", "axisFeedbackSep", "", false});
    for (const char *suf : {"", "Active", "Select"})
      t.push_back({std::string(a) + "AxisFeedback" + suf, "Separator", sw, "", true});
  }
  t.push_back({"circleFeedbackSep", "Separator", "topSeparator", "", false});
  t.push_back({"circleFeedbackAntiSquishSwitch", "Switch", "circleFeedbackSep", "", false});
  t.push_back({"circleFeedbackAntiSquish", "AntiSquish", "circleFeedbackAntiSquishSwitch", "", false});
  for (const char *a : {"x", "y", "z"}) {
    std::string sw = std::string(a) + "CircleFeedbackSwitch";
    t.push_back({sw, "Switch", "circleFeedbackSep", "", false});
    t.push_back({std::string(a) + "CircleFeedback", "Separator", sw, "", true});
  }
  t.push_back({"normalSnapperFeedbackSwitch", "Switch", "topSeparator", "", false});
  t.push_back({"normalSnapperFeedbackStyle", "Group", "normalSnapperFeedbackSwitch", "", true});
  t.push_back({"normalSnapperFeedbackCoord3", "Coordinate3", "normalSnapperFeedbackSwitch", "", false});
  t.push_back({"normalSnapperFeedbackLine", "LineSet", "normalSnapperFeedbackSwitch", "", false});
  return t;
}

TEST_F(RefPlane, CatalogueFollowsSoDraggerInOrder) {
  const std::vector<CatalogueEntry> table = expectedCatalogue();
  ASSERT_EQ(table.size(), 90u);
  const SoNodekitCatalog *cat = d_->getNodekitCatalog();
  const SoNodekitCatalog *base = SoDragger::getClassNodekitCatalog();
  const int nb = base->getNumEntries();
  ASSERT_EQ(cat->getNumEntries(), nb + 90);
  // Coin numbers catalogue entries in its own order (not the order of
  // addition), so entries are looked up by name.
  for (int i = 0; i < nb; ++i)
    EXPECT_NE(cat->getPartNumber(base->getName(i)), SO_CATALOG_NAME_NOT_FOUND);
  for (int i = 0; i < 90; ++i) {
    const CatalogueEntry &e = table[i];
    SCOPED_TRACE(e.name);
    const int n = cat->getPartNumber(e.name.c_str());
    ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND);
    EXPECT_EQ(cat->getType(n), SoType::fromName(e.type.c_str()));
    EXPECT_EQ(cat->getDefaultType(n), cat->getType(n));
    EXPECT_EQ(cat->getParentName(n), SbName(e.parent.c_str()));
    if (!e.sibling.empty()) {
      EXPECT_EQ(cat->getRightSiblingName(n), SbName(e.sibling.c_str()));
    }
    EXPECT_TRUE(cat->isNullByDefault(n));
    EXPECT_EQ(cat->isPublic(n) != FALSE, e.isPublic);
    const bool list = e.type == "NodeKitListPart";
    EXPECT_EQ(cat->isList(n) != FALSE, list);
    if (list) {
      EXPECT_EQ(cat->getListContainerType(n), SoSeparator::getClassTypeId());
      const SoTypeList &items = cat->getListItemTypes(n);
      ASSERT_EQ(items.getLength(), 1);
      EXPECT_EQ(items[0], e.name == "shadowList" ? SoShadow::getClassTypeId()
                                                 : SoShadowDragger::getClassTypeId());
    }
  }
  // Part tree: topSeparator's and geomSeparator's children in order.
  SoGroup *top = partOf<SoGroup>(d_, "topSeparator");
  ASSERT_NE(top, nullptr);
  std::vector<std::string> topOrder = {"graphPaperSep", "motionMatrix", "surroundScale",
                                       "geomSeparator", "circleFeedbackSep",
                                       "normalSnapperFeedbackSwitch"};
  int last = -1;
  for (const std::string &p : topOrder) {
    SoNode *node = partOf<SoNode>(d_, p.c_str());
    if (!node) continue;  // surroundScale stays empty
    const int at = top->findChild(node);
    EXPECT_GT(at, last) << p;
    last = at;
  }
  SoGroup *geom = partOf<SoGroup>(d_, "geomSeparator");
  ASSERT_NE(geom, nullptr);
  ASSERT_EQ(geom->getNumChildren(), 16);
  EXPECT_EQ(geom->getChild(0), partOf<SoNode>(d_, "overallStyle"));
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(geom->getChild(1 + i),
              partOf<SoNode>(d_, (std::string(kHandleNames[i]) + "Switch").c_str()));
  EXPECT_EQ(geom->getChild(15), partOf<SoNode>(d_, "axisFeedbackSep"));
  // Fields: the part fields, then the four public fields.
  const SoFieldData *fd = static_cast<SoFieldContainer *>(d_)->getFieldData();
  const int nf = fd->getNumFields();
  ASSERT_GE(nf, 4);
  EXPECT_EQ(fd->getFieldName(nf - 4), SbName("translation"));
  EXPECT_EQ(fd->getFieldName(nf - 3), SbName("scaleFactor"));
  EXPECT_EQ(fd->getFieldName(nf - 2), SbName("rotation"));
  EXPECT_EQ(fd->getFieldName(nf - 1), SbName("useBoxShadows"));
  EXPECT_EQ(d_->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(d_->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(d_->rotation.getValue(), SbRotation::identity());
  EXPECT_TRUE(d_->useBoxShadows.getValue());
}

TEST_F(RefPlane, DefaultPartsAreSharedResources) {
  SoRefPlaneDragger *other = new SoRefPlaneDragger;
  other->ref();
  for (const char *h : kHandleNames) {
    for (const char *suf : {"", "Active"}) {
      std::string part = std::string(h) + suf;
      std::string res = "refPlane" + part;
      res[8] = static_cast<char>(toupper(res[8]));
      SCOPED_TRACE(part);
      SoNode *named = SoNode::getByName(res.c_str());
      ASSERT_NE(named, nullptr);
      EXPECT_TRUE(named->isOfType(SoSeparator::getClassTypeId()));
      EXPECT_EQ(partOf<SoNode>(d_, part.c_str()), named);
      EXPECT_EQ(partOf<SoNode>(other, part.c_str()), named);
    }
  }
  for (const char *part : {"xAxisFeedback", "yAxisFeedbackActive", "zAxisFeedbackSelect",
                           "xCircleFeedback", "yCircleFeedback", "zCircleFeedback"}) {
    std::string res = std::string("refPlane") + part;
    res[8] = static_cast<char>(toupper(res[8]));
    EXPECT_EQ(partOf<SoNode>(d_, part), SoNode::getByName(res.c_str())) << part;
  }
  EXPECT_EQ(partOf<SoNode>(d_, "overallStyle"), SoNode::getByName("refPlaneOverallStyle"));
  EXPECT_EQ(partOf<SoNode>(d_, "normalSnapperFeedbackStyle"),
            SoNode::getByName("refPlaneNormalSnapperFeedbackStyle"));
  for (const char *m : {"refPlaneTranslatorLocateMaterial", "refPlaneLocateMaterial"}) {
    SoNode *n = SoNode::getByName(m);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isOfType(SoMaterial::getClassTypeId()));
  }
  SoLocateHighlight *tl = partOf<SoLocateHighlight>(d_, "translatorLocateGroup");
  ASSERT_NE(tl, nullptr);
  EXPECT_EQ(tl->color.getValue(), SbColor(0.28f, 0.23f, 0.21f));
  EXPECT_EQ(tl->style.getValue(), SoLocateHighlight::EMISSIVE);
  for (int i = 1; i < 14; ++i) {
    SoLocateHighlight *g =
        partOf<SoLocateHighlight>(d_, (std::string(kHandleNames[i]) + "LocateGroup").c_str());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->color.getValue(), SbColor(0.8f, 0.3f, 0.1f)) << kHandleNames[i];
    EXPECT_EQ(g->style.getValue(), SoLocateHighlight::EMISSIVE_DIFFUSE);
  }
  other->unref();
}

TEST_F(RefPlane, ALocateMaterialThatIsNoMaterialLeavesDefaults) {
  SoGroup *impostor = new SoGroup;
  impostor->ref();
  impostor->setName("refPlaneLocateMaterial");
  SoRefPlaneDragger *d = new SoRefPlaneDragger;
  d->ref();
  SoLocateHighlight *fresh = new SoLocateHighlight;
  fresh->ref();
  const SoLocateHighlight &reference = *fresh;
  for (int i = 1; i < 14; ++i) {
    SoLocateHighlight *g =
        partOf<SoLocateHighlight>(d, (std::string(kHandleNames[i]) + "LocateGroup").c_str());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->color.getValue(), reference.color.getValue()) << kHandleNames[i];
    EXPECT_EQ(g->style.getValue(), reference.style.getValue());
  }
  EXPECT_EQ(partOf<SoLocateHighlight>(d, "translatorLocateGroup")->color.getValue(),
            SbColor(0.28f, 0.23f, 0.21f));
  impostor->setName("");
  d->unref();
  impostor->unref();
  fresh->unref();
}

TEST_F(RefPlane, AWrittenDraggerLeavesOutTheComputedParts) {
  SoOutput out;
  out.setBuffer(malloc(1024), 1024, realloc);
  SoWriteAction wa(&out);
  wa.apply(d_);
  void *buf = nullptr;
  size_t size = 0;
  out.getBuffer(buf, size);
  const std::string text(static_cast<const char *>(buf), size);
  free(buf);
  EXPECT_NE(text.find("RefPlaneDragger"), std::string::npos);
  // The field declarations name every part; no value may follow.
  EXPECT_NE(text.find("\n  graphPaper "), std::string::npos);
  for (const char *p : {"surroundScale", "axisFeedbackLocation", "circleFeedbackAntiSquish"})
    EXPECT_EQ(text.find(std::string("\n  ") + p), std::string::npos) << p;
}

TEST_F(RefPlane, ANewDraggerIsIdleWithGraphPaper) {
  for (const char *s : kFeedbackSwitches) EXPECT_EQ(switchOf(d_, s), -1) << s;
  for (const char *h : kHandleNames)
    EXPECT_EQ(switchOf(d_, (std::string(h) + "Switch").c_str()), 0) << h;
  EXPECT_EQ(d_->getMinGesture(), 15);
  EXPECT_EQ(d_->currentState, 0);
  SoGraphPaper *paper = partOf<SoGraphPaper>(d_, "graphPaper");
  ASSERT_NE(paper, nullptr);
  SoPickStyle *ps = partOf<SoPickStyle>(d_, "graphPaperPickStyle");
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->style.getValue(), SoPickStyle::UNPICKABLE);
  EXPECT_FLOAT_EQ(paper->left.getValue(), -1.0f);
  EXPECT_FLOAT_EQ(paper->right.getValue(), 1.0f);
  EXPECT_FLOAT_EQ(paper->gridSpacing.getValue(), 0.2f);
  EXPECT_EQ(d_->setUpConnections(TRUE, FALSE), TRUE);
}

// ---- picks and the drag cycle through events --------------------------

class RefPlaneDrag : public RefPlane {
protected:
  void SetUp() override {
    RefPlane::SetUp();
    h_.lookDown();
    h_.scene()->addChild(d_);
    d_->addStartCallback(&RefPlaneDrag::count, &starts_);
    d_->addFinishCallback(&RefPlaneDrag::count, &finishes_);
  }
  static void count(void *n, SoDragger *) { ++*static_cast<int *>(n); }
  SceneHarness h_;
  int starts_ = 0, finishes_ = 0;
};

struct PickCase {
  const char *handle;
  float x, y, z;
  int state;
};
class RefPlanePick : public RefPlaneDrag, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RefPlanePick, PressGivesTheHandlesState) {
  const PickCase &c = GetParam();
  const SbVec2s at = h_.pixelOf(SbVec3f(c.x, c.y, c.z));
  h_.press(at);
  EXPECT_EQ(d_->currentState, c.state);
  if (c.state != 0) {
    EXPECT_EQ(switchOf(d_, (std::string(c.handle) + "Switch").c_str()), 1);
  }
  h_.move(SbVec2s(at[0] + 20, at[1] + 5));
  h_.release(SbVec2s(at[0] + 20, at[1] + 5));
  EXPECT_EQ(d_->currentState, 0);
  for (const char *s : kFeedbackSwitches) EXPECT_EQ(switchOf(d_, s), -1) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Handles, RefPlanePick,
    ::testing::Values(PickCase{"translator", 0.5f, 0.0f, -0.5f, 13},
                      PickCase{"normalSnapper", 0.0f, 0.3f, 0.0f, 14},
                      PickCase{"rotator2", 1.05f, 0.05f, 0.0f, 1},
                      PickCase{"rotator3", 0.0f, 0.05f, 1.05f, 2},
                      PickCase{"rotator1", -1.05f, 0.05f, 0.0f, 3},
                      PickCase{"rotator4", 0.0f, 0.05f, -1.05f, 4},
                      PickCase{"scaleCorner1", 1.05f, 0.0f, 1.0f, 5},
                      PickCase{"scaleCorner2", 1.05f, 0.0f, -1.0f, 6},
                      PickCase{"scaleCorner3", -1.05f, 0.0f, 1.0f, 7},
                      PickCase{"scaleCorner4", -1.05f, 0.0f, -1.0f, 8},
                      PickCase{"scaleRight", 1.05f, 0.0f, 0.5f, 9},
                      PickCase{"scaleLeft", -1.05f, 0.0f, 0.5f, 10},
                      PickCase{"scaleFront", 0.5f, 0.0f, 1.05f, 11},
                      PickCase{"scaleBack", 0.5f, 0.0f, -1.05f, 12}),
    [](const ::testing::TestParamInfo<PickCase> &i) { return std::string(i.param.handle); });

TEST_F(RefPlaneDrag, ASurrogatePickGivesThePartsState) {
  // A cube outside the plane stands in for rotator2.
  SoSeparator *stand = new SoSeparator;
  SoTranslation *at = new SoTranslation;
  at->translation.setValue(3.0f, 0.0f, 3.0f);
  stand->addChild(at);
  SoCube *cube = new SoCube;
  cube->width = cube->height = cube->depth = 0.5f;
  stand->addChild(cube);
  h_.scene()->addChild(stand);
  SoPath *path = new SoPath(h_.root());
  path->ref();
  path->append(h_.root()->findChild(h_.scene()));
  path->append(h_.scene()->findChild(stand));
  path->append(1);
  d_->setPartAsPath("rotator2", path);
  h_.press(h_.pixelOf(SbVec3f(3.0f, 0.25f, 3.0f)));
  EXPECT_EQ(d_->getSurrogatePartPickedName(), SbName("rotator2"));
  EXPECT_EQ(d_->currentState, 1);
  EXPECT_EQ(switchOf(d_, "rotator2Switch"), 1);
  h_.release(h_.pixelOf(SbVec3f(3.0f, 0.25f, 3.0f)));
  EXPECT_EQ(d_->currentState, 0);
  path->unref();
}

TEST_F(RefPlaneDrag, AMissStartsNoGesture) {
  h_.press(h_.pixelOf(SbVec3f(3.0f, 0.0f, 3.0f)));
  EXPECT_EQ(d_->currentState, 0);
  EXPECT_EQ(starts_, 0);
}

TEST_F(RefPlaneDrag, ModifierKeysRestartInTheSameState) {
  const SbVec2s at = h_.pixelOf(SbVec3f(0.5f, 0.0f, -0.5f));
  h_.press(at);
  ASSERT_EQ(d_->currentState, 13);
  ASSERT_EQ(starts_, 1);
  // Before the first motion.
  h_.key(SoKeyboardEvent::LEFT_SHIFT, true, at, shift());
  EXPECT_EQ(starts_, 2);
  EXPECT_EQ(finishes_, 1);
  EXPECT_EQ(d_->currentState, 13);
  EXPECT_TRUE(d_->shiftDown);
  EXPECT_TRUE(d_->constrained);
  EXPECT_EQ(switchOf(d_, "xAxisFeedbackSwitch"), 2);
  EXPECT_EQ(switchOf(d_, "zAxisFeedbackSwitch"), 2);
  // A constrained restart keeps its axis.
  const SbVec2s next(at[0] + 30, at[1]);
  h_.move(next, shift());
  d_->constraintAxis = 0;
  h_.key(SoKeyboardEvent::RIGHT_CONTROL, true, next, [] {
    Modifiers m;
    m.shift = m.ctrl = true;
    return m;
  }());
  EXPECT_EQ(starts_, 3);
  EXPECT_EQ(finishes_, 2);
  EXPECT_EQ(d_->currentState, 13);
  EXPECT_EQ(d_->constraintAxis, 0);
  // Alt changes nothing.
  h_.key(SoKeyboardEvent::LEFT_ALT, true, next);
  EXPECT_EQ(starts_, 3);
  EXPECT_EQ(finishes_, 2);
  h_.key(SoKeyboardEvent::LEFT_SHIFT, false, next, ctrl());
  EXPECT_EQ(starts_, 4);
  EXPECT_EQ(d_->currentState, 13);
  h_.release(next);
  EXPECT_EQ(finishes_, 4);
  EXPECT_EQ(d_->currentState, 0);
  for (const char *s : kFeedbackSwitches) EXPECT_EQ(switchOf(d_, s), -1) << s;
  // A key with no gesture does nothing.
  h_.key(SoKeyboardEvent::LEFT_SHIFT, true, at, shift());
  EXPECT_EQ(starts_, 4);
}

TEST_F(RefPlaneDrag, AKeyWhileAnotherNodeGrabsDoesNothing) {
  const SbVec2s at = h_.pixelOf(SbVec3f(0.5f, 0.0f, -0.5f));
  h_.press(at);
  h_.move(SbVec2s(at[0] + 10, at[1]));
  SoSeparator *other = new SoSeparator;
  other->ref();
  h_.action().setGrabber(other);
  h_.key(SoKeyboardEvent::LEFT_SHIFT, true, at, shift());
  EXPECT_EQ(starts_, 1);
  EXPECT_EQ(finishes_, 0);
  h_.action().releaseGrabber();
  other->unref();
}

TEST_F(RefPlaneDrag, EmptiedPartsDoNotCrashADrag) {
  d_->setPart("rotator1LocateGroup", NULL);
  SoGroup *geom = partOf<SoGroup>(d_, "geomSeparator");
  ASSERT_NE(geom, nullptr);
  SoField *f = d_->getField("scaleCorner2Switch");
  static_cast<SoSFNode *>(f)->setValue(NULL);
  d_->setPart("axisFeedbackLocation", NULL);
  for (const SbVec3f &p : {SbVec3f(0.5f, 0.0f, -0.5f), SbVec3f(1.05f, 0.0f, 1.0f),
                           SbVec3f(1.05f, 0.05f, 0.0f)}) {
    const SbVec2s at = h_.pixelOf(p);
    h_.press(at, shift());
    h_.move(SbVec2s(at[0] + 25, at[1] + 3), shift());
    h_.release(SbVec2s(at[0] + 25, at[1] + 3));
  }
  EXPECT_EQ(d_->currentState, 0);
}

// ---- highlights and feedback by state and modifiers -------------------

struct FeedbackCase {
  const char *label;
  int state;
  bool shift, ctrl;
  // x, y, z axis; antisquish; x, y, z circle; normal snapper line.
  int feedback[8];
  // edge switches left, back, right, front.
  int edges[4];
  bool placed;
  float where[3];
};

class RefPlaneFeedback : public RefPlane, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(RefPlaneFeedback, SwitchesFollowTheState) {
  const FeedbackCase &c = GetParam();
  d_->currentState = c.state;
  d_->shiftDown = c.shift;
  d_->ctrlDown = c.ctrl;
  const int s = c.state;
  d_->constrained = (s >= 1 && s <= 4) ? !c.shift : (s >= 9 && s <= 12) ? TRUE : c.shift;
  d_->constraintAxis = -1;
  SoTranslation *loc = partOf<SoTranslation>(d_, "axisFeedbackLocation");
  ASSERT_NE(loc, nullptr);
  loc->translation.setValue(9, 9, 9);
  d_->setHighlights();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(switchOf(d_, kFeedbackSwitches[i]), c.feedback[i]) << i;
  const char *edges[4] = {"scaleLeftSwitch", "scaleBackSwitch", "scaleRightSwitch",
                          "scaleFrontSwitch"};
  for (int i = 0; i < 4; ++i) {
    int expect = c.edges[i];
    EXPECT_EQ(switchOf(d_, edges[i]), expect) << edges[i];
  }
  if (c.state == 13) {
    // Placed at the gesture's starting point: see the drag tests.
  } else if (c.placed)
    EXPECT_EQ(partOf<SoTranslation>(d_, "axisFeedbackLocation")->translation.getValue(),
              SbVec3f(c.where));
  else
    EXPECT_EQ(loc->translation.getValue(), SbVec3f(9, 9, 9));
  d_->currentState = 0;
  d_->setHighlights();
  for (const char *sw : kFeedbackSwitches) EXPECT_EQ(switchOf(d_, sw), -1) << sw;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefPlaneFeedback,
    ::testing::Values(
        // Corner 1 without modifiers: both edges lit, no arrow.
        FeedbackCase{"Corner1", 5, false, false, {-1, -1, -1, -1, -1, -1, -1, -1}, {0, 0, 1, 1},
                     false, {0, 0, 0}},
        FeedbackCase{"Corner1Shift", 5, true, false, {2, -1, 2, -1, -1, -1, -1, -1}, {0, 0, 1, 1},
                     true, {1, 0, 1}},
        FeedbackCase{"Corner4Ctrl", 8, false, true, {-1, -1, -1, -1, -1, -1, -1, -1},
                     {0, 0, 0, 0}, false, {0, 0, 0}},
        FeedbackCase{"EdgeBack", 12, false, false, {2, -1, 2, -1, -1, -1, -1, -1}, {0, 1, 0, 0},
                     true, {0, 0, -1}},
        // Rotator 2 (about z): z circle and the y arrow at its edge.
        FeedbackCase{"Rotate1", 1, false, false, {-1, 1, -1, -3, -1, -1, 0, -1}, {0, 0, 0, 0},
                     true, {1, 0, 0}},
        FeedbackCase{"Rotate2", 2, false, false, {-1, 1, -1, -3, 0, -1, -1, -1}, {0, 0, 0, 0},
                     true, {0, 0, 1}},
        FeedbackCase{"Rotate1Shift", 1, true, false, {-1, -1, -1, -3, 0, 0, 0, -1}, {0, 0, 0, 0},
                     false, {0, 0, 0}},
        FeedbackCase{"Rotate4Ctrl", 4, false, true, {1, -1, -1, -3, -1, 0, -1, -1}, {0, 0, 0, 0},
                     true, {0, 0, -1}},
        FeedbackCase{"Rotate3ShiftCtrl", 3, true, true, {-1, -1, 1, -3, 0, 0, 0, -1},
                     {0, 0, 0, 0}, true, {-1, 0, 0}},
        FeedbackCase{"NormalSnap", 14, false, false, {-1, -1, -1, -1, -1, -1, -1, -3},
                     {0, 0, 0, 0}, false, {0, 0, 0}},
        FeedbackCase{"TranslateCtrl", 13, false, true, {-1, 1, -1, -1, -1, -1, -1, -1},
                     {0, 0, 0, 0}, true, {0, 0, 0}},
        FeedbackCase{"TranslateFree", 13, false, false, {1, -1, 1, -1, -1, -1, -1, -1},
                     {0, 0, 0, 0}, true, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<FeedbackCase> &i) { return std::string(i.param.label); });

TEST_F(RefPlaneDrag, ShiftTranslateShowsSelectArrowsAtTheStart) {
  const SbVec3f p(0.5f, 0.0f, -0.5f);
  h_.press(h_.pixelOf(p), shift());
  EXPECT_EQ(switchOf(d_, "xAxisFeedbackSwitch"), 2);
  EXPECT_EQ(switchOf(d_, "zAxisFeedbackSwitch"), 2);
  EXPECT_EQ(switchOf(d_, "translatorSwitch"), 1);
  const SbVec3f at = partOf<SoTranslation>(d_, "axisFeedbackLocation")->translation.getValue();
  EXPECT_NEAR(at[0], p[0], 0.03f);
  EXPECT_NEAR(at[1], p[1], 0.03f);
  EXPECT_NEAR(at[2], p[2], 0.03f);
  h_.release(h_.pixelOf(p));
}

// ---- display options --------------------------------------------------

TEST_F(RefPlaneDrag, HiddenRotatorsStayHiddenThroughADrag) {
  const char *rot[4] = {"rotator1Switch", "rotator2Switch", "rotator3Switch", "rotator4Switch"};
  d_->showRotationStuff(FALSE);
  for (const char *r : rot) EXPECT_EQ(switchOf(d_, r), -1);
  const SbVec2s at = h_.pixelOf(SbVec3f(0.5f, 0.0f, -0.5f));
  h_.press(at);
  for (const char *r : rot) EXPECT_EQ(switchOf(d_, r), -1);
  h_.move(SbVec2s(at[0] + 10, at[1]));
  h_.release(SbVec2s(at[0] + 10, at[1]));
  for (const char *r : rot) EXPECT_EQ(switchOf(d_, r), -1);
  d_->showRotationStuff(TRUE);
  for (const char *r : rot) EXPECT_EQ(switchOf(d_, r), 0);
  d_->showNormalSnapper(FALSE);
  EXPECT_EQ(switchOf(d_, "normalSnapperSwitch"), -1);
  d_->setHighlights();
  EXPECT_EQ(switchOf(d_, "normalSnapperSwitch"), -1);
}

TEST_F(RefPlane, LocateHighlightingSwitches) {
  SoLocateHighlight *g = partOf<SoLocateHighlight>(d_, "scaleBackLocateGroup");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mode.getValue(), SoLocateHighlight::AUTO);
  d_->setLocateHighlighting(2);
  EXPECT_EQ(g->mode.getValue(), SoLocateHighlight::OFF);
  EXPECT_EQ(d_->locateHighlightingOn, 2);
  g->mode.setValue(SoLocateHighlight::ON);
  d_->setLocateHighlighting(2);  // same value: nothing
  EXPECT_EQ(g->mode.getValue(), SoLocateHighlight::ON);
  d_->setLocateHighlighting(TRUE);
  for (const char *h : kHandleNames)
    EXPECT_EQ(partOf<SoLocateHighlight>(d_, (std::string(h) + "LocateGroup").c_str())->mode.getValue(),
              SoLocateHighlight::AUTO)
        << h;
}

TEST_F(RefPlane, ShowGraphMakesANewFittedPaper) {
  SoGraphPaper *first = partOf<SoGraphPaper>(d_, "graphPaper");
  ASSERT_NE(first, nullptr);
  first->ref();
  d_->showGraph(FALSE);
  EXPECT_EQ(partOf<SoGraphPaper>(d_, "graphPaper"), nullptr);
  d_->translation.setValue(1, 2, 3);
  d_->showGraph(TRUE);
  SoGraphPaper *second = partOf<SoGraphPaper>(d_, "graphPaper");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(partOf<SoPickStyle>(d_, "graphPaperPickStyle")->style.getValue(),
            SoPickStyle::UNPICKABLE);
  EXPECT_FLOAT_EQ(second->left.getValue(), 0.0f);
  EXPECT_FLOAT_EQ(second->right.getValue(), 2.0f);
  EXPECT_FLOAT_EQ(second->far.getValue(), 2.0f);
  EXPECT_FLOAT_EQ(second->near.getValue(), 4.0f);
  EXPECT_FLOAT_EQ(second->paperHeight.getValue(), 2.0f);
  first->unref();
}

// ---- fields and graph following --------------------------------------

struct Counter {
  int n = 0;
  SoFieldSensor sensor;
  explicit Counter(SoField *f) : sensor(&Counter::cb, this) {
    sensor.setPriority(0);
    sensor.attach(f);
  }
  static void cb(void *c, SoSensor *) { ++static_cast<Counter *>(c)->n; }
};

TEST_F(RefPlane, MotionMatrixSetsOnlyChangedFields) {
  Counter t(&d_->translation), s(&d_->scaleFactor), r(&d_->rotation);
  SbMatrix m;
  m.setTranslate(SbVec3f(1, 2, 3));
  d_->setMotionMatrix(m);
  EXPECT_EQ(t.n, 1);
  EXPECT_EQ(s.n, 0);
  EXPECT_EQ(r.n, 0);
  EXPECT_EQ(d_->translation.getValue(), SbVec3f(1, 2, 3));
  SbMatrix sc;
  sc.setScale(SbVec3f(2, 1, 1));
  d_->setMotionMatrix(sc * m);
  EXPECT_EQ(t.n, 1);
  EXPECT_EQ(s.n, 1);
  EXPECT_EQ(r.n, 0);
  EXPECT_FLOAT_EQ(partOf<SoGraphPaper>(d_, "graphPaper")->right.getValue(), 3.0f);
}

TEST_F(RefPlane, FieldsMoveTheDraggerAndShadows) {
  SoShadow *shadow = new SoShadow;
  d_->addShadow(shadow);
  d_->translation.setValue(0, 1, 0);
  EXPECT_EQ(d_->getMotionMatrix()[3][1], 1.0f);
  EXPECT_FLOAT_EQ(partOf<SoGraphPaper>(d_, "graphPaper")->paperHeight.getValue(), 1.0f);
  EXPECT_EQ(shadow->projectionPlane.getValue().getDistanceFromOrigin(), 1.0f);
  const SbRotation r(SbVec3f(1, 0, 0), 0.5f);
  d_->rotation.setValue(r);
  SbVec3f n;
  r.multVec(SbVec3f(0, 1, 0), n);
  n.normalize();
  // The rotation comes back from the motion matrix to within rounding.
  const SbVec3f light = shadow->lightDir.getValue();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(light[i], -n[i], 1e-6f);
  EXPECT_NEAR(shadow->projectionPlane.getValue().getNormal().dot(n), 1.0f, 1e-6f);
  const SbPlane before = shadow->projectionPlane.getValue();
  d_->scaleFactor.setValue(3, 1, 3);
  EXPECT_NEAR(shadow->projectionPlane.getValue().getNormal().dot(before.getNormal()), 1.0f, 1e-6f);
  EXPECT_NEAR(shadow->projectionPlane.getValue().getDistanceFromOrigin(),
              before.getDistanceFromOrigin(), 1e-6f);
  EXPECT_FLOAT_EQ(partOf<SoGraphPaper>(d_, "graphPaper")->right.getValue(), 3.0f);
  SbVec3f t, s;
  SbRotation rr, so;
  d_->getMotionMatrix().getTransform(t, rr, s, so);
  EXPECT_NEAR(s[0], 3.0f, 1e-5f);
}

struct GraphCase {
  float sx, sz, spacing;
};
class RefPlaneGraph : public RefPlane, public ::testing::WithParamInterface<GraphCase> {};

TEST_P(RefPlaneGraph, SpacingIsAFifthOfAPowerOfFive) {
  const GraphCase &c = GetParam();
  d_->translation.setValue(0.5f, 2.0f, 0.0f);
  d_->scaleFactor.setValue(c.sx, 1.0f, c.sz);
  SoGraphPaper *p = partOf<SoGraphPaper>(d_, "graphPaper");
  EXPECT_FLOAT_EQ(p->left.getValue(), 0.5f - c.sx);
  EXPECT_FLOAT_EQ(p->right.getValue(), 0.5f + c.sx);
  EXPECT_FLOAT_EQ(p->far.getValue(), -c.sz);
  EXPECT_FLOAT_EQ(p->near.getValue(), c.sz);
  EXPECT_NEAR(p->gridSpacing.getValue(), c.spacing, 1e-5f);
  EXPECT_FLOAT_EQ(p->paperHeight.getValue(), 2.0f);
  EXPECT_FLOAT_EQ(p->lineHeight.getValue(), 2.0f + 0.03f * p->gridSpacing.getValue());
}

INSTANTIATE_TEST_SUITE_P(Widths, RefPlaneGraph,
                         ::testing::Values(GraphCase{2.5f, 1.0f, 1.0f}, GraphCase{1.0f, 1.0f, 0.2f},
                                           GraphCase{1.0f, 2.5f, 1.0f},
                                           GraphCase{15.0f, 1.0f, 5.0f}));

TEST_F(RefPlane, GraphKeepsSpacingForAnEmptyPlaneAndCatchesUpWhenShown) {
  SoGraphPaper *p = partOf<SoGraphPaper>(d_, "graphPaper");
  d_->scaleFactor.setValue(2.5f, 1.0f, 1.0f);
  ASSERT_NEAR(p->gridSpacing.getValue(), 1.0f, 1e-6f);
  d_->scaleFactor.setValue(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(p->gridSpacing.getValue(), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p->right.getValue(), 0.0f);
  // Connected, a negative scale comes back from the motion matrix as a
  // positive one with a turn; unconnected it reaches the paper as set.
  d_->setUpConnections(FALSE);
  d_->scaleFactor.setValue(-1.0f, 1.0f, -2.0f);
  d_->updateGraphFields();
  EXPECT_NEAR(p->gridSpacing.getValue(), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p->left.getValue(), 1.0f);
  d_->scaleFactor.setValue(NAN, 1.0f, 1.0f);
  d_->updateGraphFields();
  EXPECT_NEAR(p->gridSpacing.getValue(), 1.0f, 1e-6f);
  d_->setUpConnections(TRUE);
  d_->scaleFactor.setValue(1.0f, 1.0f, 1.0f);
  // Hidden: the fields stay; shown again: they catch up.
  d_->graphShown = FALSE;
  d_->translation.setValue(5, 0, 0);
  EXPECT_FLOAT_EQ(p->left.getValue(), -1.0f);
  d_->showGraph(TRUE);
  EXPECT_FLOAT_EQ(partOf<SoGraphPaper>(d_, "graphPaper")->left.getValue(), 4.0f);
}

// ---- shadows ----------------------------------------------------------

class RefPlaneShadows : public RefPlane {
protected:
  void SetUp() override {
    RefPlane::SetUp();
    root_ = new SoSeparator;
    root_->ref();
    group_ = new SoGroup;
    root_->addChild(group_);
    for (int i = 0; i < 3; ++i) {
      objects_[i] = new SoCube;
      group_->addChild(objects_[i]);
    }
    loose_ = new SoSphere;
    root_->addChild(loose_);
  }
  void TearDown() override {
    d_->removeAllShadows();
    d_->removeAllShadowDraggers();
    root_->unref();
    RefPlane::TearDown();
  }
  SoPath *pathTo(SoNode *n) {
    SoPath *p = new SoPath(root_);
    if (n == loose_) {
      p->append(1);
    } else {
      p->append(0);
      if (n != group_) p->append(group_->findChild(n));
    }
    return p;
  }
  SoNodeKitListPart *list(const char *name) { return partOf<SoNodeKitListPart>(d_, name); }
  SoSeparator *root_ = nullptr;
  SoGroup *group_ = nullptr;
  SoNode *objects_[3] = {};
  SoNode *loose_ = nullptr;
};

TEST_F(RefPlaneShadows, BoxModeFollowsUseBoxShadows) {
  d_->useBoxShadows = FALSE;
  d_->addShadow(pathTo(objects_[0]), NULL);
  SoShadow *s = new SoShadow;
  d_->addShadow(s);
  d_->addShadowDragger(pathTo(loose_), NULL);
  SoShadowDragger *sd =
      static_cast<SoShadowDragger *>(list("shadowDraggerList")->getChild(0));
  SoShadow *first = static_cast<SoShadow *>(list("shadowList")->getChild(0));
  EXPECT_FALSE(first->renderAsBox.getValue());
  EXPECT_FALSE(s->renderAsBox.getValue());
  EXPECT_FALSE(sd->renderAsBox.getValue());
  d_->useBoxShadows = TRUE;
  EXPECT_TRUE(first->renderAsBox.getValue());
  EXPECT_TRUE(s->renderAsBox.getValue());
  EXPECT_TRUE(sd->renderAsBox.getValue());
}

TEST_F(RefPlaneShadows, RemovalByPath) {
  for (int i = 0; i < 3; ++i) d_->addShadow(pathTo(objects_[i]), NULL);
  d_->addShadow(pathTo(loose_), NULL);
  d_->addShadow(new SoShadow);  // no path: never matches
  ASSERT_EQ(list("shadowList")->getNumChildren(), 5);
  // The group's path takes the three adjacent shadows below it.
  SoPath *g = pathTo(group_);
  g->ref();
  d_->removeShadow(g);
  EXPECT_EQ(list("shadowList")->getNumChildren(), 2);
  // A path inside a shadowed group takes the group's shadow too.
  d_->addShadow(g, NULL);
  SoPath *inside = pathTo(objects_[1]);
  inside->ref();
  SoShadow *groupShadow = static_cast<SoShadow *>(list("shadowList")->getChild(2));
  groupShadow->ref();
  d_->removeShadow(inside);
  EXPECT_EQ(list("shadowList")->getNumChildren(), 2);
  EXPECT_EQ(groupShadow->objectPath, nullptr);
  groupShadow->unref();
  d_->removeAllShadows();
  EXPECT_EQ(list("shadowList")->getNumChildren(), 0);
  // The same for shadow draggers.
  for (int i = 0; i < 3; ++i) d_->addShadowDragger(pathTo(objects_[i]), NULL);
  d_->addShadowDragger(pathTo(loose_), NULL);
  d_->removeShadowDragger(g);
  EXPECT_EQ(list("shadowDraggerList")->getNumChildren(), 1);
  SoShadowDragger *sd = static_cast<SoShadowDragger *>(list("shadowDraggerList")->getChild(0));
  sd->ref();
  d_->removeShadowDragger(sd);
  EXPECT_EQ(list("shadowDraggerList")->getNumChildren(), 0);
  EXPECT_EQ(sd->objectPath, nullptr);
  sd->unref();
  inside->unref();
  g->unref();
}

TEST_F(RefPlaneShadows, EveryShadowFacesThePlaneAfterAMotion) {
  d_->addShadow(pathTo(objects_[0]), NULL);
  d_->addShadowDragger(pathTo(loose_), NULL);
  SbMatrix m;
  m.setTransform(SbVec3f(1, 2, 3), SbRotation(SbVec3f(0, 0, 1), 0.3f), SbVec3f(1, 1, 1));
  d_->setMotionMatrix(m);
  SbVec3f n;
  d_->rotation.getValue().multVec(SbVec3f(0, 1, 0), n);
  n.normalize();
  const SbVec3f centre = d_->translation.getValue();
  SoShadow *s = static_cast<SoShadow *>(list("shadowList")->getChild(0));
  SoShadowDragger *sd = static_cast<SoShadowDragger *>(list("shadowDraggerList")->getChild(0));
  for (const SbVec3f &dir : {s->lightDir.getValue(), sd->lightDir.getValue()}) {
    EXPECT_NEAR(dir[0], -n[0], 1e-6f);
    EXPECT_NEAR(dir[1], -n[1], 1e-6f);
    EXPECT_NEAR(dir[2], -n[2], 1e-6f);
  }
  for (const SbPlane &p : {s->projectionPlane.getValue(), sd->projectionPlane.getValue()}) {
    EXPECT_NEAR(p.getDistance(centre), 0.0f, 1e-5f);
    EXPECT_NEAR(p.getNormal().dot(n), 1.0f, 1e-6f);
  }
}

}  // namespace
