// NkBulletMarker without a display: its colour, the shared geometry and
// dragger, the dragger's two-way ties with draggerTransform (by a drag
// through events and from the application), the folding of an old
// localTransform, the note anchor and the weight.  The camera is the
// marker tests' one: orthographic, height 4 at (0, 0, 5) over 200 by 200
// pixels, so the origin is pixel (100, 100) and a pixel 0.02 units.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "glossel/manips/SoScreenCompoundDragger.h"
#include "glossel/notes/NkBulletMarker.h"
#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNoteList.h"
#include "tests/support/scene_text.hpp"

namespace {

void expectColor(const SbColor &c, float r, float g, float b) {
  EXPECT_NEAR(c[0], r, 1e-6);
  EXPECT_NEAR(c[1], g, 1e-6);
  EXPECT_NEAR(c[2], b, 1e-6);
}

void expectVec(const SbVec3f &v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v[0], x, tol);
  EXPECT_NEAR(v[1], y, tol);
  EXPECT_NEAR(v[2], z, tol);
}

SoSeparator *readScene(const std::string &text) {
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator *root = SoDB::readAll(&in);
  if (root != nullptr) root->ref();
  return root;
}

std::string written(SoNode *node) { return suite_test::writtenScene(node); }

class Bullets : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    NkBulletMarker::initClass();
  }
  void SetUp() override {
    oldMode_ = NkCommon::editMode;
    bullet_ = new NkBulletMarker;
    bullet_->ref();
  }
  void TearDown() override {
    bullet_->unref();
    NkCommon::editMode = oldMode_;
  }
  NkBulletMarker *bullet_ = nullptr;
  int oldMode_ = 1;
};

TEST_F(Bullets, ClassAndParts) {
  EXPECT_EQ(SoType::fromName("NkBulletMarker"), NkBulletMarker::getClassTypeId());
  EXPECT_EQ(NkBulletMarker::getClassTypeId().getParent(), NkMarker::getClassTypeId());
  // Registering the bullet registers the rest of the annotation classes.
  EXPECT_FALSE(SoType::fromName("NkNoteList").isBad());
  const SoNodekitCatalog *c = NkBulletMarker::getClassNodekitCatalog();
  for (const char *name : {"localTransform", "dragger", "draggerTransform"}) {
    const int i = c->getPartNumber(name);
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(c->getParentName(i), SbName("topSeparator")) << name;
    EXPECT_TRUE(c->isPublic(i)) << name;
    EXPECT_TRUE(c->isNullByDefault(i)) << name;
  }
  EXPECT_EQ(c->getDefaultType(c->getPartNumber("dragger")),
            SoScreenCompoundDragger::getClassTypeId());
  const int b = c->getPartNumber("bullet");
  EXPECT_EQ(c->getParentName(b), SbName("geomSeparator"));
  // The order under topSeparator: material, the three, geomSeparator.
  EXPECT_EQ(c->getRightSiblingName(c->getPartNumber("material")), SbName("localTransform"));
  EXPECT_EQ(c->getRightSiblingName(c->getPartNumber("localTransform")), SbName("dragger"));
  EXPECT_EQ(c->getRightSiblingName(c->getPartNumber("dragger")), SbName("draggerTransform"));
  EXPECT_EQ(c->getRightSiblingName(c->getPartNumber("draggerTransform")),
            SbName("geomSeparator"));
}

TEST_F(Bullets, ANewBulletIsCyan) {
  expectColor(NkBulletMarker::defaultColor, 0, 1, 1);
  EXPECT_EQ(bullet_->getDefaultColor(), &NkBulletMarker::defaultColor);
  auto *m = static_cast<SoMaterial *>(bullet_->getPart("material", FALSE));
  ASSERT_NE(m, nullptr);
  expectColor(m->diffuseColor[0], 0, 0.6f, 0.6f);
  expectColor(m->ambientColor[0], 0, 0.5f, 0.5f);
}

TEST_F(Bullets, AllBulletsShareOneOctahedron) {
  auto *other = new NkBulletMarker;
  other->ref();
  ASSERT_NE(NkBulletMarker::bulletGeom, nullptr);
  EXPECT_EQ(bullet_->getPart("bullet", FALSE), NkBulletMarker::bulletGeom);
  EXPECT_EQ(other->getPart("bullet", FALSE), NkBulletMarker::bulletGeom);
  other->unref();
  // The octahedron's corners lie at distance 1 on each axis.
  SoGetBoundingBoxAction bb(SbViewportRegion(100, 100));
  bb.apply(NkBulletMarker::bulletGeom);
  const SbBox3f box = bb.getBoundingBox();
  expectVec(box.getMin(), -1, -1, -1);
  expectVec(box.getMax(), 1, 1, 1);
  EXPECT_EQ(std::strlen(NkBulletMarker::geomBuffer), 428u);
  // The shared geometry is a default: files do not carry it.
  EXPECT_EQ(written(bullet_).find("Coordinate3"), std::string::npos);
}

TEST_F(Bullets, AFilesOwnBulletStays) {
  SoSeparator *root =
      readScene("#Inventor V2.1 ascii\nNkBulletMarker { bullet Separator { Cube { } } }\n");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->getNumChildren(), 1);
  auto *read = static_cast<NkBulletMarker *>(root->getChild(0));
  auto *own = static_cast<SoSeparator *>(read->getPart("bullet", FALSE));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, NkBulletMarker::bulletGeom);
  ASSERT_EQ(own->getNumChildren(), 1);
  EXPECT_TRUE(own->getChild(0)->isOfType(SoCube::getClassTypeId()));
  root->unref();
}

TEST_F(Bullets, OneDraggerForAllGoesToTheSelectedOne) {
  auto *other = new NkBulletMarker;
  other->ref();
  SoDragger *d = bullet_->getDragger();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(other->getDragger(), d);
  EXPECT_EQ(d, NkBulletMarker::bulletDragger);
  EXPECT_EQ(bullet_->getPart("dragger", FALSE), nullptr);
  bullet_->select();
  EXPECT_EQ(bullet_->getPart("dragger", FALSE), d);
  EXPECT_EQ(other->getPart("dragger", FALSE), nullptr);
  bullet_->deselect();
  EXPECT_EQ(bullet_->getPart("dragger", FALSE), nullptr);
  other->unref();
  EXPECT_GE(d->getRefCount(), 1);  // kept for the next selection
}

TEST_F(Bullets, TheDraggerAndDraggerTransformFollowEachOther) {
  SoTransform *t = bullet_->getDraggerTransform();
  EXPECT_EQ(bullet_->getPart("draggerTransform", FALSE), t);
  t->translation.setValue(1, 2, 3);
  t->scaleFactor.setValue(2, 2, 2);
  bullet_->select();
  auto *d = static_cast<SoScreenCompoundDragger *>(bullet_->getDragger());
  // Attaching starts the dragger where the bullet stands.
  expectVec(d->translation.getValue(), 1, 2, 3);
  expectVec(d->scaleFactor.getValue(), 2, 2, 2);
  // The application moves the bullet: the dragger follows.
  t->translation.setValue(-1, 0, 4);
  expectVec(d->translation.getValue(), -1, 0, 4);
  // The dragger moves: the bullet follows.
  SbMatrix motion;
  motion.setTransform(SbVec3f(0.5f, 0.25f, 0), SbRotation::identity(), SbVec3f(3, 3, 3));
  d->setMotionMatrix(motion);
  expectVec(t->translation.getValue(), 0.5f, 0.25f, 0);
  expectVec(t->scaleFactor.getValue(), 3, 3, 3);
  // Detached, each keeps its values and goes its own way.
  bullet_->deselect();
  t->translation.setValue(7, 7, 7);
  expectVec(d->translation.getValue(), 0.5f, 0.25f, 0);
  d->translation.setValue(0, 0, 0);
  expectVec(t->translation.getValue(), 7, 7, 7);
}

TEST_F(Bullets, DraggingTheSelectedBulletMovesItsDraggerTransform) {
  NkCommon::editMode = 2;  // the parts get presses and motion
  SoSeparator *root = new SoSeparator;
  root->ref();
  auto *camera = new SoOrthographicCamera;
  camera->position.setValue(0, 0, 5);
  camera->height = 4;
  camera->nearDistance = 1;
  camera->farDistance = 10;
  root->addChild(camera);
  root->addChild(bullet_);
  bullet_->select();
  const SbViewportRegion region(200, 200);
  auto send = [&](SoEvent &ev, short x, short y) {
    ev.setPosition(SbVec2s(x, y));
    SoHandleEventAction ha(region);
    ha.setEvent(&ev);
    ha.apply(root);
  };
  SoMouseButtonEvent press;
  press.setButton(SoMouseButtonEvent::BUTTON1);
  press.setState(SoButtonEvent::DOWN);
  // 20 pixels right of the centre the translator's octahedron is the
  // nearest (the scaler's cubes hold the centre and the corners).
  send(press, 120, 100);
  SoLocation2Event move;
  send(move, 145, 100);
  send(move, 170, 100);
  SoMouseButtonEvent up;
  up.setButton(SoMouseButtonEvent::BUTTON1);
  up.setState(SoButtonEvent::UP);
  send(up, 170, 100);
  // Fifty pixels to the right: one unit along x in the screen plane.
  const SbVec3f moved = bullet_->getDraggerTransform()->translation.getValue();
  expectVec(moved, 1, 0, 0, 1e-3f);
  bullet_->deselect();
  root->unref();
}

TEST_F(Bullets, AnOldLocalTransformIsFoldedIntoDraggerTransform) {
  SoSeparator *root = readScene(
      "#Inventor V2.1 ascii\n"
      "NkBulletMarker {\n"
      "  localTransform Transform { translation 1 0 0 }\n"
      "  draggerTransform Transform { scaleFactor 2 2 2 }\n"
      "}\n"
      "NkBulletMarker { localTransform Transform { } }\n");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->getNumChildren(), 2);
  auto *old = static_cast<NkBulletMarker *>(root->getChild(0));
  EXPECT_EQ(old->getPart("localTransform", FALSE), nullptr);
  // The bullet stays where the old file put it: its centre at (1, 0, 0),
  // its corners two units from there.
  SoGetBoundingBoxAction whole(SbViewportRegion(100, 100));
  auto *probe = new SoSeparator;
  probe->ref();
  probe->addChild(old->getPart("draggerTransform", FALSE));
  probe->addChild(NkBulletMarker::bulletGeom);
  whole.apply(probe);
  expectVec(whole.getBoundingBox().getMin(), -1, -2, -2);
  expectVec(whole.getBoundingBox().getMax(), 3, 2, 2);
  probe->unref();
  // An identity localTransform is dropped and folds nothing.
  auto *plain = static_cast<NkBulletMarker *>(root->getChild(1));
  EXPECT_EQ(plain->getPart("localTransform", FALSE), nullptr);
  root->unref();
}

TEST_F(Bullets, AnchorAndWeight) {
  auto *list = static_cast<NkNoteList *>(bullet_->getPart("notes", FALSE));
  expectVec(list->anchorPoint, 0, 0, 0);
  EXPECT_FLOAT_EQ(list->towardViewer, 0.0f);
  EXPECT_FLOAT_EQ(list->sideways, 1.2f);
  EXPECT_EQ(bullet_->getUndoWeight(), 1196 + 188 + 548);
}

}  // namespace
