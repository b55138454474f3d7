// SoScreenCompoundDragger: children, default parts and the built-in scene,
// drags of the octahedron and of the cubes through synthetic events, the
// fields and the motion matrix, scene files, and the registration order
// of the annotation classes and the manipulators.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/draggers/SoScaleUniformDragger.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "screen_drag_support.hpp"

namespace {

using namespace glossel_manips_test;

class ScreenCompoundBasics : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initScene(); }
};

const char *const kPlaneResources[9][2] = {
    {"translator", "screenCompoundTranslatorTranslator"},
    {"translatorActive", "screenCompoundTranslatorTranslatorActive"},
    {"feedback", "screenCompoundTranslatorFeedback"},
    {"feedbackActive", "screenCompoundTranslatorFeedbackActive"},
    {"inOutFeedback", "screenCompoundTranslatorInOutFeedback"},
    {"xAxisFeedback", "screenCompoundTranslatorXAxisFeedback"},
    {"yAxisFeedback", "screenCompoundTranslatorYAxisFeedback"},
    {"xAxisSelectFeedback", "screenCompoundTranslatorXAxisSelectFeedback"},
    {"yAxisSelectFeedback", "screenCompoundTranslatorYAxisSelectFeedback"},
};
const char *const kScalerResources[4][2] = {
    {"scaler", "screenCompoundScalerScaler"},
    {"scalerActive", "screenCompoundScalerScalerActive"},
    {"feedback", "screenCompoundScalerFeedback"},
    {"feedbackActive", "screenCompoundScalerFeedbackActive"},
};

TEST_F(ScreenCompoundBasics, AFreshDraggerHasBothChildrenInTheirCompoundLooks) {
  SoScreenCompoundDragger *d = new SoScreenCompoundDragger;
  d->ref();
  EXPECT_EQ(d->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(d->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  const SoNodekitCatalog *cat = d->getNodekitCatalog();
  ASSERT_EQ(cat->getNumEntries(), SoDragger::getClassNodekitCatalog()->getNumEntries() + 2);
  const char *entries[2] = {"screenPlane", "scaler"};
  const SoType types[2] = {SoScreenPlaneDragger::getClassTypeId(),
                           SoScaleUniformDragger::getClassTypeId()};
  SoGroup *top = partOf<SoGroup>(d, "topSeparator");
  ASSERT_NE(top, nullptr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(entries[i]);
    const int n = cat->getPartNumber(entries[i]);
    ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND);
    EXPECT_EQ(cat->getType(n), types[i]);
    EXPECT_EQ(cat->getDefaultType(n), types[i]);
    EXPECT_EQ(cat->getParentName(n), SbName("topSeparator"));
    EXPECT_TRUE(cat->isNullByDefault(n));
    EXPECT_TRUE(cat->isPublic(n));
    SoNode *child = partOf<SoNode>(d, entries[i]);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getTypeId(), types[i]);
  }
  // The children are the last of topSeparator, screenPlane first.
  const int nTop = top->getNumChildren();
  EXPECT_EQ(top->getChild(nTop - 2), partOf<SoNode>(d, "screenPlane"));
  EXPECT_EQ(top->getChild(nTop - 1), partOf<SoNode>(d, "scaler"));

  SoScreenPlaneDragger *plane = partOf<SoScreenPlaneDragger>(d, "screenPlane");
  for (const auto &r : kPlaneResources) {
    SCOPED_TRACE(r[1]);
    ASSERT_NE(SoNode::getByName(r[1]), nullptr);
    EXPECT_EQ(partOf<SoNode>(plane, r[0]), SoNode::getByName(r[1]));
  }
  EXPECT_EQ(rowOf(plane), kIdle);
  SoScaleUniformDragger *scaler = partOf<SoScaleUniformDragger>(d, "scaler");
  for (const auto &r : kScalerResources) {
    SCOPED_TRACE(r[1]);
    ASSERT_NE(SoNode::getByName(r[1]), nullptr);
    EXPECT_EQ(partOf<SoNode>(scaler, r[0]), SoNode::getByName(r[1]));
  }
  d->unref();
}

// The 21 nodes of the built-in scene; the octahedron scaled by 0.82, the
// in/out arrow halved across, and six cubes around the origin.
TEST_F(ScreenCompoundBasics, TheBuiltInSceneHoldsItsTwentyOneNodes) {
  SoInput in;
  in.setBuffer(SoScreenCompoundDragger::geomBuffer,
               static_cast<size_t>(SoScreenCompoundDragger::geomBufferSize));
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  const char *names[21] = {"SCREEN_COMPOUND_OCTAHEDRON",
                           "screenCompoundTranslatorTranslator",
                           "screenCompoundTranslatorTranslatorActive",
                           "screenCompoundTranslatorFeedback",
                           "screenCompoundTranslatorFeedbackActive",
                           "SCREEN_COMPOUND_AXIS_FEEDBACK_STYLE",
                           "SCREEN_COMPOUND_AXIS_FEEDBACK_ACTIVE_STYLE",
                           "SCREEN_COMPOUND_AXIS_FEEDBACK_SELECT_STYLE",
                           "SCREEN_COMPOUND_AXIS_FEEDBACK_LINE_ACTIVE_STYLE",
                           "SCREEN_COMPOUND_Y_AXIS",
                           "screenCompoundTranslatorXAxisFeedback",
                           "screenCompoundTranslatorYAxisFeedback",
                           "screenCompoundTranslatorXAxisSelectFeedback",
                           "screenCompoundTranslatorYAxisSelectFeedback",
                           "screenCompoundTranslatorInOutFeedback",
                           "SCREEN_COMPOUND_SCALING_OBJECT",
                           "screenCompoundScalerScaler",
                           "screenCompoundScalerScalerActive",
                           "SCREEN_COMPOUND_RADIAL_FEEDBACK_VERTICAL",
                           "screenCompoundScalerFeedback",
                           "screenCompoundScalerFeedbackActive"};
  ASSERT_EQ(root->getNumChildren(), 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(root->getChild(i)->getName(), SbName(names[i])) << i;
  SoGroup *oct = static_cast<SoGroup *>(root->getChild(0));
  ASSERT_TRUE(oct->getChild(0)->isOfType(SoScale::getClassTypeId()));
  EXPECT_EQ(static_cast<SoScale *>(oct->getChild(0))->scaleFactor.getValue(),
            SbVec3f(0.82f, 0.82f, 0.82f));
  SoGroup *io = static_cast<SoGroup *>(root->getChild(14));
  SoCoordinate3 *ioc = static_cast<SoCoordinate3 *>(io->getChild(1));
  ASSERT_TRUE(ioc->isOfType(SoCoordinate3::getClassTypeId()));
  const SbVec3f halved[10] = {{0, 2, 0},     {0.25f, 1.5f, 0},  {0.125f, 1.5f, 0}, {0.25f, -1, 0},
                              {0.5f, -1, 0}, {0, -2, 0},        {-0.5f, -1, 0},    {-0.25f, -1, 0},
                              {-0.125f, 1.5f, 0}, {-0.25f, 1.5f, 0}};
  ASSERT_EQ(ioc->point.getNum(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ioc->point[i], halved[i]) << i;
  // The cube centres, by walking the relative translations.
  SoGroup *cubes = static_cast<SoGroup *>(root->getChild(15));
  SbVec3f at(0, 0, 0);
  std::set<std::tuple<float, float, float>> centres;
  int nCubes = 0;
  for (int i = 0; i < cubes->getNumChildren(); ++i) {
    SoNode *n = cubes->getChild(i);
    if (n->isOfType(SoTranslation::getClassTypeId()))
      at += static_cast<SoTranslation *>(n)->translation.getValue();
    if (n->isOfType(SoCube::getClassTypeId())) {
      ++nCubes;
      EXPECT_FLOAT_EQ(static_cast<SoCube *>(n)->width.getValue(), 0.35f);
      centres.insert(std::make_tuple(at[0], at[1], at[2]));
    }
  }
  EXPECT_EQ(nCubes, 6);
  const std::set<std::tuple<float, float, float>> want = {
      {-1.25f, 0, 0}, {1.25f, 0, 0}, {0, 1.25f, 0}, {0, -1.25f, 0}, {0, 0, 1.25f}, {0, 0, -1.25f}};
  EXPECT_EQ(centres, want);
  root->unref();
}

TEST_F(ScreenCompoundBasics, FieldsFromOutsideMoveAndScaleIt) {
  SoScreenCompoundDragger *d = new SoScreenCompoundDragger;
  d->ref();
  d->translation = SbVec3f(1, -2, 0.5f);
  d->scaleFactor = SbVec3f(2, 2, 2);
  SbVec3f t, s;
  SbRotation r, so;
  d->getMotionMatrix().getTransform(t, r, s, so);
  EXPECT_NEAR(t[0], 1.0f, 1e-5f);
  EXPECT_NEAR(t[1], -2.0f, 1e-5f);
  EXPECT_NEAR(t[2], 0.5f, 1e-5f);
  EXPECT_NEAR(s[0], 2.0f, 1e-5f);
  EXPECT_NEAR(s[2], 2.0f, 1e-5f);
  // Writing the matrix back leaves the fields as set.
  EXPECT_EQ(d->translation.getValue(), SbVec3f(1, -2, 0.5f));
  EXPECT_EQ(d->scaleFactor.getValue(), SbVec3f(2, 2, 2));
  // Off: the fields no longer reach the matrix; on: the matrix catches up.
  EXPECT_EQ(d->setUpConnections(FALSE, FALSE), TRUE);
  d->translation = SbVec3f(0, 0, 0);
  EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
  EXPECT_EQ(d->setUpConnections(TRUE, FALSE), FALSE);
  EXPECT_EQ(d->getMotionMatrix()[3][0], 0.0f);
  d->unref();
}

TEST_F(ScreenCompoundBasics, AReplacedChildPartSurvivesNewConnections) {
  SoScreenCompoundDragger *d = new SoScreenCompoundDragger;
  d->ref();
  SoScreenPlaneDragger *plane = partOf<SoScreenPlaneDragger>(d, "screenPlane");
  SoSeparator *mine = new SoSeparator;
  mine->addChild(new SoCube);
  ASSERT_TRUE(plane->setPart("translator", mine));
  SoSeparator *myScaler = new SoSeparator;
  SoScaleUniformDragger *scaler = partOf<SoScaleUniformDragger>(d, "scaler");
  ASSERT_TRUE(scaler->setPart("scaler", myScaler));
  d->setUpConnections(FALSE, FALSE);
  d->setUpConnections(TRUE, FALSE);
  EXPECT_EQ(partOf<SoNode>(plane, "translator"), mine);
  EXPECT_EQ(partOf<SoNode>(scaler, "scaler"), myScaler);
  EXPECT_EQ(partOf<SoNode>(plane, "translatorActive"),
            SoNode::getByName("screenCompoundTranslatorTranslatorActive"));
  // A child part put back to its default gets the compound's look again.
  plane->setPartAsDefault("inOutFeedback", new SoSeparator, FALSE);
  d->setUpConnections(FALSE, FALSE);
  d->setUpConnections(TRUE, FALSE);
  EXPECT_EQ(partOf<SoNode>(plane, "inOutFeedback"),
            SoNode::getByName("screenCompoundTranslatorInOutFeedback"));
  d->unref();
}

TEST_F(ScreenCompoundBasics, AWrittenDraggerCarriesNoChildren) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoScreenCompoundDragger *d = new SoScreenCompoundDragger;
  root->addChild(d);
  d->translation = SbVec3f(1, 2, 3);
  d->scaleFactor = SbVec3f(1.5f, 1.5f, 1.5f);
  SoOutput out;
  out.setBuffer(malloc(1024), 1024, realloc);
  SoWriteAction wa(&out);
  wa.apply(root);
  void *buf = nullptr;
  size_t size = 0;
  out.getBuffer(buf, size);
  const std::string text(static_cast<const char *>(buf), size);
  free(buf);
  EXPECT_NE(text.find("ScreenCompoundDragger"), std::string::npos) << text;
  // The names appear only in the declaration of the extension's fields.
  EXPECT_EQ(text.find("screenPlane "), std::string::npos) << text;
  EXPECT_EQ(text.find("ScreenPlaneDragger"), std::string::npos) << text;
  EXPECT_EQ(text.find("scaler "), std::string::npos) << text;
  EXPECT_EQ(text.find("ScaleUniformDragger"), std::string::npos) << text;
  EXPECT_EQ(text.find("OCTAHEDRON"), std::string::npos) << text;
  EXPECT_EQ(text.find("Separator {", text.find("ScreenCompoundDragger")), std::string::npos)
      << text;
  root->unref();

  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator *read = SoDB::readAll(&in);
  ASSERT_NE(read, nullptr) << text;
  read->ref();
  SoSearchAction sa;
  sa.setType(SoScreenCompoundDragger::getClassTypeId());
  sa.apply(read);
  ASSERT_NE(sa.getPath(), nullptr);
  SoScreenCompoundDragger *r = static_cast<SoScreenCompoundDragger *>(sa.getPath()->getTail());
  EXPECT_EQ(r->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(r->scaleFactor.getValue(), SbVec3f(1.5f, 1.5f, 1.5f));
  EXPECT_NE(partOf<SoNode>(r, "screenPlane"), nullptr);
  EXPECT_NE(partOf<SoNode>(r, "scaler"), nullptr);
  EXPECT_EQ(r->getMotionMatrix()[3][1], 2.0f);
  read->unref();
}

// NkInit::initClasses registers the compound dragger (and through it the
// screen-plane dragger), the manipulators' init later calls both
// initClass: one type of each name, and earlier instances still fit.
TEST_F(ScreenCompoundBasics, RegistrationInBothOrdersLeavesOneTypeEach) {
  SoScreenCompoundDragger::initClass();
  SoScreenCompoundDragger *before = new SoScreenCompoundDragger;
  before->ref();
  SoScreenPlaneDragger::initClass();
  SoScreenCompoundDragger::initClass();
  for (const char *name : {"ScreenPlaneDragger", "ScreenCompoundDragger"}) {
    SoTypeList all;
    SoType::getAllDerivedFrom(SoNode::getClassTypeId(), all);
    int n = 0;
    for (int i = 0; i < all.getLength(); ++i) n += all[i].getName() == SbName(name);
    EXPECT_EQ(n, 1) << name;
  }
  EXPECT_EQ(SoType::fromName("ScreenPlaneDragger"), SoScreenPlaneDragger::getClassTypeId());
  EXPECT_EQ(SoType::fromName("ScreenCompoundDragger"), SoScreenCompoundDragger::getClassTypeId());
  EXPECT_EQ(SoScreenPlaneDragger::getClassTypeId().getParent(), SoDragger::getClassTypeId());
  EXPECT_EQ(SoScreenCompoundDragger::getClassTypeId().getParent(), SoDragger::getClassTypeId());
  EXPECT_EQ(before->getTypeId(), SoScreenCompoundDragger::getClassTypeId());
  // The old instance's catalogue still takes a screen-plane dragger made
  // now, as the bullet marker's dragger entry takes the compound.
  EXPECT_TRUE(before->setPart("screenPlane", new SoScreenPlaneDragger));
  EXPECT_TRUE(
      partOf<SoNode>(before, "screenPlane")->isOfType(SoType::fromName("ScreenPlaneDragger")));
  SoScreenCompoundDragger *after = new SoScreenCompoundDragger;
  after->ref();
  EXPECT_EQ(after->getNodekitCatalog(), before->getNodekitCatalog());
  after->unref();
  before->unref();
}

// ---- drags ----

class ScreenCompoundDrag : public ::testing::TestWithParam<SceneHarness::CameraKind> {
protected:
  static void SetUpTestSuite() { initScene(); }
  void SetUp() override {
    dragger = new SoScreenCompoundDragger;
    h.scene()->addChild(dragger);
    plane = partOf<SoScreenPlaneDragger>(dragger, "screenPlane");
    plane->addStartCallback(onStart, this);
    dragger->addValueChangedCallback(
        [](void *n, SoDragger *) { ++*static_cast<int *>(n); }, &valueChanges);
  }
  static void onStart(void *me, SoDragger *d) {
    static_cast<ScreenCompoundDrag *>(me)->start = d->getWorldStartingPoint();
  }
  SbVec2s from(int dx, int dy) const {
    return SbVec2s(static_cast<short>(p0[0] + dx), static_cast<short>(p0[1] + dy));
  }
  SbVec3f hit(SbVec2s px) const { return planeHit(h, GetParam(), px, start); }
  SbVec3f t() const { return dragger->translation.getValue(); }
  void expectNear(const SbVec3f &a, const SbVec3f &b, float tol = 2e-4f) {
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[1], b[1], tol);
    EXPECT_NEAR(a[2], b[2], tol);
  }

  SceneHarness h{GetParam()};
  SoScreenCompoundDragger *dragger = nullptr;
  SoScreenPlaneDragger *plane = nullptr;
  // On the scaled octahedron's face x + y + z = 1.025, clear of the cubes.
  const SbVec2s p0 = h.pixelOf(SbVec3f(0.45f, 0.3f, 0.275f));
  SbVec3f start;
  int valueChanges = 0;
};

TEST_P(ScreenCompoundDrag, TheOctahedronMovesOnlyTheTranslation) {
  h.press(p0);
  EXPECT_EQ(rowOf(plane), kFree);
  EXPECT_NEAR(std::fabs(start[0]) + std::fabs(start[1]) + std::fabs(start[2]), 1.025f, 1e-4f);
  for (SbVec2s px : {from(15, 0), from(30, -20), from(-10, 25)}) {
    const int before = valueChanges;
    h.move(px);
    EXPECT_EQ(valueChanges, before + 1);  // once per motion event
    expectNear(t(), hit(px) - start);
    EXPECT_EQ(dragger->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  }
  // The child itself stays where it is: the compound's matrix moves.
  EXPECT_EQ(plane->translation.getValue(), SbVec3f(0, 0, 0));
  h.release(from(-10, 25));
  EXPECT_EQ(rowOf(plane), kIdle);
  const SbVec3f moved = t();
  // Shift and Control act as on the screen-plane dragger alone.
  const SbVec2s c0 = h.pixelOf(moved + SbVec3f(0.45f, 0.3f, 0.275f));
  h.press(c0, shift());
  EXPECT_EQ(rowOf(plane), kShiftPending);
  h.release(c0, shift());
  h.press(c0, ctrl());
  EXPECT_EQ(rowOf(plane), kControl);
  h.move(SbVec2s(c0[0], static_cast<short>(c0[1] + 30)), ctrl());
  EXPECT_LT(t()[2], moved[2] - 0.1f);  // pushed away
  EXPECT_EQ(dragger->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  h.release(SbVec2s(c0[0], static_cast<short>(c0[1] + 30)), ctrl());
}

TEST_P(ScreenCompoundDrag, ACubeScalesEquallyAndOnly) {
  const SbVec2s c0 = h.pixelOf(SbVec3f(1.025f, 0, 0));
  ASSERT_NE(h.pick(c0), nullptr);
  h.press(c0);
  h.move(SbVec2s(static_cast<short>(c0[0] + 20), c0[1]));
  h.move(SbVec2s(static_cast<short>(c0[0] + 40), c0[1]));
  const SbVec3f s = dragger->scaleFactor.getValue();
  EXPECT_GT(s[0], 1.2f);
  EXPECT_NEAR(s[1], s[0], 1e-5f);
  EXPECT_NEAR(s[2], s[0], 1e-5f);
  expectNear(t(), SbVec3f(0, 0, 0), 1e-5f);
  h.release(SbVec2s(static_cast<short>(c0[0] + 40), c0[1]));
}

TEST_P(ScreenCompoundDrag, AChildRestartDoesNotMoveTheObject) {
  h.press(p0);
  h.move(from(25, 10));
  const SbVec3f t0 = t();
  expectNear(t0, hit(from(25, 10)) - start);
  EXPECT_TRUE(h.key(SoKeyboardEvent::LEFT_SHIFT, true, from(25, 10), shift()));
  EXPECT_EQ(t(), t0);
  EXPECT_EQ(rowOf(plane), kShiftPending);
  h.move(from(27, 12), shift());  // not adequate yet: stays put
  expectNear(t(), t0, 1e-5f);
  h.move(from(55, 14), shift());  // horizontal, from the restart
  EXPECT_EQ(rowOf(plane), kShiftHorizontal);
  EXPECT_NEAR(t()[1], t0[1], 2e-4f);
  EXPECT_NEAR(t()[0] - t0[0], hit(from(55, 14))[0] - start[0], 2e-4f);
  const SbVec3f t1 = t();
  EXPECT_TRUE(h.key(SoKeyboardEvent::LEFT_SHIFT, false, from(55, 14)));
  EXPECT_EQ(t(), t1);
  h.move(from(60, 30));
  expectNear(t(), t1 + (hit(from(60, 30)) - start));
  h.release(from(60, 30));
  EXPECT_EQ(rowOf(plane), kIdle);
}

INSTANTIATE_TEST_SUITE_P(Cameras, ScreenCompoundDrag,
                         ::testing::Values(SceneHarness::PERSPECTIVE, SceneHarness::ORTHOGRAPHIC),
                         [](const ::testing::TestParamInfo<SceneHarness::CameraKind> &i) {
                           return i.param == SceneHarness::PERSPECTIVE ? "Perspective"
                                                                       : "Orthographic";
                         });

}  // namespace
