// Drawing of the arrow with OpenGL.  Defines NkArrow::GLRender,
// renderConeHead, renderCylShaft, renderLineShaft, renderSphereTail,
// renderLineHead, setLocalGLState and resetLocalGLState.
#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/elements/SoLazyElement.h>

#include "glossel/notes/NkArrow.h"
#include "glossel/notes/arrow_tessellation.hpp"

namespace {

using glossel_notes::arrow_forms::Form;

// Sends a walk to OpenGL; normals only when lit.
struct GlSink {
  bool lit;
  void begin(Form f) { glBegin(f == glossel_notes::arrow_forms::STRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN); }
  void normal(const SbVec3f &n) {
    if (lit) glNormal3fv(n.getValue());
  }
  void vertex(const SbVec3f &p) { glVertex3fv(p.getValue()); }
  void end() { glEnd(); }
};

bool isLit(SoAction *action) {
  return SoLazyElement::getLightModel(action->getState()) != SoLazyElement::BASE_COLOR;
}

// Width of the line forms, in pixels.
const float kLineWidth = 2.0f;

}  // namespace

void NkArrow::GLRender(SoGLRenderAction *action) {
  if (!this->shouldGLRender(action)) return;
  SoMaterialBundle mb(action);
  this->beginSolidShape(action);
  const unsigned p = glossel_notes::arrow_forms::effectiveParts(*this);
  const int t = this->type.getValue();
  mb.sendFirst();
  switch (t) {
    case ARROW: {
      int sides, sections;
      SbVec2f *ring;
      this->computeRing(action, &sides, &sections, ring);
      if (p & HEAD) this->renderConeHead(action, sides, sections, ring);
      if (p & SHAFT) this->renderCylShaft(action, sides, sections, ring);
      break;
    }
    case LINE_ARROW:
      if (p & SHAFT) this->renderLineShaft(action);
      if (p & HEAD) this->renderLineHead(action);
      break;
    case PUSHPIN:
      if (p & TAIL) this->renderSphereTail(action);
      if (p & SHAFT) this->renderLineShaft(action);
      break;
    default:
      break;
  }
  this->endSolidShape(action);
}

void NkArrow::renderConeHead(SoAction *action, int numSides, int numSections,
                             SbVec2f *ring) const {
  GlSink sink{isLit(action)};
  SbVec3f *norms;
  this->computeHeadNorms(numSides, norms);
  glossel_notes::arrow_forms::walkConeHead(glossel_notes::arrow_forms::dimsOf(*this), numSides,
                                           numSections, ring, norms, sink);
}

void NkArrow::renderCylShaft(SoAction *action, int numSides, int numSections,
                             SbVec2f *ring) const {
  GlSink sink{isLit(action)};
  glossel_notes::arrow_forms::walkCylShaft(glossel_notes::arrow_forms::dimsOf(*this), numSides,
                                           numSections, ring, sink);
}

void NkArrow::renderSphereTail(SoAction *action) {
  GlSink sink{isLit(action)};
  const int depth = this->computeDepth(action);
  glossel_notes::arrow_forms::walkSphereTail(glossel_notes::arrow_forms::dimsOf(*this), depth,
                                             sink);
}

void NkArrow::setLocalGLState(SoAction *action) {
  SoState *state = action->getState();
  if (SoGLLazyElement::isColorIndex(state)) {
    glPushAttrib(GL_LINE_BIT);
    return;
  }
  SbColor color = SoLazyElement::getDiffuse(state, 0) + SoLazyElement::getEmissive(state);
  for (int i = 0; i < 3; ++i) {
    if (color[i] > 1.0f) color[i] = 1.0f;
  }
  // The lazy element sends its default diffuse colour as it resets, so it
  // is told first and the line colour set after it; the next shape sends
  // its own diffuse colour again.
  SoGLLazyElement::getInstance(state)->reset(state, SoLazyElement::DIFFUSE_MASK);
  glPushAttrib(GL_LINE_BIT | GL_LIGHTING_BIT);
  glDisable(GL_LIGHTING);
  glColor3fv(color.getValue());
}

void NkArrow::resetLocalGLState(void) { glPopAttrib(); }

void NkArrow::renderLineShaft(SoAction *action) {
  const float r = this->tailDiameter.getValue() / 2.0f;
  this->setLocalGLState(action);
  glLineWidth(kLineWidth);
  glBegin(GL_LINES);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, this->length.getValue() - r + r / 10.0f, 0.0f);
  glEnd();
  this->resetLocalGLState();
}

void NkArrow::renderLineHead(SoAction *action) {
  this->setLocalGLState(action);
  glLineWidth(kLineWidth);
  glBegin(GL_LINES);
  for (int i = 0; i < 14; ++i) {
    if (i == 8) continue;  // the two strokes are not joined
    glVertex3fv(lineHeadCoords[i].getValue());
    glVertex3fv(lineHeadCoords[i + 1].getValue());
  }
  glEnd();
  this->resetLocalGLState();
}
