// SoShadow: catalogue and fields, the projection against an independent
// computation, hiding under grazing light, box placement and reset paths,
// the bounding-box merge, the shadowed-object subgraph, pick style and
// height scale, files, reference counts, a shadow inside its own object,
// registration, and pictures.
#include <Inventor/SbBox3f.h>
#include <Inventor/SbXfBox3f.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"
#include "scene_picture.hpp"

namespace {

using glossel_manips_test::initScene;

template <class T>
T *part(SoBaseKit *kit, const char *name) {
  SoField *f = kit->getField(name);
  if (!f) return nullptr;
  return static_cast<T *>(static_cast<SoSFNode *>(f)->getValue());
}

// A referenced node for the length of a test.
template <class T>
struct Held {
  T *n;
  explicit Held(T *node) : n(node) { n->ref(); }
  ~Held() { n->unref(); }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;
  T *operator->() const { return n; }
  T *get() const { return n; }
};

SoPath *pathTo(SoNode *head, std::initializer_list<SoNode *> nodes) {
  SoPath *p = new SoPath(head);
  for (SoNode *n : nodes) p->append(n);
  return p;
}

class Shadow : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initScene(); }
};

// ---- catalogue, fields, registration ----

TEST_F(Shadow, CatalogueInTableOrder) {
  Held<SoShadow> s(new SoShadow);
  struct Entry {
    const char *name, *type, *parent;
    bool nullByDefault, isPublic;
  };
  const Entry table[14] = {
      {"topSeparator", "Separator", "this", false, false},
      {"shadowSwitch", "Switch", "topSeparator", false, false},
      {"pickStyle", "PickStyle", "shadowSwitch", true, false},
      {"lightModel", "LightModel", "shadowSwitch", true, false},
      {"complexity", "Complexity", "shadowSwitch", true, false},
      {"resetTransform", "ResetTransform", "shadowSwitch", false, false},
      {"shadowXform", "MatrixTransform", "shadowSwitch", false, false},
      {"objectXform", "MatrixTransform", "shadowSwitch", false, false},
      {"material", "Material", "shadowSwitch", true, true},
      {"texture2", "Texture2", "shadowSwitch", true, false},
      {"shadowedObjectSep", "Separator", "shadowSwitch", false, false},
      {"shadowedObjectCoords", "Coordinate3", "shadowedObjectSep", false, false},
      {"shadowedObjectXf", "Transform", "shadowedObjectSep", false, false},
      {"shadowedObject", "Node", "shadowedObjectSep", true, false},
  };
  const SoNodekitCatalog *cat = s->getNodekitCatalog();
  const int base = SoBaseKit::getClassNodekitCatalog()->getNumEntries();
  ASSERT_EQ(cat->getNumEntries(), base + 14);
  for (int i = 0; i < 14; ++i) {
    const Entry &e = table[i];
    const int n = cat->getPartNumber(e.name);
    ASSERT_EQ(n, base + i) << e.name;
    EXPECT_EQ(cat->getType(n), SoType::fromName(e.type)) << e.name;
    EXPECT_EQ(cat->getParentName(n), SbName(e.parent)) << e.name;
    EXPECT_EQ(cat->isNullByDefault(n) != FALSE, e.nullByDefault) << e.name;
    EXPECT_EQ(cat->isPublic(n) != FALSE, e.isPublic) << e.name;
    EXPECT_FALSE(cat->isList(n));
    // Each entry was added as the last child of its parent, so its right
    // sibling is the next entry under the same parent.
    const char *next = "";
    for (int j = i + 1; j < 14 && !*next; ++j)
      if (SbName(table[j].parent) == SbName(e.parent)) next = table[j].name;
    EXPECT_EQ(cat->getRightSiblingName(n), SbName(next)) << e.name;
  }
  EXPECT_EQ(cat->getDefaultType(cat->getPartNumber("shadowedObject")), SoCube::getClassTypeId());
  // Children of shadowSwitch stand in table order.
  SoSwitch *sw = part<SoSwitch>(s.get(), "shadowSwitch");
  ASSERT_NE(sw, nullptr);
  const char *order[] = {"pickStyle", "lightModel", "complexity", "resetTransform",
                         "shadowXform", "objectXform", "material", "texture2",
                         "shadowedObjectSep"};
  int at = -1;
  for (const char *name : order) {
    const int idx = sw->findChild(part<SoNode>(s.get(), name));
    ASSERT_GE(idx, 0) << name;
    EXPECT_GT(idx, at) << name;
    at = idx;
  }
}

TEST_F(Shadow, FieldsMembersAndSharedParts) {
  Held<SoShadow> s(new SoShadow);
  EXPECT_EQ(SoShadow::getClassTypeId().getName(), SbName("Shadow"));
  EXPECT_EQ(SoShadow::getClassTypeId().getParent(), SoBaseKit::getClassTypeId());
  EXPECT_TRUE(s->renderAsBox.getValue());
  EXPECT_EQ(s->lightDir.getValue(), SbVec3f(0, -1, 0));
  EXPECT_FALSE(s->pickable.getValue());
  EXPECT_EQ(s->projectionPlane.getValue().getNormal(), SbVec3f(0, 1, 0));
  EXPECT_EQ(s->projectionPlane.getValue().getDistanceFromOrigin(), 0.0f);
  EXPECT_EQ(s->pathToObjectField.getValue(), nullptr);
  EXPECT_EQ(s->pathToTransformField.getValue(), nullptr);
  // The six fields follow the part fields.
  SoFieldList fields;
  const int n = s->getFields(fields);
  const char *last[6] = {"renderAsBox", "lightDir", "pickable", "projectionPlane",
                         "pathToObjectField", "pathToTransformField"};
  for (int i = 0; i < 6; ++i) {
    SbName name;
    s->getFieldName(fields[n - 6 + i], name);
    EXPECT_EQ(name, SbName(last[i]));
  }
  EXPECT_EQ(s->objectPath, nullptr);
  EXPECT_EQ(s->transformPath, nullptr);
  EXPECT_EQ(s->resetPath, nullptr);
  EXPECT_TRUE(s->resetBefore);
  EXPECT_TRUE(s->enabled);
  EXPECT_TRUE(s->objectXformValid);
  EXPECT_TRUE(s->shadowXformValid);
  EXPECT_FLOAT_EQ(s->heightScale, 0.001f);

  ASSERT_NE(SoShadow::classLightModel, nullptr);
  EXPECT_EQ(part<SoNode>(s.get(), "lightModel"), SoShadow::classLightModel);
  EXPECT_EQ(SoShadow::classLightModel->model.getValue(), SoLightModel::BASE_COLOR);
  EXPECT_TRUE(SoShadow::classLightModel->isOverride());
  ASSERT_NE(SoShadow::classComplexity, nullptr);
  EXPECT_EQ(part<SoNode>(s.get(), "complexity"), SoShadow::classComplexity);
  EXPECT_EQ(SoShadow::classComplexity->textureQuality.getValue(), 0.0f);
  EXPECT_TRUE(SoShadow::classComplexity->value.isIgnored());
  Held<SoShadow> other(new SoShadow);
  EXPECT_EQ(part<SoNode>(other.get(), "lightModel"), SoShadow::classLightModel);

  SoMaterial *m = part<SoMaterial>(s.get(), "material");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->diffuseColor[0], SbColor(0.1f, 0.1f, 0.1f));
  EXPECT_FLOAT_EQ(m->transparency[0], 0.5f);
  // Box mode (the default) turns the material override off.
  EXPECT_FALSE(m->isOverride());
  SoNode *tex = part<SoNode>(s.get(), "texture2");
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(tex->isOverride());
  EXPECT_EQ(part<SoSwitch>(s.get(), "shadowSwitch")->whichChild.getValue(), SO_SWITCH_ALL);
}

TEST_F(Shadow, InitClassTwiceKeepsOneType) {
  const SoType shadow = SoShadow::getClassTypeId(), dragger = SoShadowDragger::getClassTypeId();
  SoShadow::initClass();
  SoShadowDragger::initClass();
  EXPECT_EQ(SoShadow::getClassTypeId(), shadow);
  EXPECT_EQ(SoShadowDragger::getClassTypeId(), dragger);
  EXPECT_EQ(glossel_manips_test::nodeTypesNamed("Shadow"), 1);
  EXPECT_EQ(glossel_manips_test::nodeTypesNamed("ShadowDragger"), 1);
  EXPECT_EQ(SoType::fromName("Shadow"), shadow);
  EXPECT_EQ(SoType::fromName("ShadowDragger"), dragger);
}

TEST(ShadowRegistration, DraggerRegistersTheShadowFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a fresh process: only the toolkit and the dragger's own initClass.
  EXPECT_EXIT(
      {
        SoDB::init();
        SoInteraction::init();
        const bool before = SoShadow::getClassTypeId() == SoType::badType();
        SoShadowDragger::initClass();
        const bool after = SoType::fromName("Shadow") == SoShadow::getClassTypeId() &&
                           SoShadow::getClassTypeId() != SoType::badType();
        std::exit(before && after ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- the projection ----

struct ProjectionCase {
  const char *name;
  SbVec3f lightDir;
  SbVec3f normal;
  float distance;
  bool pickable;
  SbVec3f point;
};

class ShadowProjection : public ::testing::TestWithParam<ProjectionCase> {
protected:
  static void SetUpTestSuite() { initScene(); }
};

// Where the projection must put a point, computed independently: along the
// light onto the plane, then lifted off it by heightScale / k of its
// height, k being the light's component against the unit normal.
SbVec3f expectedShadowPoint(const ProjectionCase &c) {
  SbVec3f n = c.normal;
  n.normalize();
  const double h = static_cast<double>(c.point.dot(n)) - c.distance;
  const double k = -static_cast<double>(c.lightDir.dot(n));
  const double hs = c.pickable ? 0.01 : 0.001;
  SbVec3f r;
  for (int i = 0; i < 3; ++i)
    r[i] = static_cast<float>(c.point[i] + h / k * c.lightDir[i] + n[i] * (h * hs / k));
  return r;
}

TEST_P(ShadowProjection, MatchesTheIndependentProjection) {
  const ProjectionCase &c = GetParam();
  Held<SoShadow> s(new SoShadow);
  s->pickable = c.pickable;
  s->projectionPlane = SbPlane(c.normal, c.distance);
  s->lightDir = c.lightDir;
  s->updateXformNodes();
  SoSwitch *sw = part<SoSwitch>(s.get(), "shadowSwitch");
  EXPECT_EQ(sw->whichChild.getValue(), SO_SWITCH_ALL);
  const SbMatrix m = part<SoMatrixTransform>(s.get(), "shadowXform")->matrix.getValue();
  SbVec3f got;
  m.multVecMatrix(c.point, got);
  const SbVec3f want = expectedShadowPoint(c);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowProjection,
    ::testing::Values(
        ProjectionCase{"defaults", {0, -1, 0}, {0, 1, 0}, 0, false, {2, 3, -1}},
        ProjectionCase{"slanted_light", {1, -1, 0}, {0, 1, 0}, 0, false, {0, 1, 0}},
        ProjectionCase{"slanted_light_pickable", {1, -1, 0}, {0, 1, 0}, 0, true, {0, 1, 0}},
        ProjectionCase{"plane_z_2", {0, 0, -1}, {0, 0, 1}, 2, false, {1, 1, 5}},
        ProjectionCase{"below_the_plane", {0, 0, -1}, {0, 0, 1}, 2, false, {-3, 0.5f, -1}},
        ProjectionCase{"long_light_vector", {0.5f, -2, 0.25f}, {0, 1, 0}, 0, true, {1, 2, 3}},
        ProjectionCase{"oblique_plane", {-0.3f, -1, 0.2f}, {1, 1, 0}, 1, false, {2, 4, -1}},
        ProjectionCase{"plane_facing_x", {-1, 0.3f, 0.1f}, {1, 0, 0}, -2, true, {3, 1, 1}}),
    [](const ::testing::TestParamInfo<ProjectionCase> &i) { return std::string(i.param.name); });

TEST_F(Shadow, DefaultProjectionIsTheDiagonalMatrix) {
  Held<SoShadow> s(new SoShadow);
  const SbMatrix m = part<SoMatrixTransform>(s.get(), "shadowXform")->matrix.getValue();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(m[i][j], i != j ? 0.0f : (i == 1 ? 0.001f : 1.0f), 1e-7f) << i << "," << j;
}

TEST_F(Shadow, GrazingOrBackLightHidesTheShadowAndKeepsTheMatrix) {
  Held<SoShadow> s(new SoShadow);
  s->lightDir = SbVec3f(1, -1, 0);
  s->updateXformNodes();
  SoSwitch *sw = part<SoSwitch>(s.get(), "shadowSwitch");
  SoMatrixTransform *xf = part<SoMatrixTransform>(s.get(), "shadowXform");
  const SbMatrix before = xf->matrix.getValue();
  const SbVec3f hiding[2] = {SbVec3f(0, 1, 0), SbVec3f(1, -0.05f, 0)};
  for (const SbVec3f &l : hiding) {
    s->lightDir = l;
    s->updateXformNodes();
    EXPECT_EQ(sw->whichChild.getValue(), SO_SWITCH_NONE);
    EXPECT_TRUE(xf->matrix.getValue() == before);
  }
  s->lightDir = SbVec3f(0, -1, 0);
  s->updateXformNodes();
  EXPECT_EQ(sw->whichChild.getValue(), SO_SWITCH_ALL);
}

TEST_F(Shadow, PickableSwitchesStyleAndCachingAtOnceHeightScaleLater) {
  Held<SoShadow> s(new SoShadow);
  SoMatrixTransform *xf = part<SoMatrixTransform>(s.get(), "shadowXform");
  auto height = [&]() { return xf->matrix.getValue()[1][1]; };
  EXPECT_EQ(part<SoPickStyle>(s.get(), "pickStyle")->style.getValue(), SoPickStyle::UNPICKABLE);
  EXPECT_EQ(part<SoSeparator>(s.get(), "topSeparator")->boundingBoxCaching.getValue(),
            SoSeparator::AUTO);
  s->pickable = TRUE;
  EXPECT_EQ(part<SoPickStyle>(s.get(), "pickStyle")->style.getValue(), SoPickStyle::SHAPE);
  EXPECT_EQ(part<SoSeparator>(s.get(), "topSeparator")->boundingBoxCaching.getValue(),
            SoSeparator::OFF);
  EXPECT_EQ(part<SoSeparator>(s.get(), "shadowedObjectSep")->boundingBoxCaching.getValue(),
            SoSeparator::OFF);
  EXPECT_FLOAT_EQ(s->heightScale, 0.01f);
  s->updateXformNodes();
  EXPECT_FLOAT_EQ(height(), 0.001f);  // not recomputed yet
  s->projectionPlane = SbPlane(SbVec3f(0, 1, 0), 0);
  s->updateXformNodes();
  EXPECT_FLOAT_EQ(height(), 0.01f);
  s->pickable = FALSE;
  EXPECT_EQ(part<SoPickStyle>(s.get(), "pickStyle")->style.getValue(), SoPickStyle::UNPICKABLE);
  EXPECT_EQ(part<SoSeparator>(s.get(), "shadowedObjectSep")->boundingBoxCaching.getValue(),
            SoSeparator::AUTO);
  s->enable();
  EXPECT_FLOAT_EQ(height(), 0.001f);
}

TEST_F(Shadow, DisabledIgnoresChangesUntilEnabled) {
  Held<SoShadow> s(new SoShadow);
  s->disable();
  EXPECT_FALSE(s->enabled);
  s->lightDir = SbVec3f(0, 1, 0);
  EXPECT_TRUE(s->shadowXformValid);
  s->enable();
  EXPECT_EQ(part<SoSwitch>(s.get(), "shadowSwitch")->whichChild.getValue(), SO_SWITCH_NONE);
  EXPECT_EQ(s->setUpConnections(FALSE, FALSE), TRUE);
  EXPECT_FALSE(s->enabled);
  s->pickable = TRUE;
  EXPECT_FLOAT_EQ(s->heightScale, 0.001f);  // pickable sensor detached too
  EXPECT_EQ(s->setUpConnections(FALSE, FALSE), FALSE);
  EXPECT_EQ(s->setUpConnections(TRUE, FALSE), FALSE);
  EXPECT_FLOAT_EQ(s->heightScale, 0.01f);
}

// ---- box mode ----

// root: a transform, then the object: a separator holding an inner
// transform and a 4 x 2 x 2 box centred at (1, 1, 1).
struct BoxScene {
  SoSeparator *root = new SoSeparator;
  SoTransform *outer = new SoTransform;
  SoSeparator *object = new SoSeparator;
  SoTransform *inner = new SoTransform;
  SoCube *cube = new SoCube;
  BoxScene() {
    root->ref();
    outer->translation.setValue(10, 0, 0);
    root->addChild(outer);
    inner->translation.setValue(1, 1, 1);
    cube->width = 4;
    cube->height = 2;
    cube->depth = 2;
    object->addChild(inner);
    object->addChild(cube);
    root->addChild(object);
  }
  ~BoxScene() { root->unref(); }
};

TEST_F(Shadow, BoxPlacementAndResetBeforeTheObject) {
  BoxScene sc;
  Held<SoShadow> s(new SoShadow);
  s->setPaths(pathTo(sc.root, {sc.object}), pathTo(sc.root, {sc.outer}));
  EXPECT_TRUE(s->resetBefore);
  ASSERT_NE(s->resetPath, nullptr);
  EXPECT_EQ(s->resetPath->getTail(), sc.object);
  SoTransform *xf = part<SoTransform>(s.get(), "shadowedObjectXf");
  ASSERT_NE(xf, nullptr);
  EXPECT_EQ(xf->translation.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(2, 1, 1));
  // Box mode: the object transform is the transform path's matrix.
  s->updateXformNodes();
  SbVec3f o;
  part<SoMatrixTransform>(s.get(), "objectXform")->matrix.getValue().multVecMatrix(SbVec3f(0, 0, 0), o);
  EXPECT_EQ(o, SbVec3f(10, 0, 0));
  // The box is not refreshed by the object's own change until asked.
  sc.cube->width = 8;
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(2, 1, 1));
  s->updateShadowBoxSize();
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(4, 1, 1));
}

TEST_F(Shadow, TransformPathThroughTheObjectResetsAfterTheTransform) {
  BoxScene sc;
  Held<SoShadow> s(new SoShadow);
  s->setPaths(pathTo(sc.root, {sc.object}), pathTo(sc.root, {sc.object, sc.inner}));
  EXPECT_FALSE(s->resetBefore);
  ASSERT_NE(s->resetPath, nullptr);
  ASSERT_EQ(s->resetPath->getLength(), 3);
  EXPECT_EQ(s->resetPath->getNode(1), sc.object);
  EXPECT_EQ(s->resetPath->getTail(), sc.inner);
  // Measured in the inner transform's own space, carried by the whole path.
  SoTransform *xf = part<SoTransform>(s.get(), "shadowedObjectXf");
  EXPECT_EQ(xf->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(2, 1, 1));
  s->updateXformNodes();
  SbVec3f o;
  part<SoMatrixTransform>(s.get(), "objectXform")->matrix.getValue().multVecMatrix(SbVec3f(0, 0, 0), o);
  EXPECT_EQ(o, SbVec3f(11, 1, 1));
}

TEST_F(Shadow, BoxWithoutObjectOrWithAnEmptyOneIsTheUnitPlacement) {
  Held<SoSeparator> root(new SoSeparator);
  SoGroup *empty = new SoGroup;
  root->addChild(empty);
  Held<SoShadow> s(new SoShadow);
  SoTransform *xf = part<SoTransform>(s.get(), "shadowedObjectXf");
  xf->translation.setValue(5, 5, 5);
  s->setPaths(pathTo(root.get(), {empty}), NULL);
  EXPECT_EQ(xf->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  xf->scaleFactor.setValue(3, 3, 3);
  s->setPaths(NULL, NULL);
  s->updateShadowBoxSize();
  EXPECT_EQ(xf->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(s->resetPath, nullptr);
}

// The shadow is drawn in world coordinates: transformations above the kit
// move neither its box nor what the action measured before it.
TEST_F(Shadow, BoundingBoxIsTheAxisAlignedBoxOfTheSlab) {
  BoxScene sc;
  Held<SoSeparator> top(new SoSeparator);
  top->addChild(sc.root);
  SoShadow *s = new SoShadow;
  Held<SoSeparator> shadowOnly(new SoSeparator);
  SoTransform *ignored = new SoTransform;  // the shadow resets it
  ignored->translation.setValue(0, 50, 0);
  shadowOnly->addChild(ignored);
  shadowOnly->addChild(new SoCube);  // measured before: y 49..51
  shadowOnly->addChild(s);
  s->lightDir = SbVec3f(1, -1, 0.5f);
  s->setPaths(pathTo(sc.root, {sc.object}), pathTo(sc.root, {sc.outer}));
  SoGetBoundingBoxAction ba(SbViewportRegion(100, 100));
  ba.apply(shadowOnly.get());
  const SbXfBox3f &xb = ba.getXfBoundingBox();
  // Independently: the object's world box (x 9..13, y 0..2, z 0..2),
  // each corner moved along the light onto y = 0 and lifted 0.001 of its
  // height.
  SbBox3f want;
  for (int c = 0; c < 8; ++c) {
    const SbVec3f p(c & 1 ? 13.0f : 9.0f, c & 2 ? 2.0f : 0.0f, c & 4 ? 2.0f : 0.0f);
    const float h = p[1];
    want.extendBy(SbVec3f(p[0] + h, 0.001f * h, p[2] + 0.5f * h));
  }
  want.extendBy(SbBox3f(-1, 49, -1, 1, 51, 1));
  const SbBox3f got = xb.project();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(got.getMin()[i], want.getMin()[i], 1e-4f) << i;
    EXPECT_NEAR(got.getMax()[i], want.getMax()[i], 1e-4f) << i;
  }
}

// ---- object mode: the shadowed-object subgraph ----

TEST_F(Shadow, CoordinatesBeforeTheObjectAreTakenAlong) {
  Held<SoSeparator> root(new SoSeparator);
  SoCoordinate3 *coords = new SoCoordinate3;
  SoPointSet *points = new SoPointSet;
  root->addChild(coords);
  root->addChild(points);
  Held<SoShadow> s(new SoShadow);
  s->setPaths(pathTo(root.get(), {points}), NULL);
  s->renderAsBox = FALSE;
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObject"), points);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectCoords"), coords);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectXf"), nullptr);
  EXPECT_TRUE(part<SoMaterial>(s.get(), "material")->isOverride());

  // A new object path replaces only the object.
  SoPointSet *other = new SoPointSet;
  root->addChild(other);
  s->setPaths(pathTo(root.get(), {other}), NULL);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObject"), other);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectCoords"), coords);
  // No object: both cleared.
  s->setPaths(NULL, NULL);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObject"), nullptr);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectCoords"), nullptr);
}

TEST_F(Shadow, CoordinatesFoundThroughAGroupObject) {
  // The object is a group without coordinates; its shape takes the ones
  // before it.
  Held<SoSeparator> root(new SoSeparator);
  SoCoordinate3 *coords = new SoCoordinate3;
  SoGroup *object = new SoGroup;
  object->addChild(new SoPointSet);
  root->addChild(coords);
  root->addChild(object);
  Held<SoShadow> s(new SoShadow);
  s->setPaths(pathTo(root.get(), {object}), NULL);
  s->renderAsBox = FALSE;
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectCoords"), coords);
}

TEST_F(Shadow, CoordinatesInsideTheObjectOrBehindASeparatorAreNotTaken) {
  {
    Held<SoSeparator> root(new SoSeparator);
    SoSeparator *object = new SoSeparator;
    object->addChild(new SoCoordinate3);
    object->addChild(new SoPointSet);
    root->addChild(object);
    Held<SoShadow> s(new SoShadow);
    s->setPaths(pathTo(root.get(), {object}), NULL);
    s->renderAsBox = FALSE;
    EXPECT_EQ(part<SoNode>(s.get(), "shadowedObject"), object);
    EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectCoords"), nullptr);
  }
  {
    Held<SoSeparator> root(new SoSeparator);
    SoSeparator *apart = new SoSeparator;
    apart->addChild(new SoCoordinate3);
    SoPointSet *points = new SoPointSet;
    root->addChild(apart);
    root->addChild(points);
    Held<SoShadow> s(new SoShadow);
    s->setPaths(pathTo(root.get(), {points}), NULL);
    s->enable();  // renderAsBox still TRUE: nothing yet
    s->renderAsBox = FALSE;
    EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectCoords"), nullptr);
  }
}

TEST_F(Shadow, BoxModeSwitchesBetweenTheBoxAndTheObject) {
  Held<SoSeparator> root(new SoSeparator);
  SoCube *cube = new SoCube;
  root->addChild(cube);
  Held<SoShadow> s(new SoShadow);
  s->renderAsBox = FALSE;
  s->setPaths(pathTo(root.get(), {cube}), NULL);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObject"), cube);
  s->renderAsBox = TRUE;
  SoSeparator *box = part<SoSeparator>(s.get(), "shadowedObject");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isOfType(SoSeparator::getClassTypeId()));
  ASSERT_EQ(box->getNumChildren(), 5);
  SoDrawStyle *filled = static_cast<SoDrawStyle *>(box->getChild(0));
  ASSERT_TRUE(filled->isOfType(SoDrawStyle::getClassTypeId()));
  EXPECT_EQ(filled->style.getValue(), SoDrawStyle::FILLED);
  EXPECT_TRUE(box->getChild(1)->isOfType(SoCube::getClassTypeId()));
  SoDrawStyle *lines = static_cast<SoDrawStyle *>(box->getChild(2));
  ASSERT_TRUE(lines->isOfType(SoDrawStyle::getClassTypeId()));
  EXPECT_EQ(lines->style.getValue(), SoDrawStyle::LINES);
  EXPECT_EQ(lines->lineWidth.getValue(), 2.0f);
  SoMaterial *frame = static_cast<SoMaterial *>(box->getChild(3));
  ASSERT_TRUE(frame->isOfType(SoMaterial::getClassTypeId()));
  EXPECT_EQ(frame->diffuseColor[0], SbColor(0.1f, 0.1f, 0.1f));
  EXPECT_EQ(frame->transparency[0], 0.0f);
  EXPECT_TRUE(box->getChild(4)->isOfType(SoCube::getClassTypeId()));
  EXPECT_FALSE(part<SoMaterial>(s.get(), "material")->isOverride());
  EXPECT_NE(part<SoNode>(s.get(), "shadowedObjectXf"), nullptr);

  s->renderAsBox = FALSE;
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObject"), cube);
  EXPECT_EQ(part<SoNode>(s.get(), "shadowedObjectXf"), nullptr);
  EXPECT_TRUE(part<SoMaterial>(s.get(), "material")->isOverride());
}

TEST_F(Shadow, ObjectModeTakesTheObjectsOwnTransformOut) {
  // The object is a transform node itself: traversed again as the shadowed
  // object, its own translation must not count twice.
  Held<SoSeparator> root(new SoSeparator);
  SoTranslation *lift = new SoTranslation;
  lift->translation.setValue(0, 0, 7);
  SoTransform *object = new SoTransform;
  object->translation.setValue(3, 0, 0);
  root->addChild(lift);
  root->addChild(object);
  Held<SoShadow> s(new SoShadow);
  s->renderAsBox = FALSE;
  s->setPaths(pathTo(root.get(), {object}), NULL);
  s->updateXformNodes();
  SbVec3f o;
  part<SoMatrixTransform>(s.get(), "objectXform")->matrix.getValue().multVecMatrix(SbVec3f(0, 0, 0), o);
  EXPECT_NEAR(o[0], 0.0f, 1e-6f);
  EXPECT_NEAR(o[2], 7.0f, 1e-6f);
  // A change along the path marks the object transform stale.
  lift->translation.setValue(0, 0, 8);
  EXPECT_FALSE(s->objectXformValid);
  s->updateXformNodes();
  part<SoMatrixTransform>(s.get(), "objectXform")->matrix.getValue().multVecMatrix(SbVec3f(0, 0, 0), o);
  EXPECT_NEAR(o[2], 8.0f, 1e-6f);
}

TEST_F(Shadow, ShapeRenderCaching) {
  Held<SoShadow> s(new SoShadow);
  s->setShapeRenderCaching(SoSeparator::OFF);
  EXPECT_EQ(s->getShapeRenderCaching(), SoSeparator::OFF);
  EXPECT_EQ(part<SoSeparator>(s.get(), "shadowedObjectSep")->renderCaching.getValue(),
            SoSeparator::OFF);
  s->setShapeRenderCaching(SoSeparator::ON);
  EXPECT_EQ(s->getShapeRenderCaching(), SoSeparator::ON);
}

TEST_F(Shadow, AShadowInsideItsOwnObjectStopsThere) {
  Held<SoSeparator> root(new SoSeparator);
  SoSeparator *object = new SoSeparator;
  object->addChild(new SoCube);
  root->addChild(object);
  SoShadow *s = new SoShadow;
  object->addChild(s);
  s->renderAsBox = FALSE;
  s->setPaths(pathTo(root.get(), {object}), NULL);
  ASSERT_EQ(part<SoNode>(s, "shadowedObject"), object);
  SoGetBoundingBoxAction ba(SbViewportRegion(100, 100));
  ba.apply(root.get());
  EXPECT_FALSE(ba.getXfBoundingBox().isEmpty());
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction sa;
  sa.setType(SoCube::getClassTypeId());
  sa.setInterest(SoSearchAction::ALL);
  sa.apply(root.get());
  SoBaseKit::setSearchingChildren(FALSE);
  EXPECT_GE(sa.getPaths().getLength(), 1);
  SoCallbackAction ca;
  ca.apply(root.get());
  SoRayPickAction rp(SbViewportRegion(100, 100));
  rp.setRay(SbVec3f(0, 5, 0), SbVec3f(0, -1, 0));
  rp.apply(root.get());
  EXPECT_NE(rp.getPickedPoint(), nullptr);
  SoGetMatrixAction ma(SbViewportRegion(100, 100));
  ma.apply(root.get());
}

// ---- files ----

// root: transform, object, shadow of the object moved by the transform.
struct FileScene {
  SoSeparator *root = new SoSeparator;
  SoTransform *xf = new SoTransform;
  SoCube *cube = new SoCube;
  SoShadow *shadow = new SoShadow;
  FileScene() {
    root->ref();
    root->addChild(xf);
    root->addChild(cube);
    root->addChild(shadow);
    shadow->setPaths(pathTo(root, {cube}), pathTo(root, {xf}));
  }
  ~FileScene() { root->unref(); }
};

std::string writeScene(SoNode *root, bool binary) {
  SoOutput out;
  out.setBinary(binary);
  out.setBuffer(malloc(1024), 1024, realloc);
  SoWriteAction wa(&out);
  wa.apply(root);
  void *buf = nullptr;
  size_t size = 0;
  out.getBuffer(buf, size);
  std::string text(static_cast<const char *>(buf), size);
  free(buf);
  return text;
}

SoNode *readScene(const std::string &text) {
  SoInput in;
  in.setBuffer(text.data(), text.size());
  return SoDB::readAll(&in);
}

template <class T>
T *findFirst(SoNode *root) {
  SoSearchAction sa;
  sa.setType(T::getClassTypeId());
  sa.apply(root);
  return sa.getPath() ? static_cast<T *>(sa.getPath()->getTail()) : nullptr;
}

class ShadowFile : public ::testing::TestWithParam<bool> {
protected:
  static void SetUpTestSuite() { initScene(); }
};

TEST_P(ShadowFile, PathsGoThroughTheFileAndTheFieldsStayEmpty) {
  FileScene sc;
  const std::string text = writeScene(sc.root, GetParam());
  EXPECT_EQ(sc.shadow->pathToObjectField.getValue(), nullptr);
  EXPECT_EQ(sc.shadow->pathToTransformField.getValue(), nullptr);
  if (!GetParam()) {
    // The body after the field descriptions of the extension node.
    const std::string body = text.substr(text.find(']', text.find("fields [")));
    EXPECT_NE(body.find("pathToObjectField"), std::string::npos) << text;
    EXPECT_NE(body.find("pathToTransformField"), std::string::npos) << text;
    EXPECT_NE(body.find("Path {"), std::string::npos) << text;
    EXPECT_EQ(body.find("shadowedObject "), std::string::npos) << text;
    EXPECT_EQ(body.find("MatrixTransform"), std::string::npos) << text;
    EXPECT_EQ(body.find("DrawStyle"), std::string::npos) << text;
    // Pickable and in object mode (inner parts with changed caching and
    // the object instanced in the kit): still neither.
    {
      FileScene other;
      other.shadow->pickable = TRUE;
      other.shadow->renderAsBox = FALSE;
      const std::string t2 = writeScene(other.root, false);
      const std::string b2 = t2.substr(t2.find(']', t2.find("fields [")));
      EXPECT_EQ(b2.find("MatrixTransform"), std::string::npos) << t2;
      EXPECT_EQ(b2.find("shadowedObject "), std::string::npos) << t2;
      EXPECT_NE(b2.find("Path {"), std::string::npos) << t2;
    }
  }
  if (GetParam()) {
    // Coin's binary writer writes every field of an extension node and
    // its binary reader cannot read those fields back (a graph paper fails
    // the same way): the binary form is checked as written only.
    EXPECT_NE(text.find("pathToObjectField"), std::string::npos);
    EXPECT_NE(text.find("pathToTransformField"), std::string::npos);
    return;
  }
  SoNode *read = readScene(text);
  ASSERT_NE(read, nullptr) << text;
  read->ref();
  SoShadow *s = findFirst<SoShadow>(read);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pathToObjectField.getValue(), nullptr);
  EXPECT_EQ(s->pathToTransformField.getValue(), nullptr);
  ASSERT_NE(s->objectPath, nullptr);
  ASSERT_NE(s->transformPath, nullptr);
  EXPECT_EQ(s->objectPath->getHead(), read);
  EXPECT_TRUE(s->objectPath->getTail()->isOfType(SoCube::getClassTypeId()));
  EXPECT_TRUE(s->transformPath->getTail()->isOfType(SoTransform::getClassTypeId()));
  EXPECT_EQ(s->objectPath->getTail(), findFirst<SoCube>(read));
  read->unref();
}

TEST_F(Shadow, ObjectModeFileFindsTheCoordinatesAgain) {
  Held<SoSeparator> root(new SoSeparator);
  SoCoordinate3 *coords = new SoCoordinate3;
  coords->point.setValue(1, 2, 3);
  root->addChild(coords);
  root->addChild(new SoPointSet);
  SoShadow *s = new SoShadow;
  s->renderAsBox = FALSE;
  s->pickable = TRUE;
  root->addChild(s);
  s->setPaths(pathTo(root.get(), {root->getChild(1)}), NULL);
  s->enable();
  ASSERT_EQ(part<SoNode>(s, "shadowedObjectCoords"), coords);
  const std::string text = writeScene(root.get(), false);
  SoNode *read = readScene(text);
  ASSERT_NE(read, nullptr) << text;
  read->ref();
  SoShadow *r = findFirst<SoShadow>(read);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->renderAsBox.getValue());
  EXPECT_EQ(part<SoNode>(r, "shadowedObject"), findFirst<SoPointSet>(read));
  EXPECT_EQ(part<SoNode>(r, "shadowedObjectCoords"), findFirst<SoCoordinate3>(read));
  EXPECT_EQ(part<SoNode>(r, "shadowedObjectXf"), nullptr);
  read->unref();
}

INSTANTIATE_TEST_SUITE_P(Forms, ShadowFile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "binary" : "ascii");
                         });

// ---- reference counts ----

TEST_F(Shadow, DestroyingAShadowGivesThePathNodesTheirCountsBack) {
  BoxScene sc;
  const int root = sc.root->getRefCount(), object = sc.object->getRefCount(),
            inner = sc.inner->getRefCount(), outer = sc.outer->getRefCount();
  for (bool box : {true, false}) {
    SoShadow *s = new SoShadow;
    s->ref();
    s->renderAsBox = box;
    s->setPaths(pathTo(sc.root, {sc.object}), pathTo(sc.root, {sc.object, sc.inner}));
    s->setPaths(pathTo(sc.root, {sc.object}), pathTo(sc.root, {sc.outer}));
    EXPECT_GT(sc.root->getRefCount(), root);
    s->unref();
    EXPECT_EQ(sc.root->getRefCount(), root);
    EXPECT_EQ(sc.object->getRefCount(), object);
    EXPECT_EQ(sc.inner->getRefCount(), inner);
    EXPECT_EQ(sc.outer->getRefCount(), outer);
  }
}

// ---- pictures ----

class ShadowPicture : public glossel_manips_test::PictureTest,
                      public ::testing::WithParamInterface<bool> {};

TEST_P(ShadowPicture, ACubeCastsADarkTranslucentPatch) {
  // Looking straight down: 200 pixels over 10 units, world x = k at
  // column 20 k + 100, world z = k at row 100 - 20 k.  A cube (x, z in
  // -0.5..0.5, y 1.5..2.5) lit along (1, -1, 0) casts its shadow on
  // x 1..3.
  Held<SoSeparator> root(new SoSeparator);
  SoOrthographicCamera *cam = new SoOrthographicCamera;
  cam->position.setValue(0, 10, 0);
  cam->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), static_cast<float>(-M_PI / 2)));
  cam->height = 10.0f;
  cam->nearDistance = 1.0f;
  cam->farDistance = 20.0f;
  root->addChild(cam);
  SoDirectionalLight *light = new SoDirectionalLight;
  light->direction.setValue(1, -1, 0);
  root->addChild(light);
  SoSeparator *object = new SoSeparator;
  SoTransform *xf = new SoTransform;
  xf->translation.setValue(0, 2, 0);
  SoMaterial *white = new SoMaterial;
  white->diffuseColor.setValue(1, 1, 1);
  SoCube *cube = new SoCube;
  cube->width = cube->height = cube->depth = 1.0f;
  object->addChild(xf);
  object->addChild(white);
  object->addChild(cube);
  root->addChild(object);
  SoShadow *s = new SoShadow;
  s->renderAsBox = GetParam();
  s->lightDir = SbVec3f(1, -1, 0);
  s->setPaths(pathTo(root.get(), {object}), NULL);
  root->addChild(s);

  glossel_manips_test::Picture pic;
  if (!render(root.get(), 200, 200, SbColor(0.8f, 0.8f, 0.8f), pic)) return;
  auto grey = [&](float x, float z) {
    const unsigned char *p = pic.at(static_cast<int>(20 * x + 100), static_cast<int>(100 - 20 * z));
    return (p[0] + p[1] + p[2]) / 3;
  };
  const int background = grey(-3, 3);
  EXPECT_GT(background, 190);
  // The patch: darker than the floor, yet the floor shows through.
  // (Away from x = 1, 2 and 3, where box mode draws the box's edges.)
  for (float x : {1.4f, 2.4f, 2.7f}) {
    const int g = grey(x, 0.2f);
    EXPECT_LT(g, background - 40) << "x = " << x;
    EXPECT_GT(g, 40) << "x = " << x;
  }
  EXPECT_NEAR(grey(-2, 0), background, 3);
  EXPECT_NEAR(grey(2, 2), background, 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShadowPicture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "box" : "object");
                         });

}  // namespace
