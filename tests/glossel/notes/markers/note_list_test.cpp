// NkNoteList without a display: the layout in window pixels, auto-play
// with recording notes, pause and stop, the pending note, reordering, the
// undo weight, the scene-file form with its label subgraph, copying, and
// what a destroyed list leaves behind.  An orthographic camera of height 2
// at (0, 0, 5) over a 200 by 200 viewport puts the world origin at window
// pixel (100, 100), one pixel being 0.01 units, and looks along -z.
#include <Inventor/SbTime.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoFullPath.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "glossel/manips/full_path.hpp"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/NkSystemNote.h"
#include "support/instrumented_note.hpp"
#include "tests/support/scene_text.hpp"

namespace {

using notes_test::NkTracedNote;
using Log = std::vector<std::string>;

class NoteListTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    NkTracedNote::initClass();
    NkInit::initClasses();
  }
  void SetUp() override {
    NkTracedNote::log().clear();
    list_ = new NkNoteList;
    list_->ref();
    list_->finishCB = [](void *data, SoAction *action) {
      auto *t = static_cast<NoteListTest *>(data);
      ++t->finishes_;
      t->finishAction_ = action;
    };
    list_->finishCBData = this;
  }
  void TearDown() override { list_->unref(); }

  NkTracedNote *add(int id, int startNext = 0, int width = 24, int height = 24) {
    auto *n = new NkTracedNote(id, width, height);
    n->startNextNote = static_cast<short>(startNext);
    list_->addChild(n);
    return n;
  }

  NkNoteList *list_ = nullptr;
  int finishes_ = 0;
  SoAction *finishAction_ = reinterpret_cast<SoAction *>(1);
};

// ---------------------------------------------------------------- layout

class Layout : public NoteListTest {
protected:
  void SetUp() override {
    NoteListTest::SetUp();
    root_ = new SoSeparator;
    root_->ref();
    auto *camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    camera->nearDistance = 1;
    camera->farDistance = 10;
    root_->addChild(camera);
    move_ = new SoTranslation;
    root_->addChild(move_);
    root_->addChild(list_);
    list_->setVisible(1);
  }
  void TearDown() override {
    root_->unref();
    NoteListTest::TearDown();
  }
  void layOut() {
    SoGetBoundingBoxAction bb(SbViewportRegion(200, 200));
    bb.apply(root_);
  }
  // The window pixel of a note's icon corner: world = offset + the
  // translation, then 100 pixels a unit from the centre.
  SbVec2f pixelOf(NkNote *n) const {
    const SbVec3f w = n->offset + move_->translation.getValue();
    return SbVec2f(100.0f + 100.0f * w[0], 100.0f + 100.0f * w[1]);
  }
  void expectAt(NkNote *n, float x, float y) {
    const SbVec2f p = pixelOf(n);
    EXPECT_NEAR(p[0], x, 1e-3) << "note " << static_cast<NkTracedNote *>(n)->id;
    EXPECT_NEAR(p[1], y, 1e-3) << "note " << static_cast<NkTracedNote *>(n)->id;
  }

  SoSeparator *root_ = nullptr;
  SoTranslation *move_ = nullptr;
};

TEST_F(Layout, RowsFillFromTheTopLeftToRight) {
  list_->iconsPerRow = 2;
  std::vector<NkTracedNote *> n;
  for (int i = 0; i < 5; ++i) n.push_back(add(i));
  layOut();
  EXPECT_EQ(list_->maxIconWidth, 24);
  EXPECT_EQ(list_->maxIconHeight, 24);
  EXPECT_EQ(list_->offsetsValid, 1);
  // Three rows 28 pixels apart above the start point (100, 100).
  expectAt(n[0], 100, 156);
  expectAt(n[1], 128, 156);
  expectAt(n[2], 100, 128);
  expectAt(n[3], 128, 128);
  expectAt(n[4], 100, 100);
}

TEST_F(Layout, NoRowLengthPutsAllInOneRow) {
  std::vector<NkTracedNote *> n;
  for (int i = 0; i < 4; ++i) n.push_back(add(i));
  for (short perRow : {0, -3}) {
    list_->iconsPerRow = perRow;
    layOut();
    for (int i = 0; i < 4; ++i) expectAt(n[i], 100.0f + 28.0f * i, 100);
  }
}

TEST_F(Layout, ASmallerIconIsCentredInItsCell) {
  NkTracedNote *big = add(0);
  NkTracedNote *small = add(1, 0, 16, 16);
  layOut();
  expectAt(big, 100, 100);
  expectAt(small, 128 + 4, 100 + 4);
}

TEST_F(Layout, ALabelLiftsTheBlockByItsFontSize) {
  list_->iconsPerRow = 1;
  NkTracedNote *a = add(0);
  NkTracedNote *b = add(1);
  list_->setLabel("places");
  layOut();
  expectAt(a, 100, 148);
  expectAt(b, 100, 120);
  // The label's origin is the start point.
  const SbVec3f t = list_->labelTranslation->translation.getValue();
  EXPECT_NEAR(t[0], 0, 1e-5);
  EXPECT_NEAR(t[1], 0, 1e-5);
  list_->setLabel("");
  layOut();
  expectAt(a, 100, 128);
  expectAt(b, 100, 100);
  list_->setLabel(static_cast<const char *>(nullptr));
  EXPECT_EQ(list_->label.getValue(), SbString(""));
}

TEST_F(Layout, ATranslatedBlockStartsTowardTheViewerAndToTheRight) {
  move_->translation.setValue(0.3f, 0.2f, -1.0f);
  SbVec3f anchor(0, 0, 0);
  list_->setAnchor(anchor, 1.0f, 0.5f);
  NkTracedNote *n = add(0);
  layOut();
  // The camera looks along -z with +x to the right: the start point is
  // half a unit right of the anchor and one toward the viewer, wherever
  // the marker stands.
  EXPECT_NEAR(n->offset[0], 0.5f, 1e-4);
  EXPECT_NEAR(n->offset[1], 0.0f, 1e-4);
  EXPECT_NEAR(n->offset[2], 1.0f, 1e-4);
  expectAt(n, 180, 120);
}

TEST_F(Layout, AHiddenListIsLaidOutByBoundingBoxesOnly) {
  NkTracedNote *n = add(0);
  list_->setVisible(0);
  layOut();
  expectAt(n, 100, 100);
  EXPECT_EQ(list_->offsetsValid, 1);
  // Showing asks for a new layout.
  list_->setVisible(1);
  EXPECT_EQ(list_->offsetsValid, 0);
}

TEST_F(Layout, HiddenListsAreSearchedButNotPicked) {
  NkTracedNote *n = add(0);
  layOut();
  list_->setVisible(0);
  SoSearchAction search;
  search.setNode(n);
  search.apply(root_);
  EXPECT_NE(search.getPath(), nullptr);
  int visits = 0;
  SoCallbackAction cb;
  cb.addPreCallback(
      NkTracedNote::getClassTypeId(),
      [](void *data, SoCallbackAction *, const SoNode *) {
        ++*static_cast<int *>(data);
        return SoCallbackAction::CONTINUE;
      },
      &visits);
  cb.apply(root_);
  EXPECT_EQ(visits, 1);
  SoRayPickAction rp(SbViewportRegion(200, 200));
  rp.setPoint(SbVec2s(110, 110));
  rp.setRadius(0.5f);
  rp.apply(root_);
  EXPECT_EQ(rp.getPickedPoint(), nullptr);
  // Nor do they take events.
  SoMouseButtonEvent press;
  press.setButton(SoMouseButtonEvent::BUTTON1);
  press.setState(SoButtonEvent::DOWN);
  press.setPosition(SbVec2s(110, 110));
  SoHandleEventAction ha(SbViewportRegion(200, 200));
  ha.setEvent(&press);
  ha.apply(root_);
  EXPECT_FALSE(ha.isHandled());
  list_->setVisible(1);
  ha.apply(root_);
  EXPECT_TRUE(ha.isHandled());
  rp.apply(root_);
  ASSERT_NE(rp.getPickedPoint(), nullptr);
  EXPECT_EQ(glossel_manips::fullTail(rp.getPickedPoint()->getPath()), n);
}

// -------------------------------------------------------------- auto-play

TEST_F(NoteListTest, NoNotesFinishAtOnceWithoutAction) {
  list_->autoPlay();
  EXPECT_EQ(finishes_, 1);
  EXPECT_EQ(finishAction_, nullptr);
  EXPECT_FALSE(list_->isAutoPlaying());
}

TEST_F(NoteListTest, AtOnceThenWhenDoneThenAtOnce) {
  add(0, 0);
  NkTracedNote *second = add(1, 1);
  NkTracedNote *third = add(2, 0);
  list_->autoPlay();
  EXPECT_EQ(NkTracedNote::log(), (Log{"p0", "p1"}));
  EXPECT_TRUE(list_->isAutoPlaying());
  EXPECT_EQ(list_->currentNote, second);
  EXPECT_EQ(list_->lastAutoPlayIndex, 3);
  second->done();
  EXPECT_EQ(NkTracedNote::log(), (Log{"p0", "p1", "p2"}));
  EXPECT_EQ(list_->currentNote, third);
  // The third starts nothing after it: the list waits for no one.
  third->done();
  EXPECT_EQ(finishes_, 0);
}

TEST_F(NoteListTest, ADelayedNextNoteStartsThatLongAfterThisOne) {
  NkTracedNote *first = add(0, 2);
  first->nextNoteDelay = 0.05f;
  add(1, 1);
  const SbTime before = SbTime::getTimeOfDay();
  list_->autoPlay();
  const SbTime after = SbTime::getTimeOfDay();
  EXPECT_EQ(NkTracedNote::log(), (Log{"p0"}));
  ASSERT_TRUE(list_->nextNoteAlarm->isScheduled());
  const double due = list_->nextNoteAlarm->getTime().getValue();
  EXPECT_GE(due, before.getValue() + 0.05 - 1e-6);
  EXPECT_LE(due, after.getValue() + 0.05 + 1e-6);
  while (SbTime::getTimeOfDay() <= list_->nextNoteAlarm->getTime())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  SoDB::getSensorManager()->processTimerQueue();
  // The second starts while the first still plays.
  EXPECT_EQ(NkTracedNote::log(), (Log{"p0", "p1"}));
  EXPECT_EQ(first->playing, 1);
}

TEST_F(NoteListTest, ALastNoteWaitedForFinishesTheList) {
  for (int next : {1, 2}) {
    SCOPED_TRACE(next);
    NkTracedNote *only = add(0, next);
    only->nextNoteDelay = 0.0f;
    finishes_ = 0;
    list_->autoPlay();
    EXPECT_EQ(finishes_, 0);
    if (next == 1) {
      only->done();
    } else {
      ASSERT_TRUE(list_->nextNoteAlarm->isScheduled());
      list_->nextNoteAlarm->unschedule();
      NkNoteList::timeForNextNoteCB(list_, list_->nextNoteAlarm);
    }
    EXPECT_EQ(finishes_, 1);
    EXPECT_EQ(finishAction_, nullptr);
    // The end leaves the last note current; stop makes the list idle.
    EXPECT_TRUE(list_->isAutoPlaying());
    list_->stop();
    EXPECT_FALSE(list_->isAutoPlaying());
    list_->removeChild(1);
  }
}

TEST_F(NoteListTest, NotesNotAutoPlayableArePassedOver) {
  NkTracedNote *a = add(0, 1);
  NkTracedNote *b = add(1, 1);
  b->autoPlayable = FALSE;
  add(2, 1);
  list_->autoPlay();
  EXPECT_EQ(list_->lastAutoPlayIndex, 3);
  a->done();
  EXPECT_EQ(NkTracedNote::log(), (Log{"p0", "p2"}));
}

TEST_F(NoteListTest, ADisabledLastSystemNoteEndsTheListWithoutFinishing) {
  const int oldFlag = NkSystemNote::disableFlag;
  NkSystemNote::disableFlag = 1;
  NkTracedNote *first = add(0, 1);
  NkSystemNote *command = new NkSystemNote;
  command->command = "true";
  list_->addChild(command);
  list_->autoPlay();
  // The system note still counts as the last auto-playable one.
  EXPECT_EQ(list_->lastAutoPlayIndex, 2);
  first->done();
  EXPECT_EQ(NkTracedNote::log(), (Log{"p0"}));
  EXPECT_EQ(list_->currentNote, first);
  EXPECT_FALSE(command->isPlaying());
  EXPECT_EQ(finishes_, 0);
  NkSystemNote::disableFlag = oldFlag;
}

TEST_F(NoteListTest, PauseKeepsThePlaceAndStopForgetsIt) {
  NkTracedNote *first = add(0, 2);
  first->nextNoteDelay = 60.0f;
  NkTracedNote *second = add(1, 1);
  list_->autoPlay();
  ASSERT_TRUE(list_->nextNoteAlarm->isScheduled());
  list_->pause();
  EXPECT_FALSE(list_->nextNoteAlarm->isScheduled());
  EXPECT_EQ(first->kills, 1);
  EXPECT_EQ(second->kills, 0);  // not playing
  EXPECT_TRUE(list_->isAutoPlaying());
  EXPECT_EQ(list_->currentIndex, 1);
  list_->stop();
  EXPECT_FALSE(list_->isAutoPlaying());
  EXPECT_EQ(list_->currentIndex, 0);
  // A stopped list's notes no longer call it when they end.
  list_->autoPlay();
  list_->timeForNextNoteCB(list_, nullptr);
  EXPECT_EQ(second->playDoneData, list_);
  list_->stop();
  EXPECT_EQ(second->playDoneCB, nullptr);
  EXPECT_EQ(second->playDoneData, nullptr);
}

TEST_F(NoteListTest, ADestroyedListIsNeverCalledBack) {
  NkTracedNote *waiting = add(0, 1);
  waiting->ref();
  list_->autoPlay();
  ASSERT_EQ(waiting->playDoneData, list_);
  NkTracedNote *pending = new NkTracedNote(9);
  pending->ref();
  list_->setPendingNote(pending);
  EXPECT_EQ(pending->getRefCount(), 2);
  list_->unref();
  list_ = new NkNoteList;  // for TearDown
  list_->ref();
  EXPECT_EQ(waiting->playDoneCB, nullptr);
  EXPECT_EQ(waiting->playDoneData, nullptr);
  waiting->done();  // nothing to call
  EXPECT_EQ(pending->getRefCount(), 1);
  EXPECT_EQ(pending->pendingData, 0);
  waiting->unref();
  pending->unref();
}

// ----------------------------------------------------------- pending note

struct PendingCalls {
  static int data, failed;
  static NkNote *lastNote;
  static int lastValue;
  static void onData(NkNote *n, int v) {
    ++data;
    lastNote = n;
    lastValue = v;
  }
  static void onFailed(NkNote *n, int v) {
    ++failed;
    lastNote = n;
    lastValue = v;
  }
};
int PendingCalls::data = 0, PendingCalls::failed = 0;
NkNote *PendingCalls::lastNote = nullptr;
int PendingCalls::lastValue = -1;

class Pending : public NoteListTest {
protected:
  void SetUp() override {
    NoteListTest::SetUp();
    PendingCalls::data = PendingCalls::failed = 0;
    PendingCalls::lastValue = -1;
    note_ = new NkTracedNote(5);
    note_->ref();
    note_->pendingDataCB = PendingCalls::onData;
    note_->pendingFailedCB = PendingCalls::onFailed;
    list_->setPendingNote(note_);
  }
  void TearDown() override {
    list_->setPendingNote(nullptr);
    note_->unref();
    NoteListTest::TearDown();
  }
  NkTracedNote *note_ = nullptr;
};

TEST_F(Pending, HoldingSetsTheFlagAndAReference) {
  EXPECT_EQ(list_->pendingNote, note_);
  EXPECT_EQ(note_->pendingData, 1);
  EXPECT_EQ(note_->getRefCount(), 2);
  list_->setPendingNote(nullptr);
  EXPECT_EQ(list_->pendingNote, nullptr);
  EXPECT_EQ(note_->pendingData, 0);
  EXPECT_EQ(note_->pendingDataCB, nullptr);
  EXPECT_EQ(note_->pendingFailedCB, nullptr);
  EXPECT_EQ(note_->getRefCount(), 1);
}

TEST_F(Pending, AcceptingAppendsTheNoteThenEndsThePendingState) {
  add(0);
  list_->resolvePendingNote(1);
  EXPECT_EQ(note_->lastGatherAccept, 1);
  EXPECT_EQ(list_->getNumNotes(), 2);
  EXPECT_EQ(list_->findNote(note_), 1);
  EXPECT_EQ(note_->kills, 1);
  EXPECT_EQ(PendingCalls::failed, 1);
  EXPECT_EQ(PendingCalls::lastNote, note_);
  EXPECT_EQ(PendingCalls::lastValue, 0);
  EXPECT_EQ(PendingCalls::data, 0);
  EXPECT_EQ(list_->pendingNote, note_);  // the caller lets it go
}

TEST_F(Pending, AcceptingWithoutDataAppendsNothing) {
  note_->gatherResult = 0;
  list_->resolvePendingNote(1);
  EXPECT_EQ(list_->getNumNotes(), 0);
  EXPECT_EQ(note_->kills, 0);
  EXPECT_EQ(PendingCalls::failed, 1);
}

TEST_F(Pending, DecliningReportsDataThatArrived) {
  list_->resolvePendingNote(0);
  EXPECT_EQ(note_->lastGatherAccept, 0);
  EXPECT_EQ(PendingCalls::data, 1);
  EXPECT_EQ(PendingCalls::lastValue, 0);
  EXPECT_EQ(PendingCalls::failed, 0);
  EXPECT_EQ(list_->getNumNotes(), 0);
  note_->gatherResult = 0;
  list_->resolvePendingNote(0);
  EXPECT_EQ(PendingCalls::data, 1);
}

TEST_F(Pending, StoppingKillsThePendingNotesPlayer) {
  list_->stop();
  EXPECT_EQ(note_->kills, 1);
}

TEST_F(NoteListTest, ResolvingWithoutAPendingNoteDoesNothing) {
  list_->resolvePendingNote(1);
  list_->resolvePendingNote(0);
  EXPECT_EQ(list_->getNumNotes(), 0);
}

// ------------------------------------------------------------- reordering

TEST_F(NoteListTest, ShiftsMoveOnePlaceInsideTheList) {
  NkTracedNote *a = add(0), *b = add(1), *c = add(2);
  auto order = [&] {
    std::string s;
    for (int i = 1; i < list_->getNumChildren(); ++i)
      s += std::to_string(static_cast<NkTracedNote *>(list_->getChild(i))->id);
    return s;
  };
  struct Case {
    NkTracedNote *note;
    bool left;
    const char *after;
  };
  for (const Case &k : {Case{a, true, "012"}, Case{c, false, "012"}, Case{b, true, "102"},
                        Case{b, false, "012"}, Case{a, false, "102"}}) {
    list_->offsetsValid = 1;
    if (k.left)
      list_->shiftLeft(k.note, nullptr);
    else
      list_->shiftRight(k.note, nullptr);
    EXPECT_EQ(order(), k.after);
    EXPECT_EQ(list_->offsetsValid, 0);
  }
  EXPECT_EQ(a->getRefCount(), 1);
}

TEST_F(NoteListTest, AShiftedNoteEndsTheGivenPath) {
  NkTracedNote *a = add(0);
  add(1);
  SoPath *path = new SoPath(list_);
  path->ref();
  list_->shiftRight(a, glossel_manips::asFullPath(path));
  EXPECT_EQ(path->getLength(), 2);
  EXPECT_EQ(glossel_manips::fullTail(path), a);
  EXPECT_EQ(path->getIndexFromTail(0), 2);
  path->unref();
  list_->shiftLeft(nullptr, nullptr);  // no note: nothing
}

TEST_F(NoteListTest, ANoteOfNoListMovesNowhereAndSurvives) {
  add(0);
  NkTracedNote *stranger = new NkTracedNote(8);
  list_->shiftRight(stranger, nullptr);
  list_->shiftLeft(stranger, nullptr);
  EXPECT_EQ(list_->findNote(stranger), -1);
  EXPECT_EQ(stranger->getRefCount(), 0);  // still there, not destroyed
  stranger->ref();
  stranger->unref();
}

// ----------------------------------------------------- lookups and weight

TEST_F(NoteListTest, WeightsAndLookups) {
  EXPECT_EQ(list_->getUndoWeight(), 1196);
  EXPECT_EQ(list_->getNumNotes(), 0);
  NkTracedNote *a = add(0);
  NkTracedNote *b = add(1);
  b->weight = 100;
  EXPECT_EQ(list_->getUndoWeight(), 1196 + 7 + 100);
  EXPECT_EQ(list_->findNote(a), 0);
  EXPECT_EQ(list_->findNote(b), 1);
  EXPECT_EQ(list_->findNote(nullptr), -1);
  EXPECT_EQ(list_->getNumNotes(), 2);
}

TEST_F(NoteListTest, ExternalNamesBecomeFullPaths) {
  NkTracedNote *inTemp = add(0);
  inTemp->tmpDataFile = "/tmp/zek_note_x";
  NkTracedNote *external = add(1);
  external->ownsDataFile = 0;
  external->setDataExternal(1);
  external->filename = "clip.aiff";
  external->dataInTempDir = 0;
  list_->fullExternalNoteNames("/data/scenes");
  EXPECT_STREQ(inTemp->getDataFilename(), "/tmp/zek_note_x");
  EXPECT_EQ(inTemp->dataInTempDir, 1);
  inTemp->tmpDataFile = "";  // nothing to remove
  EXPECT_STREQ(external->getDataFilename(), "/data/scenes/clip.aiff");
}

// ------------------------------------------------------------ scene file

std::string written(SoNode *node) { return suite_test::writtenScene(node); }

SoNode *readBack(const std::string &text) {
  SoInput in;
  in.setBuffer(text.data(), text.size());
  return SoDB::readAll(&in);
}

TEST_F(NoteListTest, AWrittenListReadsBackWithAFreshLabel) {
  list_->iconsPerRow = 3;
  list_->setLabel("the harbour");
  add(0);
  add(1);
  const std::string text = written(list_);
  EXPECT_EQ(text.find("Text2"), std::string::npos) << text;
  EXPECT_EQ(text.find("Helvetica"), std::string::npos) << text;
  // The writing list has its label subgraph back in front.
  EXPECT_EQ(list_->getChild(0), list_->labelRoot);
  EXPECT_EQ(list_->getNumChildren(), 3);

  SoSeparator *root = static_cast<SoSeparator *>(readBack(text));
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  ASSERT_TRUE(root->getChild(0)->isOfType(NkNoteList::getClassTypeId()));
  auto *read = static_cast<NkNoteList *>(root->getChild(0));
  EXPECT_EQ(read->iconsPerRow.getValue(), 3);
  EXPECT_EQ(read->label.getValue(), SbString("the harbour"));
  ASSERT_EQ(read->getNumChildren(), 3);
  EXPECT_EQ(read->getChild(0), read->labelRoot);
  EXPECT_NE(read->labelRoot, list_->labelRoot);
  EXPECT_EQ(read->labelText->string[0], SbString("the harbour"));
  EXPECT_TRUE(read->getChild(1)->isOfType(NkTracedNote::getClassTypeId()));
  EXPECT_TRUE(read->getChild(2)->isOfType(NkTracedNote::getClassTypeId()));
  EXPECT_EQ(read->visible, 0);
  root->unref();
}

TEST_F(NoteListTest, ACopyKeepsItsOwnLabelSubgraph) {
  list_->setLabel("copied");
  add(0);
  add(1);
  auto *copy = static_cast<NkNoteList *>(list_->copy());
  copy->ref();
  ASSERT_EQ(copy->getNumChildren(), 3);
  EXPECT_EQ(copy->getChild(0), copy->labelRoot);
  EXPECT_EQ(copy->labelText->string[0], SbString("copied"));
  EXPECT_TRUE(copy->getChild(1)->isOfType(NkTracedNote::getClassTypeId()));
  EXPECT_TRUE(copy->getChild(2)->isOfType(NkTracedNote::getClassTypeId()));
  EXPECT_EQ(written(copy), written(list_));
  copy->unref();
}

}  // namespace
