// NkMarker's events, hover highlight and rendering: handleEvent,
// redrawHighlighted and GLRender.
#include <GL/gl.h>
#include <GL/glx.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoOverrideElement.h>
#include <Inventor/elements/SoWindowElement.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/misc/SoState.h>

#include <cstdint>

#include "glossel/manips/full_path.hpp"
#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkNoteList.h"
#include "platform/inventor-xt/SoXt.hpp"

namespace {

// The window information of the state, when the element is there and
// holds a window, a context and a render action.
struct WindowInfo {
  void *window = nullptr;
  void *context = nullptr;
  void *display = nullptr;
  SoGLRenderAction *renderAction = nullptr;
  bool complete() const {
    return window != nullptr && context != nullptr && renderAction != nullptr;
  }
};

WindowInfo windowInfoOf(SoState *state) {
  WindowInfo info;
  if (state == nullptr || !state->isElementEnabled(SoWindowElement::getClassStackIndex()))
    return info;
  SoWindowElement::get(state, info.window, info.context, info.display, info.renderAction);
  return info;
}

uint32_t millisecondsOf(const SbTime &t) {
  struct timeval tv;
  t.getValue(&tv);
  return static_cast<uint32_t>(tv.tv_sec) * 1000u + static_cast<uint32_t>(tv.tv_usec / 1000);
}

// Whether the picked path ends in a note: the full path, as a path's
// plain tail stops at the outermost node kit.
bool endsInNote(const SoPickedPoint *pp) {
  const SoNode *tail = glossel_manips::fullTail(pp->getPath());
  return tail != nullptr && tail->isOfType(NkNote::getClassTypeId());
}

}  // namespace

void NkMarker::handleEvent(SoHandleEventAction *action) {
  const SoEvent *event = action->getEvent();
  const bool motion = event->isOfType(SoLocation2Event::getClassTypeId());
  const bool press = SO_MOUSE_PRESS_EVENT(event, BUTTON1);
  const bool release = SO_MOUSE_RELEASE_EVENT(event, BUTTON1);
  const int mode = NkCommon::editMode;

  // The pick is asked for only by the events that use it.
  const SoPickedPoint *pp = nullptr;
  bool through = false;
  if ((motion && !selected) || (mode != 2 && press) || release) {
    pp = action->getPickedPoint();
    through = pp != nullptr && pp->getPath()->containsPath(action->getCurPath());
  }

  if (motion && !selected) {
    SoNode *notesPart = getAnyPart("notes", FALSE, FALSE, FALSE);
    const bool over =
        through && notesPart != nullptr && !glossel_manips::fullContains(pp->getPath(), notesPart);
    if (!highlighted && over)
      redrawHighlighted(action, 1);
    else if (highlighted && !over)
      redrawHighlighted(action, 0);
    else if (highlighted && over)
      action->setHandled();
  }

  if (mode == 2 && !release) {
    inherited::handleEvent(action);
    return;
  }

  NkNoteList *list = SO_GET_ANY_PART(this, "notes", NkNoteList);
  if (press) {
    if (!through) return;
    if (endsInNote(pp))
      inherited::handleEvent(action);
    else
      action->setHandled();
    return;
  }
  if (!release) return;

  if (through && endsInNote(pp)) {
    inherited::handleEvent(action);
    if (list->isAutoPlaying()) list->stop();
    return;
  }
  if (through) {
    const uint32_t now = millisecondsOf(event->getTime());
    if (now - lastClickTime >= 301u) {
      if (mode == 1 && !list->visible) {
        list->setVisible(1);
        if (selectionCB != nullptr) selectionCB(selectionCBData, this);
      }
    } else {
      if (mode == 1 || list->isAutoPlaying()) list->stop();
      list->autoPlay();
    }
    lastClickTime = now;
    return;
  }
  if (mode == 1 && list->visible) {
    list->stop();
    if (deselectionCB != nullptr) deselectionCB(deselectionCBData, this);
    list->setVisible(0);
  }
}

void NkMarker::redrawHighlighted(SoHandleEventAction *action, int on) {
  const WindowInfo info = windowInfoOf(action->getState());
  if (!info.complete()) return;

  highlighted = on;
  if (on) {
    SoPath *copy = glossel_manips::fullCopy(action->getCurPath());
    copy->ref();
    if (highlightPath != nullptr) highlightPath->unref();
    highlightPath = copy;
  }
  if (highlightPath != nullptr) {
    // The window's own display; the toolkit's when the element has none.
    Display *display = static_cast<Display *>(info.display);
    if (display == nullptr) display = SoXt::getDisplay();
    const Window window = static_cast<Window>(reinterpret_cast<uintptr_t>(info.window));
    if (display != nullptr &&
        glXMakeCurrent(display, window, static_cast<GLXContext>(info.context))) {
      GLint drawBuffer = GL_BACK;
      glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
      const bool switched = drawBuffer != GL_FRONT;
      if (switched) glDrawBuffer(GL_FRONT);
      drawingHighlight = 1;
      info.renderAction->apply(highlightPath);
      drawingHighlight = 0;
      glFlush();
      if (switched) glDrawBuffer(static_cast<GLenum>(drawBuffer));
    }
  }
  if (!highlighted && highlightPath != nullptr) {
    highlightPath->unref();
    highlightPath = nullptr;
  }
}

void NkMarker::GLRender(SoGLRenderAction *action) {
  SoState *state = action->getState();
  // The highlight comes and goes with the pointer: never cached.
  SoCacheElement::invalidate(state);
  const WindowInfo info = windowInfoOf(state);
  const bool highlight = highlighted && info.renderAction == action;
  if (highlight) {
    state->push();
    SoOverrideElement::setEmissiveColorOverride(state, this, TRUE);
    const SbColor emissive(0.3f, 0.3f, 0.3f);
    SoLazyElement::setEmissive(state, &emissive);
  }
  GLint depthFunc = GL_LESS;
  const bool depthChanged = highlight || drawingHighlight;
  if (depthChanged) {
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthFunc(GL_LEQUAL);
  }
  inherited::GLRender(action);
  if (depthChanged) glDepthFunc(static_cast<GLenum>(depthFunc));
  if (highlight) state->pop();
}
