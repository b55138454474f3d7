// render_switch.cpp: the render switch and the entries that go through it:
// _fiRenderSwitch, fiRenderX, fiRenderNone, interpret, fiDrawIcon,
// fiUseIconCache, fiClearIconCache, and the slots of the dummy and the
// no-drawing switches.
#include <cstdio>
#include <cstdlib>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/x_state.hpp"

namespace {

[[noreturn]] void noRenderModel() {
  std::fputs("Icon Library: You must call either fiRenderGl(), fiRenderX() or fiRenderNone()\n"
             "\tbefore using the icon library\n",
             stderr);
  std::exit(1);
}

int dummyInterpret(fiFileIconDB *, unsigned char *, void *, char *) { noRenderModel(); }
void dummyDrawIcon(IconInstance *) { noRenderModel(); }
void dummyUseIconCache(int) { noRenderModel(); }
void dummyClearIconCache(IconInstance *) { noRenderModel(); }

void noneDrawIcon(IconInstance *) {
  std::fputs("icon library: attempt to draw icon in no-render mode\n", stderr);
  std::exit(1);
}
void noneUseIconCache(int) {}
void noneClearIconCache(IconInstance *) {}

}  // namespace

RenderSwitch dummyRenderSwitch = {dummyInterpret, dummyDrawIcon, dummyUseIconCache,
                                  dummyClearIconCache};
RenderSwitch xRenderSwitch = {pictor_interp::drawingInterpret, pictor_x::xDrawIcon,
                              pictor_x::xUseIconCache, pictor_x::xClearIconCache};
RenderSwitch noneRenderSwitch = {pictor_interp::noDrawInterpret, noneDrawIcon, noneUseIconCache,
                                 noneClearIconCache};

extern "C" {

RenderSwitch *_fiRenderSwitch = &dummyRenderSwitch;

void fiRenderX(void) { _fiRenderSwitch = &xRenderSwitch; }
void fiRenderNone(void) { _fiRenderSwitch = &noneRenderSwitch; }

int interpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings) {
  return _fiRenderSwitch->interpret(db, code, data, strings);
}

void fiDrawIcon(IconInstance *icon) { _fiRenderSwitch->drawIcon(icon); }
void fiUseIconCache(int flag) { _fiRenderSwitch->useIconCache(flag); }
void fiClearIconCache(IconInstance *icon) { _fiRenderSwitch->clearIconCache(icon); }

}  // extern "C"
