// Pictures of the reference-plane dragger seen from above: its idle look
// (grey plane and handles, no feedback) and the translator's active look.
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>
#include <cmath>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "scene_picture.hpp"

namespace {

class RefPlanePicture : public glossel_manips_test::PictureTest {
protected:
  // Draws dragger from 10 units above (orthographic, 10 units over 200
  // pixels, -z up: world (x, z) at column 20 x + 100, row 100 - 20 z) on
  // blue.
  bool draw(SoRefPlaneDragger *dragger, glossel_manips_test::Picture &pic) {
    SoSeparator *root = new SoSeparator;
    root->ref();
    SoOrthographicCamera *cam = new SoOrthographicCamera;
    cam->position.setValue(0, 10, 0);
    cam->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), static_cast<float>(-M_PI / 2)));
    cam->height = 10.0f;
    cam->nearDistance = 1.0f;
    cam->farDistance = 20.0f;
    root->addChild(cam);
    SoDirectionalLight *light = new SoDirectionalLight;
    light->direction.setValue(0, -1, 0);
    root->addChild(light);
    root->addChild(dragger);
    const bool ok = render(root, 200, 200, SbColor(0, 0, 1), pic);
    root->unref();
    return ok;
  }
  static bool background(const unsigned char *p) { return p[2] > 200 && p[0] < 40 && p[1] < 40; }
};

TEST_F(RefPlanePicture, IdleLookIsGreyWithoutFeedback) {
  glossel_manips_test::initScene();
  SoRefPlaneDragger::initClass();
  SoRefPlaneDragger *d = new SoRefPlaneDragger;
  d->showGraph(FALSE);  // the paper lies in the plane itself
  glossel_manips_test::Picture pic;
  if (!draw(d, pic)) return;
  // The plane: light grey.
  const unsigned char *plane = pic.at(110, 90);
  EXPECT_FALSE(background(plane));
  EXPECT_NEAR(plane[0], plane[1], 8);
  EXPECT_NEAR(plane[1], plane[2], 8);
  EXPECT_GT(plane[0], 40);
  // Rotator 1 at x = -1.05 and the right edge strip at x = 1.05 are drawn.
  EXPECT_FALSE(background(pic.at(79, 100)));
  EXPECT_FALSE(background(pic.at(121, 90)));
  // Nothing beyond the handles (no circle feedback of radius 1 reaching
  // out of the square, no axis arrows).
  for (int col = 0; col < 200; ++col)
    for (int row : {60, 140}) {
      if (col >= 75 && col <= 125) continue;
      EXPECT_TRUE(background(pic.at(col, row))) << col << " " << row;
    }
}

TEST_F(RefPlanePicture, ActiveTranslatorIsYellow) {
  glossel_manips_test::initScene();
  SoRefPlaneDragger::initClass();
  SoRefPlaneDragger *d = new SoRefPlaneDragger;
  d->showGraph(FALSE);
  d->currentState = SoRefPlaneDragger::TRANSLATE;
  d->ctrlDown = TRUE;  // the y arrow only, seen end-on
  d->setHighlights();
  glossel_manips_test::Picture pic;
  if (!draw(d, pic)) return;
  const unsigned char *plane = pic.at(110, 90);
  EXPECT_GT(plane[0], 100);
  EXPECT_NEAR(plane[0], plane[1], 10);
  EXPECT_LT(plane[2], 40);
}

}  // namespace
