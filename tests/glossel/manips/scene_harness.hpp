// Headless scene harness of the dragger tests: Coin and the classes under
// test registered once, a scene with a fixed camera and viewport,
// synthetic mouse and keyboard events through SoHandleEventAction, and the
// count of node types registered under a name.
#ifndef TESTS_GLOSSEL_MANIPS_SCENE_HARNESS_HPP
#define TESTS_GLOSSEL_MANIPS_SCENE_HARNESS_HPP

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoType.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSeparator.h>

class SoPath;

namespace glossel_manips_test {

// SoDB::init, SoInteraction::init and the initClass of every class of
// glossel/manips, once per process; SO_DRAGGER_DIR is removed from the
// environment first so draggers use their compiled-in parts.
void initScene();

// Keyboard modifiers held during an event.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
inline Modifiers shift() { Modifiers m; m.shift = true; return m; }
inline Modifiers ctrl() { Modifiers m; m.ctrl = true; return m; }

class SceneHarness {
public:
  enum CameraKind { PERSPECTIVE, ORTHOGRAPHIC };

  // Camera at (0, 0, 10) looking down -z with y up; perspective: height
  // angle 45 degrees, orthographic: height 10; near 1, far 100.
  explicit SceneHarness(CameraKind kind = PERSPECTIVE, short width = 400, short height = 400);
  ~SceneHarness();
  SceneHarness(const SceneHarness &) = delete;
  SceneHarness &operator=(const SceneHarness &) = delete;

  SoSeparator *root() const { return root_; }    // camera, then scene()
  SoSeparator *scene() const { return scene_; }  // the content under test
  SoCamera *camera() const { return camera_; }
  const SbViewportRegion &viewport() const { return viewport_; }
  SbViewVolume viewVolume() const;
  // Replaces the viewport (origin and size) of later events and picks.
  void setViewport(const SbViewportRegion &region);
  // Moves the camera (the focal point stays 10 units ahead of it).
  void placeCamera(const SbVec3f &position, const SbRotation &orientation);
  // Places the camera 10 units above the origin looking straight down -y,
  // with -z up on the screen and x to the right.
  void lookDown();

  // Pixel position of a world point through the camera's view volume
  // (lower left origin).
  SbVec2f project(const SbVec3f &world) const;
  // The pixel nearest to project(world).
  SbVec2s pixelOf(const SbVec3f &world) const;

  // Each sends one event through a fresh traversal of root() and returns
  // whether a node marked it handled.
  bool press(SbVec2s pos, Modifiers m = Modifiers(),
             SoMouseButtonEvent::Button button = SoMouseButtonEvent::BUTTON1);
  bool release(SbVec2s pos, Modifiers m = Modifiers(),
               SoMouseButtonEvent::Button button = SoMouseButtonEvent::BUTTON1);
  bool move(SbVec2s pos, Modifiers m = Modifiers());
  bool key(SoKeyboardEvent::Key key, bool down, SbVec2s pos, Modifiers m = Modifiers());

  SoHandleEventAction &action() { return action_; }
  // The path of the nearest object under a pixel, or NULL (owned by the
  // harness until the next pick).
  SoPath *pick(SbVec2s pos);

private:
  bool send(SoEvent &event, SbVec2s pos, Modifiers m);

  SbViewportRegion viewport_;
  SoSeparator *root_;
  SoSeparator *scene_;
  SoCamera *camera_;
  SoHandleEventAction action_;
  SoPath *picked_ = nullptr;
  double time_ = 1.0;
};

// How many node types are registered under name (1 when a class was
// registered once, whatever the order of the initClass calls).
inline int nodeTypesNamed(const char *name) {
  SoTypeList all;
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), all);
  int n = 0;
  for (int i = 0; i < all.getLength(); ++i)
    if (all[i].getName() == SbName(name)) ++n;
  return n;
}

}  // namespace glossel_manips_test

#endif
