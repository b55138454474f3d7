// NkNoteList drawn under the private Xvfb: a shown list lays its icons out
// during the render (no bounding-box pass first) at the cells the layout
// gives, draws its label, and a hidden list draws nothing.  An orthographic
// camera of height 2 over 200 by 200 pixels: the origin is pixel
// (100, 100), one pixel 0.01 units; the notes' icons are red.
// GoogleTest first: X11 defines None.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <vector>

#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNoteList.h"
#include "support/instrumented_note.hpp"
#include "tests/support/gl_window.hpp"

namespace {

using notes_test::NkTracedNote;

class ListDrawing : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    NkTracedNote::initClass();
    NkInit::initClasses();
  }
  void SetUp() override {
    root_ = new SoSeparator;
    root_->ref();
    auto *camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    root_->addChild(camera);
    auto *model = new SoLightModel;
    model->model = SoLightModel::BASE_COLOR;
    root_->addChild(model);
    auto *white = new SoBaseColor;
    white->rgb.setValue(1, 1, 1);
    root_->addChild(white);
    list_ = new NkNoteList;
    root_->addChild(list_);
    list_->iconsPerRow = 2;
    for (int i = 0; i < 3; ++i) {
      auto *n = new NkTracedNote(i);
      for (size_t p = 0; p < n->rest.size(); p += 3) n->rest[p] = static_cast<char>(255);
      list_->addChild(n);
    }
  }
  void TearDown() override { root_->unref(); }

  // The rendered picture, 3 bytes a pixel, rows from the bottom.
  std::vector<unsigned char> render() {
    suite_test::GlWindow window(200, 200);
    if (!window.error().empty()) {
      ADD_FAILURE() << window.error();
      return {};
    }
    const uint32_t context = SoGLCacheContextElement::getUniqueCacheContext();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SoGLRenderAction action(SbViewportRegion(200, 200));
    action.setCacheContext(context);
    action.apply(root_);
    std::vector<unsigned char> rgb = window.readPixels();
    SoContextHandler::destructingContext(context);
    return rgb;
  }
  static bool isRed(const std::vector<unsigned char> &rgb, int x, int y) {
    const size_t at = 3 * (static_cast<size_t>(y) * 200 + static_cast<size_t>(x));
    return rgb[at] == 255 && rgb[at + 1] == 0 && rgb[at + 2] == 0;
  }
  static int count(const std::vector<unsigned char> &rgb, bool (*test)(const unsigned char *)) {
    int n = 0;
    for (size_t at = 0; at + 2 < rgb.size(); at += 3) n += test(&rgb[at]);
    return n;
  }

  SoSeparator *root_ = nullptr;
  NkNoteList *list_ = nullptr;
};

bool red(const unsigned char *p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }
bool white(const unsigned char *p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

TEST_F(ListDrawing, AShownListDrawsItsIconsInTheirCells) {
  list_->setVisible(1);
  std::vector<unsigned char> rgb = render();
  ASSERT_EQ(rgb.size(), 200u * 200u * 3u);
  // Two rows: notes 0 and 1 at y 128 to 151, note 2 at y 100 to 123.
  for (int x : {100, 123, 128, 151}) EXPECT_TRUE(isRed(rgb, x, 140)) << x;
  EXPECT_TRUE(isRed(rgb, 100, 100));
  EXPECT_TRUE(isRed(rgb, 123, 123));
  EXPECT_FALSE(isRed(rgb, 130, 110));  // no fourth note
  EXPECT_FALSE(isRed(rgb, 110, 125));  // the gap between the rows
  EXPECT_EQ(count(rgb, red), 3 * 24 * 24);
  EXPECT_EQ(list_->lastNumChildren, 4);
  EXPECT_EQ(list_->offsetsValid, 0);
}

TEST_F(ListDrawing, ALabelIsDrawnUnderTheLiftedBlock) {
  list_->setVisible(1);
  list_->setLabel("Hg");
  std::vector<unsigned char> rgb = render();
  ASSERT_EQ(rgb.size(), 200u * 200u * 3u);
  EXPECT_TRUE(isRed(rgb, 100, 120));  // 20 pixels up
  EXPECT_FALSE(isRed(rgb, 100, 119));
  EXPECT_GT(count(rgb, white), 0);
}

TEST_F(ListDrawing, AHiddenListDrawsNothing) {
  list_->setLabel("Hg");
  std::vector<unsigned char> rgb = render();
  ASSERT_EQ(rgb.size(), 200u * 200u * 3u);
  EXPECT_EQ(count(rgb, red), 0);
  EXPECT_EQ(count(rgb, white), 0);
}

}  // namespace
