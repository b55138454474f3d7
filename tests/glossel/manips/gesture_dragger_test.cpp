// SoGestureDragger: the colinearity statics, the gesture axis choice in a
// scene with a fixed camera, and the box/world/pixel conversions.
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>
#include <cmath>

#include "glossel/manips/manips.h"
#include "probe_dragger.hpp"
#include "scene_harness.hpp"

using glossel_manips_test::ProbeDragger;
using glossel_manips_test::SceneHarness;

namespace {

// ---- isColinear ----

struct ColinearCase {
  const char *name;
  SbVec2f line[2];
  SbVec2f points[2];
  int threshold;
  int expected;
};

class IsColinear : public ::testing::TestWithParam<ColinearCase> {};

TEST_P(IsColinear, MatchesDistanceToTheLine) {
  ColinearCase c = GetParam();
  EXPECT_EQ(SoGestureDragger::isColinear(c.line, c.points, c.threshold), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsColinear,
    ::testing::Values(
        ColinearCase{"on_line", {{0, 0}, {10, 0}}, {{3, 0}, {-7, 0}}, 4, 1},
        ColinearCase{"within_threshold", {{0, 0}, {10, 0}}, {{3, 3.5f}, {-7, -3.9f}}, 4, 1},
        // Exactly at the threshold counts as on the line.
        ColinearCase{"at_threshold", {{0, 0}, {10, 0}}, {{3, 4}, {20, -4}}, 4, 1},
        ColinearCase{"first_beyond", {{0, 0}, {10, 0}}, {{3, 4.01f}, {0, 0}}, 4, 0},
        ColinearCase{"second_beyond", {{0, 0}, {10, 0}}, {{0, 0}, {5, -4.5f}}, 4, 0},
        ColinearCase{"sloped_line", {{0, 0}, {10, 10}}, {{20, 20}, {5, 7}}, 2, 1},
        ColinearCase{"sloped_line_off", {{0, 0}, {10, 10}}, {{20, 20}, {5, 9}}, 2, 0},
        // A vertical line (equal x): points off it are still found.
        ColinearCase{"vertical_on", {{100, 0}, {100, 50}}, {{100, 80}, {100, -3}}, 1, 1},
        ColinearCase{"vertical_off", {{100, 0}, {100, 50}}, {{100, 80}, {103, 10}}, 1, 0},
        ColinearCase{"vertical_off_first", {{100, 0}, {100, 50}}, {{90, 80}, {100, 10}}, 4, 0}),
    [](const ::testing::TestParamInfo<ColinearCase> &i) { return std::string(i.param.name); });

// ---- getIgnoreAxis and makeMinorAxisPerpendicularIfColinear ----

struct Ends {
  SbVec2f e[3][2];
};

Ends endsOf(SbVec2f x0, SbVec2f x1, SbVec2f y0, SbVec2f y1, SbVec2f z0, SbVec2f z1) {
  Ends r;
  r.e[0][0] = x0; r.e[0][1] = x1;
  r.e[1][0] = y0; r.e[1][1] = y1;
  r.e[2][0] = z0; r.e[2][1] = z1;
  return r;
}

TEST(GestureStatics, IgnoreAxisPrefersDisallowedThenShorterColinear) {
  // x horizontal, y vertical, z diagonal: nothing colinear.
  Ends apart = endsOf({0, 0}, {20, 0}, {10, -10}, {10, 10}, {0, -5}, {20, 15});
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(apart.e, 0, 0, 0), 0);
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(apart.e, 1, 0, 0), 1);
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(apart.e, 1, 1, 0), 2);
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(apart.e, 1, 1, 1), -1);
  // x and y on one line: the shorter is left out, y on a tie.
  Ends xy = endsOf({0, 0}, {10, 0}, {-15, 1}, {15, -1}, {0, -5}, {20, 15});
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(xy.e, 1, 1, 1), 0);
  Ends xyLong = endsOf({-30, 0}, {30, 0}, {-15, 1}, {15, -1}, {0, -5}, {20, 15});
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(xyLong.e, 1, 1, 1), 1);
  Ends xyTie = endsOf({-15, 0}, {15, 0}, {-15, 0}, {15, 0}, {0, -5}, {20, 15});
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(xyTie.e, 1, 1, 1), 1);
  // y and z on one line.
  Ends yz = endsOf({0, 0}, {20, 0}, {10, -10}, {10, 10}, {10, -30}, {10, 30});
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(yz.e, 1, 1, 1), 1);
}

TEST(GestureStatics, IgnoreAxisFollowsTheThreshold) {
  Ends near4 = endsOf({0, 0}, {40, 0}, {-10, 4}, {10, 4}, {0, -50}, {0, 50});
  const int saved = SoGestureDragger::colinearThreshold;
  EXPECT_EQ(saved, 4);
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(near4.e, 1, 1, 1), 1);
  SoGestureDragger::colinearThreshold = 3;
  EXPECT_EQ(SoGestureDragger::getIgnoreAxis(near4.e, 1, 1, 1), -1);
  SoGestureDragger::colinearThreshold = saved;
}

TEST(GestureStatics, MinorAxisTurnsAQuarterAboutTheOrigin) {
  const SbVec2f o(100, 100);
  // Axis 0 (length 20) and axis 2 (length 60) on one horizontal line:
  // axis 0 becomes axis 2 turned counter-clockwise.
  Ends e = endsOf({90, 100}, {110, 100}, {100, 50}, {100, 150}, {70, 100}, {130, 100.5f});
  SoGestureDragger::makeMinorAxisPerpendicularIfColinear(o, e.e, 0, 2);
  EXPECT_FLOAT_EQ(e.e[0][0][0], 100.0f);
  EXPECT_FLOAT_EQ(e.e[0][0][1], 70.0f);
  EXPECT_FLOAT_EQ(e.e[0][1][0], 99.5f);
  EXPECT_FLOAT_EQ(e.e[0][1][1], 130.0f);
  EXPECT_FLOAT_EQ(e.e[2][1][1], 100.5f);  // the major axis stays
  // Beyond 1 pixel nothing changes (colinearThreshold is not used here).
  Ends f = endsOf({90, 100}, {110, 100}, {100, 50}, {100, 150}, {70, 100}, {130, 102});
  SoGestureDragger::makeMinorAxisPerpendicularIfColinear(o, f.e, 0, 2);
  EXPECT_FLOAT_EQ(f.e[0][0][0], 90.0f);
  EXPECT_FLOAT_EQ(f.e[0][1][1], 100.0f);
  // Equal lengths: the first named axis is the minor one.
  Ends g = endsOf({90, 100}, {110, 100}, {100, 90}, {100, 110}, {110, 100}, {90, 100});
  SoGestureDragger::makeMinorAxisPerpendicularIfColinear(o, g.e, 0, 2);
  EXPECT_FLOAT_EQ(g.e[0][0][0], 100.0f);
  EXPECT_FLOAT_EQ(g.e[0][0][1], 110.0f);
  EXPECT_FLOAT_EQ(g.e[2][0][0], 110.0f);
}

// ---- the gesture axis in a scene ----

// Box orientations, as the world images of the box axes (rows).
enum Orientation {
  UNIT,   // box axes are the world axes: x right, y up, z towards the eye
  XY30,   // x and y in the world x-z plane (one screen line), x the longer
  XY60,   // the same with y the longer
  XZ60,   // x and z in the world x-z plane, z the longer; y up
};

SbMatrix boxMatrix(Orientation o, float scale) {
  const float c30 = std::cos(static_cast<float>(M_PI / 6)), s30 = 0.5f;
  SbMatrix m = SbMatrix::identity();
  switch (o) {
    case UNIT:
      break;
    case XY30:
      m = SbMatrix(c30, 0, s30, 0, -s30, 0, c30, 0, 0, -1, 0, 0, 0, 0, 0, 1);
      break;
    case XY60:
      m = SbMatrix(s30, 0, c30, 0, -c30, 0, s30, 0, 0, -1, 0, 0, 0, 0, 0, 1);
      break;
    case XZ60:
      m = SbMatrix(s30, 0, c30, 0, 0, 1, 0, 0, -c30, 0, s30, 0, 0, 0, 0, 1);
      break;
  }
  SbMatrix s;
  s.setScale(scale);
  m.multRight(s);
  return m;
}

struct GestureCase {
  const char *name;
  Orientation orientation;
  int x, y, z;      // allowed flags
  short dx, dy;     // locater offset from the starting point's pixel
  int expected;
};

class GestureAxis : public ::testing::TestWithParam<GestureCase> {
protected:
  static void SetUpTestSuite() {
    glossel_manips_test::initScene();
    ProbeDragger::initClass();
  }

  // Presses on the dragger at the starting point's pixel, moves to the
  // locater and returns the axis chosen in the motion callback.
  int gesture(const GestureCase &c, float scale) {
    SceneHarness h;
    SoMatrixTransform *xf = new SoMatrixTransform;
    xf->matrix.setValue(boxMatrix(c.orientation, scale));
    h.scene()->addChild(xf);
    ProbeDragger *d = new ProbeDragger;
    // The handle stays about 2 units wide in the world, so the press hits it.
    d->handleCube()->width = 2.0f / scale;
    d->handleCube()->height = 2.0f / scale;
    d->handleCube()->depth = 2.0f / scale;
    d->fixStart = true;
    d->startPoint = SbVec3f(0, 0, 0);
    int axis = -9;
    d->onMotion = [&](ProbeDragger *p) { axis = p->getMouseGestureDirection(c.x, c.y, c.z); };
    h.scene()->addChild(d);
    const SbVec2s o = h.pixelOf(SbVec3f(0, 0, 0));
    h.press(o);
    h.move(SbVec2s(o[0] + c.dx, o[1] + c.dy));
    h.release(SbVec2s(o[0] + c.dx, o[1] + c.dy));
    EXPECT_GE(d->motions, 1) << "the drag did not start";
    return axis;
  }
};

TEST_P(GestureAxis, UnitBox) {
  const GestureCase &c = GetParam();
  EXPECT_EQ(gesture(c, 1.0f), c.expected);
}

// World directions of 0.001 (squared length 1e-6 < 0.001) are lengthened
// before projection, so the choice is the unit box's.
TEST_P(GestureAxis, TinyBoxChoosesAsTheUnitBox) {
  const GestureCase &c = GetParam();
  EXPECT_EQ(gesture(c, 0.001f), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GestureAxis,
    ::testing::Values(
        GestureCase{"none_allowed", UNIT, 0, 0, 0, 50, 5, -1},
        GestureCase{"right_is_x", UNIT, 1, 1, 1, 50, 10, 0},
        GestureCase{"left_is_x", UNIT, 1, 1, 1, -50, 10, 0},
        GestureCase{"up_is_y", UNIT, 1, 1, 1, 10, 50, 1},
        GestureCase{"down_is_y", UNIT, 1, 1, 1, -10, -50, 1},
        GestureCase{"only_z_allowed", UNIT, 0, 0, 1, 50, 0, 2},
        // Diagonal: x and y match equally; the later axis wins.
        GestureCase{"tie_goes_to_y", UNIT, 1, 1, 1, 50, 50, 1},
        GestureCase{"tie_goes_to_y_mirrored", UNIT, 1, 1, 0, -50, 50, 1},
        // x and y on one screen line: the shorter one is never chosen.
        GestureCase{"xy30_along_line", XY30, 1, 1, 1, 50, 0, 0},
        GestureCase{"xy30_across_line", XY30, 1, 1, 1, 0, 50, 2},
        GestureCase{"xy60_along_line", XY60, 1, 1, 1, 50, 0, 1},
        GestureCase{"xy60_along_line_left", XY60, 1, 1, 1, -50, 3, 1},
        // y disallowed: x and z lie on one line, the shorter (x) is turned
        // upright first, so an upward motion chooses x.
        GestureCase{"xz60_y_off_up", XZ60, 1, 0, 1, 0, 50, 0},
        GestureCase{"xz60_y_off_along", XZ60, 1, 0, 1, 50, 0, 2}),
    [](const ::testing::TestParamInfo<GestureCase> &i) { return std::string(i.param.name); });

// ---- conversions ----

class Conversions : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    glossel_manips_test::initScene();
    ProbeDragger::initClass();
  }
};

TEST_F(Conversions, EmptySurroundScaleIsLocalSpace) {
  SceneHarness h;
  SbViewportRegion vp(500, 500);
  vp.setViewportPixels(37, 21, 400, 400);
  h.setViewport(vp);
  SoTranslation *t = new SoTranslation;
  t->translation.setValue(1.0f, 0.5f, -2.0f);
  h.scene()->addChild(t);
  ProbeDragger *d = new ProbeDragger;
  SbMatrix motion;
  motion.setScale(SbVec3f(2.0f, 1.0f, 0.5f));
  d->setMotionMatrix(motion);
  h.scene()->addChild(d);
  bool ran = false;
  d->onMotion = [&](ProbeDragger *p) {
    ran = true;
    const SbVec3f box(0.5f, -1.0f, 2.0f);
    // Local space includes the motion matrix, then the translation.
    const SbVec3f world = p->getBoxPointInWorldSpace(box);
    EXPECT_NEAR(world[0], 0.5f * 2.0f + 1.0f, 1e-5f);
    EXPECT_NEAR(world[1], -1.0f + 0.5f, 1e-5f);
    EXPECT_NEAR(world[2], 2.0f * 0.5f - 2.0f, 1e-5f);
    const SbVec3f back = p->getWorldPointInBoxSpace(world);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], box[i], 1e-5f);
    const SbVec3f dir = p->getBoxDirInWorldSpace(SbVec3f(1, 1, 1));
    EXPECT_NEAR(dir[0], 2.0f, 1e-5f);
    EXPECT_NEAR(dir[1], 1.0f, 1e-5f);
    EXPECT_NEAR(dir[2], 0.5f, 1e-5f);
    // Pixels from the viewport's own corner: the origin is not added.
    const SbVec3f w(1.5f, -0.75f, 0.25f);
    const SbVec2f px = p->getWorldPointInPixelSpace(w);
    const SbVec2f want = h.project(w);
    EXPECT_NEAR(px[0], want[0], 0.01f);
    EXPECT_NEAR(px[1], want[1], 0.01f);
    EXPECT_FALSE(p->getField("surroundScale") &&
                 static_cast<SoSFNode *>(p->getField("surroundScale"))->getValue());
  };
  const SbVec2s o = SbVec2s(static_cast<short>(h.pixelOf(SbVec3f(1, 0.5f, -2))[0] + 37),
                            static_cast<short>(h.pixelOf(SbVec3f(1, 0.5f, -2))[1] + 21));
  h.press(o);
  h.move(SbVec2s(o[0] + 5, o[1] + 5));
  EXPECT_TRUE(ran);
}

TEST_F(Conversions, SurroundScaleMapsTheUnitBoxOntoTheSurroundedObject) {
  SceneHarness h;
  // The surround scale measures what follows the dragger in its container,
  // in the container's space.
  SoTranslation *t = new SoTranslation;
  t->translation.setValue(-1.0f, 0.5f, 0.0f);
  h.scene()->addChild(t);
  SoSeparator *container = new SoSeparator;
  h.scene()->addChild(container);
  ProbeDragger *d = new ProbeDragger;
  SoSurroundScale *ss = new SoSurroundScale;
  ss->numNodesUpToContainer = 3;  // topSeparator, dragger, container
  ss->numNodesUpToReset = 2;      // the bounding box starts after the dragger
  d->setPart("surroundScale", ss);
  d->handleCube()->width = 0.2f;  // inside the object, but nearer the eye
  d->handleCube()->depth = 4.0f;
  container->addChild(d);
  SoCube *object = new SoCube;
  object->width = 4.0f;
  object->height = 2.0f;
  object->depth = 1.0f;
  container->addChild(object);
  bool ran = false;
  d->onMotion = [&](ProbeDragger *p) {
    ran = true;
    const SbVec3f hi = p->getBoxPointInWorldSpace(SbVec3f(1, 1, 1));
    const SbVec3f lo = p->getBoxPointInWorldSpace(SbVec3f(-1, -1, -1));
    // The object spans x -3..1, y -0.5..1.5, z -0.5..0.5 in the world.
    EXPECT_NEAR(hi[0], 1.0f, 1e-4f);
    EXPECT_NEAR(hi[1], 1.5f, 1e-4f);
    EXPECT_NEAR(hi[2], 0.5f, 1e-4f);
    EXPECT_NEAR(lo[0], -3.0f, 1e-4f);
    EXPECT_NEAR(lo[1], -0.5f, 1e-4f);
    EXPECT_NEAR(lo[2], -0.5f, 1e-4f);
    const SbVec3f box = p->getWorldPointInBoxSpace(SbVec3f(0.0f, 1.0f, 0.25f));
    EXPECT_NEAR(box[0], 0.5f, 1e-4f);
    EXPECT_NEAR(box[1], 0.5f, 1e-4f);
    EXPECT_NEAR(box[2], 0.5f, 1e-4f);
    const SbVec3f dir = p->getBoxDirInWorldSpace(SbVec3f(1, 0, 0));
    EXPECT_NEAR(dir[0], 2.0f, 1e-4f);
  };
  const SbVec2s o = h.pixelOf(SbVec3f(-1.0f, 0.5f, 0.5f));
  h.press(o);
  h.move(SbVec2s(o[0] + 5, o[1] + 5));
  EXPECT_TRUE(ran);
}

}  // namespace
