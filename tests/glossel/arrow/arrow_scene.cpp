// Headless helpers of the arrow tests (see arrow_scene.hpp).
#include "arrow_scene.hpp"

#include <Inventor/SoDB.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include "glossel/notes/NkArrow.h"

// Coin keeps process-lifetime data (its database, the GL glue of each
// context) that it never frees; the leak checker leaves those alone.
extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

namespace glossel_arrow_test {

void initArrows() {
  static bool done = false;
  if (done) return;
  done = true;
  SoDB::init();
  NkArrow::initClass();
}

float Triangle::area() const {
  return 0.5f * (c[1].point - c[0].point).cross(c[2].point - c[0].point).length();
}

SbVec3f Triangle::faceNormal() const {
  SbVec3f n = (c[1].point - c[0].point).cross(c[2].point - c[0].point);
  n.normalize();
  return n;
}

namespace {
void collect(void *data, SoCallbackAction *, const SoPrimitiveVertex *a,
             const SoPrimitiveVertex *b, const SoPrimitiveVertex *c) {
  Triangle t;
  const SoPrimitiveVertex *v[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    t.c[i].point = v[i]->getPoint();
    t.c[i].normal = v[i]->getNormal();
  }
  static_cast<std::vector<Triangle> *>(data)->push_back(t);
}
}  // namespace

std::vector<Triangle> trianglesOf(SoNode *root, const SbViewportRegion &vp) {
  std::vector<Triangle> out;
  SoCallbackAction action(vp);
  action.addTriangleCallback(NkArrow::getClassTypeId(), collect, &out);
  action.apply(root);
  return out;
}

SoNode *withComplexity(SoNode *node, float c, SoComplexity::Type kind) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  SoComplexity *cx = new SoComplexity;
  cx->type = kind;
  cx->value = c;
  root->addChild(cx);
  root->addChild(node);
  return root;
}

}  // namespace glossel_arrow_test
