// The headless scene harness of the dragger tests (see scene_harness.hpp).
#include "scene_harness.hpp"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <cmath>
#include <cstdlib>

#include "glossel/manips/manips.h"

// Coin keeps the data of SoDB::init and of every class registration (the
// realTime field, type and catalogue tables) until the process ends; the
// leak checker of the sanitizer build is told so.
extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

namespace glossel_manips_test {

void initScene() {
  static bool done = false;
  if (done) return;
  done = true;
  unsetenv("SO_DRAGGER_DIR");
  SoDB::init();
  SoInteraction::init();
  SoHideManip::initClass();
  SoGraphPaper::initClass();
  SoGestureDragger::initClass();
  SoHideableTransformManip::initClass();
  SoShadowDragger::initClass();
  // As the annotation classes register it: the compound dragger first,
  // which registers the screen-plane dragger.
  SoScreenCompoundDragger::initClass();
}

SceneHarness::SceneHarness(CameraKind kind, short width, short height)
    : viewport_(width, height), action_(viewport_) {
  initScene();
  root_ = new SoSeparator;
  root_->ref();
  if (kind == PERSPECTIVE) {
    SoPerspectiveCamera *c = new SoPerspectiveCamera;
    c->heightAngle.setValue(static_cast<float>(M_PI / 4.0));
    camera_ = c;
  } else {
    SoOrthographicCamera *c = new SoOrthographicCamera;
    c->height.setValue(10.0f);
    camera_ = c;
  }
  camera_->position.setValue(0.0f, 0.0f, 10.0f);
  camera_->orientation.setValue(SbRotation::identity());
  camera_->nearDistance.setValue(1.0f);
  camera_->farDistance.setValue(100.0f);
  camera_->focalDistance.setValue(10.0f);
  camera_->aspectRatio.setValue(static_cast<float>(width) / static_cast<float>(height));
  camera_->viewportMapping.setValue(SoCamera::LEAVE_ALONE);
  root_->addChild(camera_);
  scene_ = new SoSeparator;
  root_->addChild(scene_);
}

SceneHarness::~SceneHarness() {
  if (picked_) picked_->unref();
  root_->unref();
}

SbViewVolume SceneHarness::viewVolume() const {
  return camera_->getViewVolume(viewport_.getViewportAspectRatio());
}

void SceneHarness::setViewport(const SbViewportRegion &region) {
  viewport_ = region;
  action_.setViewportRegion(region);
}

void SceneHarness::placeCamera(const SbVec3f &position, const SbRotation &orientation) {
  camera_->position.setValue(position);
  camera_->orientation.setValue(orientation);
}

void SceneHarness::lookDown() {
  placeCamera(SbVec3f(0.0f, 10.0f, 0.0f),
              SbRotation(SbVec3f(1.0f, 0.0f, 0.0f), static_cast<float>(-M_PI / 2.0)));
}

SbVec2f SceneHarness::project(const SbVec3f &world) const {
  SbVec3f screen;  // 0 to 1 across the viewport
  viewVolume().projectToScreen(world, screen);
  const SbVec2s size = viewport_.getViewportSizePixels();
  return SbVec2f(screen[0] * static_cast<float>(size[0]), screen[1] * static_cast<float>(size[1]));
}

SbVec2s SceneHarness::pixelOf(const SbVec3f &world) const {
  const SbVec2f p = project(world);
  return SbVec2s(static_cast<short>(std::lround(p[0])), static_cast<short>(std::lround(p[1])));
}

bool SceneHarness::send(SoEvent &event, SbVec2s pos, Modifiers m) {
  event.setPosition(pos);
  event.setTime(SbTime(time_));
  time_ += 0.05;
  event.setShiftDown(m.shift);
  event.setCtrlDown(m.ctrl);
  event.setAltDown(m.alt);
  action_.setEvent(&event);
  action_.apply(root_);
  return action_.isHandled() != FALSE;
}

bool SceneHarness::press(SbVec2s pos, Modifiers m, SoMouseButtonEvent::Button button) {
  SoMouseButtonEvent e;
  e.setButton(button);
  e.setState(SoButtonEvent::DOWN);
  return send(e, pos, m);
}

bool SceneHarness::release(SbVec2s pos, Modifiers m, SoMouseButtonEvent::Button button) {
  SoMouseButtonEvent e;
  e.setButton(button);
  e.setState(SoButtonEvent::UP);
  return send(e, pos, m);
}

bool SceneHarness::move(SbVec2s pos, Modifiers m) {
  SoLocation2Event e;
  return send(e, pos, m);
}

bool SceneHarness::key(SoKeyboardEvent::Key k, bool down, SbVec2s pos, Modifiers m) {
  SoKeyboardEvent e;
  e.setKey(k);
  e.setState(down ? SoButtonEvent::DOWN : SoButtonEvent::UP);
  return send(e, pos, m);
}

SoPath *SceneHarness::pick(SbVec2s pos) {
  if (picked_) {
    picked_->unref();
    picked_ = nullptr;
  }
  SoRayPickAction rp(viewport_);
  rp.setPoint(pos);
  rp.apply(root_);
  const SoPickedPoint *pp = rp.getPickedPoint();
  if (!pp) return nullptr;
  picked_ = pp->getPath()->copy();
  picked_->ref();
  return picked_;
}

}  // namespace glossel_manips_test
