// Pictures of scenes for the dragger tests: a private Xvfb for each picture
// suite and a scene drawn by SoGLRenderAction into a suite_test::GlWindow
// (Coin's offscreen renderer finds no usable context under Xvfb).
#ifndef TESTS_GLOSSEL_MANIPS_SCENE_PICTURE_HPP
#define TESTS_GLOSSEL_MANIPS_SCENE_PICTURE_HPP

#include <Inventor/SbColor.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class SoNode;

namespace glossel_manips_test {

// An RGB picture, 3 bytes a pixel, rows from the bottom up.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The pixel at column col, row row (from the lower left corner).
  const unsigned char *at(int col, int row) const {
    return &rgb[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 3];
  }
};

// Base fixture of picture tests: the suite starts its own Xvfb and sets
// DISPLAY; each test skips when there is no server or no OpenGL.
class PictureTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Draws root (which holds its own camera and lights) into a width x
  // height window cleared to background, blending transparent objects;
  // false with a test failure when the picture cannot be made.
  bool render(SoNode *root, int width, int height, const SbColor &background, Picture &out);
};

}  // namespace glossel_manips_test

#endif
