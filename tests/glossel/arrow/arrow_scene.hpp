// Headless helpers of the arrow tests: Coin and the annotation classes
// registered once, and the triangles an arrow hands to SoCallbackAction.
#ifndef TESTS_GLOSSEL_ARROW_ARROW_SCENE_HPP
#define TESTS_GLOSSEL_ARROW_ARROW_SCENE_HPP

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/nodes/SoComplexity.h>
#include <vector>

class SoNode;

namespace glossel_arrow_test {

// SoDB::init and NkArrow::initClass, once per process.
void initArrows();

struct Corner {
  SbVec3f point, normal;
};
struct Triangle {
  Corner c[3];
  // Area, and the face normal of the corners' order.
  float area() const;
  SbVec3f faceNormal() const;
};

// The triangles of root (which holds the arrow and what sets its state)
// through SoCallbackAction with the given viewport.
std::vector<Triangle> trianglesOf(SoNode *root,
                                  const SbViewportRegion &vp = SbViewportRegion(400, 400));

// A scene of a complexity node (object space, value c) and node; the
// caller unrefs the returned root.
SoNode *withComplexity(SoNode *node, float c,
                       SoComplexity::Type kind = SoComplexity::OBJECT_SPACE);

}  // namespace glossel_arrow_test

#endif
