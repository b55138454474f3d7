// The arrow's triangles through SoCallbackAction: counts from the
// complexity, every vertex on its ideal cone, cylinder, disk or sphere with
// the surface's normal, faces turned outward, areas near the smooth
// shapes', which forms each type gives, and the shared buffers.
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>
#include <cmath>

#include "arrow_scene.hpp"
#include "glossel/notes/NkArrow.h"

namespace {

using glossel_arrow_test::Triangle;
using glossel_arrow_test::trianglesOf;
using glossel_arrow_test::withComplexity;

const float kTol = 1e-4f;

class ArrowPrimitives : public ::testing::Test {
protected:
  void SetUp() override {
    glossel_arrow_test::initArrows();
    arrow = new NkArrow;
    arrow->ref();
  }
  void TearDown() override { arrow->unref(); }

  std::vector<Triangle> triangles(float c) {
    SoNode *root = withComplexity(arrow, c);
    std::vector<Triangle> t = trianglesOf(root);
    root->unref();
    return t;
  }
  NkArrow *arrow = nullptr;
};

// Which surface of the solid arrow (head length 1, head radius 0.4, shaft
// radius 0.13, length L) a triangle lies on, checked corner by corner.
enum Surface { CONE, HEAD_DISK, SHAFT_SIDE, FAR_DISK, NONE };

Surface surfaceOf(const Triangle &t, float len) {
  auto all = [&](auto pred) {
    return pred(t.c[0]) && pred(t.c[1]) && pred(t.c[2]);
  };
  if (all([&](const glossel_arrow_test::Corner &c) {
        return std::fabs(c.point[1] - len) < kTol && c.normal.equals(SbVec3f(0, 1, 0), kTol);
      }))
    return FAR_DISK;
  if (all([&](const glossel_arrow_test::Corner &c) {
        return std::fabs(c.point[1] - 1.0f) < kTol && c.normal.equals(SbVec3f(0, 1, 0), kTol);
      }))
    return HEAD_DISK;
  if (all([&](const glossel_arrow_test::Corner &c) {
        const float r = std::hypot(c.point[0], c.point[2]);
        return std::fabs(r - 0.13f) < kTol && c.point[1] >= 1.0f - kTol &&
               c.point[1] <= len + kTol && std::fabs(c.normal[1]) < kTol;
      }))
    return SHAFT_SIDE;
  if (all([&](const glossel_arrow_test::Corner &c) {
        const float r = std::hypot(c.point[0], c.point[2]);
        return std::fabs(r - 0.4f * c.point[1]) < kTol && c.point[1] >= -kTol &&
               c.point[1] <= 1.0f + kTol;
      }))
    return CONE;
  return NONE;
}

struct CountCase {
  float c;
  int sides, sections, depth;
};

class ArrowCounts : public ArrowPrimitives, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ArrowCounts, SolidArrowHasFourSidesSectionsPlusTwoSidesTriangles) {
  const CountCase &k = GetParam();
  const std::vector<Triangle> t = triangles(k.c);
  ASSERT_EQ(static_cast<int>(t.size()), 4 * k.sides * k.sections + 2 * k.sides);
  int count[NONE + 1] = {0, 0, 0, 0, 0};
  for (const Triangle &tri : t) ++count[surfaceOf(tri, 4.0f)];
  EXPECT_EQ(count[NONE], 0);
  EXPECT_EQ(count[HEAD_DISK], k.sides);
  EXPECT_EQ(count[FAR_DISK], k.sides);
  EXPECT_EQ(count[CONE], 2 * k.sides * k.sections);
  EXPECT_EQ(count[SHAFT_SIDE], 2 * k.sides * k.sections);
}

TEST_P(ArrowCounts, PushpinBallHasEightDepthSquaredTriangles) {
  const CountCase &k = GetParam();
  arrow->setType(NkArrow::PUSHPIN);
  arrow->length = 3.0f;
  const std::vector<Triangle> t = triangles(k.c);
  ASSERT_EQ(static_cast<int>(t.size()), 8 * k.depth * k.depth);
  const SbVec3f centre(0.0f, 2.8f, 0.0f);
  for (const Triangle &tri : t) {
    for (const auto &c : tri.c) {
      EXPECT_NEAR((c.point - centre).length(), 0.2f, kTol);
      SbVec3f out = c.point - centre;
      out.normalize();
      EXPECT_TRUE(c.normal.equals(out, kTol));
    }
    // Counter-clockwise seen from outside (all ball faces are proper).
    SbVec3f mid = (tri.c[0].point + tri.c[1].point + tri.c[2].point) / 3.0f - centre;
    EXPECT_GT(tri.faceNormal().dot(mid), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(ObjectSpace, ArrowCounts,
                         ::testing::Values(CountCase{0.0f, 3, 1, 1}, CountCase{0.5f, 10, 1, 3},
                                           CountCase{0.6f, 14, 1, 4}, CountCase{1.0f, 32, 4, 12},
                                           // Held to [0, 1].
                                           CountCase{-2.0f, 3, 1, 1}, CountCase{7.0f, 32, 4, 12}));

TEST_F(ArrowPrimitives, SolidArrowVerticesAndNormalsFollowTheSmoothShapes) {
  const std::vector<Triangle> t = triangles(1.0f);
  const double pi = std::acos(-1.0);
  double area[NONE + 1] = {0, 0, 0, 0, 0};
  for (const Triangle &tri : t) {
    const Surface s = surfaceOf(tri, 4.0f);
    ASSERT_NE(s, NONE);
    area[s] += tri.area();
    SbVec3f mid = (tri.c[0].point + tri.c[1].point + tri.c[2].point) / 3.0f;
    if (s == CONE) {
      for (const auto &c : tri.c) {
        // The cone's outward unit normal at the corner's angle.
        EXPECT_NEAR(c.normal.length(), 1.0f, kTol);
        EXPECT_NEAR(c.normal[1], -0.4f / std::sqrt(1.16f), kTol);
      }
      // Degenerate apex triangles have no face to turn.
      if (tri.area() > 1e-7f) {
        SbVec3f radial(mid[0], 0.0f, mid[2]);
        EXPECT_GT(tri.faceNormal().dot(radial), 0.0f);
        EXPECT_LT(tri.faceNormal()[1], 0.0f);
      }
    } else if (s == SHAFT_SIDE) {
      for (const auto &c : tri.c) {
        // The radial vector of the point: length shaftRadius.
        EXPECT_TRUE(c.normal.equals(SbVec3f(c.point[0], 0.0f, c.point[2]), kTol));
      }
      EXPECT_GT(tri.faceNormal().dot(SbVec3f(mid[0], 0.0f, mid[2])), 0.0f);
    } else {
      EXPECT_GT(tri.faceNormal()[1], 0.99f);
    }
  }
  // Within 1 % of the ideal areas (a 32-gon loses about 0.6 %).
  const double sideCone = pi * 0.4 * std::sqrt(0.16 + 1.0);
  EXPECT_NEAR(area[CONE] / sideCone, 1.0, 0.01);
  EXPECT_NEAR(area[HEAD_DISK] / (pi * 0.16), 1.0, 0.01);
  EXPECT_NEAR(area[SHAFT_SIDE] / (2.0 * pi * 0.13 * 3.0), 1.0, 0.01);
  EXPECT_NEAR(area[FAR_DISK] / (pi * 0.13 * 0.13), 1.0, 0.01);
}

TEST_F(ArrowPrimitives, EachTypeGivesOnlyItsOwnForms) {
  // A line arrow has no triangles, whatever its parts.
  arrow->setType(NkArrow::LINE_ARROW);
  arrow->parts.setIgnored(TRUE);
  EXPECT_EQ(triangles(1.0f).size(), 0u);
  arrow->parts.setIgnored(FALSE);
  // A solid arrow with the tail bit draws no ball; without its head it
  // gives the shaft only.
  arrow->setType(NkArrow::ARROW);
  arrow->addPart(NkArrow::TAIL);
  EXPECT_EQ(triangles(0.0f).size(), 18u);
  arrow->removePart(NkArrow::HEAD);
  for (const Triangle &tri : triangles(0.0f)) {
    const Surface s = surfaceOf(tri, 4.0f);
    EXPECT_TRUE(s == SHAFT_SIDE || s == FAR_DISK);
  }
  // A pushpin without its shaft still gives its ball; with no parts,
  // nothing; with parts ignored, the ball.
  arrow->setType(NkArrow::PUSHPIN);
  arrow->removePart(NkArrow::SHAFT);
  EXPECT_EQ(triangles(0.0f).size(), 8u);
  arrow->parts = 0;
  EXPECT_EQ(triangles(0.0f).size(), 0u);
  arrow->parts.setIgnored(TRUE);
  EXPECT_EQ(triangles(0.0f).size(), 8u);
  // An unknown type gives nothing.
  arrow->type = 5;
  EXPECT_EQ(triangles(1.0f).size(), 0u);
}

// Screen-space complexity: the counts follow the pixel size of the
// shaft's box (sides, sections) and of the ball's cube (depth), computed
// here from the orthographic camera: 10 units over 400 pixels.
TEST_F(ArrowPrimitives, ScreenSpaceCountsFollowThePixelSize) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoOrthographicCamera *cam = new SoOrthographicCamera;
  cam->position.setValue(0.0f, 2.0f, 10.0f);
  cam->height = 10.0f;
  root->addChild(cam);
  SoSeparator *inner = static_cast<SoSeparator *>(
      withComplexity(arrow, 0.8f, SoComplexity::SCREEN_SPACE));
  root->addChild(inner);
  inner->unref();
  const float pixelsPerUnit = 400.0f / 10.0f;
  // The shaft's box is 4 units tall: 160 pixels.
  const double m = 4.0 * pixelsPerUnit;
  const int sides = static_cast<int>(0.25 * 0.8 * m) + 3;
  const int sections = static_cast<int>(0.2 * 0.8 * m) + 1;
  std::vector<Triangle> t = trianglesOf(root);
  int farDisk = 0;
  for (const Triangle &tri : t) farDisk += surfaceOf(tri, 4.0f) == FAR_DISK;
  EXPECT_NEAR(farDisk, sides, 1);
  const int measuredSections =
      (static_cast<int>(t.size()) - 2 * farDisk) / (4 * (farDisk > 0 ? farDisk : 1));
  EXPECT_NEAR(measuredSections, sections, 1);
  EXPECT_EQ(static_cast<int>(t.size()), 4 * farDisk * measuredSections + 2 * farDisk);

  // The ball's cube is 0.4 units: 16 pixels.
  arrow->setType(NkArrow::PUSHPIN);
  t = trianglesOf(root);
  const int depth = static_cast<int>(0.1 * 0.8 * 0.4 * pixelsPerUnit) + 1;
  const int measuredDepth = static_cast<int>(std::lround(std::sqrt(t.size() / 8.0)));
  EXPECT_EQ(static_cast<int>(t.size()), 8 * measuredDepth * measuredDepth);
  EXPECT_NEAR(measuredDepth, depth, 1);

  // A length that is not a number measures 0 pixels: the fewest sides.
  arrow->setType(NkArrow::ARROW);
  arrow->length = std::nanf("");
  t = trianglesOf(root);
  EXPECT_EQ(t.size(), 18u);
  root->unref();
}

TEST_F(ArrowPrimitives, SharedBuffersGrowToTheLargestSideCountOnly) {
  const int before = NkArrow::maxRingCoords;
  triangles(1.0f);  // 32 sides
  EXPECT_EQ(NkArrow::maxRingCoords, std::max(before, 32));
  EXPECT_EQ(NkArrow::maxHeadNorms, std::max(before, 32));
  const SbVec2f *ring = NkArrow::ringCoordsArray;
  const SbVec3f *norms = NkArrow::headNormsArray;
  const int grown = NkArrow::maxRingCoords;
  triangles(0.5f);  // 10 sides: reused
  EXPECT_EQ(NkArrow::maxRingCoords, grown);
  EXPECT_EQ(NkArrow::ringCoordsArray, ring);
  EXPECT_EQ(NkArrow::headNormsArray, norms);

  // More sides than ever before: a screen-space arrow across the view.
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoOrthographicCamera *cam = new SoOrthographicCamera;
  cam->position.setValue(0.0f, 0.0f, 10.0f);
  cam->height = 1.0f;
  root->addChild(cam);
  SoSeparator *inner =
      static_cast<SoSeparator *>(withComplexity(arrow, 1.0f, SoComplexity::SCREEN_SPACE));
  root->addChild(inner);
  inner->unref();
  const std::vector<Triangle> t = trianglesOf(root, SbViewportRegion(2000, 2000));
  int sides = 0;
  for (const Triangle &tri : t) sides += surfaceOf(tri, 4.0f) == FAR_DISK;
  ASSERT_GT(sides, grown);
  EXPECT_EQ(NkArrow::maxRingCoords, sides);
  EXPECT_EQ(NkArrow::maxHeadNorms, sides);
  root->unref();
}

}  // namespace
