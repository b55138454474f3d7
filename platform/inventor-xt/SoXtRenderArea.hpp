// SoXtRenderArea: a 3-D window of the Xt component layer.  Defines (in
// SoXtRenderArea.cpp) the class's constructor, destructor, widget and
// window accessors, setSceneGraph, getSceneGraph, getSceneManager,
// getGLRenderAction, setBackgroundColor, setSize, getViewportRegion,
// render, scheduleRedraw, processEvent, setEventCallback; (in
// event_translation.cpp) translateEvent.
//
// The area is a Motif form (the manager, getWidget) holding an OpenGL
// drawing area (getGLWidget) that fills it.  A scene manager renders the
// scene into the drawing area's window, double buffered with a depth
// buffer, whenever the scene changes or the window is exposed or resized.
//
// Every traversal the area starts (renders and event handling) carries
// the window's SoWindowElement: the drawing area's window, its GLX
// context, the display and the scene manager's render action.  The area
// enables the element in the render and the handle-event actions where
// Coin does not, and sets it through a callback node in front of the
// application's scene.  Nodes read it to draw at once into the window's
// front buffer (a hover highlight, for one).
//
// X events of the drawing area (button presses and releases, pointer
// motion with or without buttons, key presses and releases) become Coin
// events: buttons 1 to 5, positions with the origin at the lower left,
// keys as X keysyms (Coin's key codes are the keysyms), the Shift,
// Control and Alt (Mod1) states, and the X server's times in milliseconds
// as SbTime.  An event callback set by the application sees each X event
// first and takes it by returning TRUE.
//
// The entry points are exported from libglossel with the rest of SoXt
// (soxt.exports).  SoXt::init must have been called.
#ifndef PLATFORM_INVENTOR_XT_SOXTRENDERAREA_HPP
#define PLATFORM_INVENTOR_XT_SOXTRENDERAREA_HPP

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <X11/Intrinsic.h>

#include "platform/inventor-xt/SoXt.hpp"

class SoCallback;
class SoEvent;
class SoGLRenderAction;
class SoGroup;
class SoKeyboardEvent;
class SoLocation2Event;
class SoMouseButtonEvent;
class SoNode;
class SoSceneManager;

typedef int SoXtRenderAreaEventCB(void *userData, XAnyEvent *event);

class SOXT_ENTRY SoXtRenderArea {
public:
  // Builds the form (named name, "renderArea" when null) in parent, the
  // drawing area "glxArea" in it and the scene manager.  The widgets are
  // managed; they get their windows when the parent's shell is realized.
  explicit SoXtRenderArea(Widget parent, const char *name = nullptr);
  // Destroys the widgets when they still exist and the scene manager; the
  // scene is released.
  ~SoXtRenderArea();
  SoXtRenderArea(const SoXtRenderArea &) = delete;
  SoXtRenderArea &operator=(const SoXtRenderArea &) = delete;

  // The form, the drawing area; null once destroyed (by the application
  // destroying them, or a parent).
  Widget getWidget() const;
  Widget getGLWidget() const;
  Display *getDisplay() const;
  // The drawing area's window and GLX context (as void*: GLXContext), null
  // until the drawing area is realized.
  Window getNormalWindow() const;
  void *getNormalContext() const;

  // The scene rendered (referenced while held); null for none.
  void setSceneGraph(SoNode *scene);
  SoNode *getSceneGraph() const;
  SoSceneManager *getSceneManager() const;
  SoGLRenderAction *getGLRenderAction() const;
  void setBackgroundColor(const SbColor &color);
  // The form's size in pixels.
  void setSize(const SbVec2s &size);
  const SbViewportRegion &getViewportRegion() const;

  // Renders now (when the window exists) and swaps the buffers.
  void render();
  // Renders when the loop is next idle.
  void scheduleRedraw();
  // Hands one X event of the drawing area to the event callback and then,
  // translated, to the scene.  TRUE when the callback or the scene took it.
  int processEvent(XAnyEvent *event);
  void setEventCallback(SoXtRenderAreaEventCB *callback, void *userData = nullptr);

  // The Coin event for an X event in a window windowHeight pixels high, or
  // null for an event of another kind.  The event returned is one of
  // three kept by the caller-given translator (one per kind), valid until
  // the next translation with it.
  struct Translator;
  static const SoEvent *translateEvent(Translator &translator, const XAnyEvent *event,
                                       int windowHeight);

  struct Impl;  // the widgets, the context and the scene manager

private:
  Impl *impl_;
};

// The three Coin events one area reuses for its translations.
struct SoXtRenderArea::Translator {
  Translator();
  ~Translator();
  Translator(const Translator &) = delete;
  Translator &operator=(const Translator &) = delete;
  SoMouseButtonEvent *button;
  SoLocation2Event *motion;
  SoKeyboardEvent *key;
};

#endif
