// NkNote's icons: setIconData, setActiveIconData, drawing (GLRender),
// clicks (handleEvent), the bounding box of the icon (computeBBox), the
// pick strip (generatePrimitives), and projectToWindow and
// unprojectFromWindow.
#include <Inventor/SbBox.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/details/SoFaceDetail.h>
#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/system/gl.h>

#include "glossel/notes/NkCommon.h"
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/note_projection.hpp"

namespace glossel_notes {

SbVec3f projectToWindow(const SbVec3f &point, const SbMatrix &matrix,
                        const SbViewportRegion &region) {
  double v[4] = {point[0], point[1], point[2], 1.0};
  double r[4];
  for (int j = 0; j < 4; ++j) {
    r[j] = 0;
    for (int i = 0; i < 4; ++i) r[j] += v[i] * matrix[i][j];
  }
  if (r[3] != 0) {
    r[0] /= r[3];
    r[1] /= r[3];
    r[2] /= r[3];
  }
  const SbVec2s size = region.getWindowSize();
  return SbVec3f(static_cast<float>((r[0] + 1) * size[0] / 2),
                 static_cast<float>((r[1] + 1) * size[1] / 2), static_cast<float>(r[2]));
}

SbVec3f unprojectFromWindow(const SbVec3f &windowPoint, const SbMatrix &inverse,
                            const SbViewportRegion &region) {
  const SbVec2s size = region.getWindowSize();
  SbVec3f n(windowPoint[0] * 2 / size[0] - 1, windowPoint[1] * 2 / size[1] - 1, windowPoint[2]);
  SbVec3f out;
  inverse.multVecMatrix(n, out);
  return out;
}

}  // namespace glossel_notes

void NkNote::setIconData(int width, int height, char *pixels) {
  iconWidth = static_cast<short>(width);
  iconHeight = static_cast<short>(height);
  currentIcon = pixels;
  inactiveIcon = pixels;
}

void NkNote::setActiveIconData(char *pixels) { activeIcon = pixels; }

namespace {

// The matrices, viewport, anchor and corners of an icon in an action's
// state.
struct IconFrame {
  SbMatrix matrix, inverse;
  SbViewportRegion region;
  SbVec3f p;
  SbVec3f unproject(float x, float y) const {
    return glossel_notes::unprojectFromWindow(SbVec3f(x, y, p[2]), inverse, region);
  }
};

IconFrame frameOf(SoAction *action, const SbVec3f &offset) {
  SoState *state = action->getState();
  IconFrame f;
  f.matrix = SoModelMatrixElement::get(state) * SoViewingMatrixElement::get(state) *
             SoProjectionMatrixElement::get(state);
  f.inverse = f.matrix.inverse();
  f.region = SoViewportRegionElement::get(state);
  f.p = glossel_notes::projectToWindow(offset, f.matrix, f.region);
  return f;
}

bool rasterValidAt(const SbVec3f &point) {
  glRasterPos3f(point[0], point[1], point[2]);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  return valid == GL_TRUE;
}

uint32_t millisecondsOf(const SbTime &t) {
  struct timeval tv;
  t.getValue(&tv);
  return static_cast<uint32_t>(tv.tv_sec) * 1000u + static_cast<uint32_t>(tv.tv_usec / 1000);
}

}  // namespace

void NkNote::GLRender(SoGLRenderAction *action) {
  if (!shouldGLRender(action)) return;
  const IconFrame f = frameOf(action, offset);
  const int w = iconWidth, h = iconHeight;
  const SbVec3f c1 = f.unproject(f.p[0] + w, f.p[1]);
  const SbVec3f c2 = f.unproject(f.p[0], f.p[1] + h);
  const SbVec3f c3 = f.unproject(f.p[0] + w, f.p[1] + h);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (currentIcon != nullptr) {
    if (rasterValidAt(offset)) {
      glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, currentIcon);
    } else if (rasterValidAt(c3)) {
      int r = h;
      bool valid = true;
      while (valid && r > 0) {
        --r;
        valid = rasterValidAt(f.unproject(f.p[0] + w, f.p[1] + r));
      }
      if (!valid) ++r;
      int c = w;
      valid = true;
      while (valid && c > 0) {
        --c;
        valid = rasterValidAt(f.unproject(f.p[0] + c, f.p[1] + r));
      }
      if (!valid) ++c;
      for (int row = r; row < h; ++row) {
        if (!rasterValidAt(f.unproject(f.p[0] + c, f.p[1] + row))) continue;
        glDrawPixels(w - c, 1, GL_RGB, GL_UNSIGNED_BYTE, currentIcon + 3 * (row * w + c));
      }
    }
  }
  if (selected) {
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 0);
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3fv(offset.getValue());
    glVertex3fv(c1.getValue());
    glVertex3fv(c3.getValue());
    glVertex3fv(c2.getValue());
    glEnd();
    SoGLLazyElement::getInstance(action->getState())->reset(action->getState(), 4);
    glPopAttrib();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void NkNote::handleEvent(SoHandleEventAction *action) {
  const SoEvent *event = action->getEvent();
  const bool press = SO_MOUSE_PRESS_EVENT(event, BUTTON1);
  const bool release = SO_MOUSE_RELEASE_EVENT(event, BUTTON1);
  if (NkCommon::editMode == 2 && !release) return;
  if (!press && !release) return;
  const SoPickedPoint *pp = action->getPickedPoint();
  const bool hit = pp != nullptr && pp->getPath()->containsPath(action->getCurPath());
  if (press) {
    if (hit) action->setHandled();
    return;
  }
  if (!hit) return;
  const uint32_t now = millisecondsOf(event->getTime());
  const uint32_t elapsed = now - lastClickTime;
  if (elapsed < 301) {
    if (NkCommon::editMode == 2) play(0);
    action->setHandled();
  } else if (NkCommon::editMode == 1) {
    if (isPlaying())
      killPlayer();
    else
      play(0);
    action->setHandled();
  }
  lastClickTime = now;
}

void NkNote::computeBBox(SoAction *action, SbBox3f &box, SbVec3f &center) {
  const IconFrame f = frameOf(action, offset);
  const SbVec3f p = f.p;
  SbBox3f win;
  win.extendBy(p);
  win.extendBy(SbVec3f(p[0] + iconWidth, p[1] + iconHeight, 0));
  const SbVec3f lo = win.getMin(), hi = win.getMax();
  if (hi[0] < lo[0]) return;
  const SbMatrix inv = f.inverse;
  const SbViewportRegion &region = f.region;
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(lo[0], lo[1], p[2]), inv, region));
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(hi[0], hi[1], p[2]), inv, region));
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(lo[0], hi[1], p[2]), inv, region));
  box.extendBy(glossel_notes::unprojectFromWindow(SbVec3f(hi[0], lo[1], p[2]), inv, region));
  center.setValue(0, 0, 0);
}

// One strip over the icon's rectangle at the anchor's depth: picks hit
// the icon.
void NkNote::generatePrimitives(SoAction *action) {
  const IconFrame f = frameOf(action, offset);
  const SbVec3f c1 = f.unproject(f.p[0] + iconWidth, f.p[1]);
  const SbVec3f c2 = f.unproject(f.p[0], f.p[1] + iconHeight);
  const SbVec3f c3 = f.unproject(f.p[0] + iconWidth, f.p[1] + iconHeight);
  const SbVec3f normal = (c1 - offset).cross(c2 - offset);
  SoPrimitiveVertex pv;
  SoFaceDetail detail;
  if (action->isOfType(SoRayPickAction::getClassTypeId())) {
    pv.setMaterialIndex(0);
    pv.setDetail(&detail);
  }
  pv.setNormal(normal);
  pv.setTextureCoords(SbVec4f(0, 0, 0, 0));
  beginShape(action, TRIANGLE_STRIP);
  const SbVec3f strip[4] = {c2, offset, c3, c1};
  for (const SbVec3f &v : strip) {
    pv.setPoint(v);
    shapeVertex(&pv);
  }
  endShape();
}
