// Ray picks of the arrow through SoRayPickAction from an orthographic
// camera aimed along each ray: which parts are hit, in order along the
// ray, each point on its ideal surface with that surface's outward normal;
// line forms with the pick tolerance; per-part material; clipping planes.
#include <Inventor/SbLine.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/lists/SoPickedPointList.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "arrow_scene.hpp"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowDetail.h"

namespace {

const float kTol = 1e-3f;

// The ideal outward normal at p of the surface of part that p lies on, or
// (0, 0, 0) when p is on none of it.
SbVec3f idealNormal(const NkArrow *a, int part, const SbVec3f &p) {
  const float len = a->length.getValue();
  const float rxz = std::hypot(p[0], p[2]);
  switch (a->type.getValue()) {
    case NkArrow::ARROW:
      if (part == NkArrow::HEAD) {
        if (std::fabs(p[1] - 1.0f) < kTol && rxz <= 0.4f + kTol) return SbVec3f(0, 1, 0);
        if (std::fabs(rxz - 0.4f * p[1]) < kTol && p[1] >= 0 && p[1] <= 1) {
          // Cone side: radial out, tilted down by the half angle.
          SbVec3f n(p[0] / rxz, -0.4f, p[2] / rxz);
          n.normalize();
          return n;
        }
      } else if (part == NkArrow::SHAFT) {
        if (std::fabs(p[1] - len) < kTol && rxz <= 0.13f + kTol) return SbVec3f(0, 1, 0);
        if (std::fabs(rxz - 0.13f) < kTol && p[1] >= 1 - kTol && p[1] <= len + kTol)
          return SbVec3f(p[0] / rxz, 0, p[2] / rxz);
      }
      break;
    case NkArrow::LINE_ARROW:
    case NkArrow::PUSHPIN:
      if (part == NkArrow::TAIL) {
        SbVec3f d = p - SbVec3f(0, len - 0.2f, 0);
        if (std::fabs(d.length() - 0.2f) < kTol) {
          d.normalize();
          return d;
        }
      } else {
        return SbVec3f(0, 0, 1);  // line forms face +z
      }
      break;
  }
  return SbVec3f(0, 0, 0);
}

struct RayCase {
  const char *name;
  int type;
  unsigned short parts;  // after setType; 0xffff keeps the type's set
  bool ignoreParts;
  SbVec3f aim;  // a point of the ray
  SbVec3f dir;  // its direction
  std::vector<int> hits;  // parts of the picked points, nearest first
};

std::ostream &operator<<(std::ostream &o, const RayCase &c) { return o << c.name; }

class ArrowPick : public ::testing::TestWithParam<RayCase> {
protected:
  void SetUp() override { glossel_arrow_test::initArrows(); }
};

// Picks root through the centre of a 400 x 400 view of an orthographic
// camera 2 units high placed 10 units back along the ray (a pick radius
// of 5 pixels is 0.025 units).
SoPickedPointList pick(SoNode *content, const SbVec3f &aim, SbVec3f dir, float far = 20.0f) {
  dir.normalize();
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoOrthographicCamera *cam = new SoOrthographicCamera;
  cam->position = aim - 10.0f * dir;
  cam->orientation = SbRotation(SbVec3f(0, 0, -1), dir);
  cam->height = 2.0f;
  cam->nearDistance = 1.0f;
  cam->farDistance = far;
  root->addChild(cam);
  root->addChild(content);
  SoRayPickAction rp(SbViewportRegion(400, 400));
  rp.setNormalizedPoint(SbVec2f(0.5f, 0.5f));
  rp.setRadius(5.0f);
  rp.setPickAll(TRUE);
  rp.apply(root);
  SoPickedPointList out = rp.getPickedPointList();
  root->unref();
  return out;
}

TEST_P(ArrowPick, HitsTheRightPartsOnTheirSurfaces) {
  const RayCase &c = GetParam();
  NkArrow *a = new NkArrow;
  a->ref();
  if (c.type <= NkArrow::PUSHPIN)
    a->setType(c.type);
  else
    a->type = static_cast<short>(c.type);
  if (c.parts != 0xffff) a->parts = c.parts;
  a->parts.setIgnored(c.ignoreParts);
  const SoPickedPointList picks = pick(a, c.aim, c.dir);
  ASSERT_EQ(picks.getLength(), static_cast<int>(c.hits.size()));
  for (int i = 0; i < picks.getLength(); ++i) {
    const SoPickedPoint *pp = picks[i];
    const SoDetail *d = pp->getDetail(a);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isOfType(NkArrowDetail::getClassTypeId()));
    const int part = static_cast<const NkArrowDetail *>(d)->part;
    EXPECT_EQ(part, c.hits[i]) << "point " << i;
    const SbVec3f p = pp->getObjectPoint(a);
    // The point is on the ray (a line form's within the pick tolerance
    // of it)...
    SbVec3f dir = c.dir;
    dir.normalize();
    const float off = (SbLine(c.aim, c.aim + dir).getClosestPoint(p) - p).length();
    const bool solid = c.type == NkArrow::ARROW || part == NkArrow::TAIL;
    EXPECT_LT(off, solid ? kTol : 0.026f) << "point " << i;
    // ...and on its part, with the outward normal.
    const SbVec3f n = idealNormal(a, part, p);
    EXPECT_GT(n.length(), 0.5f) << "point " << i << " not on part " << part;
    EXPECT_TRUE(pp->getObjectNormal(a).equals(n, kTol)) << "point " << i;
    EXPECT_EQ(pp->getMaterialIndex(), 0);
  }
  a->unref();
}

const SbVec3f kSideways(0, 0, -1);
const SbVec3f kDown(0, -1, 0);
const unsigned short kKeep = 0xffff;

INSTANTIATE_TEST_SUITE_P(
    Rays, ArrowPick,
    ::testing::Values(
        RayCase{"ConeSideways", 0, kKeep, false, SbVec3f(0.1f, 0.6f, 0), kSideways, {1, 1}},
        RayCase{"ConeSlanted", 0, kKeep, false, SbVec3f(0, 0.5f, 0), SbVec3f(1, 0.3f, -1), {1, 1}},
        RayCase{"ConeBaseFromAbove", 0, kKeep, false, SbVec3f(0.2f, 2, 0), kDown, {1, 1}},
        RayCase{"FarDiskBaseAndCone", 0, kKeep, false, SbVec3f(0.05f, 2, 0), kDown, {2, 1, 1}},
        RayCase{"ShaftSideways", 0, kKeep, false, SbVec3f(0.05f, 2, 0), kSideways, {2, 2}},
        RayCase{"ShaftWithoutShaftBit", 0, 1, false, SbVec3f(0.05f, 2, 0), kSideways, {}},
        RayCase{"MissesTheCone", 0, kKeep, false, SbVec3f(0.3f, 0.5f, 0), kSideways, {}},
        RayCase{"Ball", 2, kKeep, false, SbVec3f(0.05f, 3.85f, 0), kSideways, {4, 4}},
        RayCase{"BallWithoutTailBit", 2, 2, false, SbVec3f(0.05f, 3.85f, 0), kSideways, {}},
        RayCase{"PushpinShaft", 2, kKeep, false, SbVec3f(0.01f, 2, 0), kSideways, {2}},
        // The pushpin's line stops at the ball's bottom.
        RayCase{"PushpinShaftInsideBall", 2, 2, false, SbVec3f(0.0f, 3.7f, 0), kSideways, {}},
        RayCase{"IgnoredPushpinBall", 2, 0, true, SbVec3f(0.05f, 3.85f, 0), kSideways, {4, 4}},
        RayCase{"IgnoredPushpinShaft", 2, 0, true, SbVec3f(0.01f, 2, 0), kSideways, {2}},
        RayCase{"IgnoredPushpinNoCone", 2, 0, true, SbVec3f(0.1f, 0.9f, 0), kSideways, {}},
        RayCase{"IgnoredPushpinNoCylinder", 2, 0, true, SbVec3f(0.1f, 2, 0), kSideways, {}},
        RayCase{"IgnoredLineArrowShaft", 1, 0, true, SbVec3f(0.01f, 2, 0), kSideways, {2}},
        RayCase{"IgnoredLineArrowHead", 1, 0, true, SbVec3f(0.083f, 0.531f, 0), kSideways, {1}},
        RayCase{"IgnoredLineArrowNoCone", 1, 0, true, SbVec3f(0.1f, 0.9f, 0), kSideways, {}},
        RayCase{"IgnoredLineArrowNoBall", 1, 0, true, SbVec3f(0.1f, 3.85f, 0), kSideways, {}},
        // 0.015 beside stroke 1 (within the tolerance), then 0.06 (not).
        RayCase{"LineHeadWithinTolerance", 1, 1, false, SbVec3f(0.1054f + 0.015f, 0.578f, 0),
                kSideways, {1}},
        RayCase{"LineHeadOutsideTolerance", 1, 1, false, SbVec3f(0.1054f + 0.06f, 0.578f, 0),
                kSideways, {}},
        // Both strokes and their first segments are within tolerance here:
        // still one point.
        RayCase{"LineHeadOnce", 1, 1, false, SbVec3f(-0.006f, 0.09f, 0), kSideways, {1}},
        RayCase{"UnknownType", 7, 7, false, SbVec3f(0.1f, 0.6f, 0), kSideways, {}}),
    [](const ::testing::TestParamInfo<RayCase> &i) { return std::string(i.param.name); });

TEST(ArrowPickState, PerPartMaterialMarksTheShaftOnly) {
  glossel_arrow_test::initArrows();
  for (int binding : {SoMaterialBinding::PER_PART, SoMaterialBinding::PER_PART_INDEXED,
                      SoMaterialBinding::OVERALL}) {
    SoSeparator *content = new SoSeparator;
    content->ref();
    SoMaterialBinding *mb = new SoMaterialBinding;
    mb->value = binding;
    content->addChild(mb);
    content->addChild(new NkArrow);
    const bool perPart = binding != SoMaterialBinding::OVERALL;
    // Down through the far disk, the head's base and the cone side.
    const SoPickedPointList picks = pick(content, SbVec3f(0.05f, 2, 0), kDown);
    ASSERT_EQ(picks.getLength(), 3);
    EXPECT_EQ(picks[0]->getMaterialIndex(), perPart ? 1 : 0);
    EXPECT_EQ(picks[1]->getMaterialIndex(), 0);
    EXPECT_EQ(picks[2]->getMaterialIndex(), 0);
    // Sideways through the shaft: both points.
    const SoPickedPointList side = pick(content, SbVec3f(0.05f, 2, 0), kSideways);
    ASSERT_EQ(side.getLength(), 2);
    EXPECT_EQ(side[0]->getMaterialIndex(), perPart ? 1 : 0);
    EXPECT_EQ(side[1]->getMaterialIndex(), perPart ? 1 : 0);
    content->unref();
  }
}

TEST(ArrowPickState, NothingBeyondTheClippingPlanes) {
  glossel_arrow_test::initArrows();
  // The camera sits 10 units from each arrow's axis; a far plane at 9.5
  // leaves every form behind it, at 10 only the solid forms' front points.
  for (int type : {0, 1, 2}) {
    NkArrow *a = new NkArrow;
    a->ref();
    a->setType(type);
    const SbVec3f aim = type == 2 ? SbVec3f(0.05f, 3.85f, 0) : SbVec3f(0.01f, 2, 0);
    EXPECT_GT(pick(a, aim, kSideways).getLength(), 0) << type;
    EXPECT_EQ(pick(a, aim, kSideways, 9.5f).getLength(), 0) << type;
    a->unref();
  }
  NkArrow *a = new NkArrow;
  a->ref();
  const SoPickedPointList front = pick(a, SbVec3f(0.05f, 2, 0), kSideways, 10.0f);
  ASSERT_EQ(front.getLength(), 1);
  EXPECT_GT(front[0]->getObjectPoint(a)[2], 0.0f);
  a->unref();
}

TEST(ArrowPickState, InfiniteConeGivesBothRootsOfTheDoubleCone) {
  glossel_arrow_test::initArrows();
  NkArrow *a = new NkArrow;
  a->ref();
  struct L {
    SbVec3f p, q;
    bool meets;
  };
  const L lines[] = {
      {SbVec3f(-1, 0.5f, 0), SbVec3f(1, 0.5f, 0), true},    // across the upper nappe
      {SbVec3f(-1, -0.5f, 0.1f), SbVec3f(1, -0.5f, 0.1f), true},  // the lower one
      {SbVec3f(0.1f, -2, 0), SbVec3f(0.1f, 2, 0), true},    // along the axis: one root each
      {SbVec3f(1, 0, 0), SbVec3f(1, 0, 1), false},          // beside the tip
  };
  for (const L &l : lines) {
    SbVec3f e, x;
    ASSERT_EQ(a->intersectInfiniteCone(SbLine(l.p, l.q), e, x), l.meets);
    if (!l.meets) continue;
    for (const SbVec3f &r : {e, x}) {
      EXPECT_NEAR(r[0] * r[0] + r[2] * r[2], 0.16f * r[1] * r[1], 1e-4f);
      EXPECT_TRUE(SbLine(l.p, l.q).getClosestPoint(r).equals(r, 1e-4f));
    }
    EXPECT_FALSE(e.equals(x, 1e-4f));
  }
  a->unref();
}

}  // namespace
