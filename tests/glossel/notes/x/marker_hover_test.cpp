// NkMarker's hover highlight under the private Xvfb: moving the pointer
// over an unselected marker redraws it at once into the window's front
// buffer with the emissive colour 0.3 (read back from the front buffer),
// moving off redraws it plain, and nothing is drawn or recorded without
// window information, over the marker's notes or while it is selected.
// The window information is what a render area puts into SoWindowElement
// on every render and event: here a callback node at the top of the scene
// sets it for both actions.  The marker is a black cube of 1 at the origin
// (pixels 75 to 125 under an orthographic camera of height 4 over 200 by
// 200 pixels) in front of a blue background; no light shines, so a lit
// colour is its emissive colour alone.
// GoogleTest first: X11 defines None.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/elements/SoWindowElement.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkNoteList.h"
#include "support/instrumented_note.hpp"
#include "tests/support/gl_window.hpp"

namespace hover_test {

// A marker with a cube of its own.
class NkCubeMarker : public NkMarker {
  SO_KIT_HEADER(NkCubeMarker);

public:
  static void initClass() {
    if (NkCubeMarker::classTypeId == SoType::badType()) {
      SO_KIT_INIT_CLASS(NkCubeMarker, NkMarker, "NkMarker");
    }
  }
  NkCubeMarker() {
    SO_KIT_CONSTRUCTOR(NkCubeMarker);
    SO_KIT_INIT_INSTANCE();
    auto *cube = new SoCube;
    cube->width = cube->height = cube->depth = 1.0f;
    static_cast<SoSeparator *>(getAnyPart("geomSeparator", TRUE, FALSE, FALSE))->addChild(cube);
    auto *m = static_cast<SoMaterial *>(getAnyPart("material", TRUE, FALSE, FALSE));
    m->diffuseColor.setValue(0, 0, 0);
    m->ambientColor.setValue(0, 0, 0);
    m->specularColor.setValue(0, 0, 0);
    m->emissiveColor.setValue(0, 0, 0);
  }

protected:
  ~NkCubeMarker() override = default;
};

SO_KIT_SOURCE(NkCubeMarker);

}  // namespace hover_test

namespace {

using hover_test::NkCubeMarker;
using notes_test::NkTracedNote;

// What the callback node puts into SoWindowElement.
struct WindowInfo {
  bool set = true;
  void *window = nullptr, *context = nullptr, *display = nullptr;
  SoGLRenderAction *renderAction = nullptr;
};

void setWindowElement(void *data, SoAction *action) {
  const WindowInfo *info = static_cast<const WindowInfo *>(data);
  SoState *state = action->getState();
  if (!info->set || state == nullptr ||
      !state->isElementEnabled(SoWindowElement::getClassStackIndex()))
    return;
  SoWindowElement::set(state, info->window, info->context, info->display, info->renderAction);
}

class Hover : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    NkTracedNote::initClass();
    NkInit::initClasses();
    NkCubeMarker::initClass();
    // Coin does not carry the window element in these actions by itself.
    SoGLRenderAction::enableElement(SoWindowElement::getClassTypeId(),
                                    SoWindowElement::getClassStackIndex());
    SoHandleEventAction::enableElement(SoWindowElement::getClassTypeId(),
                                       SoWindowElement::getClassStackIndex());
  }
  void SetUp() override {
    window_ = std::make_unique<suite_test::GlWindow>(200, 200);
    if (!window_->error().empty()) GTEST_SKIP() << window_->error();
    context_ = SoGLCacheContextElement::getUniqueCacheContext();
    render_ = std::make_unique<SoGLRenderAction>(region_);
    render_->setCacheContext(context_);
    info_.display = glXGetCurrentDisplay();
    info_.window = reinterpret_cast<void *>(static_cast<uintptr_t>(glXGetCurrentDrawable()));
    info_.context = glXGetCurrentContext();
    info_.renderAction = render_.get();

    root_ = new SoSeparator;
    root_->ref();
    auto *cb = new SoCallback;
    cb->setCallback(setWindowElement, &info_);
    root_->addChild(cb);
    auto *camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 4;
    camera->nearDistance = 1;
    camera->farDistance = 10;
    root_->addChild(camera);
    marker_ = new NkCubeMarker;
    root_->addChild(marker_);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render_->apply(root_);
  }
  void TearDown() override {
    if (root_ != nullptr) root_->unref();
    render_.reset();
    if (context_ != 0) SoContextHandler::destructingContext(context_);
    window_.reset();
  }

  void moveTo(short x, short y) {
    SoLocation2Event ev;
    ev.setPosition(SbVec2s(x, y));
    SoHandleEventAction ha(region_);
    ha.setEvent(&ev);
    ha.apply(root_);
    handled_ = ha.isHandled();
  }
  // Red, green and blue of a front-buffer pixel.
  std::vector<unsigned> pixel(int x, int y) {
    window_->makeCurrent();
    const std::vector<unsigned char> rgb = window_->readPixels();
    const size_t at = 3 * (static_cast<size_t>(y) * 200 + static_cast<size_t>(x));
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  static bool isLit(const std::vector<unsigned> &p) {
    // 0.3 of 255, one step either way for the rounding.
    for (unsigned c : p)
      if (c < 75 || c > 78) return false;
    return true;
  }

  SbViewportRegion region_{200, 200};
  std::unique_ptr<suite_test::GlWindow> window_;
  uint32_t context_ = 0;
  std::unique_ptr<SoGLRenderAction> render_;
  WindowInfo info_;
  SoSeparator *root_ = nullptr;
  NkCubeMarker *marker_ = nullptr;
  bool handled_ = false;
};

using Pixel = std::vector<unsigned>;

TEST_F(Hover, OverTheMarkerRedrawsItLitIntoTheFrontBuffer) {
  EXPECT_EQ(pixel(100, 100), (Pixel{0, 0, 0}));
  EXPECT_EQ(pixel(20, 20), (Pixel{0, 0, 255}));
  moveTo(100, 100);
  EXPECT_EQ(marker_->highlighted, 1);
  ASSERT_NE(marker_->highlightPath, nullptr);
  EXPECT_EQ(marker_->highlightPath->getTail(), marker_);
  EXPECT_EQ(marker_->drawingHighlight, 0);
  EXPECT_TRUE(isLit(pixel(100, 100))) << pixel(100, 100)[0];
  EXPECT_TRUE(isLit(pixel(80, 120)));
  EXPECT_EQ(pixel(20, 20), (Pixel{0, 0, 255}));
  // Staying over it: handled, nothing new.
  moveTo(101, 100);
  EXPECT_TRUE(handled_);
  EXPECT_EQ(marker_->highlighted, 1);
  // Off it: drawn plain again, the path let go.
  moveTo(20, 20);
  EXPECT_EQ(marker_->highlighted, 0);
  EXPECT_EQ(marker_->highlightPath, nullptr);
  EXPECT_EQ(pixel(100, 100), (Pixel{0, 0, 0}));
  // A normal render (not the redraw) of a highlighted marker in its
  // window is lit too.
  marker_->highlighted = 1;
  render_->apply(root_);
  EXPECT_TRUE(isLit(pixel(100, 100)));
  marker_->highlighted = 0;
}

TEST_F(Hover, WithoutWindowInformationNothingIsDrawnOrRecorded) {
  info_.set = false;
  moveTo(100, 100);
  EXPECT_EQ(marker_->highlighted, 0);
  EXPECT_EQ(marker_->highlightPath, nullptr);
  EXPECT_EQ(pixel(100, 100), (Pixel{0, 0, 0}));
  // A window element without a render action is no window information.
  info_.set = true;
  info_.renderAction = nullptr;
  moveTo(100, 100);
  EXPECT_EQ(marker_->highlighted, 0);
  EXPECT_EQ(pixel(100, 100), (Pixel{0, 0, 0}));
}

TEST_F(Hover, ASelectedMarkerIsNotHighlighted) {
  marker_->select();
  moveTo(100, 100);
  EXPECT_EQ(marker_->highlighted, 0);
  EXPECT_EQ(pixel(100, 100), (Pixel{0, 0, 0}));
}

TEST_F(Hover, TheNotesOfAMarkerAreNotTheMarker) {
  auto *list = static_cast<NkNoteList *>(marker_->getPart("notes", FALSE));
  SbVec3f anchor(1.0f, 1.0f, 0.0f);  // pixel (150, 150)
  list->setAnchor(anchor, 0.0f, 0.0f);
  list->addChild(new NkTracedNote(0));
  marker_->showNotes();
  SoGetBoundingBoxAction bb(region_);
  bb.apply(root_);
  moveTo(160, 160);
  EXPECT_EQ(marker_->highlighted, 0);
  moveTo(100, 100);
  EXPECT_EQ(marker_->highlighted, 1);
  // From the marker onto its note: the highlight ends.
  moveTo(160, 160);
  EXPECT_EQ(marker_->highlighted, 0);
}

}  // namespace
