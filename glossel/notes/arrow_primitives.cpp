// Triangles of the arrow for the toolkit's primitive callbacks.  Defines
// NkArrow::generatePrimitives, genPrimConeHead, genPrimCylShaft,
// genPrimSphereTail, genPrimLineShaft and genPrimLineHead.
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoAction.h>

#include "glossel/notes/NkArrow.h"
#include "glossel/notes/arrow_tessellation.hpp"

void NkArrow::generatePrimitives(SoAction *action) {
  const unsigned p = glossel_notes::arrow_forms::effectiveParts(*this);
  switch (this->type.getValue()) {
    case ARROW: {
      int sides, sections;
      SbVec2f *ring;
      this->computeRing(action, &sides, &sections, ring);
      if (p & HEAD) this->genPrimConeHead(action, sides, sections, ring);
      if (p & SHAFT) this->genPrimCylShaft(action, sides, sections, ring);
      break;
    }
    case PUSHPIN:
      if (p & TAIL) this->genPrimSphereTail(action);
      break;
    default:  // a line arrow has no triangles
      break;
  }
}

namespace {

using glossel_notes::arrow_forms::Form;

// Hands a walk to the toolkit's shape callbacks: triangle strips and fans
// without face details, texture coordinates (0, 0, 0, 0) and material 0 on
// every vertex.  beginShape, shapeVertex and endShape are protected
// members of the shape, so the arrow hands their member pointers over.
struct PrimSink {
  typedef void (SoShape::*BeginFn)(SoAction *const, const SoShape::TriangleShape,
                                   SoDetail *const);
  typedef void (SoShape::*VertexFn)(const SoPrimitiveVertex *const);
  typedef void (SoShape::*EndFn)(void);

  PrimSink(SoShape *s, SoAction *a, BeginFn b, VertexFn v, EndFn e)
      : shape(s), action(a), beginFn(b), vertexFn(v), endFn(e) {
    pv.setTextureCoords(SbVec4f(0.0f, 0.0f, 0.0f, 0.0f));
    pv.setMaterialIndex(0);
    pv.setDetail(nullptr);
  }
  void begin(Form f) {
    (shape->*beginFn)(action,
                      f == glossel_notes::arrow_forms::STRIP ? SoShape::TRIANGLE_STRIP
                                                             : SoShape::TRIANGLE_FAN,
                      nullptr);
  }
  void normal(const SbVec3f &n) { pv.setNormal(n); }
  void vertex(const SbVec3f &p) {
    pv.setPoint(p);
    (shape->*vertexFn)(&pv);
  }
  void end() { (shape->*endFn)(); }

  SoShape *shape;
  SoAction *action;
  BeginFn beginFn;
  VertexFn vertexFn;
  EndFn endFn;
  SoPrimitiveVertex pv;
};

}  // namespace

void NkArrow::genPrimConeHead(SoAction *action, int numSides, int numSections, SbVec2f *ring) {
  PrimSink sink(this, action, &NkArrow::beginShape, &NkArrow::shapeVertex, &NkArrow::endShape);
  SbVec3f *norms;
  this->computeHeadNorms(numSides, norms);
  glossel_notes::arrow_forms::walkConeHead(glossel_notes::arrow_forms::dimsOf(*this), numSides,
                                           numSections, ring, norms, sink);
}

void NkArrow::genPrimCylShaft(SoAction *action, int numSides, int numSections, SbVec2f *ring) {
  PrimSink sink(this, action, &NkArrow::beginShape, &NkArrow::shapeVertex, &NkArrow::endShape);
  glossel_notes::arrow_forms::walkCylShaft(glossel_notes::arrow_forms::dimsOf(*this), numSides,
                                           numSections, ring, sink);
}

void NkArrow::genPrimSphereTail(SoAction *action) {
  PrimSink sink(this, action, &NkArrow::beginShape, &NkArrow::shapeVertex, &NkArrow::endShape);
  const int depth = this->computeDepth(action);
  glossel_notes::arrow_forms::walkSphereTail(glossel_notes::arrow_forms::dimsOf(*this), depth,
                                             sink);
}

void NkArrow::genPrimLineShaft(SoAction *) {}

void NkArrow::genPrimLineHead(SoAction *) {}
