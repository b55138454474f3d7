// SoRefPlaneDragger motions through synthetic events: translation (plain,
// Control, Shift, Control released mid-drag), normal snapping onto a
// tilted face and the rubber band over empty space, rotation (tilt, spin,
// free turn continued as a disc, a full circle, the axis table, the cursor
// on the axis) and scaling (corners, edges, Control, Shift, the minimum
// scale), with the one-step scale factors as a table.  Expected poses come
// from rays of the harness camera (the toolkit's view volume) met with the
// planes and lines of each gesture, and from the picked geometry.
#include <Inventor/SbLinear.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/projectors/SbLineProjector.h>
#include <Inventor/projectors/SbSphereSectionProjector.h>
#include <gtest/gtest.h>
#include <cmath>
#include <string>

#include "glossel/manips/manips.h"
#include "glossel/manips/scale_factor.hpp"
#include "scene_harness.hpp"
#include "screen_drag_support.hpp"

namespace {

using namespace glossel_manips_test;

Modifiers ctrlShift() {
  Modifiers m;
  m.ctrl = m.shift = true;
  return m;
}

SbVec3f apply(const SbMatrix &m, const SbVec3f &p) {
  SbVec3f r;
  m.multVecMatrix(p, r);
  return r;
}

SbVec3f dirOf(const SbRotation &r, const SbVec3f &v) {
  SbVec3f out;
  r.multVec(v, out);
  return out;
}

void expectNear(const SbVec3f &a, const SbVec3f &b, float tol, const char *what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << what << " [" << i << "]";
}

bool finite(const SbMatrix &m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m[i][j])) return false;
  return true;
}

class RefPlaneMotion : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    initScene();
    SoRefPlaneDragger::initClass();
  }
  void SetUp() override {
    d_ = new SoRefPlaneDragger;
    d_->ref();
    h_.scene()->addChild(d_);
  }
  void TearDown() override { d_->unref(); }

  // The camera 10 units from the origin along dir, looking at it.
  void lookFrom(SbVec3f dir) {
    dir.normalize();
    h_.placeCamera(dir * 10.0f, SbRotation(SbVec3f(0, 0, -1), -dir));
  }
  // The ray of a pixel through the harness camera.
  SbLine ray(SbVec2s px) const {
    SoLocation2Event e;
    e.setPosition(px);
    SbLine line;
    h_.viewVolume().projectPointToLine(e.getNormalizedPosition(h_.viewport()), line);
    return line;
  }
  SbVec2f normalized(SbVec2s px) const {
    SoLocation2Event e;
    e.setPosition(px);
    return e.getNormalizedPosition(h_.viewport());
  }
  SbVec3f onPlane(SbVec2s px, const SbPlane &plane) const {
    SbVec3f p;
    EXPECT_TRUE(plane.intersect(ray(px), p));
    return p;
  }
  // The nearest picked point under a pixel (optionally skipping the
  // dragger's own geometry).
  bool pickAt(SbVec2s px, bool skipDragger, SbVec3f &point, SbVec3f &normal) {
    SoRayPickAction rp(h_.viewport());
    rp.setPoint(px);
    rp.setPickAll(TRUE);
    rp.apply(h_.root());
    const SoPickedPointList &l = rp.getPickedPointList();
    for (int i = 0; i < l.getLength(); ++i) {
      if (skipDragger && l[i]->getPath()->containsNode(d_)) continue;
      point = l[i]->getPoint();
      normal = l[i]->getNormal();
      return true;
    }
    return false;
  }
  SbVec2s add(SbVec2s p, int dx, int dy) const {
    return SbVec2s(static_cast<short>(p[0] + dx), static_cast<short>(p[1] + dy));
  }

  SceneHarness h_;
  SoRefPlaneDragger *d_ = nullptr;
};

// ---- translation ------------------------------------------------------

TEST_F(RefPlaneMotion, PlainTranslationKeepsTheHeight) {
  lookFrom(SbVec3f(0.3f, 6, 8));
  const SbVec2s px0 = h_.pixelOf(SbVec3f(0.5f, 0, -0.5f));
  SbVec3f start, n;
  ASSERT_TRUE(pickAt(px0, false, start, n));
  h_.press(px0);
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::TRANSLATE);
  const SbPlane plane(SbVec3f(0, 1, 0), start);
  for (SbVec2s px : {add(px0, 40, -25), add(px0, -70, 10), add(px0, 5, 60)}) {
    h_.move(px);
    expectNear(d_->translation.getValue(), onPlane(px, plane) - start, 2e-4f, "translation");
  }
  EXPECT_NEAR(d_->translation.getValue()[1], 0.0f, 1e-5f);
  EXPECT_EQ(d_->constraintAxis, -1);
  h_.release(add(px0, 5, 60));
  EXPECT_NEAR(d_->translation.getValue()[1], 0.0f, 1e-5f);
}

TEST_F(RefPlaneMotion, ControlMovesAlongTheNormalWhateverShiftSays) {
  lookFrom(SbVec3f(0.3f, 6, 8));
  for (Modifiers m : {ctrl(), ctrlShift()}) {
    d_->setMotionMatrix(SbMatrix::identity());
    const SbVec2s px0 = h_.pixelOf(SbVec3f(0.5f, 0, -0.5f));
    SbVec3f start, n;
    ASSERT_TRUE(pickAt(px0, false, start, n));
    h_.press(px0, m);
    ASSERT_EQ(d_->currentState, SoRefPlaneDragger::TRANSLATE);
    const SbVec2s px = add(px0, 7, 45);
    h_.move(px, m);
    // Where the cursor ray passes closest to the normal through the start.
    SbVec3f onNormal, onRay;
    ASSERT_TRUE(SbLine(start, start + SbVec3f(0, 1, 0)).getClosestPoints(ray(px), onNormal, onRay));
    const SbVec3f t = d_->translation.getValue();
    EXPECT_NEAR(t[0], 0.0f, 1e-5f);
    EXPECT_NEAR(t[2], 0.0f, 1e-5f);
    EXPECT_NEAR(t[1], onNormal[1] - start[1], 2e-4f);
    EXPECT_GT(t[1], 0.2f);
    EXPECT_EQ(d_->constraintAxis, -1);
    h_.release(px, m);
  }
}

TEST_F(RefPlaneMotion, ShiftWaitsFifteenPixelsThenKeepsOneBoxAxis) {
  lookFrom(SbVec3f(0.0f, 6, 8));
  const SbVec2s px0 = h_.pixelOf(SbVec3f(0.5f, 0, -0.5f));
  SbVec3f start, n;
  ASSERT_TRUE(pickAt(px0, false, start, n));
  h_.press(px0, shift());
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::TRANSLATE);
  h_.move(add(px0, 14, 0), shift());
  EXPECT_EQ(d_->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(d_->constraintAxis, -1);
  h_.move(add(px0, 15, 0), shift());
  EXPECT_EQ(d_->constraintAxis, 0);
  // Mostly across the screen: box x.
  const SbPlane plane(SbVec3f(0, 1, 0), start);
  SbVec2s px = add(px0, 40, 4);
  h_.move(px, shift());
  ASSERT_EQ(d_->constraintAxis, 0);
  EXPECT_EQ(switchOf(d_, "xAxisFeedbackSwitch"), 1);
  EXPECT_NEAR(d_->translation.getValue()[0], (onPlane(px, plane) - start)[0], 2e-4f);
  // Then the cursor goes up the screen: still along x only.
  px = add(px0, 25, 60);
  h_.move(px, shift());
  EXPECT_EQ(d_->constraintAxis, 0);
  const SbVec3f t = d_->translation.getValue();
  EXPECT_NEAR(t[0], (onPlane(px, plane) - start)[0], 2e-4f);
  EXPECT_EQ(t[1], 0.0f);
  EXPECT_EQ(t[2], 0.0f);
  h_.release(px);
}

TEST_F(RefPlaneMotion, ReleasingControlGoesOnFromTheMovedPlane) {
  lookFrom(SbVec3f(0.3f, 6, 8));
  const SbVec2s px0 = h_.pixelOf(SbVec3f(0.5f, 0, -0.5f));
  SbVec3f start, n;
  ASSERT_TRUE(pickAt(px0, false, start, n));
  h_.press(px0, ctrl());
  const SbVec2s px1 = add(px0, 0, 40);
  h_.move(px1, ctrl());
  const SbVec3f lifted = d_->translation.getValue();
  ASSERT_GT(lifted[1], 0.2f);
  h_.key(SoKeyboardEvent::LEFT_CONTROL, false, px1);
  expectNear(d_->translation.getValue(), lifted, 1e-6f, "no jump at the restart");
  ASSERT_FALSE(d_->ctrlDown);
  const SbVec2s px2 = add(px1, 35, -10);
  h_.move(px2);
  const SbPlane moved(SbVec3f(0, 1, 0), start + lifted);
  const SbVec3f t = d_->translation.getValue();
  EXPECT_NEAR(t[1], lifted[1], 1e-4f);
  const SbVec3f slide = onPlane(px2, moved) - onPlane(px1, moved);
  EXPECT_NEAR(t[0], lifted[0] + slide[0], 3e-4f);
  EXPECT_NEAR(t[2], lifted[2] + slide[2], 3e-4f);
  h_.release(px2);
}

// ---- normal snapping ---------------------------------------------------

class RefPlaneSnap : public RefPlaneMotion {
protected:
  void SetUp() override {
    RefPlaneMotion::SetUp();
    lookFrom(SbVec3f(0.0f, 6, 8));
    SoSeparator *box = new SoSeparator;
    SoTransform *place = new SoTransform;
    place->translation.setValue(-3.0f, 0.0f, 0.0f);
    place->rotation.setValue(SbRotation(SbVec3f(1, 0, 1), 0.5f));
    box->addChild(place);
    SoCube *cube = new SoCube;
    cube->width = cube->height = cube->depth = 1.5f;
    box->addChild(cube);
    h_.scene()->addChild(box);
    faceCentre_ = SbVec3f(-3.0f, 0.0f, 0.0f) + dirOf(place->rotation.getValue(), SbVec3f(0, 0.75f, 0));
    faceNormal_ = dirOf(place->rotation.getValue(), SbVec3f(0, 1, 0));
  }
  SoCoordinate3 *band() { return partOf<SoCoordinate3>(d_, "normalSnapperFeedbackCoord3"); }
  SbVec3f faceCentre_, faceNormal_;
};

TEST_F(RefPlaneSnap, LaysThePlaneOnATiltedFaceAndKeepsItThere) {
  const SbVec2s px0 = h_.pixelOf(SbVec3f(0.0f, 0.3f, 0.0f));
  SbVec3f grabbed, n;
  ASSERT_TRUE(pickAt(px0, false, grabbed, n));
  h_.press(px0);
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::NORMAL_SNAP);
  ASSERT_NE(band(), nullptr);
  ASSERT_GE(band()->point.getNum(), 2);
  EXPECT_EQ(band()->point[0], SbVec3f(0, 0, 0));
  EXPECT_EQ(band()->point[1], SbVec3f(0, 0, 0));

  const SbVec2s over = h_.pixelOf(faceCentre_);
  SbVec3f surface, normal;
  ASSERT_TRUE(pickAt(over, true, surface, normal));
  ASSERT_NEAR(normal.dot(faceNormal_), 1.0f, 1e-5f);  // the tilted top face
  h_.move(over);
  const SbMatrix snapped = d_->getMotionMatrix();
  expectNear(dirOf(d_->rotation.getValue(), SbVec3f(0, 1, 0)), faceNormal_, 1e-4f, "normal");
  // The grabbed point of the arrow (box space = world at the start) is on
  // the face, where the cursor ray meets it.
  expectNear(apply(snapped, grabbed), surface, 1e-3f, "grabbed point");
  EXPECT_EQ(band()->point[0], SbVec3f(0, 0, 0));
  EXPECT_EQ(band()->point[1], SbVec3f(0, 0, 0));

  // Empty space: the pose stays, the band runs from the centre to the
  // cursor on the near plane.
  const SbVec2s empty(20, 380);
  SbVec3f none, nn;
  ASSERT_FALSE(pickAt(empty, false, none, nn));
  h_.move(empty);
  EXPECT_TRUE(d_->getMotionMatrix().equals(snapped, 1e-6f));
  const SbViewVolume vv = h_.viewVolume();
  const SbVec3f eye = h_.camera()->position.getValue();
  SbVec3f view = -eye;
  view.normalize();
  const SbVec3f e0 = apply(snapped, band()->point[0]);
  const SbVec3f e1 = apply(snapped, band()->point[1]);
  for (const SbVec3f &e : {e0, e1}) EXPECT_NEAR((e - eye).dot(view), 1.0f, 1e-4f);
  SbVec3f s0, s1, sc;
  vv.projectToScreen(e0, s0);
  vv.projectToScreen(e1, s1);
  vv.projectToScreen(d_->translation.getValue(), sc);
  EXPECT_NEAR(s0[0], sc[0], 1e-4f);
  EXPECT_NEAR(s0[1], sc[1], 1e-4f);
  const SbVec2f cursor = normalized(empty);
  EXPECT_NEAR(s1[0], cursor[0], 1e-4f);
  EXPECT_NEAR(s1[1], cursor[1], 1e-4f);
  h_.release(empty);
  EXPECT_TRUE(d_->getMotionMatrix().equals(snapped, 1e-6f));
}

TEST_F(RefPlaneSnap, TheDraggersOwnGeometryIsNeverATarget) {
  const SbVec2s px0 = h_.pixelOf(SbVec3f(0.0f, 0.3f, 0.0f));
  h_.press(px0);
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::NORMAL_SNAP);
  // Over the plane itself, nothing behind it.
  const SbVec2s overPlane = h_.pixelOf(SbVec3f(0.6f, 0.0f, 0.6f));
  SbVec3f p, n;
  ASSERT_TRUE(pickAt(overPlane, false, p, n));
  ASSERT_FALSE(pickAt(overPlane, true, p, n));
  h_.move(overPlane);
  EXPECT_TRUE(d_->getMotionMatrix().equals(SbMatrix::identity(), 1e-7f));
  EXPECT_NE(band()->point[1], SbVec3f(0, 0, 0));
  h_.release(overPlane);
}

TEST_F(RefPlaneSnap, ASurfaceBehindTheDraggerIsFoundThroughIt) {
  SoSeparator *slab = new SoSeparator;
  SoTransform *place = new SoTransform;
  place->translation.setValue(0.0f, -2.5f, 0.0f);
  slab->addChild(place);
  SoCube *cube = new SoCube;
  cube->width = cube->depth = 8.0f;
  cube->height = 2.0f;
  slab->addChild(cube);
  h_.scene()->addChild(slab);
  const SbVec2s px0 = h_.pixelOf(SbVec3f(0.0f, 0.3f, 0.0f));
  SbVec3f grabbed, n;
  ASSERT_TRUE(pickAt(px0, false, grabbed, n));
  h_.press(px0);
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::NORMAL_SNAP);
  const SbVec2s over = h_.pixelOf(SbVec3f(0.6f, 0.0f, 0.6f));
  SbVec3f surface, normal;
  ASSERT_TRUE(pickAt(over, true, surface, normal));
  ASSERT_NEAR(surface[1], -1.5f, 1e-4f);  // the slab's top, under the plane
  h_.move(over);
  expectNear(apply(d_->getMotionMatrix(), grabbed), surface, 1e-3f, "grabbed point");
  expectNear(dirOf(d_->rotation.getValue(), SbVec3f(0, 1, 0)), SbVec3f(0, 1, 0), 1e-5f, "normal");
  h_.release(over);
}

// ---- rotation -----------------------------------------------------------

TEST_F(RefPlaneMotion, PlainRotatorTiltsAboutBoxZThroughTheCentre) {
  lookFrom(SbVec3f(0.0f, 6, 8));
  const SbVec2s px0 = h_.pixelOf(SbVec3f(1.05f, 0.05f, 0.0f));
  SbVec3f start, n;
  ASSERT_TRUE(pickAt(px0, false, start, n));
  h_.press(px0);
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::ROTATE_RIGHT);
  const SbVec2s px = add(px0, -6, 35);
  h_.move(px);
  const SbRotation r = d_->rotation.getValue();
  expectNear(dirOf(r, SbVec3f(0, 0, 1)), SbVec3f(0, 0, 1), 1e-5f, "box z");
  expectNear(d_->translation.getValue(), SbVec3f(0, 0, 0), 1e-5f, "centre");
  // The angle about z from where the press lies on the rotation sphere
  // (the toolkit's sphere-section projection) to the cursor on the disc.
  SbSphereSectionProjector sphere(0.9f, TRUE);
  sphere.setRadialFactor(0.85f);
  sphere.setSphere(SbSphere(SbVec3f(0, 0, 0), start.length()));
  sphere.setViewVolume(h_.viewVolume());
  sphere.setFront(sphere.isPointInFront(start));
  const SbVec3f from = sphere.project(normalized(px0));
  const SbVec3f o(0, 0, start[2]);
  const SbVec3f hit = onPlane(px, SbPlane(SbVec3f(0, 0, 1), start));
  const double expect = std::atan2(hit[1] - o[1], hit[0] - o[0]) - std::atan2(from[1] - o[1], from[0] - o[0]);
  const SbVec3f x = dirOf(r, SbVec3f(1, 0, 0));
  EXPECT_GT(std::fabs(expect), 0.1);
  EXPECT_NEAR(std::atan2(x[1], x[0]), expect, 2e-3);
  h_.release(px);
}

TEST_F(RefPlaneMotion, ControlSpinsAboutTheNormal) {
  lookFrom(SbVec3f(0.0f, 6, 8));
  for (const SbVec3f &at : {SbVec3f(1.05f, 0.05f, 0.0f), SbVec3f(0.0f, 0.05f, 1.05f)}) {
    d_->setMotionMatrix(SbMatrix::identity());
    const SbVec2s px0 = h_.pixelOf(at);
    h_.press(px0, ctrl());
    ASSERT_GE(d_->currentState, 1);
    ASSERT_LE(d_->currentState, 4);
    const SbVec2s px = add(px0, -30, 12);
    h_.move(px, ctrl());
    const SbRotation r = d_->rotation.getValue();
    expectNear(dirOf(r, SbVec3f(0, 1, 0)), SbVec3f(0, 1, 0), 1e-5f, "normal");
    EXPECT_LT(dirOf(r, SbVec3f(1, 0, 0)).dot(SbVec3f(1, 0, 0)), 0.995f);
    expectNear(d_->translation.getValue(), SbVec3f(0, 0, 0), 1e-5f, "centre");
    h_.release(px);
  }
}

TEST_F(RefPlaneMotion, ReleasedShiftGoesOnAsADiscFromThePoseReached) {
  lookFrom(SbVec3f(0.0f, 6, 8));
  const SbVec2s px0 = h_.pixelOf(SbVec3f(1.05f, 0.05f, 0.0f));
  h_.press(px0, shift());
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::ROTATE_RIGHT);
  ASSERT_FALSE(d_->constrained);
  const SbVec2s px1 = add(px0, -25, 30);
  h_.move(px1, shift());
  const SbMatrix free = d_->getMotionMatrix();
  ASSERT_FALSE(free.equals(SbMatrix::identity(), 1e-3f));
  h_.key(SoKeyboardEvent::LEFT_SHIFT, false, px1);
  ASSERT_TRUE(d_->constrained);
  EXPECT_TRUE(d_->getMotionMatrix().equals(free, 1e-6f));
  const SbVec3f boxZ = dirOf(d_->rotation.getValue(), SbVec3f(0, 0, 1));
  const SbVec3f centre = d_->translation.getValue();
  // One pixel on: the disc starts where the free turn ended.
  const SbRotation reached = d_->rotation.getValue();
  h_.move(add(px1, 1, 0));
  SbVec3f axis;
  float angle = 0.0f;
  (reached.inverse() * d_->rotation.getValue()).getValue(axis, angle);
  EXPECT_LT(std::fabs(angle), 0.02f);
  const SbVec2s px2 = add(px1, 10, 25);
  h_.move(px2);
  // One more step about box z of the pose reached: that axis and the
  // centre stay, the plane turns.
  const SbRotation r = d_->rotation.getValue();
  expectNear(dirOf(r, SbVec3f(0, 0, 1)), boxZ, 1e-4f, "box z");
  expectNear(d_->translation.getValue(), centre, 1e-4f, "centre");
  EXPECT_FALSE(d_->getMotionMatrix().equals(free, 1e-3f));
  h_.release(px2);
}

TEST_F(RefPlaneMotion, AFullCircleOnADiscReturnsToTheStart) {
  h_.lookDown();
  const SbVec2f c = h_.project(SbVec3f(0, 0, 0));
  const SbVec2s px0 = h_.pixelOf(SbVec3f(1.05f, 0.05f, 0.0f));
  h_.press(px0, ctrl());
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::ROTATE_RIGHT);
  const double r = std::hypot(px0[0] - c[0], px0[1] - c[1]);
  const double a0 = std::atan2(px0[1] - c[1], px0[0] - c[0]);
  bool turned = false;
  for (int i = 1; i < 48; ++i) {
    const double a = a0 + 2.0 * M_PI * i / 48.0;
    h_.move(SbVec2s(static_cast<short>(std::lround(c[0] + r * std::cos(a))),
                    static_cast<short>(std::lround(c[1] + r * std::sin(a)))),
            ctrl());
    if (dirOf(d_->rotation.getValue(), SbVec3f(1, 0, 0))[0] < 0.0f) turned = true;
  }
  h_.move(px0, ctrl());
  EXPECT_TRUE(turned);
  expectNear(dirOf(d_->rotation.getValue(), SbVec3f(1, 0, 0)), SbVec3f(1, 0, 0), 1e-4f, "x");
  expectNear(dirOf(d_->rotation.getValue(), SbVec3f(0, 0, 1)), SbVec3f(0, 0, 1), 1e-4f, "z");
  h_.release(px0);
}

TEST_F(RefPlaneMotion, TheCursorOnTheAxisLeavesAFiniteMatrix) {
  h_.lookDown();
  const SbVec2s px0 = h_.pixelOf(SbVec3f(1.05f, 0.05f, 0.0f));
  h_.press(px0, ctrl());
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::ROTATE_RIGHT);
  const SbVec2s centre = h_.pixelOf(SbVec3f(0, 0, 0));
  for (SbVec2s px : {add(px0, 0, 20), centre, centre, add(centre, 0, 30), centre}) {
    h_.move(px, ctrl());
    EXPECT_TRUE(finite(d_->getMotionMatrix()));
    expectNear(dirOf(d_->rotation.getValue(), SbVec3f(0, 1, 0)), SbVec3f(0, 1, 0), 1e-5f, "normal");
  }
  h_.release(centre);
}

struct AxisCase {
  int state;
  bool ctrl;
  int axis;
};
class RefPlaneRotationAxis : public RefPlaneMotion, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(RefPlaneRotationAxis, FollowsTheTable) {
  d_->currentState = GetParam().state;
  d_->ctrlDown = GetParam().ctrl;
  EXPECT_EQ(d_->getConstrainedRotationAxis(), GetParam().axis);
  d_->currentState = 0;
}

INSTANTIATE_TEST_SUITE_P(States, RefPlaneRotationAxis,
                         ::testing::Values(AxisCase{1, false, 2}, AxisCase{3, false, 2},
                                           AxisCase{2, false, 0}, AxisCase{4, false, 0},
                                           AxisCase{1, true, 1}, AxisCase{2, true, 1},
                                           AxisCase{3, true, 1}, AxisCase{4, true, 1},
                                           AxisCase{0, false, -1}, AxisCase{5, true, -1},
                                           AxisCase{13, false, -1}, AxisCase{14, true, -1}));

// ---- scaling ------------------------------------------------------------

struct ScaleCase {
  const char *label;
  float x, z;       // handle position (y = 0) in box space = world
  bool ctrl;
  float cx, cz;     // the box point that stays
  int dx, dy;       // cursor motion in pixels
  bool xScales, zScales;
};
class RefPlaneScale : public RefPlaneMotion, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RefPlaneScale, TheFixedSideStaysAndTheHandleFollows) {
  const ScaleCase &c = GetParam();
  h_.lookDown();
  const SbVec2s px0 = h_.pixelOf(SbVec3f(c.x, 0.0f, c.z));
  SbVec3f start, n;
  ASSERT_TRUE(pickAt(px0, false, start, n));
  h_.press(px0, c.ctrl ? ctrl() : Modifiers());
  ASSERT_GE(d_->currentState, 5);
  ASSERT_LE(d_->currentState, 12);
  const SbVec2s px = add(px0, c.dx, c.dy);
  h_.move(px, c.ctrl ? ctrl() : Modifiers());
  const SbMatrix m = d_->getMotionMatrix();
  const SbVec3f s = d_->scaleFactor.getValue();
  EXPECT_NEAR(s[1], 1.0f, 1e-6f);
  // The fixed point (y of the start point) stays where it was.
  const SbVec3f fixed(c.cx, start[1], c.cz);
  const SbVec3f stays = apply(m, fixed);
  if (c.xScales) {
    EXPECT_NEAR(stays[0], fixed[0], 1e-5f);
  }
  if (c.zScales) {
    EXPECT_NEAR(stays[2], fixed[2], 1e-5f);
  }
  EXPECT_NEAR(stays[1], fixed[1], 1e-5f);
  // The grabbed point follows the cursor along the scaled axes.
  SbVec3f target;
  if (c.xScales && c.zScales) {
    target = onPlane(px, SbPlane(SbVec3f(0, 1, 0), start));
  } else {
    // The toolkit's line projection of the cursor onto the scale axis
    // through the grabbed point.
    SbLineProjector line;
    line.setViewVolume(h_.viewVolume());
    line.setLine(SbLine(start, start + SbVec3f(c.xScales ? 1.0f : 0.0f, 0.0f, c.zScales ? 1.0f : 0.0f)));
    target = line.project(normalized(px));
  }
  const SbVec3f moved = apply(m, start);
  if (c.xScales) {
    EXPECT_NEAR(moved[0], target[0], 2e-4f);
  } else {
    EXPECT_NEAR(s[0], 1.0f, 1e-6f);
  }
  if (c.zScales) {
    EXPECT_NEAR(moved[2], target[2], 2e-4f);
  } else {
    EXPECT_NEAR(s[2], 1.0f, 1e-6f);
  }
  EXPECT_NE(s, SbVec3f(1, 1, 1));
  h_.release(px);
}

INSTANTIATE_TEST_SUITE_P(
    Handles, RefPlaneScale,
    ::testing::Values(
        ScaleCase{"Corner1", 1.05f, 1.0f, false, -1, -1, 30, -20, true, true},
        ScaleCase{"Corner2", 1.05f, -1.0f, false, -1, 1, 25, 30, true, true},
        ScaleCase{"Corner3", -1.05f, 1.0f, false, 1, -1, -20, -30, true, true},
        ScaleCase{"Corner4", -1.05f, -1.0f, false, 1, 1, 15, -25, true, true},
        ScaleCase{"Corner1Ctrl", 1.05f, 1.0f, true, 0, 0, 30, -20, true, true},
        ScaleCase{"Corner4Ctrl", -1.05f, -1.0f, true, 0, 0, -25, 15, true, true},
        ScaleCase{"Right", 1.05f, 0.5f, false, -1, 0, 35, 6, true, false},
        ScaleCase{"Left", -1.05f, 0.5f, false, 1, 0, -30, -6, true, false},
        ScaleCase{"Front", 0.5f, 1.05f, false, 0, -1, 4, -30, false, true},
        ScaleCase{"Back", 0.5f, -1.05f, false, 0, 1, -4, 25, false, true},
        ScaleCase{"RightCtrl", 1.05f, 0.5f, true, 0, 0, 35, 6, true, false},
        ScaleCase{"BackCtrl", 0.5f, -1.05f, true, 0, 0, -4, 25, false, true}),
    [](const ::testing::TestParamInfo<ScaleCase> &i) { return std::string(i.param.label); });

TEST_F(RefPlaneMotion, AShiftCornerWaitsThenScalesOneAxis) {
  h_.lookDown();
  const SbVec2s px0 = h_.pixelOf(SbVec3f(1.05f, 0.0f, 1.0f));
  h_.press(px0, shift());
  ASSERT_EQ(d_->currentState, SoRefPlaneDragger::SCALE_CORNER_1);
  h_.move(add(px0, 14, 0), shift());
  EXPECT_EQ(d_->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(d_->constraintAxis, -1);
  h_.move(add(px0, 15, 0), shift());
  EXPECT_EQ(d_->constraintAxis, 0);
  h_.move(add(px0, 40, 3), shift());
  ASSERT_EQ(d_->constraintAxis, 0);
  EXPECT_GT(d_->scaleFactor.getValue()[0], 1.05f);
  h_.move(add(px0, 30, -50), shift());
  EXPECT_EQ(d_->constraintAxis, 0);
  const SbVec3f s = d_->scaleFactor.getValue();
  EXPECT_NEAR(s[1], 1.0f, 1e-6f);
  EXPECT_NEAR(s[2], 1.0f, 1e-6f);
  // The opposite edge x = -1 stays.
  EXPECT_NEAR(apply(d_->getMotionMatrix(), SbVec3f(-1, 0, 1))[0], -1.0f, 1e-5f);
  h_.release(add(px0, 30, -50));
}

TEST_F(RefPlaneMotion, PastTheFixedSideGivesTheMinimumScale) {
  h_.lookDown();
  const float minScale = SoDragger::getMinScale();
  for (const SbVec3f &handle : {SbVec3f(1.05f, 0.0f, 1.0f), SbVec3f(1.05f, 0.0f, 0.5f)}) {
    d_->setMotionMatrix(SbMatrix::identity());
    const SbVec2s px0 = h_.pixelOf(handle);
    h_.press(px0);
    const SbVec2s px = h_.pixelOf(SbVec3f(-3.0f, 0.0f, handle[2] > 0.9f ? -3.0f : 0.5f));
    h_.move(px);
    const SbVec3f s = d_->scaleFactor.getValue();
    EXPECT_NEAR(s[0], minScale, 1e-6f);
    if (handle[2] > 0.9f) {
      EXPECT_NEAR(s[2], minScale, 1e-6f);
    }
    EXPECT_NEAR(s[1], 1.0f, 1e-6f);
    EXPECT_GT(d_->getMotionMatrix().det3(), 0.0f);  // no mirror
    h_.release(px);
  }
}

struct FactorCase {
  bool loose;
  float d, e, factor;
};
class ScaleFactorTable : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ScaleFactorTable, ThresholdsAndMinimum) {
  const FactorCase &c = GetParam();
  const float f = c.loose ? glossel_manips::looseScaleFactor(c.d, c.e, 0.001f)
                          : glossel_manips::axisScaleFactor(c.d, c.e, 0.001f);
  EXPECT_FLOAT_EQ(f, c.factor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleFactorTable,
    ::testing::Values(FactorCase{true, 3.0f, 2.0f, 1.5f}, FactorCase{true, 0.00009f, 2.0f, 1.0f},
                      FactorCase{true, -0.00009f, 2.0f, 1.0f}, FactorCase{true, 3.0f, 0.00009f, 1.0f},
                      FactorCase{true, 0.0002f, 2.0f, 0.001f}, FactorCase{true, -1.0f, 2.0f, 0.001f},
                      FactorCase{true, 0.0004f, 0.0002f, 2.0f},
                      FactorCase{false, 3.0f, 2.0f, 1.5f}, FactorCase{false, 0.000009f, 2.0f, 1.0f},
                      FactorCase{false, 3.0f, -0.000009f, 1.0f},
                      FactorCase{false, 0.00004f, 0.00002f, 2.0f},
                      FactorCase{false, -0.5f, 1.0f, 0.001f}));

}  // namespace
