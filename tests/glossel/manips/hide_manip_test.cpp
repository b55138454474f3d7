// SoHideManip and SoHideableTransformManip: a hide node before a hideable
// manipulator under one separator turns it into a plain transform for
// drawing, bounding, picking and events; elsewhere it is a transform manip.
#include <Inventor/SbBox3f.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/draggers/SoTransformerDragger.h>
#include <Inventor/nodes/SoCube.h>
#include <gtest/gtest.h>
#include <string>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"

using glossel_manips_test::SceneHarness;

namespace {

enum Layout {
  NO_HIDE,           // separator { manip cube }
  HIDE_BEFORE,       // separator { hide manip cube }
  HIDE_CLOSED,       // separator { separator { hide } manip cube }
  HIDE_AFTER,        // separator { manip hide cube }
};

struct HideCase {
  const char *name;
  Layout layout;
  bool hidden;
};

// The manipulator with a dragger: SoTransformManip itself comes without one.
class DraggingManip : public SoHideableTransformManip {
public:
  DraggingManip() { this->setDragger(new SoTransformerDragger); }
};

struct HideScene {
  SceneHarness h;
  SoHideableTransformManip *manip;
  SoCube *cube;
  int starts = 0;

  explicit HideScene(Layout layout) {
    SoSeparator *group = new SoSeparator;
    h.scene()->addChild(group);
    manip = new DraggingManip;
    manip->translation.setValue(2.0f, 0.0f, 0.0f);
    cube = new SoCube;
    if (layout == HIDE_BEFORE) group->addChild(new SoHideManip);
    if (layout == HIDE_CLOSED) {
      SoSeparator *inner = new SoSeparator;
      inner->addChild(new SoHideManip);
      group->addChild(inner);
    }
    group->addChild(manip);
    if (layout == HIDE_AFTER) group->addChild(new SoHideManip);
    group->addChild(cube);
    manip->getDragger()->addStartCallback(
        [](void *data, SoDragger *) { ++static_cast<HideScene *>(data)->starts; }, this);
  }
};

// Counts the triangles the callback action generates for shapes under the
// manipulator's dragger.
int draggerTriangles(HideScene &s) {
  struct Count {
    SoDragger *dragger;
    int n = 0;
  } count{s.manip->getDragger()};
  SoCallbackAction ca(s.h.viewport());
  ca.addTriangleCallback(
      SoShape::getClassTypeId(),
      [](void *data, SoCallbackAction *action, const SoPrimitiveVertex *, const SoPrimitiveVertex *,
         const SoPrimitiveVertex *) {
        Count *c = static_cast<Count *>(data);
        if (action->getCurPath()->containsNode(c->dragger)) ++c->n;
      },
      &count);
  ca.apply(s.h.root());
  return count.n;
}

class HideManipulator : public ::testing::TestWithParam<HideCase> {
protected:
  static void SetUpTestSuite() { glossel_manips_test::initScene(); }
};

TEST_P(HideManipulator, TransformStillAppliesAndDraggerComesAndGoes) {
  const HideCase &c = GetParam();
  HideScene s(c.layout);

  // The bounding box: the cube moved by the manipulator, plus the dragger's
  // geometry when it is shown.
  SoGetBoundingBoxAction bba(s.h.viewport());
  bba.apply(s.h.root());
  const SbBox3f box = bba.getBoundingBox();
  const SbVec3f center = box.getCenter();
  EXPECT_NEAR(center[0], 2.0f, 1e-4f);
  EXPECT_NEAR(center[1], 0.0f, 1e-4f);
  float dx, dy, dz;
  box.getSize(dx, dy, dz);
  if (c.hidden) {
    EXPECT_NEAR(dx, 2.0f, 1e-4f);
    EXPECT_NEAR(dy, 2.0f, 1e-4f);
    EXPECT_NEAR(dz, 2.0f, 1e-4f);
  } else {
    EXPECT_GT(dx, 2.01f);
  }

  // Drawing, as the callback action sees the primitives.
  if (c.hidden)
    EXPECT_EQ(draggerTriangles(s), 0);
  else
    EXPECT_GT(draggerTriangles(s), 0);

  // Picking at the cube's centre: the dragger surrounds it.
  const SbVec2s onCube = s.h.pixelOf(SbVec3f(2.0f, 0.0f, 1.0f));
  SoPath *p = s.h.pick(onCube);
  ASSERT_NE(p, nullptr);
  const bool hitDragger = p->containsNode(s.manip->getDragger());
  EXPECT_EQ(hitDragger, !c.hidden);
  EXPECT_EQ(p->getTail() == s.cube, c.hidden);

  // A press on it starts a drag only when it is shown.
  s.h.press(onCube);
  s.h.move(SbVec2s(onCube[0] + 20, onCube[1] + 5));
  s.h.release(SbVec2s(onCube[0] + 20, onCube[1] + 5));
  EXPECT_EQ(s.starts > 0, !c.hidden);
  if (c.hidden) {
    EXPECT_EQ(s.manip->translation.getValue(), SbVec3f(2.0f, 0.0f, 0.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HideManipulator,
                         ::testing::Values(HideCase{"without_hide_node", NO_HIDE, false},
                                           HideCase{"hide_node_before", HIDE_BEFORE, true},
                                           HideCase{"hide_node_in_closed_separator",
                                                    HIDE_CLOSED, false},
                                           HideCase{"hide_node_after", HIDE_AFTER, false}),
                         [](const ::testing::TestParamInfo<HideCase> &i) {
                           return std::string(i.param.name);
                         });

TEST(HideManipulatorDefaults, SearchAndWriteTreatBothClasses) {
  glossel_manips_test::initScene();
  HideScene s(HIDE_BEFORE);
  SoSearchAction sa;
  sa.setType(SoHideManip::getClassTypeId());
  sa.setInterest(SoSearchAction::ALL);
  sa.apply(s.h.root());
  EXPECT_EQ(sa.getPaths().getLength(), 1);
  sa.reset();
  sa.setType(SoHideableTransformManip::getClassTypeId());
  sa.setInterest(SoSearchAction::ALL);
  sa.apply(s.h.root());
  EXPECT_EQ(sa.getPaths().getLength(), 1);

  SoOutput out;
  out.setBuffer(nullptr, 0, [](void *p, size_t n) { return realloc(p, n); });
  SoWriteAction wa(&out);
  wa.apply(s.h.scene());
  void *buf;
  size_t size;
  ASSERT_TRUE(out.getBuffer(buf, size));
  const std::string text(static_cast<const char *>(buf), size);
  EXPECT_NE(text.find("HideManip {"), std::string::npos) << text;
  EXPECT_NE(text.find("HideableTransformManip {"), std::string::npos) << text;
  EXPECT_NE(text.find("translation 2 0 0"), std::string::npos) << text;
}

}  // namespace
