// SoShadowDragger: catalogue, fields and default parts, the built-in
// geometry buffer, drags through synthetic events (free, Shift-constrained,
// Shift changes mid-drag, Control, clicks), a transform path that ends
// elsewhere, files and reference counts.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLocateHighlight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "glossel/manips/manips.h"
#include "scene_harness.hpp"

namespace {

using glossel_manips_test::SceneHarness;
using glossel_manips_test::initScene;

template <class T>
T *part(SoBaseKit *kit, const char *name) {
  SoField *f = kit->getField(name);
  if (!f) return nullptr;
  return static_cast<T *>(static_cast<SoSFNode *>(f)->getValue());
}

SoPath *pathTo(SoNode *head, std::initializer_list<SoNode *> nodes) {
  SoPath *p = new SoPath(head);
  for (SoNode *n : nodes) p->append(n);
  return p;
}

class ShadowDraggerBasics : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initScene(); }
};

TEST_F(ShadowDraggerBasics, CatalogueFieldsAndParts) {
  SoShadowDragger *d = new SoShadowDragger;
  d->ref();
  EXPECT_EQ(SoShadowDragger::getClassTypeId().getName(), SbName("ShadowDragger"));
  EXPECT_EQ(SoShadowDragger::getClassTypeId().getParent(), SoDragger::getClassTypeId());
  const SoNodekitCatalog *cat = d->getNodekitCatalog();
  const int base = SoDragger::getClassNodekitCatalog()->getNumEntries();
  ASSERT_EQ(cat->getNumEntries(), base + 4);
  struct Entry {
    const char *name, *type, *parent;
    bool isPublic;
  } table[4] = {{"activeOverrideMaterialSwitch", "Switch", "topSeparator", false},
                {"activeOverrideMaterial", "Material", "activeOverrideMaterialSwitch", true},
                {"shadowLocateGroup", "LocateHighlight", "topSeparator", false},
                {"shadow", "Shadow", "shadowLocateGroup", false}};
  for (int i = 0; i < 4; ++i) {
    const int n = cat->getPartNumber(table[i].name);
    ASSERT_NE(n, SO_CATALOG_NAME_NOT_FOUND) << table[i].name;
    EXPECT_EQ(cat->getType(n), SoType::fromName(table[i].type));
    EXPECT_EQ(cat->getDefaultType(n), SoType::fromName(table[i].type));
    EXPECT_EQ(cat->getParentName(n), SbName(table[i].parent));
    EXPECT_TRUE(cat->isNullByDefault(n));
    EXPECT_EQ(cat->isPublic(n) != FALSE, table[i].isPublic);
    EXPECT_FALSE(cat->isList(n));
  }
  // The new children of topSeparator follow motionMatrix (geomSeparator,
  // between them, stays empty).
  SoSeparator *top = part<SoSeparator>(d, "topSeparator");
  ASSERT_NE(top, nullptr);
  const int motion = top->findChild(part<SoNode>(d, "motionMatrix"));
  const int sw = top->findChild(part<SoNode>(d, "activeOverrideMaterialSwitch"));
  const int locate = top->findChild(part<SoNode>(d, "shadowLocateGroup"));
  EXPECT_GE(motion, 0);
  EXPECT_LT(motion, sw);
  EXPECT_LT(sw, locate);

  EXPECT_EQ(d->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(d->lightDir.getValue(), SbVec3f(0, -1, 0));
  EXPECT_EQ(d->projectionPlane.getValue().getNormal(), SbVec3f(0, 1, 0));
  EXPECT_TRUE(d->renderAsBox.getValue());
  EXPECT_EQ(d->pathToObjectField.getValue(), nullptr);
  EXPECT_EQ(d->objectPath, nullptr);

  SoShadow *s = part<SoShadow>(d, "shadow");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->pickable.getValue());
  // The shadow follows the dragger's fields.
  d->lightDir = SbVec3f(1, -1, 0);
  d->renderAsBox = FALSE;
  d->projectionPlane = SbPlane(SbVec3f(0, 0, 1), 2);
  EXPECT_EQ(s->lightDir.getValue(), SbVec3f(1, -1, 0));
  EXPECT_FALSE(s->renderAsBox.getValue());
  EXPECT_EQ(s->projectionPlane.getValue().getDistanceFromOrigin(), 2.0f);

  SoLocateHighlight *hl = part<SoLocateHighlight>(d, "shadowLocateGroup");
  ASSERT_NE(hl, nullptr);
  EXPECT_NEAR(hl->color.getValue()[0], 0.72f, 1e-6f);
  EXPECT_NEAR(hl->color.getValue()[1], 0.27f, 1e-6f);
  EXPECT_NEAR(hl->color.getValue()[2], 0.09f, 1e-6f);
  EXPECT_EQ(hl->style.getValue(), SoLocateHighlight::EMISSIVE_DIFFUSE);
  SoMaterial *active = part<SoMaterial>(d, "activeOverrideMaterial");
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->diffuseColor[0], SbColor(0.5f, 0.5f, 0.1f));
  EXPECT_FLOAT_EQ(active->transparency[0], 0.5f);
  EXPECT_TRUE(active->isOverride());
  EXPECT_EQ(part<SoSwitch>(d, "activeOverrideMaterialSwitch")->whichChild.getValue(),
            SO_SWITCH_NONE);
  SoMaterial *look = part<SoMaterial>(s, "material");
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look, SoNode::getByName("shadowDragMaterial"));
  d->unref();
}

TEST_F(ShadowDraggerBasics, TranslationSetFromOutsideKeepsItsValue) {
  SoShadowDragger *d = new SoShadowDragger;
  d->ref();
  d->translation = SbVec3f(1, 2, 3);
  // The motion matrix follows, and writing it back leaves the field alone.
  EXPECT_EQ(d->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
  EXPECT_EQ(d->getMotionMatrix()[3][1], 2.0f);
  EXPECT_EQ(d->getMotionMatrix()[3][2], 3.0f);
  SbMatrix m;
  m.setTranslate(SbVec3f(0, -4, 0));
  d->setMotionMatrix(m);
  EXPECT_EQ(d->translation.getValue(), SbVec3f(0, -4, 0));
  d->unref();
}

TEST_F(ShadowDraggerBasics, GeometryBufferHoldsTheThreeMaterials) {
  SoInput in;
  in.setBuffer(SoShadowDragger::geomBuffer, sizeof(SoShadowDragger::geomBuffer));
  ASSERT_EQ(sizeof(SoShadowDragger::geomBuffer), 384u);
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  EXPECT_TRUE(in.isBinary());
  // The file's single root: a separator of three named materials.
  SoGroup *g = root;
  ASSERT_EQ(g->getNumChildren(), 3);
  const char *names[3] = {"shadowDragMaterial", "shadowDragLocateMaterial",
                          "shadowDragActiveMaterial"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(g->getChild(i)->isOfType(SoMaterial::getClassTypeId()));
    EXPECT_EQ(g->getChild(i)->getName(), SbName(names[i]));
  }
  // Exactly the toolkit's binary form of that scene: written again, the
  // same 384 bytes.
  SoOutput out;
  out.setBinary(TRUE);
  out.setBuffer(malloc(512), 512, realloc);
  SoWriteAction wa(&out);
  wa.apply(root);
  void *buf = nullptr;
  size_t size = 0;
  out.getBuffer(buf, size);
  ASSERT_EQ(size, 384u);
  EXPECT_EQ(std::memcmp(buf, SoShadowDragger::geomBuffer, 384), 0);
  free(buf);
  SoMaterial *m0 = static_cast<SoMaterial *>(g->getChild(0));
  SoMaterial *m1 = static_cast<SoMaterial *>(g->getChild(1));
  SoMaterial *m2 = static_cast<SoMaterial *>(g->getChild(2));
  EXPECT_EQ(m0->diffuseColor[0], SbColor(0.1f, 0.1f, 0.1f));
  EXPECT_FLOAT_EQ(m0->transparency[0], 0.5f);
  EXPECT_EQ(m1->emissiveColor[0], SbColor(0.72f, 0.27f, 0.09f));
  EXPECT_TRUE(m1->diffuseColor.isDefault());
  EXPECT_EQ(m2->diffuseColor[0], SbColor(0.5f, 0.5f, 0.1f));
  EXPECT_FLOAT_EQ(m2->transparency[0], 0.5f);
  root->unref();
}

// ---- drags ----

// Camera straight down (orthographic, 10 units over 400 pixels: 40 pixels a
// unit; x to the right, -z up).  Under the root: the dragger, the object's
// transform (lifting it to y 3) and a 2-unit cube.  The light comes along
// (1, -1, 0), so the box shadow lies on x 1..5, beside the cube.
class ShadowDrag : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initScene(); }
  void SetUp() override {
    h.lookDown();
    dragger = new SoShadowDragger;
    xf = new SoTransform;
    xf->translation.setValue(0, 3, 0);
    cube = new SoCube;
    h.scene()->addChild(dragger);
    h.scene()->addChild(xf);
    h.scene()->addChild(cube);
    dragger->lightDir = SbVec3f(1, -1, 0);
    dragger->setPaths(pathTo(h.root(), {h.scene(), cube}), pathTo(h.root(), {h.scene(), xf}));
    dragger->addStartCallback(count, &starts);
    dragger->addFinishCallback(count, &finishes);
  }
  static void count(void *n, SoDragger *) { ++*static_cast<int *>(n); }

  // The pixel of a point on the default plane.
  SbVec2s at(float x, float z) const { return h.pixelOf(SbVec3f(x, 0, z)); }
  SbVec3f moved() const { return xf->translation.getValue() - SbVec3f(0, 3, 0); }
  int activeSwitch() const {
    return part<SoSwitch>(dragger, "activeOverrideMaterialSwitch")->whichChild.getValue();
  }

  SceneHarness h{SceneHarness::ORTHOGRAPHIC};
  SoShadowDragger *dragger = nullptr;
  SoTransform *xf = nullptr;
  SoCube *cube = nullptr;
  int starts = 0, finishes = 0;
};

TEST_F(ShadowDrag, ThePointerPicksTheShadowBesideTheCube) {
  SoPath *p = h.pick(at(3, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->containsNode(dragger));
  p = h.pick(at(0, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->containsNode(dragger));
}

TEST_F(ShadowDrag, FreeMotionFollowsThePointerOnThePlane) {
  h.press(at(3, 0));
  EXPECT_EQ(h.action().getGrabber(), dragger);
  h.move(at(3.25f, 0));  // past the toolkit's minimum gesture
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(activeSwitch(), 0);
  const SbVec3f t0 = moved();
  h.move(at(4.25f, 0));
  const SbVec3f step = moved() - t0;
  EXPECT_NEAR(step[0], 1.0f, 1e-4f);
  EXPECT_NEAR(step[1], 0.0f, 1e-4f);
  EXPECT_NEAR(step[2], 0.0f, 1e-4f);
  h.move(at(4.25f, 1));
  const SbVec3f step2 = moved() - t0;
  EXPECT_NEAR(step2[0], 1.0f, 1e-4f);
  EXPECT_NEAR(step2[2], 1.0f, 1e-4f);
  h.release(at(4.25f, 1));
  EXPECT_EQ(h.action().getGrabber(), nullptr);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(activeSwitch(), SO_SWITCH_NONE);
  // The dragger's own translation is untouched: the object moves instead.
  EXPECT_EQ(dragger->translation.getValue(), SbVec3f(0, 0, 0));
}

TEST_F(ShadowDrag, ShiftAtTheStartWaitsThenFollowsOneAxis) {
  const glossel_manips_test::Modifiers s = glossel_manips_test::shift();
  h.press(at(3, 0), s);
  h.move(at(3.025f, -0.025f), s);  // 1 pixel each way: not adequate
  h.move(at(3.05f, -0.1f), s);     // 2 and 4 pixels: still not
  EXPECT_EQ(moved(), SbVec3f(0, 0, 0));
  h.move(at(3.2f, -1.0f), s);  // mostly along z: the z axis chosen
  const SbVec3f t = moved();
  EXPECT_NEAR(t[0], 0.0f, 1e-5f);
  EXPECT_NEAR(t[1], 0.0f, 1e-4f);
  EXPECT_LT(t[2], -0.5f);
  h.move(at(4.0f, -1.5f), s);  // later steps: still only z
  EXPECT_NEAR(moved()[0], 0.0f, 1e-5f);
  EXPECT_NEAR(moved()[2] - t[2], -0.5f, 1e-4f);
  h.release(at(4.0f, -1.5f), s);
  EXPECT_EQ(h.action().getGrabber(), nullptr);
}

TEST_F(ShadowDrag, ShiftPressedMidDragRestartsWithoutAJump) {
  const glossel_manips_test::Modifiers none, s = glossel_manips_test::shift();
  h.press(at(3, 0));
  h.move(at(3.5f, 0));
  const SbVec3f t0 = moved();
  EXPECT_EQ(starts, 1);
  h.key(SoKeyboardEvent::LEFT_SHIFT, true, at(3.5f, 0), s);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(h.action().getGrabber(), dragger);
  EXPECT_EQ(activeSwitch(), 0);
  EXPECT_EQ(moved(), t0);
  // Constrained afresh from here: small motions wait, then one axis.
  h.move(at(3.55f, 0.05f), s);
  EXPECT_EQ(moved(), t0);
  h.move(at(4.5f, 0.2f), s);  // mostly along x
  EXPECT_NEAR(moved()[0] - t0[0], 1.0f, 1e-4f);
  EXPECT_NEAR(moved()[2] - t0[2], 0.0f, 1e-5f);
  // Releasing Shift frees the motion again.
  h.key(SoKeyboardEvent::LEFT_SHIFT, false, at(4.5f, 0.2f), none);
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(starts, 3);
  const SbVec3f t1 = moved();
  h.move(at(5.0f, 1.2f));
  EXPECT_NEAR(moved()[0] - t1[0], 0.5f, 1e-4f);
  EXPECT_NEAR(moved()[2] - t1[2], 1.0f, 1e-4f);
  h.release(at(5.0f, 1.2f));
  EXPECT_EQ(h.action().getGrabber(), nullptr);
  EXPECT_EQ(finishes, 3);
  EXPECT_EQ(activeSwitch(), SO_SWITCH_NONE);
}

TEST_F(ShadowDrag, ShiftBeforeTheFirstMotionRestartsToo) {
  const glossel_manips_test::Modifiers s = glossel_manips_test::shift();
  h.press(at(3, 0));
  h.key(SoKeyboardEvent::RIGHT_SHIFT, true, at(3, 0), s);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(starts, 2);
  h.move(at(3.1f, -2.0f), s);
  EXPECT_NEAR(moved()[0], 0.0f, 1e-5f);
  EXPECT_LT(moved()[2], -1.0f);
  h.release(at(3.1f, -2.0f), s);
  EXPECT_EQ(h.action().getGrabber(), nullptr);
}

TEST_F(ShadowDrag, ControlChangesNothing) {
  h.press(at(3, 0));
  h.move(at(3.5f, 0));
  const SbVec3f t0 = moved();
  h.key(SoKeyboardEvent::LEFT_CONTROL, true, at(3.5f, 0), glossel_manips_test::ctrl());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(moved(), t0);
  h.move(at(4.5f, 1), glossel_manips_test::ctrl());
  EXPECT_NEAR(moved()[0] - t0[0], 1.0f, 1e-4f);
  EXPECT_NEAR(moved()[2] - t0[2], 1.0f, 1e-4f);
  h.release(at(4.5f, 1));
}

TEST_F(ShadowDrag, AClickWithoutMotionLeavesNoGrabber) {
  h.press(at(3, 0));
  h.release(at(3, 0));
  EXPECT_EQ(h.action().getGrabber(), nullptr);
  EXPECT_EQ(moved(), SbVec3f(0, 0, 0));
  EXPECT_EQ(activeSwitch(), SO_SWITCH_NONE);
  // A press beside the shadow does not grab.
  h.press(at(-3, 3));
  EXPECT_EQ(h.action().getGrabber(), nullptr);
  h.release(at(-3, 3));
}

TEST_F(ShadowDrag, ATransformPathEndingElsewhereMovesNothing) {
  SoTranslation *other = new SoTranslation;
  h.scene()->insertChild(other, 1);
  dragger->setPaths(pathTo(h.root(), {h.scene(), cube}), pathTo(h.root(), {h.scene(), other}));
  // The box now stands where the transform path puts it: without the
  // lift, its shadow on x -1..3.
  h.press(at(1.5f, 0));
  h.move(at(2.0f, 0));
  EXPECT_EQ(activeSwitch(), 0);
  h.move(at(3.0f, 1));
  EXPECT_EQ(activeSwitch(), 0);
  EXPECT_EQ(moved(), SbVec3f(0, 0, 0));
  EXPECT_EQ(other->translation.getValue(), SbVec3f(0, 0, 0));
  h.release(at(3.0f, 1));
  EXPECT_EQ(activeSwitch(), SO_SWITCH_NONE);
}

// ---- files and references ----

TEST_F(ShadowDraggerBasics, PathsGoThroughAFileAndReachTheShadow) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoTransform *xf = new SoTransform;
  SoCube *cube = new SoCube;
  SoShadowDragger *d = new SoShadowDragger;
  root->addChild(xf);
  root->addChild(cube);
  root->addChild(d);
  d->setPaths(pathTo(root, {cube}), pathTo(root, {xf}));
  SoOutput out;
  out.setBuffer(malloc(1024), 1024, realloc);
  SoWriteAction wa(&out);
  wa.apply(root);
  void *buf = nullptr;
  size_t size = 0;
  out.getBuffer(buf, size);
  const std::string text(static_cast<const char *>(buf), size);
  free(buf);
  EXPECT_EQ(d->pathToObjectField.getValue(), nullptr);
  EXPECT_EQ(d->pathToTransformField.getValue(), nullptr);
  EXPECT_NE(text.find("pathToObjectField"), std::string::npos) << text;
  // The shadow part goes along without its object or matrices.
  EXPECT_EQ(text.find("MatrixTransform"), std::string::npos) << text;
  EXPECT_EQ(text.find("DrawStyle"), std::string::npos) << text;
  root->unref();

  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator *read = SoDB::readAll(&in);
  ASSERT_NE(read, nullptr) << text;
  read->ref();
  SoSearchAction sa;
  sa.setType(SoShadowDragger::getClassTypeId());
  sa.apply(read);
  ASSERT_NE(sa.getPath(), nullptr);
  SoShadowDragger *r = static_cast<SoShadowDragger *>(sa.getPath()->getTail());
  EXPECT_EQ(r->pathToObjectField.getValue(), nullptr);
  EXPECT_EQ(r->pathToTransformField.getValue(), nullptr);
  ASSERT_NE(r->objectPath, nullptr);
  ASSERT_NE(r->transformPath, nullptr);
  EXPECT_TRUE(r->objectPath->getTail()->isOfType(SoCube::getClassTypeId()));
  EXPECT_TRUE(r->transformPath->getTail()->isOfType(SoTransform::getClassTypeId()));
  SoShadow *s = part<SoShadow>(r, "shadow");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->objectPath, r->objectPath);
  EXPECT_EQ(s->transformPath, r->transformPath);
  read->unref();
}

TEST_F(ShadowDraggerBasics, DestroyingADraggerGivesThePathNodesTheirCountsBack) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoTransform *xf = new SoTransform;
  SoCube *cube = new SoCube;
  root->addChild(xf);
  root->addChild(cube);
  const int r = root->getRefCount(), x = xf->getRefCount(), c = cube->getRefCount();
  SoShadowDragger *d = new SoShadowDragger;
  d->ref();
  d->setPaths(pathTo(root, {cube}), pathTo(root, {xf}));
  d->renderAsBox = FALSE;
  EXPECT_GT(cube->getRefCount(), c);
  d->unref();
  EXPECT_EQ(root->getRefCount(), r);
  EXPECT_EQ(xf->getRefCount(), x);
  EXPECT_EQ(cube->getRefCount(), c);
  root->unref();
}

TEST_F(ShadowDraggerBasics, DisconnectedTheShadowHasNoPaths) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoCube *cube = new SoCube;
  root->addChild(cube);
  SoShadowDragger *d = new SoShadowDragger;
  d->ref();
  d->setPaths(pathTo(root, {cube}), NULL);
  SoShadow *s = part<SoShadow>(d, "shadow");
  EXPECT_NE(s->objectPath, nullptr);
  EXPECT_EQ(d->setUpConnections(FALSE, FALSE), TRUE);
  EXPECT_EQ(s->objectPath, nullptr);
  d->lightDir = SbVec3f(1, -1, 0);
  EXPECT_EQ(s->lightDir.getValue(), SbVec3f(0, -1, 0));
  EXPECT_EQ(d->setUpConnections(TRUE, FALSE), FALSE);
  EXPECT_EQ(s->objectPath, d->objectPath);
  EXPECT_EQ(s->lightDir.getValue(), SbVec3f(1, -1, 0));
  d->unref();
  root->unref();
}

}  // namespace
