// NkNote's icon without a display: clicks in both edit modes, the pick
// strip over the icon's rectangle, the bounding box, the window
// projection, and the icon pictures through play and stop.  An orthographic
// camera of height 2 over a 200 by 200 viewport puts the anchor (the
// origin) at window pixel (100, 100), one pixel being 0.01 units.
#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"

namespace note_icon_test {

class NkClickNote : public NkNote {
  SO_NODE_HEADER(NkClickNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkClickNote, NkNote, "NkNote"); }
  NkClickNote() {
    SO_NODE_CONSTRUCTOR(NkClickNote);
    setIconData(24, 24, rest);
    setActiveIconData(busy);
  }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  void play(int autoPlay) override {
    ++plays;
    playing = 1;
    NkNote::play(autoPlay);
  }
  int isPlaying(void) const override { return playing; }
  void killPlayer(void) override {
    ++kills;
    playing = 0;
    NkNote::killPlayer();
  }
  int plays = 0, kills = 0, playing = 0;
  char rest[24 * 24 * 3] = {};
  char busy[24 * 24 * 3] = {};

protected:
  ~NkClickNote() override = default;
};

SO_NODE_SOURCE(NkClickNote);

}  // namespace note_icon_test

namespace {

using note_icon_test::NkClickNote;

class Icons : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoSFDelayedData::initClass();
    NkNote::initClass();
    NkClickNote::initClass();
  }
  void SetUp() override {
    root_ = new SoSeparator;
    root_->ref();
    auto *camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    camera->nearDistance = 1;
    camera->farDistance = 10;
    root_->addChild(camera);
    note_ = new NkClickNote;
    root_->addChild(note_);
    oldMode_ = NkCommon::editMode;
  }
  void TearDown() override {
    NkCommon::editMode = oldMode_;
    root_->unref();
  }

  // A button-1 event at a window pixel and a time in ms; true when handled.
  bool click(bool press, double ms, short x = 110, short y = 110) {
    SoMouseButtonEvent ev;
    ev.setButton(SoMouseButtonEvent::BUTTON1);
    ev.setState(press ? SoButtonEvent::DOWN : SoButtonEvent::UP);
    ev.setTime(SbTime(ms / 1000.0));
    ev.setPosition(SbVec2s(x, y));
    SoHandleEventAction ha(region_);
    ha.setEvent(&ev);
    ha.apply(root_);
    return ha.isHandled();
  }

  SbViewportRegion region_{200, 200};
  SoSeparator *root_ = nullptr;
  NkClickNote *note_ = nullptr;
  int oldMode_ = 1;
};

TEST_F(Icons, EditModeTwoPlaysOnADoubleClick) {
  NkCommon::editMode = 2;
  const double t = 10000;
  EXPECT_FALSE(click(true, t));  // presses are left to other nodes
  EXPECT_FALSE(click(false, t));
  EXPECT_TRUE(click(false, t + 300));
  EXPECT_EQ(note_->plays, 1);
  EXPECT_EQ(note_->currentIcon, note_->busy);
  EXPECT_FALSE(click(false, t + 2000));
  EXPECT_FALSE(click(false, t + 2301));
  EXPECT_EQ(note_->plays, 1);
  // Releases beside the icon are not recorded.
  EXPECT_FALSE(click(false, t + 2400, 90, 90));
  EXPECT_TRUE(click(false, t + 2500));
  EXPECT_EQ(note_->plays, 2);
}

TEST_F(Icons, EditModeOnePlaysAndStopsOnSingleClicks) {
  NkCommon::editMode = 1;
  const double t = 10000;
  EXPECT_TRUE(click(true, t));  // a press over the note is handled
  EXPECT_TRUE(click(false, t));
  EXPECT_EQ(note_->plays, 1);
  EXPECT_TRUE(click(false, t + 200));
  EXPECT_EQ(note_->plays, 1);
  EXPECT_EQ(note_->kills, 0);
  EXPECT_TRUE(click(false, t + 600));
  EXPECT_EQ(note_->kills, 1);
  EXPECT_EQ(note_->currentIcon, note_->rest);
  EXPECT_EQ(note_->lastClickTime, 10600u);
}

TEST_F(Icons, PicksHitTheIconsRectangle) {
  struct Case {
    short x, y;
    bool hit;
  };
  for (const Case &c : {Case{101, 101, true}, Case{123, 123, true}, Case{110, 122, true},
                        Case{98, 110, false}, Case{110, 126, false}, Case{126, 110, false}}) {
    SoRayPickAction rp(region_);
    rp.setPoint(SbVec2s(c.x, c.y));
    rp.setRadius(0.5f);
    rp.apply(root_);
    const SoPickedPoint *pp = rp.getPickedPoint();
    EXPECT_EQ(pp != nullptr, c.hit) << c.x << "," << c.y;
    if (pp != nullptr) {
      EXPECT_NEAR(pp->getPoint()[0], (c.x - 100) * 0.01f, 0.011f);
      EXPECT_NEAR(pp->getPoint()[1], (c.y - 100) * 0.01f, 0.011f);
      EXPECT_NEAR(pp->getPoint()[2], 0.0f, 1e-4f);
    }
  }
}

TEST_F(Icons, BoundingBoxHoldsTheCornersAroundTheOrigin) {
  note_->setOffset(SbVec3f(0.5f, -0.25f, 0));
  SoGetBoundingBoxAction bba(region_);
  bba.apply(root_);
  const SbBox3f box = bba.getBoundingBox();
  EXPECT_NEAR(box.getMin()[0], 0.5f, 1e-4f);
  EXPECT_NEAR(box.getMin()[1], -0.25f, 1e-4f);
  EXPECT_NEAR(box.getMax()[0], 0.74f, 1e-4f);
  EXPECT_NEAR(box.getMax()[1], -0.01f, 1e-4f);
  EXPECT_NEAR(box.getMin()[2], 0.0f, 1e-4f);
  EXPECT_NEAR(box.getMax()[2], 0.0f, 1e-4f);
  const SbVec3f centre = bba.getCenter();
  EXPECT_NEAR(centre[0], 0.0f, 1e-6f);
  EXPECT_NEAR(centre[1], 0.0f, 1e-6f);
  EXPECT_NEAR(centre[2], 0.0f, 1e-6f);
}

TEST_F(Icons, PlayShowsTheActiveIconAndTheAlarmEndsAnAutoPlay) {
  EXPECT_EQ(note_->currentIcon, note_->rest);
  EXPECT_EQ(note_->iconWidth, 24);
  note_->lifetimeType = 1;
  note_->lifetime = 0.05f;
  static int done = 0;
  done = 0;
  note_->playDoneCB = [](void *, SoSensor *) { ++done; };
  note_->play(1);
  EXPECT_EQ(note_->currentIcon, note_->busy);
  EXPECT_EQ(note_->autoPlaying, 1);
  EXPECT_TRUE(note_->lifetimeAlarm->isScheduled());
  // The alarm's callback, as the sensor queue would call it.
  NkNote::PlayerTimeUpCB(note_, note_->lifetimeAlarm);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(note_->playDoneCB, nullptr);
  EXPECT_EQ(note_->autoPlaying, 0);
  EXPECT_EQ(note_->kills, 1);
  EXPECT_EQ(note_->currentIcon, note_->rest);
  NkNote::PlayerTimeUpCB(note_, note_->lifetimeAlarm);
  EXPECT_EQ(done, 1);
}

}  // namespace
