// SoScreenPlaneDragger: catalogue, fields and default parts, the built-in
// scene, drags through synthetic events in perspective and orthographic
// views (free, Shift, Control, restarts by modifier keys), and the
// connection between translation and the motion matrix.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "screen_drag_support.hpp"

namespace {

using namespace glossel_manips_test;

class ScreenPlaneBasics : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initScene(); }
};

const char *const kResources[9][2] = {
    {"translator", "screenPlaneTranslator"},
    {"translatorActive", "screenPlaneTranslatorActive"},
    {"feedback", "screenPlaneFeedback"},
    {"feedbackActive", "screenPlaneFeedbackActive"},
    {"xAxisFeedback", "screenPlaneXAxisFeedback"},
    {"yAxisFeedback", "screenPlaneYAxisFeedback"},
    {"xAxisSelectFeedback", "screenPlaneXAxisSelectFeedback"},
    {"yAxisSelectFeedback", "screenPlaneYAxisSelectFeedback"},
    {"inOutFeedback", "screenPlaneInOutFeedback"},
};

TEST_F(ScreenPlaneBasics, CatalogueInTableOrder) {
  SoScreenPlaneDragger *d = new SoScreenPlaneDragger;
  d->ref();
  struct Entry {
    const char *name, *type, *parent;
    bool nullByDefault, isPublic;
  } table[18] = {
      {"translatorSwitch", "Switch", "geomSeparator", true, false},
      {"translatorHilite", "LocateHighlight", "translatorSwitch", true, true},
      {"translator", "Separator", "translatorHilite", true, true},
      {"translatorActive", "Separator", "translatorSwitch", true, true},
      {"feedbackSwitch", "Switch", "geomSeparator", true, false},
      {"feedback", "Separator", "feedbackSwitch", true, true},
      {"feedbackActive", "Separator", "feedbackSwitch", true, true},
      {"axisFeedbackRotation", "MatrixTransform", "geomSeparator", true, false},
      // Coin's catalogue makes the parent of a part that is not null by
      // default not null by default either.
      {"axisFeedbackAntiSquishSwitch", "Switch", "geomSeparator", false, false},
      {"axisFeedbackAntiSquish", "AntiSquish", "axisFeedbackAntiSquishSwitch", false, false},
      {"xAxisFeedbackSwitch", "Switch", "geomSeparator", true, false},
      {"xAxisFeedback", "Separator", "xAxisFeedbackSwitch", true, true},
      {"xAxisSelectFeedback", "Separator", "xAxisFeedbackSwitch", true, true},
      {"yAxisFeedbackSwitch", "Switch", "geomSeparator", true, false},
      {"yAxisFeedback", "Separator", "yAxisFeedbackSwitch", true, true},
      {"yAxisSelectFeedback", "Separator", "yAxisFeedbackSwitch", true, true},
      {"inOutFeedbackSwitch", "Switch", "geomSeparator", true, false},
      {"inOutFeedback", "Separator", "inOutFeedbackSwitch", true, true},
  };
  const SoNodekitCatalog *cat = d->getNodekitCatalog();
  const int base = SoDragger::getClassNodekitCatalog()->getNumEntries();
  ASSERT_EQ(cat->getNumEntries(), base + 18);
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(table[i].name);
    const int n = cat->getPartNumber(table[i].name);
    ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND);
    EXPECT_EQ(cat->getType(n), SoType::fromName(table[i].type));
    EXPECT_EQ(cat->getDefaultType(n), SoType::fromName(table[i].type));
    EXPECT_EQ(cat->getParentName(n), SbName(table[i].parent));
    EXPECT_EQ(cat->isNullByDefault(n) != FALSE, table[i].nullByDefault);
    EXPECT_EQ(cat->isPublic(n) != FALSE, table[i].isPublic);
    EXPECT_FALSE(cat->isList(n));
  }
  // Each entry was added as the last child of its parent: geomSeparator's
  // children come in table order.
  SoGroup *geom = partOf<SoGroup>(d, "geomSeparator");
  ASSERT_NE(geom, nullptr);
  int last = -1;
  for (int i = 0; i < 18; ++i) {
    if (std::string(table[i].parent) != "geomSeparator") continue;
    SoNode *p = partOf<SoNode>(d, table[i].name);
    if (!p) continue;  // axisFeedbackRotation is made at the first drag
    const int at = geom->findChild(p);
    EXPECT_GT(at, last) << table[i].name;
    last = at;
  }
  EXPECT_EQ(geom->getNumChildren(), 6);
  // Switch children: the normal look first, the active look second.
  SoSwitch *ts = partOf<SoSwitch>(d, "translatorSwitch");
  ASSERT_NE(ts, nullptr);
  ASSERT_EQ(ts->getNumChildren(), 2);
  EXPECT_EQ(ts->getChild(0), partOf<SoNode>(d, "translatorHilite"));
  EXPECT_EQ(ts->getChild(1), partOf<SoNode>(d, "translatorActive"));
  SoSwitch *xs = partOf<SoSwitch>(d, "xAxisFeedbackSwitch");
  ASSERT_EQ(xs->getNumChildren(), 2);
  EXPECT_EQ(xs->getChild(0), partOf<SoNode>(d, "xAxisFeedback"));
  EXPECT_EQ(xs->getChild(1), partOf<SoNode>(d, "xAxisSelectFeedback"));
  d->unref();
}

TEST_F(ScreenPlaneBasics, AFreshDraggerIsIdleWithItsResources) {
  SoScreenPlaneDragger *d = new SoScreenPlaneDragger;
  d->ref();
  EXPECT_EQ(d->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_FLOAT_EQ(d->inOutMultiplyFactor.getValue(), 2.0f);
  EXPECT_TRUE(d->inOutTowardsEye.getValue());
  EXPECT_EQ(rowOf(d), kIdle);
  for (const auto &r : kResources) {
    SCOPED_TRACE(r[0]);
    SoNode *named = SoNode::getByName(r[1]);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(partOf<SoNode>(d, r[0]), named);
    EXPECT_TRUE(d->getField(r[0])->isDefault());
  }
  // The grey line octahedron inside the highlight.
  SoLocateHighlight *hl = partOf<SoLocateHighlight>(d, "translatorHilite");
  ASSERT_NE(hl, nullptr);
  EXPECT_EQ(hl->findChild(partOf<SoNode>(d, "translator")), 0);
  EXPECT_EQ(hl->color.getValue(), SbColor(0.8f, 0.3f, 0.1f));
  EXPECT_EQ(hl->style.getValue(), SoLocateHighlight::EMISSIVE_DIFFUSE);
  EXPECT_EQ(hl->mode.getValue(), SoLocateHighlight::AUTO);
  SoSeparator *tr = partOf<SoSeparator>(d, "translator");
  SoMaterial *mat = static_cast<SoMaterial *>(tr->getChild(0));
  ASSERT_TRUE(mat->isOfType(SoMaterial::getClassTypeId()));
  EXPECT_EQ(mat->diffuseColor[0], SbColor(0.5f, 0.5f, 0.5f));
  SoDrawStyle *ds = static_cast<SoDrawStyle *>(tr->getChild(1));
  ASSERT_TRUE(ds->isOfType(SoDrawStyle::getClassTypeId()));
  EXPECT_EQ(ds->style.getValue(), SoDrawStyle::LINES);
  SoAntiSquish *sq = partOf<SoAntiSquish>(d, "axisFeedbackAntiSquish");
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->sizing.getValue(), 3);
  // Later instances share the parts read by the first.
  SoScreenPlaneDragger *e = new SoScreenPlaneDragger;
  e->ref();
  EXPECT_EQ(partOf<SoNode>(e, "translator"), partOf<SoNode>(d, "translator"));
  e->unref();
  d->unref();
}

// The default scene, read on its own: the fifteen nodes, the octahedron's
// faces and the numbers of the arrows as written.
TEST_F(ScreenPlaneBasics, TheBuiltInSceneHoldsItsFifteenNodes) {
  SoInput in;
  in.setBuffer(SoScreenPlaneDragger::geomBuffer,
               static_cast<size_t>(SoScreenPlaneDragger::geomBufferSize));
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  const char *names[15] = {"SCREEN_PLANE_OCTAHEDRON",
                           "screenPlaneTranslator",
                           "screenPlaneTranslatorActive",
                           "screenPlaneFeedback",
                           "screenPlaneFeedbackActive",
                           "SCREEN_PLANE_AXIS_FEEDBACK_STYLE",
                           "SCREEN_PLANE_AXIS_FEEDBACK_ACTIVE_STYLE",
                           "SCREEN_PLANE_AXIS_FEEDBACK_SELECT_STYLE",
                           "SCREEN_PLANE_AXIS_FEEDBACK_LINE_ACTIVE_STYLE",
                           "SCREEN_PLANE_Y_AXIS",
                           "screenPlaneXAxisFeedback",
                           "screenPlaneYAxisFeedback",
                           "screenPlaneXAxisSelectFeedback",
                           "screenPlaneYAxisSelectFeedback",
                           "screenPlaneInOutFeedback"};
  ASSERT_EQ(root->getNumChildren(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(root->getChild(i)->getName(), SbName(names[i])) << i;

  // Eight triangles, each with one corner on each axis at 1.25, covering
  // the eight octants once.
  SoSeparator *oct = static_cast<SoSeparator *>(root->getChild(0));
  SoCoordinate3 *c = static_cast<SoCoordinate3 *>(oct->getChild(0));
  ASSERT_TRUE(c->isOfType(SoCoordinate3::getClassTypeId()));
  ASSERT_EQ(c->point.getNum(), 24);
  SoFaceSet *fs = static_cast<SoFaceSet *>(oct->getChild(1));
  ASSERT_TRUE(fs->isOfType(SoFaceSet::getClassTypeId()));
  ASSERT_EQ(fs->numVertices.getNum(), 8);
  std::set<int> octants;
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(fs->numVertices[t], 3);
    int axesSeen = 0, octant = 0;
    for (int k = 0; k < 3; ++k) {
      const SbVec3f p = c->point[3 * t + k];
      int nonZero = 0;
      for (int a = 0; a < 3; ++a) {
        if (p[a] != 0.0f) {
          ++nonZero;
          EXPECT_FLOAT_EQ(std::fabs(p[a]), 1.25f);
          axesSeen |= 1 << a;
          if (p[a] < 0) octant |= 1 << a;
        }
      }
      EXPECT_EQ(nonZero, 1);
    }
    EXPECT_EQ(axesSeen, 7) << t;
    octants.insert(octant);
  }
  EXPECT_EQ(octants.size(), 8u);
  // Angles as written, the in/out outline's ten points.
  SoGroup *yAxis = static_cast<SoGroup *>(root->getChild(9));
  SoRotationXYZ *turn = static_cast<SoRotationXYZ *>(yAxis->getChild(4));
  ASSERT_TRUE(turn->isOfType(SoRotationXYZ::getClassTypeId()));
  EXPECT_EQ(turn->angle.getValue(), 3.14159f);
  SoCone *cone = static_cast<SoCone *>(yAxis->getChild(2));
  ASSERT_TRUE(cone->isOfType(SoCone::getClassTypeId()));
  EXPECT_FLOAT_EQ(cone->bottomRadius.getValue(), 0.1225f);
  EXPECT_FLOAT_EQ(cone->height.getValue(), 0.225f);
  SoSeparator *xfb = static_cast<SoSeparator *>(root->getChild(10));
  SoRotationXYZ *quarter = static_cast<SoRotationXYZ *>(xfb->getChild(1));
  ASSERT_TRUE(quarter->isOfType(SoRotationXYZ::getClassTypeId()));
  EXPECT_EQ(quarter->angle.getValue(), 1.57079f);
  SoSeparator *io = static_cast<SoSeparator *>(root->getChild(14));
  SoCoordinate3 *ioc = static_cast<SoCoordinate3 *>(io->getChild(1));
  ASSERT_TRUE(ioc->isOfType(SoCoordinate3::getClassTypeId()));
  ASSERT_EQ(ioc->point.getNum(), 10);
  EXPECT_EQ(ioc->point[1], SbVec3f(0.5f, 1.5f, 0));
  EXPECT_EQ(ioc->point[4], SbVec3f(1, -1, 0));
  EXPECT_EQ(ioc->point[5], SbVec3f(0, -2, 0));
  root->unref();
}

TEST_F(ScreenPlaneBasics, TranslationAndTheMotionMatrixFollowEachOther) {
  SoScreenPlaneDragger *d = new SoScreenPlaneDragger;
  d->ref();
  int notified = 0;
  SoFieldSensor watch([](void *n, SoSensor *) { ++*static_cast<int *>(n); }, &notified);
  watch.setPriority(0);
  watch.attach(&d->translation);
  // From outside: the dragger moves.
  d->translation = SbVec3f(1, 2, 3);
  EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
  EXPECT_EQ(d->getMotionMatrix()[3][1], 2.0f);
  EXPECT_EQ(d->getMotionMatrix()[3][2], 3.0f);
  notified = 0;
  // The value-changed step sets the field only when it changes.
  SoScreenPlaneDragger::valueChangedCB(NULL, d);
  EXPECT_EQ(notified, 0);
  SbMatrix m;
  m.setTranslate(SbVec3f(4, 5, 6));
  d->setMotionMatrix(m);
  EXPECT_EQ(d->translation.getValue(), SbVec3f(4, 5, 6));
  EXPECT_EQ(notified, 1);
  // Connections off: the field no longer moves the dragger; on again, the
  // motion matrix first catches up with the field.
  EXPECT_EQ(d->setUpConnections(FALSE, FALSE), TRUE);
  EXPECT_EQ(d->setUpConnections(FALSE, FALSE), FALSE);
  d->translation = SbVec3f(-1, 0, 0);
  EXPECT_EQ(d->getMotionMatrix()[3][0], 4.0f);
  EXPECT_EQ(d->setUpConnections(TRUE, FALSE), FALSE);
  EXPECT_EQ(d->getMotionMatrix()[3][0], -1.0f);
  EXPECT_EQ(d->getMotionMatrix()[3][1], 0.0f);
  EXPECT_EQ(d->setUpConnections(TRUE, FALSE), TRUE);
  d->translation = SbVec3f(0, 7, 0);
  EXPECT_EQ(d->getMotionMatrix()[3][1], 7.0f);
  watch.detach();
  d->unref();
}

TEST_F(ScreenPlaneBasics, AReadPartKeepsItsReplacement) {
  const char text[] =
      "#Inventor V2.1 ascii\n"
      "ScreenPlaneDragger { translator Separator { Cube { } } translation 1 0 0 }\n";
  SoInput in;
  in.setBuffer(text, sizeof(text) - 1);
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  ASSERT_TRUE(root->getChild(0)->isOfType(SoScreenPlaneDragger::getClassTypeId()));
  SoScreenPlaneDragger *d = static_cast<SoScreenPlaneDragger *>(root->getChild(0));
  SoSeparator *tr = partOf<SoSeparator>(d, "translator");
  ASSERT_NE(tr, nullptr);
  EXPECT_NE(tr, SoNode::getByName("screenPlaneTranslator"));
  ASSERT_EQ(tr->getNumChildren(), 1);
  EXPECT_TRUE(tr->getChild(0)->isOfType(SoCube::getClassTypeId()));
  EXPECT_EQ(partOf<SoNode>(d, "translatorActive"),
            SoNode::getByName("screenPlaneTranslatorActive"));
  EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
  root->unref();
}

// ---- drags ----

class ScreenPlaneDrag : public ::testing::TestWithParam<SceneHarness::CameraKind> {
protected:
  static void SetUpTestSuite() { initScene(); }
  void SetUp() override {
    dragger = new SoScreenPlaneDragger;
    h.scene()->addChild(dragger);
    dragger->addStartCallback(onStart, this);
    dragger->addFinishCallback(onFinish, this);
  }
  static void onStart(void *me, SoDragger *d) {
    ScreenPlaneDrag *t = static_cast<ScreenPlaneDrag *>(me);
    ++t->starts;
    t->start = d->getWorldStartingPoint();
  }
  static void onFinish(void *me, SoDragger *) { ++static_cast<ScreenPlaneDrag *>(me)->finishes; }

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
  SoScreenPlaneDragger *dragger = nullptr;
  const SbVec2s p0{205, 203};  // on the octahedron's front faces
  SbVec3f start;
  int starts = 0, finishes = 0;
};

TEST_P(ScreenPlaneDrag, FreeMotionFollowsThePointerInThePlaneFacingTheViewer) {
  EXPECT_TRUE(h.press(p0));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(rowOf(dragger), kFree);
  // The start point is the picked point on the octahedron's surface.
  EXPECT_NEAR(std::fabs(start[0]) + std::fabs(start[1]) + std::fabs(start[2]), 1.25f, 1e-4f);
  const SbVec2s path[] = {from(12, 0), from(30, -25), from(-40, 35), from(12, 0)};
  for (SbVec2s px : path) {
    h.move(px);
    SCOPED_TRACE(px[0]);
    expectNear(t(), hit(px) - start);
    EXPECT_EQ(rowOf(dragger), kFree);
  }
  EXPECT_EQ(h.action().getGrabber(), dragger);
  h.release(from(12, 0));
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(rowOf(dragger), kIdle);
  EXPECT_EQ(h.action().getGrabber(), nullptr);
}

TEST_P(ScreenPlaneDrag, UnderATransformTheTranslationIsInLocalSpace) {
  // Scaled by 2 and turned a quarter about z: a world motion m shows in
  // the dragger's space as m turned back and halved.
  SoTransform *xf = new SoTransform;
  xf->scaleFactor.setValue(2, 2, 2);
  xf->rotation.setValue(SbVec3f(0, 0, 1), static_cast<float>(M_PI / 2));
  h.scene()->insertChild(xf, 0);
  h.press(p0);
  ASSERT_EQ(starts, 1);
  EXPECT_NEAR(std::fabs(start[0]) + std::fabs(start[1]) + std::fabs(start[2]), 2.5f, 1e-3f);
  for (SbVec2s px : {from(20, 5), from(-30, 40)}) {
    h.move(px);
    const SbVec3f m = hit(px) - start;
    expectNear(t(), SbVec3f(m[1] / 2, -m[0] / 2, m[2] / 2));
    // The octahedron's centre follows the pointer in world space.
    SbVec3f centre;
    SbMatrix local = dragger->getLocalToWorldMatrix();
    local.multVecMatrix(SbVec3f(0, 0, 0), centre);
    expectNear(centre, m, 5e-4f);
  }
  h.release(from(-30, 40));
}

TEST_P(ScreenPlaneDrag, FeedbackRotationFollowsTheScreen) {
  // Seen from the side (camera on +x looking down -x), screen right is -z.
  h.placeCamera(SbVec3f(10, 0, 0), SbRotation(SbVec3f(0, 1, 0), static_cast<float>(M_PI / 2)));
  h.press(h.pixelOf(SbVec3f(0.2f, 0.1f, 0.0f)));
  EXPECT_EQ(starts, 1);
  SoMatrixTransform *rot = partOf<SoMatrixTransform>(dragger, "axisFeedbackRotation");
  ASSERT_NE(rot, nullptr);
  SbVec3f x;
  rot->matrix.getValue().multDirMatrix(SbVec3f(1, 0, 0), x);
  expectNear(x, SbVec3f(0, 0, -1), 1e-5f);
  SbVec3f y;
  rot->matrix.getValue().multDirMatrix(SbVec3f(0, 1, 0), y);
  expectNear(y, SbVec3f(0, 1, 0), 1e-5f);
  h.release(h.pixelOf(SbVec3f(0.2f, 0.1f, 0.0f)));
}

struct ShiftCase {
  int dx, dy;
  int axis;  // 0 horizontal, 1 vertical
};

TEST_P(ScreenPlaneDrag, ShiftWaitsForAdequateMotionThenKeepsToOneAxis) {
  const ShiftCase cases[] = {{30, 8, 0}, {8, 30, 1}, {-25, 5, 0}, {-6, -26, 1}};
  for (const ShiftCase &c : cases) {
    SCOPED_TRACE(c.dx * 1000 + c.dy);
    dragger->translation = SbVec3f(0, 0, 0);
    h.press(p0, shift());
    EXPECT_EQ(rowOf(dragger), kShiftPending);
    h.move(from(3, 2), shift());  // under the toolkit's 8-pixel gesture
    EXPECT_EQ(t(), SbVec3f(0, 0, 0));
    EXPECT_EQ(rowOf(dragger), kShiftPending);
    h.move(from(c.dx, c.dy), shift());
    EXPECT_EQ(rowOf(dragger), c.axis == 0 ? kShiftHorizontal : kShiftVertical);
    SbVec3f want = hit(from(c.dx, c.dy)) - start;
    want[c.axis == 0 ? 1 : 0] = 0;
    want[2] = 0;
    expectNear(t(), want);
    // The axis holds whatever the pointer does next.
    const SbVec2s later = from(c.dy * 2, c.dx * 2);
    h.move(later, shift());
    want = hit(later) - start;
    want[c.axis == 0 ? 1 : 0] = 0;
    want[2] = 0;
    expectNear(t(), want);
    EXPECT_EQ(rowOf(dragger), c.axis == 0 ? kShiftHorizontal : kShiftVertical);
    h.release(later, shift());
    EXPECT_EQ(rowOf(dragger), kIdle);
  }
}

TEST_P(ScreenPlaneDrag, EqualSharesChooseTheVertical) {
  // A press on the diagonal through the view centre: the start point has
  // x = y, and a diagonal move has equal shares.
  const SbVec2s diag(210, 210);
  h.press(diag, shift());
  ASSERT_EQ(starts, 1);
  const SbVec2s to(230, 230);
  const SbVec3f motion = hit(to) - start;
  ASSERT_EQ(std::fabs(motion[0]), std::fabs(motion[1]));
  h.move(to, shift());
  EXPECT_EQ(t()[0], 0.0f);
  EXPECT_NEAR(t()[1], motion[1], 2e-4f);
  EXPECT_EQ(rowOf(dragger), kShiftVertical);
  h.release(to, shift());
}

struct InOutCase {
  bool towardsEye;
  int dx, dy;
};

TEST_P(ScreenPlaneDrag, ControlMovesInAndOutAsComputedIndependently) {
  const InOutCase cases[] = {
      {true, 0, 30},  {true, 0, -30},  {true, 40, 0},    {true, -20, 25},  {true, 0, -400},
      {false, 0, 30}, {false, 0, -30}, {false, 40, 0},   {false, 15, -20}, {false, 0, -400},
  };
  const bool perspective = GetParam() == SceneHarness::PERSPECTIVE;
  for (const InOutCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.towardsEye) + " " + std::to_string(c.dx) + " " +
                 std::to_string(c.dy));
    dragger->translation = SbVec3f(0, 0, 0);
    dragger->inOutTowardsEye = c.towardsEye;
    h.press(p0, ctrl());
    EXPECT_EQ(rowOf(dragger), kControl);
    const SbVec2s px = from(c.dx, c.dy);
    h.move(px, ctrl());
    EXPECT_EQ(rowOf(dragger), kControl);
    // The reference: 2.0 times the vertical share of the plane motion,
    // along the eye ray or the view direction, limited at the eye or the
    // eye plane in perspective.
    const double up = static_cast<double>(hit(px)[1]) - start[1];
    double amount = 2.0 * up;
    SbVec3f want;
    if (perspective) {
      const double ex = start[0] - kEye[0], ey = start[1] - kEye[1], ez = start[2] - kEye[2];
      const double dist = std::sqrt(ex * ex + ey * ey + ez * ez);
      if (c.towardsEye) {
        amount = std::max(amount, -dist);
        want.setValue(static_cast<float>(ex / dist * amount),
                      static_cast<float>(ey / dist * amount),
                      static_cast<float>(ez / dist * amount));
      } else {
        // To the eye plane at most.
        amount = std::max(amount, -(static_cast<double>(kEye[2]) - start[2]));
        want.setValue(0, 0, static_cast<float>(-amount));
      }
    } else {
      want.setValue(0, 0, static_cast<float>(-amount));
    }
    expectNear(t(), want, 5e-4f);
    if (c.dy == -400 && perspective) {
      // Pulled as far as it goes: onto the eye, or into the eye plane.
      if (c.towardsEye) {
        expectNear(start + t(), kEye, 1e-3f);
      } else {
        EXPECT_NEAR(start[2] + t()[2], kEye[2], 1e-3f);
      }
    }
    if (c.dy == -400 && !perspective) {
      EXPECT_GT(start[2] + t()[2], 10.0f);  // no limit
    }
    h.release(px, ctrl());
    EXPECT_EQ(rowOf(dragger), kIdle);
  }
}

TEST_P(ScreenPlaneDrag, ModifierKeysMidDragRestartAtTheLastPoint) {
  const Modifiers none, s = shift();
  Modifiers sc = shift();
  sc.ctrl = true;
  h.press(p0);
  h.move(from(20, 10));
  const SbVec3f firstStart = start;
  const SbVec3f t0 = t();
  expectNear(t0, hit(from(20, 10)) - start);

  // Shift down: one finish and one start, no motion, a pending axis.
  EXPECT_TRUE(h.key(SoKeyboardEvent::LEFT_SHIFT, true, from(20, 10), s));
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(h.action().getGrabber(), dragger);
  EXPECT_EQ(t(), t0);
  EXPECT_EQ(rowOf(dragger), kShiftPending);
  expectNear(start, firstStart + t0);  // the last projected point
  // Adequate motion is measured from the restart: a small step waits.
  h.move(from(24, 13), s);
  EXPECT_EQ(t(), t0);
  h.move(from(22, 40), s);
  EXPECT_EQ(rowOf(dragger), kShiftVertical);
  const SbVec3f t1 = t();
  EXPECT_NEAR(t1[0], t0[0], 2e-4f);
  EXPECT_NEAR(t1[1] - t0[1], hit(from(22, 40))[1] - start[1], 2e-4f);

  // Control down (Shift still held): in/out, the chosen axis forgotten.
  EXPECT_TRUE(h.key(SoKeyboardEvent::RIGHT_CONTROL, true, from(22, 40), sc));
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(t(), t1);
  EXPECT_EQ(rowOf(dragger), kControl);
  h.move(from(60, 40), sc);  // sideways only: no in/out motion
  expectNear(t(), t1, 5e-4f);
  h.move(from(22, 50), sc);
  EXPECT_LT(t()[2], t1[2] - 0.05f);  // up pushes away from the viewer
  const SbVec3f t2 = t();

  // Control up with Shift held: Shift mode again, pending.
  EXPECT_TRUE(h.key(SoKeyboardEvent::RIGHT_CONTROL, false, from(22, 50), s));
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(t(), t2);
  EXPECT_EQ(rowOf(dragger), kShiftPending);
  h.move(from(50, 52), s);
  EXPECT_EQ(rowOf(dragger), kShiftHorizontal);
  const SbVec3f t3 = t();
  EXPECT_NEAR(t3[1], t2[1], 2e-4f);
  EXPECT_NEAR(t3[2], t2[2], 2e-4f);

  // Shift up: free again.
  EXPECT_TRUE(h.key(SoKeyboardEvent::LEFT_SHIFT, false, from(50, 52), none));
  EXPECT_EQ(starts, 5);
  EXPECT_EQ(t(), t3);
  EXPECT_EQ(rowOf(dragger), kFree);
  h.move(from(40, 70));
  expectNear(t(), t3 + (hit(from(40, 70)) - start));

  h.release(from(40, 70));
  EXPECT_EQ(finishes, 5);
  EXPECT_EQ(rowOf(dragger), kIdle);
}

TEST_P(ScreenPlaneDrag, OtherKeysAndKeysWithoutTheGrabChangeNothing) {
  // No drag at all.
  EXPECT_FALSE(h.key(SoKeyboardEvent::LEFT_SHIFT, true, p0, shift()));
  EXPECT_EQ(starts, 0);
  // Between the press and the first motion the toolkit has not grabbed
  // yet: no restart.
  h.press(p0);
  EXPECT_EQ(h.action().getGrabber(), nullptr);
  EXPECT_FALSE(h.key(SoKeyboardEvent::LEFT_CONTROL, true, p0, ctrl()));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(rowOf(dragger), kFree);
  h.move(from(20, 0), ctrl());
  EXPECT_EQ(rowOf(dragger), kFree);  // the mode of the press
  const SbVec3f t0 = t();
  // Grabbing now: other keys pass by.
  for (SoKeyboardEvent::Key k : {SoKeyboardEvent::A, SoKeyboardEvent::LEFT_ALT,
                                 SoKeyboardEvent::SPACE, SoKeyboardEvent::ESCAPE}) {
    EXPECT_FALSE(h.key(k, true, from(20, 0)));
    EXPECT_FALSE(h.key(k, false, from(20, 0)));
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(t(), t0);
  EXPECT_EQ(rowOf(dragger), kFree);
  h.release(from(20, 0));
  EXPECT_EQ(finishes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cameras, ScreenPlaneDrag,
                         ::testing::Values(SceneHarness::PERSPECTIVE, SceneHarness::ORTHOGRAPHIC),
                         [](const ::testing::TestParamInfo<SceneHarness::CameraKind> &i) {
                           return i.param == SceneHarness::PERSPECTIVE ? "Perspective"
                                                                       : "Orthographic";
                         });

}  // namespace
