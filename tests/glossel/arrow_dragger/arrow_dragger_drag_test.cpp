// The arrow dragger's gestures with synthetic events: stretching the
// length or the scale, grabs of its handles and of an arrow through a
// surrogate path, snapping onto target surfaces (real ray picks), and the
// Shift and Alt translations.
#include <Inventor/SbLine.h>
#include <Inventor/SbSphere.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

#include "arrow_dragger_support.hpp"
#include "glossel/manips/full_path.hpp"
#include "glossel/notes/NkArrow.h"

using namespace arrow_dragger_test;

namespace {

void countCB(void *data, SoDragger *) { ++*static_cast<int *>(data); }

class ArrowDrag : public DraggerScene {
protected:
  SoTranslate1Dragger *stretcher() { return partOf<SoTranslate1Dragger>(dragger_, "stretcher"); }
  float t() { return stretcher()->translation.getValue()[0]; }

  // The eye ray of a pixel through the harness camera.
  SbLine rayOf(SbVec2s pixel) {
    SoLocation2Event e;
    e.setPosition(pixel);
    SbLine line;
    harness_->viewVolume().projectPointToLine(e.getNormalizedPosition(harness_->viewport()),
                                             line);
    return line;
  }
  // The centre of the sleeve along the axis (world y for the upright arrow).
  float sleeveCentre(bool active) {
    SbBox3f b = boxOf(partOf<SoNode>(stretcher(), active ? "translatorActive" : "translator"));
    return b.getCenter()[1];
  }
};

TEST_F(ArrowDrag, StretchWithScaleTwoAddsHalfTheMotion) {
  dragger_->scaleFactor.setValue(2, 2, 2);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 5.5f, 0))));
  harness_->move(px(SbVec3f(0, 6.5f, 0)));
  const float moved = t();
  EXPECT_NEAR(moved, 1.0f, 0.05f);  // the pointer's motion along the arrow
  EXPECT_NEAR(dragger_->arrowLength.getValue(), 4.0f + moved / 2.0f, 1e-5f);
  // The sleeve stays at s (L - 1.25) of the new length.
  EXPECT_NEAR(sleeveCentre(true), 2.0f * (dragger_->arrowLength.getValue() - 1.25f), 1e-3f);
  harness_->release(px(SbVec3f(0, 6.5f, 0)));
  EXPECT_EQ(t(), 0.0f);
  EXPECT_NEAR(sleeveCentre(false), 2.0f * (dragger_->arrowLength.getValue() - 1.25f), 1e-3f);
}

TEST_F(ArrowDrag, StretchBelowTheShortestLengthIsIgnored) {
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 2.75f, 0))));
  harness_->move(px(SbVec3f(0, 1.75f, 0)));
  const float kept = dragger_->arrowLength.getValue();
  EXPECT_NEAR(kept, 4.0f + t(), 1e-5f);
  EXPECT_NEAR(kept, 3.0f, 0.05f);
  harness_->move(px(SbVec3f(0, 0.85f, 0)));  // would give about 2.1
  EXPECT_LT(4.0f + t(), 2.2f);
  EXPECT_EQ(dragger_->arrowLength.getValue(), kept);
  harness_->release(px(SbVec3f(0, 0.85f, 0)));
}

TEST_F(ArrowDrag, ShiftStretchScalesAllThreeAxes) {
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 2.75f, 0))));
  harness_->move(px(SbVec3f(0, 3.75f, 0)), glossel_manips_test::shift());
  const float moved = t();
  const float s = (moved + 4.0f) / 4.0f;
  EXPECT_NEAR(dragger_->scaleFactor.getValue()[0], s, 1e-5f);
  EXPECT_NEAR(dragger_->scaleFactor.getValue()[1], s, 1e-5f);
  EXPECT_NEAR(dragger_->scaleFactor.getValue()[2], s, 1e-5f);
  EXPECT_FLOAT_EQ(dragger_->arrowLength.getValue(), 4.0f);
  EXPECT_NEAR(sleeveCentre(true), s * 2.75f, 1e-3f);
  // A scale below 0.001 is not taken.
  harness_->move(px(SbVec3f(0, 1.0f, 0)), glossel_manips_test::shift());
  const float kept = dragger_->scaleFactor.getValue()[0];
  EXPECT_NEAR(kept, (t() + 4.0f) / 4.0f, 1e-5f);
  harness_->move(px(SbVec3f(0, -1.6f, 0)), glossel_manips_test::shift());
  EXPECT_LT((t() + 4.0f) / 4.0f, 0.001f);
  EXPECT_EQ(dragger_->scaleFactor.getValue()[0], kept);
  harness_->release(px(SbVec3f(0, -1.6f, 0)));
}

// An NkArrow beside the dragger at x = 3, the stretcher's surrogate.
class ArrowGrab : public ArrowDrag {
protected:
  void SetUp() override {
    ArrowDrag::SetUp();
    SoSeparator *sep = new SoSeparator;
    SoTranslation *at = new SoTranslation;
    at->translation.setValue(3, 0, 0);
    arrow_ = new NkArrow;
    sep->addChild(at);
    sep->addChild(arrow_);
    harness_->scene()->addChild(sep);
    arrowPath_ = new SoPath(harness_->root());
    arrowPath_->ref();
    arrowPath_->append(harness_->scene());
    arrowPath_->append(sep);
    arrowPath_->append(arrow_);
    stretcher()->setPartAsPath("translator", arrowPath_);
  }
  void TearDown() override {
    arrowPath_->unref();
    ArrowDrag::TearDown();
  }
  NkArrow *arrow_ = nullptr;
  SoPath *arrowPath_ = nullptr;
};

TEST_F(ArrowGrab, ShaftThroughTheSurrogateStretches) {
  ASSERT_TRUE(harness_->press(px(SbVec3f(3, 2.5f, 0))));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 0);
  harness_->move(px(SbVec3f(3, 3.5f, 0)));
  EXPECT_NE(t(), 0.0f);
  EXPECT_NEAR(dragger_->arrowLength.getValue(), 4.0f + t(), 1e-5f);
  harness_->release(px(SbVec3f(3, 3.5f, 0)));
}

TEST_F(ArrowGrab, HeadThroughTheSurrogateTranslatesAndDoesNotStretch) {
  ASSERT_TRUE(harness_->press(px(SbVec3f(3, 0.7f, 0))));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 1);
  harness_->move(px(SbVec3f(4, 1.7f, 0)), glossel_manips_test::shift());
  EXPECT_FLOAT_EQ(dragger_->arrowLength.getValue(), 4.0f);
  EXPECT_FLOAT_EQ(dragger_->scaleFactor.getValue()[0], 1.0f);
  // Shift: in the plane across the arrow (seen nearly edge-on here, so
  // the motion is long).
  EXPECT_GT(dragger_->translation.getValue()[0], 0.5f);
  EXPECT_NEAR(dragger_->translation.getValue()[1], 0.0f, 1e-3f);
  harness_->release(px(SbVec3f(4, 1.7f, 0)));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 0);
}

TEST_F(ArrowDrag, ConeStartsATranslationAndShowsItsActivePart) {
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 0);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.45f, 0))));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 1);
  harness_->move(px(SbVec3f(0, 1.45f, 0)));
  EXPECT_FLOAT_EQ(dragger_->arrowLength.getValue(), 4.0f);  // no stretch
  harness_->release(px(SbVec3f(0, 1.45f, 0)));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 0);
}

TEST_F(ArrowDrag, ShiftMovesAcrossAltAlongAndSwitchingDoesNotJump) {
  // The arrow leans 45 degrees towards the viewer, so that neither the
  // plane across it nor its line is seen edge-on.
  const SbRotation lean(SbVec3f(1, 0, 0), static_cast<float>(M_PI / 4));
  dragger_->rotation.setValue(lean);
  const SbVec3f axis = rotated(lean, SbVec3f(0, 1, 0));
  int changes = 0;
  dragger_->addValueChangedCallback(countCB, &changes);
  ASSERT_TRUE(harness_->press(px(axis * 0.45f)));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 1);
  Modifiers shift = glossel_manips_test::shift();
  Modifiers alt;
  alt.alt = true;
  auto across = [&](const SbVec3f &d) { return std::fabs(d.dot(axis)) < 1e-3f * d.length() + 1e-4f; };
  auto along = [&](const SbVec3f &d) {
    return (d - axis * d.dot(axis)).length() < 1e-3f * d.length() + 1e-4f;
  };
  harness_->move(px(SbVec3f(1.5f, 1.0f, 0)), shift);
  EXPECT_GE(changes, 1);
  const SbVec3f a = dragger_->translation.getValue();
  EXPECT_GT(a.length(), 1.0f);
  EXPECT_TRUE(across(a));
  // Same pointer, Alt now: nothing moves, and the callbacks still run.
  int before = changes;
  harness_->move(px(SbVec3f(1.5f, 1.0f, 0)), alt);
  EXPECT_GT(changes, before);
  EXPECT_TRUE(dragger_->translation.getValue().equals(a, 1e-4f));
  harness_->move(px(SbVec3f(1.5f, 3.0f, 0)), alt);
  const SbVec3f b = dragger_->translation.getValue();
  EXPECT_GT((b - a).length(), 0.5f);
  EXPECT_TRUE(along(b - a));
  // Back to Shift at the same place.
  before = changes;
  harness_->move(px(SbVec3f(1.5f, 3.0f, 0)), shift);
  EXPECT_GT(changes, before);
  EXPECT_TRUE(dragger_->translation.getValue().equals(b, 1e-4f));
  harness_->move(px(SbVec3f(-1.0f, 3.0f, 0)), shift);
  const SbVec3f c = dragger_->translation.getValue();
  EXPECT_GT((c - b).length(), 0.5f);
  EXPECT_TRUE(across(c - b));
  harness_->release(px(SbVec3f(-1.0f, 3.0f, 0)));
  EXPECT_EQ(switchOf(dragger_, "translatorSwitch"), 0);
  dragger_->removeValueChangedCallback(countCB, &changes);
}

// Targets: objects group { object { at (4, 0, 0), sphere r 1.5 } }.
class ArrowSnap : public ArrowDrag {
protected:
  void SetUp() override {
    ArrowDrag::SetUp();
    objects_ = new SoSeparator;
    object_ = new SoSeparator;
    SoTranslation *at = new SoTranslation;
    at->translation.setValue(4, 0, 0);
    sphere_ = new SoSphere;
    sphere_->radius.setValue(1.5f);
    object_->addChild(at);
    object_->addChild(sphere_);
    objects_->addChild(object_);
    harness_->scene()->addChild(objects_);
  }
  SoSeparator *objects_ = nullptr;
  SoSeparator *object_ = nullptr;
  SoSphere *sphere_ = nullptr;
};

TEST_F(ArrowSnap, TipLandsOnTheSphereAlongItsFacingNormal) {
  dragger_->addTargetNode(objects_);
  int changes = 0;
  dragger_->addValueChangedCallback(countCB, &changes);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.45f, 0))));
  const SbVec2s over = px(SbVec3f(4.4f, 0.7f, 1.0f));
  harness_->move(over);
  EXPECT_GE(changes, 1);
  SbVec3f enter, exit;
  ASSERT_TRUE(SbSphere(SbVec3f(4, 0, 0), 1.5f).intersect(rayOf(over), enter, exit));
  EXPECT_TRUE(dragger_->translation.getValue().equals(enter, 2e-3f))
      << dragger_->translation.getValue()[0] << " " << dragger_->translation.getValue()[1] << " "
      << dragger_->translation.getValue()[2];
  SbVec3f normal = enter - SbVec3f(4, 0, 0);
  normal.normalize();
  const SbVec3f up = rotated(dragger_->rotation.getValue(), SbVec3f(0, 1, 0));
  EXPECT_TRUE(up.equals(normal, 2e-3f));
  SoPath *attached = dragger_->getAttachedPath();
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(glossel_manips::fullLength(attached), 2);
  EXPECT_EQ(attached->getHead(), object_);
  EXPECT_EQ(attached->getNode(1), sphere_);
  harness_->release(over);
  dragger_->setAttachedPath(nullptr);
  EXPECT_EQ(dragger_->getAttachedPath(), nullptr);
  dragger_->removeValueChangedCallback(countCB, &changes);
}

TEST_F(ArrowSnap, SurfaceFacingAwayTurnsToTheReversedNormal) {
  // A quad in z = 0 whose winding makes its normal point to -z.
  SoSeparator *wall = new SoSeparator;
  SoCoordinate3 *c = new SoCoordinate3;
  c->point.set1Value(0, SbVec3f(-6, -2, -1));
  c->point.set1Value(1, SbVec3f(-6, 4, -1));
  c->point.set1Value(2, SbVec3f(-2, 4, -1));
  c->point.set1Value(3, SbVec3f(-2, -2, -1));
  wall->addChild(c);
  wall->addChild(new SoFaceSet);
  harness_->scene()->addChild(wall);
  dragger_->addTargetNode(wall);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.45f, 0))));
  harness_->move(px(SbVec3f(-4, 1, -1)));
  EXPECT_NEAR(dragger_->translation.getValue()[2], -1.0f, 1e-3f);
  const SbVec3f up = rotated(dragger_->rotation.getValue(), SbVec3f(0, 1, 0));
  EXPECT_TRUE(up.equals(SbVec3f(0, 0, 1), 1e-3f));
  harness_->release(px(SbVec3f(-4, 1, -1)));
}

TEST_F(ArrowSnap, NothingMovesWithoutTargetsOrOffThem) {
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.45f, 0))));
  harness_->move(px(SbVec3f(4.4f, 0.7f, 1.0f)));  // over the sphere, no targets
  EXPECT_EQ(dragger_->translation.getValue(), SbVec3f(0, 0, 0));
  harness_->release(px(SbVec3f(4.4f, 0.7f, 1.0f)));
  dragger_->addTargetNode(objects_);
  dragger_->addTargetNode(nullptr);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.45f, 0))));
  harness_->move(px(SbVec3f(-4, 5, 0)));  // empty space
  EXPECT_EQ(dragger_->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(dragger_->rotation.getValue(), SbRotation::identity());
  EXPECT_EQ(dragger_->getAttachedPath(), nullptr);
  harness_->release(px(SbVec3f(-4, 5, 0)));
  // Cleared targets snap no more.
  dragger_->clearTargetNodes();
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.45f, 0))));
  harness_->move(px(SbVec3f(4.4f, 0.7f, 1.0f)));
  EXPECT_EQ(dragger_->translation.getValue(), SbVec3f(0, 0, 0));
  harness_->release(px(SbVec3f(4.4f, 0.7f, 1.0f)));
}

}  // namespace
