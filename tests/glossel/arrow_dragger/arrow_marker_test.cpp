// The arrow marker: a new marker, following its object, the shared
// dragger (note anchor, re-attaching on release, two markers, a destroyed
// selected marker), old files and attached markers in scene files.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdlib>
#include <string>

#include "arrow_dragger_support.hpp"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowMarker.h"
#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNoteList.h"
#include "tests/support/scene_text.hpp"

using namespace arrow_dragger_test;

namespace {

void countCB(void *data, SoDragger *) { ++*static_cast<int *>(data); }

NkArrow *arrowOf(NkArrowMarker *m) { return partOf<NkArrow>(m, "arrow"); }
NkArrowDragger *sharedDragger(NkArrowMarker *m) {
  return static_cast<NkArrowDragger *>(m->getDragger());
}

// Scene: objects { a { xf, sphere r 1 at (4, 0, 0) }, b { xf, cube 2 at
// (-4, 0, 0) } }, then the marker, seen from (0, 2, 20).  Edit mode 2, so
// that presses reach the dragger.
class MarkerScene : public ::testing::Test {
protected:
  void SetUp() override {
    initAll();
    NkCommon::editMode = 2;
    harness_ = new SceneHarness(SceneHarness::PERSPECTIVE);
    harness_->placeCamera(SbVec3f(0.0f, 2.0f, 20.0f), SbRotation::identity());
    objects_ = new SoSeparator;
    a_ = object(SbVec3f(4, 0, 0), new SoSphere, &xfA_);
    b_ = object(SbVec3f(-4, 0, 0), new SoCube, &xfB_);
    harness_->scene()->addChild(objects_);
    marker_ = new NkArrowMarker;
    harness_->scene()->addChild(marker_);
  }
  void TearDown() override {
    // Leave the shared dragger as a new marker finds it.
    marker_->deselect();
    sharedDragger(marker_)->clearTargetNodes();
    delete harness_;
    NkCommon::editMode = 1;
  }

  SoSeparator *object(const SbVec3f &at, SoNode *shape, SoTransform **xf) {
    SoSeparator *sep = new SoSeparator;
    *xf = new SoTransform;
    (*xf)->translation.setValue(at);
    sep->addChild(*xf);
    sep->addChild(shape);
    objects_->addChild(sep);
    return sep;
  }
  // A path from node down to its shape (child 1).
  SoPath *pathFrom(SoSeparator *sep) {
    SoPath *p = new SoPath(sep);
    p->append(1);
    return p;
  }
  // The marker attached to the shape under object.
  void attachTo(SoSeparator *object) {
    SoPath *path = pathFrom(object);
    path->ref();
    marker_->setPathToObject(path);
    path->unref();
  }
  // The arrow's frame in world space.
  SbMatrix arrowMatrix(NkArrowMarker *m) {
    const SbBool kids = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    SoSearchAction search;
    search.setNode(arrowOf(m));
    search.apply(harness_->root());
    SoBaseKit::setSearchingChildren(kids);
    SoGetMatrixAction ma(harness_->viewport());
    if (search.getPath()) ma.apply(search.getPath());
    return ma.getMatrix();
  }
  SbVec2s px(const SbVec3f &w) { return harness_->pixelOf(w); }

  SceneHarness *harness_ = nullptr;
  SoSeparator *objects_ = nullptr;
  SoSeparator *a_ = nullptr, *b_ = nullptr;
  SoTransform *xfA_ = nullptr, *xfB_ = nullptr;
  NkArrowMarker *marker_ = nullptr;
};

TEST_F(MarkerScene, NewMarkerHasARedArrowAnchoredAtItsEnd) {
  EXPECT_EQ(SoType::fromName("NkArrowMarker"), NkArrowMarker::getClassTypeId());
  EXPECT_EQ(NkArrowMarker::getClassTypeId().getParent(), NkMarker::getClassTypeId());
  EXPECT_EQ(glossel_manips_test::nodeTypesNamed("NkArrowMarker"), 1);
  NkArrowMarker::initClass();
  EXPECT_EQ(glossel_manips_test::nodeTypesNamed("NkArrowMarker"), 1);
  EXPECT_EQ(partOf<SoMaterial>(marker_, "material")->diffuseColor[0], SbColor(1, 0, 0));
  EXPECT_EQ(*marker_->getDefaultColor(), SbColor(1, 0, 0));
  EXPECT_FLOAT_EQ(arrowOf(marker_)->length.getValue(), 4.0f);
  EXPECT_EQ(marker_->getArrowType(), 0);
  EXPECT_EQ(partOf<NkNoteList>(marker_, "notes")->anchorPoint, SbVec3f(0, 4, 0));
  EXPECT_EQ(marker_->objectPathField.getValue(), nullptr);
  EXPECT_EQ(partOf<SoNode>(marker_, "localTransform"), nullptr);
  EXPECT_EQ(partOf<SoNode>(marker_, "dragger"), nullptr);
  EXPECT_EQ(marker_->getUndoWeight(), 1384 + 1028);
  EXPECT_EQ(marker_->getDragger(), marker_->getDragger());
}

TEST_F(MarkerScene, PartsStandInTheirOrderAndPlaces) {
  for (const char *part : {"localTransform", "antiScale", "objectTransform", "draggerTransform"})
    ASSERT_NE(marker_->getPart(part, TRUE), nullptr) << part;
  marker_->select();  // the dragger part
  SoSeparator *top = partOf<SoSeparator>(marker_, "topSeparator");
  ASSERT_NE(top, nullptr);
  const char *order[] = {"material",        "localTransform", "antiScale",
                         "objectTransform", "dragger",        "draggerTransform",
                         "geomSeparator",   "notes"};
  int last = -1;
  for (const char *part : order) {
    const int at = top->findChild(partOf<SoNode>(marker_, part));
    EXPECT_GT(at, last) << part;
    last = at;
  }
  SoSeparator *geom = partOf<SoSeparator>(marker_, "geomSeparator");
  ASSERT_NE(geom, nullptr);
  EXPECT_EQ(geom->getChild(geom->getNumChildren() - 1), arrowOf(marker_));
}

TEST_F(MarkerScene, AppendObjectPathGrowsOrStartsThePath) {
  EXPECT_FALSE(marker_->isAttachedToNode(objects_));
  marker_->appendObjectPath(objects_);
  EXPECT_TRUE(marker_->isAttachedToNode(objects_));
  marker_->appendObjectPath(a_);
  EXPECT_TRUE(marker_->isAttachedToNode(a_));
  EXPECT_FALSE(marker_->isAttachedToNode(b_));
}

TEST_F(MarkerScene, StretchingThroughTheDraggerMovesTheAnchor) {
  marker_->select();
  NkArrowDragger *d = sharedDragger(marker_);
  EXPECT_EQ(partOf<SoNode>(marker_, "dragger"), d);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 2.75f, 0))));
  harness_->move(px(SbVec3f(0, 4.25f, 0)));
  const float length = arrowOf(marker_)->length.getValue();
  EXPECT_GT(length, 5.0f);
  EXPECT_FLOAT_EQ(length, d->arrowLength.getValue());
  EXPECT_EQ(partOf<NkNoteList>(marker_, "notes")->anchorPoint, SbVec3f(0, length, 0));
  harness_->release(px(SbVec3f(0, 4.25f, 0)));
  marker_->deselect();
  EXPECT_EQ(partOf<SoNode>(marker_, "dragger"), nullptr);
  // The arrow keeps its length once the dragger is gone.
  d->arrowLength.setValue(9.0f);
  EXPECT_FLOAT_EQ(arrowOf(marker_)->length.getValue(), length);
}

TEST_F(MarkerScene, FollowsItsObjectUntilDetached) {
  SoTransform *t = marker_->getDraggerTransform();
  t->translation.setValue(1, 0.5f, 0);
  t->rotation.setValue(SbVec3f(0, 0, 1), 0.5f);
  t->scaleFactor.setValue(1.5f, 1.5f, 1.5f);
  const SbMatrix before = arrowMatrix(marker_);
  attachTo(a_);
  EXPECT_TRUE(arrowMatrix(marker_).equals(before, 1e-5f));
  EXPECT_TRUE(marker_->isAttachedToNode(a_));
  EXPECT_FALSE(marker_->isAttachedToNode(b_));
  // The object turns and moves: the arrow takes the same motion.
  SbMatrix m0;
  m0.setTranslate(SbVec3f(4, 0, 0));
  xfA_->rotation.setValue(SbVec3f(0, 1, 0), 1.0f);
  xfA_->translation.setValue(4, 2, -1);
  SbMatrix m1;
  m1.setTransform(SbVec3f(4, 2, -1), SbRotation(SbVec3f(0, 1, 0), 1.0f), SbVec3f(1, 1, 1));
  SbMatrix expected = before;
  expected.multRight(m0.inverse());
  expected.multRight(m1);
  EXPECT_TRUE(arrowMatrix(marker_).equals(expected, 1e-4f));
  // Detached: it stays where it is and stops following.
  marker_->setPathToObject(nullptr);
  EXPECT_FALSE(marker_->isAttachedToNode(a_));
  EXPECT_TRUE(arrowMatrix(marker_).equals(expected, 1e-4f));
  xfA_->translation.setValue(0, 0, 0);
  EXPECT_TRUE(arrowMatrix(marker_).equals(expected, 1e-4f));
}

TEST_F(MarkerScene, ReleaseOverAnotherObjectReattaches) {
  attachTo(a_);
  marker_->select();
  NkArrowDragger *d = sharedDragger(marker_);
  d->addTargetNode(objects_);
  // Grab the cone at the tip, drop it on the cube's front face.
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.6f, 0))));
  EXPECT_EQ(switchOf(d, "translatorSwitch"), 1);
  harness_->move(px(SbVec3f(-4, 0.2f, 1)));
  harness_->release(px(SbVec3f(-4, 0.2f, 1)));
  EXPECT_TRUE(marker_->isAttachedToNode(b_));
  EXPECT_FALSE(marker_->isAttachedToNode(a_));
  SbVec3f tip;
  arrowMatrix(marker_).multVecMatrix(SbVec3f(0, 0, 0), tip);
  EXPECT_NEAR(tip[2], 1.0f, 1e-3f);
  SbVec3f up;
  arrowMatrix(marker_).multDirMatrix(SbVec3f(0, 1, 0), up);
  up.normalize();
  EXPECT_TRUE(up.equals(SbVec3f(0, 0, 1), 1e-3f));
  // Following the cube now.
  xfB_->translation.setValue(-4, 1, 0);
  SbVec3f moved;
  arrowMatrix(marker_).multVecMatrix(SbVec3f(0, 0, 0), moved);
  EXPECT_TRUE(moved.equals(tip + SbVec3f(0, 1, 0), 1e-3f));
}

TEST_F(MarkerScene, ReleaseOverTheSameObjectChangesNothing) {
  attachTo(b_);
  marker_->select();
  NkArrowDragger *d = sharedDragger(marker_);
  d->addTargetNode(objects_);
  // setPathToObject would take the object transform part away.
  ASSERT_NE(partOf<SoNode>(marker_, "objectTransform"), nullptr);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 0.6f, 0))));
  harness_->move(px(SbVec3f(-4, 0.2f, 1)));
  harness_->release(px(SbVec3f(-4, 0.2f, 1)));
  ASSERT_NE(d->getAttachedPath(), nullptr);
  EXPECT_EQ(d->getAttachedPath()->getHead(), b_);
  EXPECT_TRUE(marker_->isAttachedToNode(b_));
  EXPECT_NE(partOf<SoNode>(marker_, "objectTransform"), nullptr);
}

TEST_F(MarkerScene, TwoMarkersShareOneDraggerAndItsType) {
  NkArrowMarker *other = new NkArrowMarker;
  harness_->scene()->addChild(other);
  EXPECT_EQ(other->getDragger(), marker_->getDragger());
  marker_->select();
  other->setArrowType(2);
  EXPECT_EQ(other->getArrowType(), 2);
  EXPECT_EQ(marker_->getArrowType(), 0);
  EXPECT_EQ(sharedDragger(marker_)->getArrowType(), 2);
  EXPECT_EQ(partOf<SoNode>(marker_, "dragger"), marker_->getDragger());
  EXPECT_EQ(partOf<SoNode>(other, "dragger"), nullptr);
  // Selecting the solid arrow's marker again brings the dragger back to it.
  marker_->deselect();
  marker_->select();
  EXPECT_EQ(sharedDragger(marker_)->getArrowType(), 0);
}

TEST_F(MarkerScene, DestroyedSelectedMarkerIsNotCalledByTheSharedDragger) {
  NkArrowMarker *doomed = new NkArrowMarker;
  harness_->scene()->addChild(doomed);
  doomed->select();
  NkArrowDragger *d = sharedDragger(doomed);
  EXPECT_EQ(partOf<SoNode>(doomed, "dragger"), d);
  harness_->scene()->removeChild(doomed);  // the last reference
  marker_->select();
  int changes = 0;
  d->addValueChangedCallback(countCB, &changes);
  ASSERT_TRUE(harness_->press(px(SbVec3f(0, 2.75f, 0))));
  harness_->move(px(SbVec3f(0, 3.75f, 0)));
  harness_->release(px(SbVec3f(0, 3.75f, 0)));
  EXPECT_GE(changes, 1);
  EXPECT_EQ(partOf<NkNoteList>(marker_, "notes")->anchorPoint,
            SbVec3f(0, arrowOf(marker_)->length.getValue(), 0));
  d->removeValueChangedCallback(countCB, &changes);
}

std::string written(SoNode *node) { return suite_test::writtenScene(node); }
SoSeparator *readScene(const std::string &text) { return suite_test::readSceneText(text); }

TEST(ArrowMarkerFile, OldPlacementPartsFoldIntoTheDraggerTransform) {
  initAll();
  SoSeparator *root = readScene(
      "#Inventor V2.1 ascii\n"
      "NkArrowMarker {\n"
      "  localTransform Transform { translation 1 2 3 }\n"
      "  antiScale Transform { scaleFactor 2 2 2 }\n"
      "}\n");
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_TRUE(root->getChild(0)->isOfType(NkArrowMarker::getClassTypeId()));
  NkArrowMarker *m = static_cast<NkArrowMarker *>(root->getChild(0));
  EXPECT_EQ(partOf<SoNode>(m, "localTransform"), nullptr);
  EXPECT_EQ(partOf<SoNode>(m, "antiScale"), nullptr);
  SoTransform *t = partOf<SoTransform>(m, "draggerTransform");
  ASSERT_NE(t, nullptr);
  // The arrow was scaled by antiScale, then moved by localTransform.
  EXPECT_TRUE(t->translation.getValue().equals(SbVec3f(1, 2, 3), 1e-5f));
  EXPECT_TRUE(t->scaleFactor.getValue().equals(SbVec3f(2, 2, 2), 1e-5f));
  EXPECT_EQ(partOf<NkNoteList>(m, "notes")->anchorPoint, SbVec3f(0, 4, 0));
  root->unref();
}

TEST(ArrowMarkerFile, AttachedMarkerIsWrittenAndReadAttached) {
  initAll();
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoSeparator *objects = new SoSeparator;
  SoSeparator *object = new SoSeparator;
  object->setName("theObject");
  SoTransform *xf = new SoTransform;
  xf->translation.setValue(2, 0, 0);
  object->addChild(xf);
  object->addChild(new SoCube);
  objects->addChild(object);
  root->addChild(objects);
  NkArrowMarker *m = new NkArrowMarker;
  root->addChild(m);
  SoPath *path = new SoPath(objects);
  path->ref();
  path->append(object);
  path->append(1);
  m->setPathToObject(path);
  path->unref();
  const std::string text = written(root);
  EXPECT_EQ(m->objectPathField.getValue(), nullptr);
  EXPECT_NE(text.find("objectPathField"), std::string::npos) << text;
  // A second write is the same: the field is back to its default.
  EXPECT_EQ(written(root), text);

  SoSeparator *back = readScene(text);
  ASSERT_NE(back, nullptr);
  back->ref();
  // The one root read is handed back as it is.
  SoSeparator *top = back;
  ASSERT_EQ(top->getNumChildren(), 2);
  ASSERT_TRUE(top->getChild(1)->isOfType(NkArrowMarker::getClassTypeId()));
  NkArrowMarker *read = static_cast<NkArrowMarker *>(top->getChild(1));
  SoNode *readObject = static_cast<SoSeparator *>(top->getChild(0))->getChild(0);
  EXPECT_EQ(readObject->getName(), SbName("theObject"));
  EXPECT_TRUE(read->isAttachedToNode(readObject)) << text;
  EXPECT_FALSE(read->isAttachedToNode(object));
  EXPECT_EQ(read->objectPathField.getValue(), nullptr);
  // And it follows the object read with it.
  SoTransform *readXf = static_cast<SoTransform *>(static_cast<SoSeparator *>(readObject)->getChild(0));
  readXf->translation.setValue(2, 3, 0);
  SoTransform *motion = partOf<SoTransform>(read, "objectTransform");
  ASSERT_NE(motion, nullptr);
  EXPECT_TRUE(motion->translation.getValue().equals(SbVec3f(0, 3, 0), 1e-5f));
  back->unref();
  root->unref();
}

}  // namespace
