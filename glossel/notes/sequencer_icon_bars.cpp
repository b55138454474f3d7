// The sequencer's icon bars: a row of three pixmap buttons (play, stop,
// show the list) in the corner of every GL window that renders the
// sequencer.  Defines NkMarkerSequencer::GLRender, createGlxWindowButtons,
// glxStackingOrderChangeCB, glxDestroyedCB and glxButtonsDestroyedCB.
#include <GL/glx.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <X11/cursorfont.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <initializer_list>

#include "glossel/notes/NkMarkerSequencer.h"
#include "glossel/notes/sequencer_internal.hpp"
#include "platform/inventor-xt/SoXt.hpp"

namespace {

// The left pointer in red on white over every bar, made once.
Cursor barCursor(Display *d) {
  static Cursor cursor = 0;
  static Display *madeOn = nullptr;
  if (cursor == 0 || madeOn != d) {
    cursor = XCreateFontCursor(d, XC_left_ptr);
    XColor red = {}, white = {};
    red.red = 0xffff;
    white.red = white.green = white.blue = 0xffff;
    XRecolorCursor(d, cursor, &red, &white);
    madeOn = d;
  }
  return cursor;
}

// Takes entry k out of the four lists.
void removeEntry(NkMarkerSequencer *seq, int k) {
  seq->glxWindows.remove(k);
  seq->glxWidgets.remove(k);
  seq->iconBars.remove(k);
  seq->glxParents.remove(k);
}

}  // namespace

void NkMarkerSequencer::GLRender(SoGLRenderAction *action) {
  // Never cached: a new window must be seen on its first render.
  SoCacheElement::invalidate(action->getState());
  Display *display = SoXt::getDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == 0) return;
  void *key = reinterpret_cast<void *>(drawable);
  if (glxWindows.find(key) >= 0) return;
  Widget gl = XtWindowToWidget(display, static_cast<Window>(drawable));
  if (gl == nullptr) return;  // a window that is no widget's gets no bar
  Widget parent = XtParent(gl);
  if (parent == nullptr || glxParents.find(parent) >= 0) return;
  Widget bar = createGlxWindowButtons(parent);
  glxWindows.insert(key, 0);
  glxWidgets.insert(gl, 0);
  iconBars.insert(bar, 0);
  glxParents.insert(parent, 0);
  // The bar stays above the GL window when that is restacked.
  XtAddEventHandler(gl, StructureNotifyMask, False, glxStackingOrderChangeCB, this);
  XtAddCallback(gl, XmNdestroyCallback, glxDestroyedCB, this);
  XtAddCallback(bar, XmNdestroyCallback, glxButtonsDestroyedCB, this);
}

Widget NkMarkerSequencer::createGlxWindowButtons(Widget parent) {
  Widget bar = XtVaCreateWidget("SequencerIconForm", xmRowColumnWidgetClass, parent, XmNx, 15, XmNy, 15,
                                XmNorientation, XmHORIZONTAL, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                nullptr);
  for (int code : {0, 1, 2}) buildColorButton(bar, code, glossel_notes::sequencerButtonImage(code));
  XtManageChild(bar);
  if (XtIsRealized(bar)) {
    XDefineCursor(XtDisplay(bar), XtWindow(bar), barCursor(XtDisplay(bar)));
    XRaiseWindow(XtDisplay(bar), XtWindow(bar));
  }
  return bar;
}

void NkMarkerSequencer::glxStackingOrderChangeCB(Widget w, XtPointer clientData, XEvent *, Boolean *) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(clientData);
  const int k = seq->glxWidgets.find(w);
  if (k < 0) return;
  Widget bar = static_cast<Widget>(seq->iconBars[k]);
  if (XtIsRealized(bar)) XRaiseWindow(XtDisplay(bar), XtWindow(bar));
}

void NkMarkerSequencer::glxDestroyedCB(Widget w, XtPointer clientData, XtPointer) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(clientData);
  const int k = seq->glxWidgets.find(w);
  if (k < 0) return;
  Widget bar = static_cast<Widget>(seq->iconBars[k]);
  removeEntry(seq, k);
  XtRemoveCallback(bar, XmNdestroyCallback, glxButtonsDestroyedCB, seq);
  XtDestroyWidget(bar);
}

void NkMarkerSequencer::glxButtonsDestroyedCB(Widget w, XtPointer clientData, XtPointer) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(clientData);
  const int k = seq->iconBars.find(w);
  if (k < 0) return;
  Widget gl = static_cast<Widget>(seq->glxWidgets[k]);
  removeEntry(seq, k);
  // The GL window keeps no callback into the sequencer for a bar it no
  // longer has.
  XtRemoveEventHandler(gl, StructureNotifyMask, False, glxStackingOrderChangeCB, seq);
  XtRemoveCallback(gl, XmNdestroyCallback, glxDestroyedCB, seq);
}
