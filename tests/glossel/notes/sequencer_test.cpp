// NkMarkerSequencer without a display: the list operations and the
// markers' callbacks, single plays and play-all over markers whose notes
// record when they play (a note is "done" when the test calls its done
// callback, as a finished player would), the hooks of edit mode 2, indices
// left past the end by a removal, and reading from a scene file.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkMarkerSequencer.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkNoteList.h"

#include "tests/glossel/notes/support/log_note.hpp"

namespace {

using notes_test::g_played;
using notes_test::NkLogNote;

NkNoteList *notesOf(NkMarker *m) { return static_cast<NkNoteList *>(m->getPart("notes", TRUE)); }

class Sequencer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    NkInit::initClasses();
    NkLogNote::initClass();
  }
  void SetUp() override {
    oldMode_ = NkCommon::editMode;
    NkCommon::editMode = 1;
    g_played.clear();
    seq = new NkMarkerSequencer;
    seq->ref();
  }
  void TearDown() override {
    seq->unref();
    NkCommon::editMode = oldMode_;
  }
  // n markers; marker i holds one note of id i unless it is in empty.
  void addMarkers(int n, std::vector<int> empty = {}) {
    for (int i = 0; i < n; ++i) {
      NkMarker *m = new NkMarker;
      m->setLabel(("marker " + std::to_string(i)).c_str());
      bool noNotes = false;
      for (int e : empty) noNotes = noNotes || e == i;
      if (!noNotes) {
        NkLogNote *note = new NkLogNote(i);
        notesOf(m)->addChild(note);
        notes.push_back(note);
      } else {
        notes.push_back(nullptr);
      }
      EXPECT_EQ(seq->appendMarker(m), i);
    }
  }
  bool shown(int i) { return notesOf(seq->getMarker(i))->visible != 0; }

  NkMarkerSequencer *seq = nullptr;
  std::vector<NkLogNote *> notes;
  int oldMode_ = 1;
};

TEST_F(Sequencer, PlayNextOnAnEmptySequencerDoesNothing) {
  seq->playNextMarker();
  EXPECT_EQ(seq->getCurrentIndex(), -1);
  EXPECT_EQ(seq->getLastPlayedIndex(), -1);
  EXPECT_EQ(seq->getNumMarkers(), 0);
}

TEST_F(Sequencer, SinglePlaysGoOneByOneAndWrapToTheFirst) {
  addMarkers(3);
  for (int expect : {0, 1, 2, 0}) {
    seq->playNextMarker();
    EXPECT_EQ(seq->getCurrentIndex(), expect);
    EXPECT_EQ(seq->getLastPlayedIndex(), expect);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(i), i == expect) << "marker " << i;
  }
  EXPECT_EQ(g_played, (std::vector<int>{0, 1, 2, 0}));
  // A single play installs no finish callback.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(notesOf(seq->getMarker(i))->finishCB, nullptr);
}

TEST_F(Sequencer, PlayAllPlaysInTurnAndEndsWithNoCurrentMarker) {
  addMarkers(3);
  seq->playAllFlag = 1;
  seq->playNextMarker();
  EXPECT_EQ(g_played, (std::vector<int>{0}));
  EXPECT_EQ(notesOf(seq->getMarker(0))->finishCB, &NkMarkerSequencer::markerDonePlayingCB);
  notes[0]->finish();
  EXPECT_EQ(g_played, (std::vector<int>{0, 1}));
  EXPECT_EQ(seq->getCurrentIndex(), 1);
  EXPECT_FALSE(shown(0));
  EXPECT_EQ(notesOf(seq->getMarker(0))->finishCB, nullptr);  // moved past it
  notes[1]->finish();
  notes[2]->finish();
  EXPECT_EQ(g_played, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(seq->getCurrentIndex(), -1);
  EXPECT_EQ(seq->getLastPlayedIndex(), -1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(shown(i));
    EXPECT_EQ(notesOf(seq->getMarker(i))->finishCB, nullptr);
  }
}

TEST_F(Sequencer, PlayAllPassesAMarkerWithoutNotesAtOnce) {
  addMarkers(3, {1});
  seq->playAllFlag = 1;
  seq->playNextMarker();
  notes[0]->finish();
  EXPECT_EQ(g_played, (std::vector<int>{0, 2}));
  EXPECT_EQ(seq->getCurrentIndex(), 2);
}

TEST_F(Sequencer, AClickedMarkerPlaysNextItself) {
  addMarkers(3);
  seq->playNextMarker();  // marker 0
  NkMarker *m1 = seq->getMarker(1);
  ASSERT_NE(m1->selectionCB, nullptr);
  m1->selectionCB(m1->selectionCBData, m1);  // what a click on marker 1 calls
  EXPECT_EQ(seq->getCurrentIndex(), 1);
  EXPECT_EQ(seq->getLastPlayedIndex(), -1);
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(1));
  seq->playNextMarker();
  EXPECT_EQ(g_played, (std::vector<int>{0, 1}));
}

TEST_F(Sequencer, ADeselectionClearsTheCurrentMarker) {
  addMarkers(2);
  seq->playNextMarker();
  NkMarker *m0 = seq->getMarker(0);
  m0->deselectionCB(m0->deselectionCBData, m0);
  EXPECT_EQ(seq->getCurrentIndex(), -1);
  EXPECT_EQ(seq->getLastPlayedIndex(), -1);
}

class CurrentIndex : public Sequencer, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CurrentIndex, OnlyIndicesOfTheListAreKept) {
  addMarkers(3);
  seq->setCurrentIndex(GetParam().first);
  EXPECT_EQ(seq->currentIndex, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Table, CurrentIndex,
                         ::testing::Values(std::make_pair(0, 0), std::make_pair(2, 2), std::make_pair(3, -1),
                                           std::make_pair(-1, -1), std::make_pair(-7, -1),
                                           std::make_pair(100, -1)));

TEST_F(Sequencer, InsertAtTheFrontShiftsTheMarkers) {
  addMarkers(2);
  NkMarker *a = seq->getMarker(0), *b = seq->getMarker(1);
  NkMarker *front = new NkMarker;
  seq->insertMarker(front, 0);
  ASSERT_EQ(seq->getNumMarkers(), 3);
  EXPECT_EQ(seq->getMarker(0), front);
  EXPECT_EQ(seq->getMarker(1), a);
  EXPECT_EQ(seq->getMarker(2), b);
  EXPECT_EQ(front->selectionCB, &NkMarkerSequencer::markerSelCB);
  EXPECT_EQ(front->selectionCBData, seq);
  NkMarker *end = new NkMarker;
  seq->insertMarker(end, 99);  // past the end: appended
  EXPECT_EQ(seq->findMarker(end), 3);
}

TEST_F(Sequencer, ARemovedMarkerNoLongerCallsIn) {
  addMarkers(3);
  NkMarker *m = seq->getMarker(1);
  m->ref();
  seq->playAllFlag = 1;
  seq->setCurrentIndex(0);
  seq->removeMarker(1);
  EXPECT_EQ(seq->getNumMarkers(), 2);
  EXPECT_EQ(seq->findMarker(m), -1);
  EXPECT_EQ(m->selectionCB, nullptr);
  EXPECT_EQ(m->selectionCBData, nullptr);
  EXPECT_EQ(m->deselectionCB, nullptr);
  EXPECT_EQ(m->deselectionCBData, nullptr);
  m->unref();
}

TEST_F(Sequencer, MoveKeepsTheMarkerAlive) {
  addMarkers(3);
  NkMarker *m = seq->getMarker(0);
  seq->moveMarker(0, 2);
  EXPECT_EQ(seq->findMarker(m), 2);
  EXPECT_EQ(m->getLabel(), SbString("marker 0"));
  EXPECT_EQ(m->selectionCBData, seq);
}

TEST_F(Sequencer, RemovingTheCurrentLastMarkerThenPlayingStartsAgain) {
  addMarkers(3);
  for (int i = 0; i < 3; ++i) seq->playNextMarker();
  ASSERT_EQ(seq->currentIndex, 2);
  seq->removeMarker(2);  // the indices are left as they were
  EXPECT_EQ(seq->currentIndex, 2);
  EXPECT_EQ(seq->getCurrentIndex(), -1);  // past the end: none
  seq->playNextMarker();
  EXPECT_EQ(g_played, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(seq->getCurrentIndex(), 0);
}

struct Hooks {
  std::vector<std::string> calls;
};

void pickHook(void *data, NkMarker *m) {
  static_cast<Hooks *>(data)->calls.push_back("pick " + std::string(m->getLabel().getString()));
}
void unpickHook(void *data, NkMarker *m) {
  static_cast<Hooks *>(data)->calls.push_back("unpick " + std::string(m->getLabel().getString()));
}

TEST_F(Sequencer, PlayAllWhosePicksSetNoCurrentMarkerPlaysOneMarker) {
  addMarkers(2, {0, 1});  // no notes: each finishes at once
  NkCommon::editMode = 2;  // picks go to the (unset) pick hook
  seq->playAllFlag = 1;
  seq->playNextMarker();  // once, not for ever
  EXPECT_EQ(seq->getCurrentIndex(), -1);
  EXPECT_EQ(notesOf(seq->getMarker(0))->finishCB, nullptr);
}

void pickAndSetCurrent(void *data, NkMarker *m) {
  static_cast<NkMarkerSequencer *>(data)->setCurrentMarker(m);
}

TEST_F(Sequencer, PlayAllInAuthoringFollowsAPickHookThatSetsTheCurrentMarker) {
  addMarkers(3);
  NkCommon::editMode = 2;
  seq->pickCB = pickAndSetCurrent;
  seq->pickCBData = seq;
  seq->playAllFlag = 1;
  seq->playNextMarker();
  notes[0]->finish();
  notes[1]->finish();
  notes[2]->finish();
  EXPECT_EQ(g_played, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(seq->getCurrentIndex(), -1);
}

TEST_F(Sequencer, AuthoringHandsPicksToTheApplication) {
  addMarkers(2);
  NkCommon::editMode = 2;
  Hooks hooks;
  seq->pickMarker(1);  // no hook set: nothing
  EXPECT_EQ(seq->currentIndex, -1);
  seq->pickCB = pickHook;
  seq->pickCBData = &hooks;
  seq->unpickCB = unpickHook;
  seq->unpickCBData = &hooks;
  seq->pickMarker(1);
  seq->unpickMarker(0);
  seq->pickMarker(5);  // outside the list
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"pick marker 1", "unpick marker 0"}));
  EXPECT_EQ(seq->currentIndex, -1);
  EXPECT_FALSE(shown(1));
}

TEST_F(Sequencer, ASharedMarkerKeepsTheOtherSequencersCallbacks) {
  addMarkers(1);
  NkMarker *m = seq->getMarker(0);
  NkMarkerSequencer *other = new NkMarkerSequencer;
  other->ref();
  other->appendMarker(m);  // the other sequencer's callbacks now
  seq->removeMarker(0);
  EXPECT_EQ(m->selectionCBData, other);
  EXPECT_EQ(m->deselectionCBData, other);
  other->unref();
}

TEST_F(Sequencer, MarkersLivingOnKeepNoPointerToADestroyedSequencer) {
  addMarkers(2);
  NkMarker *m = seq->getMarker(1);
  m->ref();
  seq->playAllFlag = 1;
  seq->setCurrentIndex(1);
  seq->playNextMarker();  // marker 1 plays with the sequencer's finish callback
  ASSERT_EQ(notesOf(m)->finishCB, &NkMarkerSequencer::markerDonePlayingCB);
  seq->unref();
  seq = new NkMarkerSequencer;
  seq->ref();
  EXPECT_EQ(m->selectionCB, nullptr);
  EXPECT_EQ(m->deselectionCB, nullptr);
  EXPECT_EQ(notesOf(m)->finishCB, nullptr);
  m->unref();
}

TEST_F(Sequencer, ReadingInstallsTheCallbacks) {
  const char scene[] =
      "#Inventor V2.1 ascii\n"
      "NkMarkerSequencer { sequence [ NkMarker { notes NkNoteList { label \"a\" } },\n"
      "                               NkMarker { } ] }\n";
  SoInput in;
  in.setBuffer(scene, sizeof scene - 1);
  SoNode *node = nullptr;
  ASSERT_TRUE(SoDB::read(&in, node));
  ASSERT_NE(node, nullptr);
  node->ref();
  ASSERT_TRUE(node->isOfType(NkMarkerSequencer::getClassTypeId()));
  NkMarkerSequencer *read = static_cast<NkMarkerSequencer *>(node);
  ASSERT_EQ(read->getNumMarkers(), 2);
  for (int i = 0; i < 2; ++i) {
    NkMarker *m = read->getMarker(i);
    EXPECT_EQ(m->selectionCB, &NkMarkerSequencer::markerSelCB);
    EXPECT_EQ(m->selectionCBData, read);
    EXPECT_EQ(m->deselectionCB, &NkMarkerSequencer::markerDeselCB);
    EXPECT_EQ(m->deselectionCBData, read);
  }
  EXPECT_EQ(read->getMarker(0)->getLabel(), SbString("a"));
  EXPECT_EQ(read->getCurrentIndex(), -1);
  node->unref();
}

// A binary file of an empty sequencer and then a cube (width 5), of
// version "2.0" or "2.1", with or without one word after the sequencer.
// A 2.0 file has no flags word after a node's name.
std::string binaryBody(SoNode *node, bool old, std::string *header) {
  SoOutput out;
  out.setBinary(TRUE);
  out.setBuffer(std::malloc(256), 256, std::realloc);
  SoWriteAction write(&out);
  write.apply(node);
  void *buf = nullptr;
  size_t len = 0;
  out.getBuffer(buf, len);
  const std::string bytes(static_cast<char *>(buf), len);
  std::free(buf);
  const size_t start = bytes.find('\n') + 1;
  *header = bytes.substr(0, start);
  std::string b = bytes.substr(start);
  if (old) {
    const size_t nameLength = (static_cast<unsigned char>(b[2]) << 8) | static_cast<unsigned char>(b[3]);
    b.erase(4 + (nameLength + 3) / 4 * 4, 4);
  }
  return b;
}

bool readsSequencerThenCube(const char *version, bool extraWord) {
  const bool old = std::strcmp(version, "2.0") == 0;
  NkMarkerSequencer *s = new NkMarkerSequencer;
  s->ref();
  SoCube *cube = new SoCube;
  cube->ref();
  cube->width = 5.0f;
  std::string head, cubeHead;
  std::string bytes = binaryBody(s, old, &head);
  const std::string cubeBytes = binaryBody(cube, old, &cubeHead);
  s->unref();
  cube->unref();
  std::memcpy(&head[11], version, 3);
  bytes = head + bytes + (extraWord ? std::string("\x12\x34\x56\x78", 4) : "") + cubeBytes;
  SoInput in;
  in.setBuffer(bytes.data(), bytes.size());
  SoSeparator *root = SoDB::readAll(&in);
  if (root == nullptr) return false;
  root->ref();
  const bool ok = root->getNumChildren() == 2 &&
                  root->getChild(0)->isOfType(NkMarkerSequencer::getClassTypeId()) &&
                  root->getChild(1)->isOfType(SoCube::getClassTypeId()) &&
                  static_cast<SoCube *>(root->getChild(1))->width.getValue() == 5.0f;
  root->unref();
  return ok;
}

TEST_F(Sequencer, OldBinaryFilesCarryOneWordAfterTheSequencer) {
  EXPECT_TRUE(readsSequencerThenCube("2.0", true));
  EXPECT_FALSE(readsSequencerThenCube("2.0", false));
  EXPECT_TRUE(readsSequencerThenCube("2.1", false));
  EXPECT_FALSE(readsSequencerThenCube("2.1", true));
}

int fieldCount(SoFieldContainer *c) {
  SoFieldList fields;
  return c->getFields(fields);
}

SoNode *readOne(const char *text) {
  SoInput in;
  in.setBuffer(text, std::strlen(text));
  SoNode *node = nullptr;
  if (!SoDB::read(&in, node) || node == nullptr) return nullptr;
  node->ref();
  return node;
}

TEST_F(Sequencer, FieldsAFileDescribesStayWithTheirRead) {
  // The outer sequencer's described field must not reach the inner one's
  // read, nor stay in the class's list after either.
  SoNode *nested = readOne(
      "#Inventor V2.1 ascii\n"
      "NkMarkerSequencer { fields [ SFFloat foo, MFNode sequence ] foo 1\n"
      "  sequence [ NkMarkerSequencer { fields [ SFFloat bar, MFNode sequence ] bar 2 }, NkMarker { } ] }\n");
  ASSERT_NE(nested, nullptr);
  NkMarkerSequencer *outer = static_cast<NkMarkerSequencer *>(nested);
  EXPECT_EQ(outer->getNumMarkers(), 2);
  EXPECT_EQ(outer->getMarker(0), nullptr);
  EXPECT_NE(outer->getMarker(1), nullptr);
  EXPECT_EQ(fieldCount(seq), 1);
  nested->unref();
  SoNode *plain = readOne("#Inventor V2.1 ascii\nNkMarkerSequencer { sequence [ NkMarker { } ] }\n");
  ASSERT_NE(plain, nullptr);
  SoOutput out;
  out.setBuffer(std::malloc(256), 256, std::realloc);
  SoWriteAction write(&out);
  write.apply(plain);
  void *buf = nullptr;
  size_t len = 0;
  out.getBuffer(buf, len);
  const std::string text(static_cast<char *>(buf), len);
  std::free(buf);
  EXPECT_EQ(text.find("foo"), std::string::npos);
  EXPECT_NE(text.find("NkMarkerSequencer"), std::string::npos);
  EXPECT_EQ(fieldCount(seq), 1);
  plain->unref();
}

TEST_F(Sequencer, AValueThatIsNoMarkerPlaysNothing) {
  const char scene[] = "#Inventor V2.1 ascii\nNkMarkerSequencer { sequence [ Cube { } ] }\n";
  SoInput in;
  in.setBuffer(scene, sizeof scene - 1);
  SoNode *node = nullptr;
  ASSERT_TRUE(SoDB::read(&in, node));
  node->ref();
  NkMarkerSequencer *read = static_cast<NkMarkerSequencer *>(node);
  EXPECT_EQ(read->getMarker(0), nullptr);
  read->playNextMarker();
  read->killLastPlay();
  EXPECT_TRUE(g_played.empty());
  node->unref();
}

}  // namespace
