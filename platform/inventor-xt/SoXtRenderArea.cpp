// The render area of the Xt component layer: defines SoXtRenderArea's
// constructor, destructor, accessors, setSceneGraph, setBackgroundColor,
// setSize, render, scheduleRedraw, processEvent and setEventCallback.
#include "platform/inventor-xt/SoXtRenderArea.hpp"

// The drawing area's header declares its class pointer without extern,
// which in C++ defines a second, empty one in this file: the header's is
// renamed out of the way and the library's declared here.
#define glwMDrawingAreaWidgetClass soxt_unused_glw_class_pointer
#include <GL/GLwMDrawA.h>
#undef glwMDrawingAreaWidgetClass
extern "C" WidgetClass glwMDrawingAreaWidgetClass;
#include <GL/glx.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/elements/SoWindowElement.h>
#include <Inventor/events/SoEvent.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>
#include <Xm/Form.h>
#include <Xm/Xm.h>

struct SoXtRenderArea::Impl {
  Widget form = nullptr;
  Widget gl = nullptr;
  Display *display = nullptr;
  GLXContext context = nullptr;
  SoSceneManager *manager = nullptr;
  // root: the window callback, then the application's scene (child 1).
  SoGroup *root = nullptr;
  SoCallback *windowNode = nullptr;
  SoNode *scene = nullptr;
  SoXtRenderAreaEventCB *eventCB = nullptr;
  void *eventCBData = nullptr;
  Translator translator;
  bool doubleBuffer = true;
  SoXtRenderArea *owner = nullptr;

  Window window() const { return gl != nullptr && XtIsRealized(gl) ? XtWindow(gl) : 0; }
};

namespace {

int kDoubleAttributes[] = {GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                           GLX_DEPTH_SIZE, 1, GLX_DOUBLEBUFFER, None};

// Coin keeps the window element in no action's enabled list by itself:
// enable it once in the two actions the area runs.
void enableWindowElement() {
  static bool done = false;
  if (done) return;
  done = true;
  if (SoWindowElement::getClassTypeId() == SoType::badType()) SoWindowElement::initClass();
  const SoType type = SoWindowElement::getClassTypeId();
  const int index = SoWindowElement::getClassStackIndex();
  const SbViewportRegion region(1, 1);
  {
    SoGLRenderAction probe(region);
    if (!probe.getState()->isElementEnabled(index)) SoGLRenderAction::enableElement(type, index);
  }
  {
    SoHandleEventAction probe(region);
    if (!probe.getState()->isElementEnabled(index)) SoHandleEventAction::enableElement(type, index);
  }
}

// Runs first in every traversal of the area's root: the window element
// for the nodes of the scene.
void setWindowElement(void *data, SoAction *action) {
  SoXtRenderArea::Impl *impl = static_cast<SoXtRenderArea::Impl *>(data);
  SoState *state = action->getState();
  if (state == nullptr || !state->isElementEnabled(SoWindowElement::getClassStackIndex())) return;
  const Window w = impl->window();
  SoWindowElement::set(state, w != 0 ? reinterpret_cast<void *>(w) : nullptr,
                       impl->context, impl->display, impl->manager->getGLRenderAction());
}

void renderCB(void *data, SoSceneManager *) { static_cast<SoXtRenderArea *>(data)->render(); }

void ginitCB(Widget w, XtPointer data, XtPointer) {
  SoXtRenderArea::Impl *impl = static_cast<SoXtRenderArea::Impl *>(data);
  XVisualInfo *visual = nullptr;
  XtVaGetValues(w, GLwNvisualInfo, &visual, nullptr);
  if (visual == nullptr) return;
  impl->context = glXCreateContext(XtDisplay(w), visual, nullptr, True);
  if (impl->context == nullptr) impl->context = glXCreateContext(XtDisplay(w), visual, nullptr, False);
}

void exposeCB(Widget, XtPointer data, XtPointer) {
  static_cast<SoXtRenderArea::Impl *>(data)->owner->render();
}

void resizeCB(Widget, XtPointer data, XtPointer call) {
  SoXtRenderArea::Impl *impl = static_cast<SoXtRenderArea::Impl *>(data);
  const GLwDrawingAreaCallbackStruct *c = static_cast<GLwDrawingAreaCallbackStruct *>(call);
  if (c->width == 0 || c->height == 0) return;
  impl->manager->setWindowSize(SbVec2s(static_cast<short>(c->width), static_cast<short>(c->height)));
  impl->manager->scheduleRedraw();
}

void inputHandler(Widget, XtPointer data, XEvent *event, Boolean *) {
  static_cast<SoXtRenderArea::Impl *>(data)->owner->processEvent(&event->xany);
}

void glDestroyedCB(Widget w, XtPointer data, XtPointer) {
  SoXtRenderArea::Impl *impl = static_cast<SoXtRenderArea::Impl *>(data);
  if (impl->context != nullptr) {
    if (glXGetCurrentContext() == impl->context) glXMakeCurrent(XtDisplay(w), None, nullptr);
    glXDestroyContext(XtDisplay(w), impl->context);
    impl->context = nullptr;
  }
  impl->gl = nullptr;
}

void formDestroyedCB(Widget, XtPointer data, XtPointer) {
  SoXtRenderArea::Impl *impl = static_cast<SoXtRenderArea::Impl *>(data);
  impl->form = nullptr;
  if (impl->manager != nullptr) impl->manager->deactivate();
}

const EventMask kInputMask =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ButtonMotionMask | KeyPressMask | KeyReleaseMask;

}  // namespace

SoXtRenderArea::SoXtRenderArea(Widget parent, const char *name) : impl_(new Impl) {
  impl_->owner = this;
  enableWindowElement();
  impl_->display = parent != nullptr ? XtDisplay(parent) : SoXt::getDisplay();

  impl_->manager = new SoSceneManager;
  impl_->manager->getGLRenderAction()->setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
  impl_->root = new SoGroup;
  impl_->root->ref();
  impl_->windowNode = new SoCallback;
  impl_->windowNode->setCallback(setWindowElement, impl_);
  impl_->root->addChild(impl_->windowNode);
  impl_->manager->setSceneGraph(impl_->root);
  impl_->manager->setRenderCallback(renderCB, this);

  if (parent == nullptr) return;
  impl_->form = XtVaCreateManagedWidget(name != nullptr ? name : "renderArea", xmFormWidgetClass, parent,
                                        nullptr);
  XtAddCallback(impl_->form, XmNdestroyCallback, formDestroyedCB, impl_);
  // Made unmanaged: in a realized parent, managing realizes it, and the
  // context is made by the ginit callback, which must be there first.
  impl_->gl = XtVaCreateWidget(
      "glxArea", glwMDrawingAreaWidgetClass, impl_->form, GLwNattribList, kDoubleAttributes,
      XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNwidth, 300, XmNheight, 300, nullptr);
  XtAddCallback(impl_->gl, GLwNginitCallback, ginitCB, impl_);
  XtAddCallback(impl_->gl, GLwNexposeCallback, exposeCB, impl_);
  XtAddCallback(impl_->gl, GLwNresizeCallback, resizeCB, impl_);
  XtAddCallback(impl_->gl, XmNdestroyCallback, glDestroyedCB, impl_);
  XtAddEventHandler(impl_->gl, kInputMask, False, inputHandler, impl_);
  XtManageChild(impl_->gl);
  impl_->manager->setWindowSize(SbVec2s(300, 300));
  impl_->manager->activate();
}

SoXtRenderArea::~SoXtRenderArea() {
  if (impl_->gl != nullptr) {
    XtRemoveEventHandler(impl_->gl, kInputMask, False, inputHandler, impl_);
    XtRemoveCallback(impl_->gl, GLwNginitCallback, ginitCB, impl_);
    XtRemoveCallback(impl_->gl, GLwNexposeCallback, exposeCB, impl_);
    XtRemoveCallback(impl_->gl, GLwNresizeCallback, resizeCB, impl_);
  }
  if (impl_->form != nullptr) {
    XtRemoveCallback(impl_->form, XmNdestroyCallback, formDestroyedCB, impl_);
    // The context goes with the drawing area, through its destroy
    // callback, which Xt runs in its second phase: do it now.
    if (impl_->gl != nullptr) {
      XtRemoveCallback(impl_->gl, XmNdestroyCallback, glDestroyedCB, impl_);
      glDestroyedCB(impl_->gl, impl_, nullptr);
    }
    XtDestroyWidget(impl_->form);
  }
  impl_->manager->deactivate();
  impl_->manager->setRenderCallback(nullptr, nullptr);
  delete impl_->manager;
  impl_->root->unref();
  delete impl_;
}

Widget SoXtRenderArea::getWidget() const { return impl_->form; }
Widget SoXtRenderArea::getGLWidget() const { return impl_->gl; }
Display *SoXtRenderArea::getDisplay() const { return impl_->display; }
Window SoXtRenderArea::getNormalWindow() const { return impl_->window(); }
void *SoXtRenderArea::getNormalContext() const { return impl_->context; }

void SoXtRenderArea::setSceneGraph(SoNode *scene) {
  if (scene == impl_->scene) return;
  if (impl_->root->getNumChildren() > 1) impl_->root->removeChild(1);
  impl_->scene = scene;
  if (scene != nullptr) impl_->root->addChild(scene);
  impl_->manager->scheduleRedraw();
}

SoNode *SoXtRenderArea::getSceneGraph() const { return impl_->scene; }
SoSceneManager *SoXtRenderArea::getSceneManager() const { return impl_->manager; }
SoGLRenderAction *SoXtRenderArea::getGLRenderAction() const { return impl_->manager->getGLRenderAction(); }

void SoXtRenderArea::setBackgroundColor(const SbColor &color) {
  impl_->manager->setBackgroundColor(color);
  impl_->manager->scheduleRedraw();
}

void SoXtRenderArea::setSize(const SbVec2s &size) {
  if (impl_->form == nullptr) return;
  XtVaSetValues(impl_->form, XmNwidth, static_cast<Dimension>(size[0]), XmNheight,
                static_cast<Dimension>(size[1]), nullptr);
  if (impl_->gl != nullptr)
    XtVaSetValues(impl_->gl, XmNwidth, static_cast<Dimension>(size[0]), XmNheight,
                  static_cast<Dimension>(size[1]), nullptr);
  impl_->manager->setWindowSize(size);
}

const SbViewportRegion &SoXtRenderArea::getViewportRegion() const {
  return impl_->manager->getGLRenderAction()->getViewportRegion();
}

void SoXtRenderArea::render() {
  const Window w = impl_->window();
  if (w == 0 || impl_->context == nullptr) return;
  if (!glXMakeCurrent(impl_->display, w, impl_->context)) return;
  impl_->manager->render(TRUE, TRUE);
  if (impl_->doubleBuffer) glXSwapBuffers(impl_->display, w);
  else glFlush();
}

void SoXtRenderArea::scheduleRedraw() { impl_->manager->scheduleRedraw(); }

int SoXtRenderArea::processEvent(XAnyEvent *event) {
  if (event == nullptr) return FALSE;
  if (impl_->eventCB != nullptr && impl_->eventCB(impl_->eventCBData, event)) return TRUE;
  const SbVec2s size = getViewportRegion().getWindowSize();
  const SoEvent *e = translateEvent(impl_->translator, event, size[1]);
  if (e == nullptr) return FALSE;
  return impl_->manager->processEvent(e) ? TRUE : FALSE;
}

void SoXtRenderArea::setEventCallback(SoXtRenderAreaEventCB *callback, void *userData) {
  impl_->eventCB = callback;
  impl_->eventCBData = userData;
}
