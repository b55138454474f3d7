// NkNote's icon drawn under the private Xvfb: a whole icon when the anchor
// is inside, the visible part from the first inside row and column when
// it lies left of or below the window, nothing when the upper-right corner
// is outside too; the yellow selection frame, unlit, and the colour of the
// next shape still right.  An orthographic camera of height 2 over 200 by
// 200 pixels: the origin is pixel (100, 100), one pixel 0.01 units.
#include <GL/gl.h>
#include <Inventor/SoDB.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>

#include <vector>

#include "glossel/notes/NkNote.h"
#include "tests/support/gl_window.hpp"

namespace note_draw_test {

class NkRedNote : public NkNote {
  SO_NODE_HEADER(NkRedNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkRedNote, NkNote, "NkNote"); }
  NkRedNote() {
    SO_NODE_CONSTRUCTOR(NkRedNote);
    for (int i = 0; i < 24 * 24; ++i) {
      red[3 * i] = static_cast<char>(255);
      red[3 * i + 1] = 0;
      red[3 * i + 2] = 0;
    }
    setIconData(24, 24, red);
    setActiveIconData(red);
  }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  char red[24 * 24 * 3];

protected:
  ~NkRedNote() override = default;
};

SO_NODE_SOURCE(NkRedNote);

}  // namespace note_draw_test

namespace {

using note_draw_test::NkRedNote;

struct Picture {
  std::vector<unsigned char> rgb;
  unsigned r(int x, int y) const { return rgb[3 * (y * 200 + x)]; }
  unsigned g(int x, int y) const { return rgb[3 * (y * 200 + x) + 1]; }
  unsigned b(int x, int y) const { return rgb[3 * (y * 200 + x) + 2]; }
  bool isRed(int x, int y) const { return r(x, y) == 255 && g(x, y) == 0 && b(x, y) == 0; }
  bool isBlack(int x, int y) const { return r(x, y) == 0 && g(x, y) == 0 && b(x, y) == 0; }
  int redCount() const {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += isRed(x, y);
    return n;
  }
};

class Drawing : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoSFDelayedData::initClass();
    NkNote::initClass();
    NkRedNote::initClass();
  }
  void SetUp() override {
    root_ = new SoSeparator;
    root_->ref();
    auto *camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    root_->addChild(camera);
    root_->addChild(new SoDirectionalLight);
    note_ = new NkRedNote;
    root_->addChild(note_);
  }
  void TearDown() override { root_->unref(); }

  bool render(Picture &out) {
    suite_test::GlWindow window(200, 200);
    if (!window.error().empty()) {
      ADD_FAILURE() << window.error();
      return false;
    }
    const uint32_t context = SoGLCacheContextElement::getUniqueCacheContext();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SoGLRenderAction action(SbViewportRegion(200, 200));
    action.setCacheContext(context);
    action.apply(root_);
    out.rgb = window.readPixels();
    SoContextHandler::destructingContext(context);
    return out.rgb.size() == 200u * 200u * 3u;
  }

  SoSeparator *root_ = nullptr;
  NkRedNote *note_ = nullptr;
};

TEST_F(Drawing, AnAnchorInsideDrawsTheWholeIcon) {
  Picture p;
  ASSERT_TRUE(render(p));
  EXPECT_TRUE(p.isRed(100, 100));
  EXPECT_TRUE(p.isRed(123, 123));
  EXPECT_TRUE(p.isBlack(124, 110));
  EXPECT_TRUE(p.isBlack(99, 110));
  EXPECT_EQ(p.redCount(), 24 * 24);
  // Past the top right: clipped by OpenGL, drawn from the anchor.
  note_->setOffset(SbVec3f(0.9f, 0.9f, 0));
  ASSERT_TRUE(render(p));
  EXPECT_TRUE(p.isRed(190, 190));
  EXPECT_EQ(p.redCount(), 10 * 10);
}

TEST_F(Drawing, AnAnchorLeftOrBelowDrawsTheVisiblePart) {
  Picture p;
  note_->setOffset(SbVec3f(-1.1f, 0, 0));  // pixel (-10, 100)
  ASSERT_TRUE(render(p));
  EXPECT_TRUE(p.isRed(0, 100));
  EXPECT_TRUE(p.isRed(13, 123));
  EXPECT_TRUE(p.isBlack(14, 110));
  EXPECT_EQ(p.redCount(), 14 * 24);
  note_->setOffset(SbVec3f(0, -1.1f, 0));  // pixel (100, -10)
  ASSERT_TRUE(render(p));
  EXPECT_TRUE(p.isRed(100, 0));
  EXPECT_TRUE(p.isRed(123, 13));
  EXPECT_TRUE(p.isBlack(110, 14));
  EXPECT_EQ(p.redCount(), 24 * 14);
  note_->setOffset(SbVec3f(-1.3f, 0.1f, 0));  // upper right at (-6, 134)
  ASSERT_TRUE(render(p));
  EXPECT_EQ(p.redCount(), 0);
}

TEST_F(Drawing, TheSelectionFrameIsYellowAndLeavesColoursRight) {
  auto *after = new SoSeparator;
  auto *move = new SoTranslation;
  move->translation.setValue(-0.5f, -0.5f, 0);
  auto *colour = new SoBaseColor;
  colour->rgb.setValue(0, 0, 1);
  auto *cube = new SoCube;
  cube->width = 0.2f;
  cube->height = 0.2f;
  cube->depth = 0.2f;
  auto *model = new SoLightModel;
  model->model = SoLightModel::BASE_COLOR;
  after->addChild(model);
  after->addChild(move);
  after->addChild(colour);
  after->addChild(cube);
  root_->addChild(after);
  Picture before;
  ASSERT_TRUE(render(before));
  note_->select();
  Picture p;
  ASSERT_TRUE(render(p));
  // The frame runs along the icon's edges.
  int yellow = 0;
  for (int x = 98; x < 127; ++x)
    for (int y = 98; y < 102; ++y) yellow += p.r(x, y) == 255 && p.g(x, y) == 255 && p.b(x, y) == 0;
  EXPECT_GT(yellow, 20);
  // The cube after it keeps its own colour.
  EXPECT_EQ(p.r(50, 50), before.r(50, 50));
  EXPECT_EQ(p.g(50, 50), before.g(50, 50));
  EXPECT_EQ(p.b(50, 50), before.b(50, 50));
  EXPECT_EQ(p.b(50, 50), 255u);
  EXPECT_EQ(p.r(50, 50), 0u);
  EXPECT_EQ(p.g(50, 50), 0u);
}

}  // namespace
