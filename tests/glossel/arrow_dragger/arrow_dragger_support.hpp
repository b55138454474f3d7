// Shared pieces of the arrow dragger tests: registration, part access,
// world bounding boxes of a handle, and a fixture with a dragger in the
// harness scene seen from a perspective camera at (0, 2, 20).
#ifndef TESTS_GLOSSEL_ARROW_DRAGGER_ARROW_DRAGGER_SUPPORT_HPP
#define TESTS_GLOSSEL_ARROW_DRAGGER_ARROW_DRAGGER_SUPPORT_HPP

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoSwitch.h>
#include <gtest/gtest.h>

#include <cmath>

#include "glossel/notes/NkArrowDragger.h"
#include "glossel/notes/NkInit.h"
#include "scene_harness.hpp"

namespace arrow_dragger_test {

using glossel_manips_test::Modifiers;
using glossel_manips_test::SceneHarness;

inline void initAll() {
  glossel_manips_test::initScene();
  NkInit::initClasses();
}

template <class T>
T *partOf(SoBaseKit *kit, const char *name) {
  SoField *f = kit->getField(name);
  if (!f || !f->isOfType(SoSFNode::getClassTypeId())) return nullptr;
  return static_cast<T *>(static_cast<SoSFNode *>(f)->getValue());
}

inline int switchOf(SoBaseKit *kit, const char *name) {
  SoSwitch *s = partOf<SoSwitch>(kit, name);
  return s ? s->whichChild.getValue() : -99;
}

// The world box of node as it is drawn under root (the first path to it,
// hidden switch children included).
inline SbBox3f worldBox(SoNode *root, SoNode *node, const SbViewportRegion &vp) {
  const SbBool kids = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setNode(node);
  search.setSearchingAll(TRUE);
  search.apply(root);
  SoBaseKit::setSearchingChildren(kids);
  SbBox3f box;
  if (search.getPath() == nullptr) return box;
  SoGetBoundingBoxAction bb(vp);
  bb.apply(search.getPath());
  return bb.getBoundingBox();
}

inline SbVec3f rotated(const SbRotation &r, const SbVec3f &v) {
  SbVec3f out;
  r.multVec(v, out);
  return out;
}

class DraggerScene : public ::testing::Test {
protected:
  void SetUp() override {
    initAll();
    harness_ = new SceneHarness(SceneHarness::PERSPECTIVE);
    harness_->placeCamera(SbVec3f(0.0f, 2.0f, 20.0f), SbRotation::identity());
    dragger_ = new NkArrowDragger;
    harness_->scene()->addChild(dragger_);
  }
  void TearDown() override { delete harness_; }

  SbBox3f boxOf(SoNode *node) { return worldBox(harness_->root(), node, harness_->viewport()); }
  SbVec2s px(const SbVec3f &world) { return harness_->pixelOf(world); }

  SceneHarness *harness_ = nullptr;
  NkArrowDragger *dragger_ = nullptr;
};

}  // namespace arrow_dragger_test

#endif
