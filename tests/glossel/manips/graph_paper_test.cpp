// SoGraphPaper: the grid and sheet rebuilt from the fields, spacing and
// connection rules, the parts' looks, and a picture under Xvfb.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "scene_picture.hpp"

namespace {

template <class T>
T *part(SoGraphPaper *paper, const char *name) {
  SoField *f = paper->getField(name);
  if (!f) return nullptr;
  return static_cast<T *>(static_cast<SoSFNode *>(f)->getValue());
}

// Holds one reference on a new graph paper.
struct Paper {
  SoGraphPaper *p;
  Paper() : p(new SoGraphPaper) { p->ref(); }
  ~Paper() { p->unref(); }
  SoGraphPaper *operator->() const { return p; }
};

// The lines a grid must have between lo and hi (in either order) with
// spacing g: multiples of g strictly inside, plus a bound on a multiple
// when it lies below zero (lower bound) or above zero (upper bound).
std::vector<float> expectedLines(float a, float b, float g) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  std::vector<float> r;
  for (long k = static_cast<long>(std::floor(lo / g)) - 1; k * g <= hi + g; ++k) {
    const double v = k * static_cast<double>(g);
    const bool inside = v > lo && v < hi;
    const bool atLo = v == lo && lo < 0.0;
    const bool atHi = v == hi && hi > 0.0;
    if (inside || atLo || atHi) r.push_back(static_cast<float>(v));
  }
  return r;
}

// Checks the line coordinates and line set against the expected lines.
void expectGrid(SoGraphPaper *paper, const std::vector<float> &xs, const std::vector<float> &zs) {
  const float l = paper->left.getValue(), r = paper->right.getValue();
  const float n = paper->near.getValue(), f = paper->far.getValue();
  const float xmin = std::min(l, r), xmax = std::max(l, r);
  const float zmin = std::min(n, f), zmax = std::max(n, f);
  SoCoordinate3 *c = part<SoCoordinate3>(paper, "lineCoordinate3");
  SoLineSet *ls = part<SoLineSet>(paper, "lineLineSet");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(ls, nullptr);
  const int lines = static_cast<int>(xs.size() + zs.size());
  ASSERT_EQ(c->point.getNum(), 2 * lines);
  ASSERT_EQ(ls->numVertices.getNum(), lines);
  EXPECT_EQ(ls->startIndex.getValue(), 0);
  for (int i = 0; i < lines; ++i) EXPECT_EQ(ls->numVertices[i], 2);
  int k = 0;
  for (float z : zs) {
    EXPECT_NEAR(c->point[k][2], z, 1e-5f);
    EXPECT_EQ(c->point[k][0], xmin);
    EXPECT_EQ(c->point[k + 1][0], xmax);
    EXPECT_NEAR(c->point[k + 1][2], z, 1e-5f);
    k += 2;
  }
  for (float x : xs) {
    EXPECT_NEAR(c->point[k][0], x, 1e-5f);
    EXPECT_EQ(c->point[k][2], zmin);
    EXPECT_NEAR(c->point[k + 1][0], x, 1e-5f);
    EXPECT_EQ(c->point[k + 1][2], zmax);
    EXPECT_EQ(c->point[k][1], 0.0f);
    k += 2;
  }
}

class GraphPaper : public ::testing::Test {
protected:
  static void SetUpTestSuite() { glossel_manips_test::initScene(); }
};

struct BoundsCase {
  const char *name;
  float left, right, near, far, spacing;
};

class GraphPaperBounds : public ::testing::TestWithParam<BoundsCase> {
protected:
  static void SetUpTestSuite() { glossel_manips_test::initScene(); }
};

TEST_P(GraphPaperBounds, LinesAtTheMultiplesInside) {
  const BoundsCase &c = GetParam();
  Paper paper;
  paper->gridSpacing = c.spacing;  // takes effect with the next bound
  paper->left = c.left;
  paper->right = c.right;
  paper->near = c.near;
  paper->far = c.far;
  expectGrid(paper.p, expectedLines(c.left, c.right, c.spacing),
             expectedLines(c.near, c.far, c.spacing));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphPaperBounds,
    ::testing::Values(BoundsCase{"defaults", -4, 4, 4, -4, 1},
                      BoundsCase{"reversed_half", 4.5f, -4.5f, 4, -4, 1},
                      BoundsCase{"zero_to_four", 0, 4, 4, -4, 1},
                      BoundsCase{"minus_four_to_zero", -4, 0, 0, -4, 1},
                      BoundsCase{"narrower_than_spacing", 0.2f, 0.7f, -0.3f, -0.8f, 1},
                      BoundsCase{"spacing_half", -1.25f, 2, 3, 1.5f, 0.5f},
                      BoundsCase{"spacing_three", -10, 7, 9, -2, 3}),
    [](const ::testing::TestParamInfo<BoundsCase> &i) { return std::string(i.param.name); });

TEST_F(GraphPaper, Defaults) {
  Paper paper;
  EXPECT_EQ(paper->left.getValue(), -4.0f);
  EXPECT_EQ(paper->right.getValue(), 4.0f);
  EXPECT_EQ(paper->near.getValue(), 4.0f);
  EXPECT_EQ(paper->far.getValue(), -4.0f);
  EXPECT_EQ(paper->paperHeight.getValue(), 0.0f);
  EXPECT_EQ(paper->lineHeight.getValue(), 0.01f);
  EXPECT_EQ(paper->gridSpacing.getValue(), 1.0f);
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "lineCoordinate3")->point.getNum(), 36);
  EXPECT_EQ(part<SoLineSet>(paper.p, "lineLineSet")->numVertices.getNum(), 18);
  // The sheet is hidden: no face set.
  EXPECT_EQ(part<SoFaceSet>(paper.p, "paperFaceSet"), nullptr);
  EXPECT_EQ(part<SoTranslation>(paper.p, "lineHeightPlacer")->translation.getValue(),
            SbVec3f(0, 0.01f, 0));
  EXPECT_EQ(part<SoTranslation>(paper.p, "paperHeightPlacer")->translation.getValue(),
            SbVec3f(0, 0, 0));
  const SoNodekitCatalog *cat = paper->getNodekitCatalog();
  const char *names[12] = {"paperSeparator",   "paperHeightPlacer", "paperAppearance",
                           "paperCoordinate3", "paperFaceSet",      "lineSeparator",
                           "lineHeightPlacer", "lineAppearance",    "lineNormalBinding",
                           "lineNormal",       "lineCoordinate3",   "lineLineSet"};
  const char *parents[12] = {"this", "paperSeparator", "paperSeparator", "paperSeparator",
                             "paperSeparator", "this", "lineSeparator", "lineSeparator",
                             "lineSeparator", "lineSeparator", "lineSeparator", "lineSeparator"};
  const int base = SoBaseKit::getClassNodekitCatalog()->getNumEntries();
  ASSERT_EQ(cat->getNumEntries(), base + 12);
  // Children of one parent follow the table's order: each entry was the
  // last child when it was added, so its left neighbour is the entry
  // before it under the same parent.
  for (int i = 0; i < 12; ++i) {
    const int n = cat->getPartNumber(names[i]);
    ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND) << names[i];
    EXPECT_EQ(cat->getParentName(n), SbName(parents[i])) << names[i];
    EXPECT_FALSE(cat->isList(n));
    int next = -1;
    for (int j = i + 1; j < 12 && next < 0; ++j)
      if (SbName(parents[j]) == SbName(parents[i])) next = j;
    EXPECT_EQ(cat->getRightSiblingName(n), SbName(next < 0 ? "" : names[next])) << names[i];
  }
  EXPECT_TRUE(cat->isNullByDefault(cat->getPartNumber("lineAppearance")));
  EXPECT_FALSE(cat->isNullByDefault(cat->getPartNumber("lineCoordinate3")));
  EXPECT_TRUE(cat->isPublic(cat->getPartNumber("paperAppearance")));
  EXPECT_FALSE(cat->isPublic(cat->getPartNumber("lineLineSet")));
}

TEST_F(GraphPaper, LooksOfTheParts) {
  Paper paper;
  SoGroup *pa = part<SoGroup>(paper.p, "paperAppearance");
  ASSERT_NE(pa, nullptr);
  ASSERT_EQ(pa->getNumChildren(), 1);
  SoMaterial *pm = static_cast<SoMaterial *>(pa->getChild(0));
  ASSERT_TRUE(pm->isOfType(SoMaterial::getClassTypeId()));
  EXPECT_EQ(pm->diffuseColor[0], SbColor(0.8f, 0.8f, 0.8f));
  EXPECT_EQ(pm->emissiveColor[0], SbColor(0.1f, 0.1f, 0.1f));
  SoGroup *la = part<SoGroup>(paper.p, "lineAppearance");
  ASSERT_NE(la, nullptr);
  ASSERT_EQ(la->getNumChildren(), 2);
  SoMaterial *lm = static_cast<SoMaterial *>(la->getChild(0));
  ASSERT_TRUE(lm->isOfType(SoMaterial::getClassTypeId()));
  EXPECT_EQ(lm->diffuseColor[0], SbColor(0.6f, 0.6f, 0.6f));
  EXPECT_EQ(lm->emissiveColor[0], SbColor(0.075f, 0.075f, 0.075f));
  SoDrawStyle *ds = static_cast<SoDrawStyle *>(la->getChild(1));
  ASSERT_TRUE(ds->isOfType(SoDrawStyle::getClassTypeId()));
  EXPECT_EQ(ds->lineWidth.getValue(), 1.0f);
  EXPECT_EQ(part<SoNormalBinding>(paper.p, "lineNormalBinding")->value.getValue(),
            SoNormalBinding::OVERALL);
  SoNormal *nrm = part<SoNormal>(paper.p, "lineNormal");
  ASSERT_EQ(nrm->vector.getNum(), 1);
  EXPECT_EQ(nrm->vector[0], SbVec3f(0, 1, 0));
}

TEST_F(GraphPaper, HeightsMoveThePlacers) {
  Paper paper;
  paper->paperHeight = 0.5f;
  paper->lineHeight = -2.0f;
  EXPECT_EQ(part<SoTranslation>(paper.p, "paperHeightPlacer")->translation.getValue(),
            SbVec3f(0, 0.5f, 0));
  EXPECT_EQ(part<SoTranslation>(paper.p, "lineHeightPlacer")->translation.getValue(),
            SbVec3f(0, -2.0f, 0));
}

TEST_F(GraphPaper, SpacingAloneWaitsForAWatchedField) {
  Paper paper;
  paper->gridSpacing = 2.0f;
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "lineCoordinate3")->point.getNum(), 36);
  paper->left = -4.0f;
  expectGrid(paper.p, expectedLines(-4, 4, 2), expectedLines(4, -4, 2));
}

TEST_F(GraphPaper, ShowPaperMakesAndRemovesTheSheet) {
  Paper paper;
  paper->left = 3.0f;
  paper->right = -1.0f;
  paper->near = -2.0f;
  paper->far = 5.0f;
  paper->showPaper(TRUE);
  SoFaceSet *fs = part<SoFaceSet>(paper.p, "paperFaceSet");
  ASSERT_NE(fs, nullptr);
  EXPECT_EQ(fs->startIndex.getValue(), 0);
  ASSERT_EQ(fs->numVertices.getNum(), 1);
  EXPECT_EQ(fs->numVertices[0], -1);
  SoCoordinate3 *pc = part<SoCoordinate3>(paper.p, "paperCoordinate3");
  ASSERT_EQ(pc->point.getNum(), 4);
  EXPECT_EQ(pc->point[0], SbVec3f(-1, 0, -2));
  EXPECT_EQ(pc->point[1], SbVec3f(-1, 0, 5));
  EXPECT_EQ(pc->point[2], SbVec3f(3, 0, 5));
  EXPECT_EQ(pc->point[3], SbVec3f(3, 0, -2));
  paper->showPaper(FALSE);
  EXPECT_EQ(part<SoFaceSet>(paper.p, "paperFaceSet"), nullptr);
  paper->left = 2.0f;  // the rebuild skips the missing face set
  EXPECT_EQ(part<SoFaceSet>(paper.p, "paperFaceSet"), nullptr);
  EXPECT_EQ(pc->point[2], SbVec3f(2, 0, 5));
}

class GraphPaperBadSpacing : public ::testing::TestWithParam<float> {
protected:
  static void SetUpTestSuite() { glossel_manips_test::initScene(); }
};

TEST_P(GraphPaperBadSpacing, NoLinesAndTheSheetStillBuilt) {
  Paper paper;
  paper->showPaper(TRUE);
  paper->gridSpacing = GetParam();
  paper->left = -3.0f;
  expectGrid(paper.p, {}, {});
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "paperCoordinate3")->point[0], SbVec3f(-3, 0, -4));
  // A good spacing brings the lines back.
  paper->gridSpacing = 1.0f;
  paper->left = -4.0f;
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "lineCoordinate3")->point.getNum(), 36);
}

INSTANTIATE_TEST_SUITE_P(Values, GraphPaperBadSpacing,
                         ::testing::Values(0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(), 1e-9f,
                                           7.9e-4f));

TEST_F(GraphPaper, TenThousandLinesIsTheLimit) {
  Paper paper;
  paper->right = 4999.5f;
  paper->left = -5000.5f;  // lines at -5000..4999: kept
  EXPECT_EQ(part<SoLineSet>(paper.p, "lineLineSet")->numVertices.getNum(), 10000 + 9);
  paper->left = -5001.5f;  // 10001 lines: none at all
  EXPECT_EQ(part<SoLineSet>(paper.p, "lineLineSet")->numVertices.getNum(), 0);
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "lineCoordinate3")->point.getNum(), 0);
}

TEST_F(GraphPaper, ConnectionsGateTheRebuild) {
  Paper paper;
  EXPECT_EQ(paper->setUpConnections(TRUE, FALSE), TRUE);
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "lineCoordinate3")->point.getNum(), 36);
  EXPECT_EQ(paper->setUpConnections(FALSE, FALSE), TRUE);
  paper->right = 0.0f;
  EXPECT_EQ(part<SoCoordinate3>(paper.p, "lineCoordinate3")->point.getNum(), 36);
  EXPECT_EQ(paper->setUpConnections(FALSE, FALSE), FALSE);
  // Turning them on rebuilds once from the current fields.
  EXPECT_EQ(paper->setUpConnections(TRUE, FALSE), FALSE);
  expectGrid(paper.p, expectedLines(-4, 0, 1), expectedLines(4, -4, 1));
  paper->right = 2.0f;
  expectGrid(paper.p, expectedLines(-4, 2, 1), expectedLines(4, -4, 1));
}

// ---- a picture ----

class GraphPaperPicture : public glossel_manips_test::PictureTest {};

TEST_F(GraphPaperPicture, GridLinesWhereTheyShouldBe) {
  // Looking straight down at the x-z plane: x to the right, -z up; 200
  // pixels over 10 units, so world x = k is pixel column 20 k + 100.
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
  SoGraphPaper *paper = new SoGraphPaper;
  root->addChild(paper);

  glossel_manips_test::Picture pic;
  // Dark blue background: the lines are grey, so red tells them apart.
  if (!render(root, 200, 200, SbColor(0, 0, 0.5f), pic)) {
    root->unref();
    return;
  }
  ASSERT_GT(pic.at(5, 5)[2], 100) << "no picture (not even the background)";
  auto bright = [&](int col, int row) {
    // Brightest red in a 3x3 neighbourhood, rows from the bottom.
    int best = 0;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        best = std::max(best, static_cast<int>(pic.at(col + dc, row + dr)[0]));
    return best;
  };
  // Lines along z at x = -4..4 and along x at z = -4..4.
  for (int k = -4; k <= 4; ++k) {
    const int col = 20 * k + 100;
    EXPECT_GT(bright(col, 110), 100) << "no line at x = " << k;
    EXPECT_GT(bright(110, col), 100) << "no line at z = " << k;
  }
  // Between the lines, and outside the rectangle: background.
  EXPECT_LT(bright(110, 110), 10);
  EXPECT_LT(bright(50, 70), 10);
  EXPECT_LT(bright(5, 110), 10);
  EXPECT_LT(bright(195, 195), 10);
  root->unref();
}

}  // namespace
