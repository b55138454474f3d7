// Pictures of the screen draggers at rest: what they draw, and how far it
// reaches (the compound's octahedron and cubes at 0.82 scale, no feedback).
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>
#include <algorithm>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "scene_picture.hpp"

namespace {

struct Extent {
  int left = 1000, right = -1, bottom = 1000, top = -1, drawn = 0;
};

class ScreenDraggerPicture : public glossel_manips_test::PictureTest {
protected:
  // Draws dragger head-on (orthographic, 10 units over 200 pixels: world
  // x = k at column 20 k + 100) on blue and measures what is not blue.
  bool draw(SoNode *dragger, Extent &e) {
    glossel_manips_test::initScene();
    SoSeparator *root = new SoSeparator;
    root->ref();
    SoOrthographicCamera *cam = new SoOrthographicCamera;
    cam->position.setValue(0, 0, 10);
    cam->height = 10.0f;
    cam->nearDistance = 1.0f;
    cam->farDistance = 20.0f;
    root->addChild(cam);
    root->addChild(new SoDirectionalLight);
    root->addChild(dragger);
    glossel_manips_test::Picture pic;
    const bool ok = render(root, 200, 200, SbColor(0, 0, 1), pic);
    root->unref();
    if (!ok) return false;
    for (int row = 0; row < pic.height; ++row) {
      for (int col = 0; col < pic.width; ++col) {
        const unsigned char *p = pic.at(col, row);
        if (p[2] > 200 && p[0] < 40 && p[1] < 40) continue;  // background
        ++e.drawn;
        e.left = std::min(e.left, col);
        e.right = std::max(e.right, col);
        e.bottom = std::min(e.bottom, row);
        e.top = std::max(e.top, row);
        // Grey looks only: equal red and green, no blue tint.
        EXPECT_NEAR(p[0], p[1], 8) << col << " " << row;
      }
    }
    return true;
  }
};

TEST_F(ScreenDraggerPicture, TheScreenPlaneDraggerDrawsItsOctahedronOnly) {
  Extent e;
  if (!draw(new SoScreenPlaneDragger, e)) return;
  ASSERT_GT(e.drawn, 50);
  // Vertices at 1.25: columns and rows 75 to 125, give or take the lines'
  // width; the axis arrows (to 2.1) are not shown.
  EXPECT_NEAR(e.left, 75, 1);
  EXPECT_NEAR(e.right, 125, 1);
  EXPECT_NEAR(e.bottom, 75, 1);
  EXPECT_NEAR(e.top, 125, 1);
}

TEST_F(ScreenDraggerPicture, TheCompoundDrawsTheScaledOctahedronAndCubes) {
  Extent e;
  if (!draw(new SoScreenCompoundDragger, e)) return;
  ASSERT_GT(e.drawn, 50);
  // Cube centres at 0.82 x 1.25 = 1.025, half width 0.82 x 0.175: the
  // outermost faces at 1.1685, columns 76.6 to 123.4.
  EXPECT_NEAR(e.left, 77, 1);
  EXPECT_NEAR(e.right, 123, 1);
  EXPECT_NEAR(e.bottom, 77, 1);
  EXPECT_NEAR(e.top, 123, 1);
}

}  // namespace
