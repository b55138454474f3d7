// NkMarker without a display: the catalog, the clicks of both edit modes
// (single and double by the 300 ms rule, on a note icon, on empty space),
// selection and showing, the weight, the label, and the extra word of
// binary files before 2.1.  An orthographic camera of height 2 at (0, 0, 5)
// over a 200 by 200 viewport: the world origin is pixel (100, 100), one
// pixel 0.01 units.  The marker's own geometry is a cube of 0.2 at the
// origin (pixels 90 to 110); its note block starts at (0.5, 0.5, 0), so
// the first icon covers pixels 150 to 174.
#include <Inventor/SbTime.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkNoteList.h"
#include "support/instrumented_note.hpp"
#include "tests/support/scene_text.hpp"

namespace marker_test {

// A marker kind that counts the calls of its kind operations.
class NkCountMarker : public NkMarker {
  SO_KIT_HEADER(NkCountMarker);

public:
  static void initClass() {
    if (NkCountMarker::classTypeId == SoType::badType()) {
      SO_KIT_INIT_CLASS(NkCountMarker, NkMarker, "NkMarker");
    }
  }
  NkCountMarker() {
    SO_KIT_CONSTRUCTOR(NkCountMarker);
    SO_KIT_INIT_INSTANCE();
  }
  // A part, private ones too, made when needed.
  template <class T> T *part(const char *name) {
    return static_cast<T *>(getAnyPart(name, TRUE, FALSE, FALSE));
  }
  SoSeparator *geometry() { return part<SoSeparator>("geomSeparator"); }
  void attachDragger() override { ++attaches; }
  void detachDragger() override { ++detaches; }
  void setDefaultNoteAnchor() override { ++anchors; }
  int attaches = 0, detaches = 0, anchors = 0;

protected:
  ~NkCountMarker() override = default;
};

SO_KIT_SOURCE(NkCountMarker);

}  // namespace marker_test

namespace {

using marker_test::NkCountMarker;
using notes_test::NkTracedNote;

class Markers : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    NkTracedNote::initClass();
    NkInit::initClasses();
    NkCountMarker::initClass();
  }
  void SetUp() override {
    oldMode_ = NkCommon::editMode;
    NkTracedNote::log().clear();
    root_ = new SoSeparator;
    root_->ref();
    auto *camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    camera->nearDistance = 1;
    camera->farDistance = 10;
    root_->addChild(camera);
    marker_ = new NkCountMarker;
    root_->addChild(marker_);
    auto *cube = new SoCube;
    cube->width = cube->height = cube->depth = 0.2f;
    marker_->geometry()->addChild(cube);
    list_ = static_cast<NkNoteList *>(marker_->getPart("notes", FALSE));
    SbVec3f anchor(0.5f, 0.5f, 0.0f);
    list_->setAnchor(anchor, 0.0f, 0.0f);
    list_->finishCB = [](void *data, SoAction *) { ++static_cast<Markers *>(data)->finishes_; };
    list_->finishCBData = this;
    marker_->selectionCB = [](void *data, NkMarker *m) {
      auto *t = static_cast<Markers *>(data);
      ++t->selections_;
      t->calledWith_ = m;
    };
    marker_->selectionCBData = this;
    marker_->deselectionCB = [](void *data, NkMarker *m) {
      auto *t = static_cast<Markers *>(data);
      ++t->deselections_;
      t->calledWith_ = m;
      t->visibleAtDeselection_ = t->list_->visible;
    };
    marker_->deselectionCBData = this;
  }
  void TearDown() override {
    NkCommon::editMode = oldMode_;
    root_->unref();
  }

  // Lays the note block out, as a render would.
  void layOut() {
    SoGetBoundingBoxAction bb(region_);
    bb.apply(root_);
  }
  bool send(SoEvent &ev, uint32_t ms, short x, short y) {
    ev.setTime(SbTime(static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000));
    ev.setPosition(SbVec2s(x, y));
    SoHandleEventAction ha(region_);
    ha.setEvent(&ev);
    ha.apply(root_);
    return ha.isHandled();
  }
  bool button(bool press, uint32_t ms, short x = 100, short y = 100) {
    SoMouseButtonEvent ev;
    ev.setButton(SoMouseButtonEvent::BUTTON1);
    ev.setState(press ? SoButtonEvent::DOWN : SoButtonEvent::UP);
    return send(ev, ms, x, y);
  }
  bool release(uint32_t ms, short x = 100, short y = 100) { return button(false, ms, x, y); }

  SbViewportRegion region_{200, 200};
  SoSeparator *root_ = nullptr;
  NkCountMarker *marker_ = nullptr;
  NkNoteList *list_ = nullptr;
  int finishes_ = 0, selections_ = 0, deselections_ = 0;
  int visibleAtDeselection_ = -1;
  NkMarker *calledWith_ = nullptr;
  int oldMode_ = 1;
};

TEST_F(Markers, PartsAndStart) {
  EXPECT_EQ(SoType::fromName("NkMarker"), NkMarker::getClassTypeId());
  EXPECT_EQ(NkMarker::getClassTypeId().getParent(), SoType::fromName("InteractionKit"));
  const SoNodekitCatalog *catalog = NkMarker::getClassNodekitCatalog();
  const int material = catalog->getPartNumber("material");
  const int notes = catalog->getPartNumber("notes");
  ASSERT_GE(material, 0);
  ASSERT_GE(notes, 0);
  EXPECT_EQ(catalog->getParentName(material), SbName("topSeparator"));
  EXPECT_EQ(catalog->getRightSiblingName(material), SbName("geomSeparator"));
  EXPECT_EQ(catalog->getParentName(notes), SbName("topSeparator"));
  EXPECT_EQ(catalog->getRightSiblingName(notes), SbName(""));
  EXPECT_EQ(catalog->getDefaultType(notes), NkNoteList::getClassTypeId());
  EXPECT_TRUE(catalog->isPublic(material));
  EXPECT_TRUE(catalog->isNullByDefault(material));
  // topSeparator holds material, geomSeparator and notes in this order.
  SoGroup *top = marker_->part<SoGroup>("topSeparator");
  marker_->getPart("material", TRUE);
  ASSERT_EQ(top->getNumChildren(), 3);
  EXPECT_TRUE(top->getChild(0)->isOfType(SoMaterial::getClassTypeId()));
  EXPECT_EQ(top->getChild(2), list_);
  EXPECT_EQ(list_->visible, 0);
  EXPECT_EQ(marker_->selected, 0);
  EXPECT_EQ(marker_->highlightPath, nullptr);
  EXPECT_EQ(marker_->lastClickTime, 0u);
}

TEST_F(Markers, BaseOperations) {
  NkMarker *base = new NkMarker;
  base->ref();
  EXPECT_EQ(base->getUndoWeight(), 1384);
  EXPECT_EQ(base->getDragger(), nullptr);
  EXPECT_EQ(base->getDefaultColor(), nullptr);
  SoTransform *a = base->getObjectTransform();
  SoTransform *b = base->getObjectTransform();
  EXPECT_NE(a, b);
  a->ref();
  b->ref();
  EXPECT_EQ(a->translation.getValue(), SbVec3f(0, 0, 0));
  a->unref();
  b->unref();
  SoTransform *d = base->getDraggerTransform();
  d->ref();
  d->unref();
  base->setLabel("north pier");
  EXPECT_EQ(base->getLabel(), SbString("north pier"));
  base->setLabel(SbString(""));
  EXPECT_EQ(base->getLabel(), SbString(""));
  base->unref();
}

struct ClickGap {
  uint32_t gap;
  bool doubleClick;
};

class Clicks : public Markers, public ::testing::WithParamInterface<ClickGap> {};

TEST_P(Clicks, TheSecondReleaseDecidesByTheGap) {
  NkCommon::editMode = 1;
  const uint32_t t = 10000;
  // The first release is a single click: the notes show.
  EXPECT_FALSE(release(t));
  EXPECT_EQ(list_->visible, 1);
  EXPECT_EQ(selections_, 1);
  EXPECT_EQ(calledWith_, marker_);
  EXPECT_EQ(finishes_, 0);
  EXPECT_FALSE(release(t + GetParam().gap));
  EXPECT_EQ(finishes_, GetParam().doubleClick ? 1 : 0);
  EXPECT_EQ(selections_, 1);  // shown already
  EXPECT_EQ(marker_->lastClickTime, t + GetParam().gap);
}

INSTANTIATE_TEST_SUITE_P(Gaps, Clicks,
                         ::testing::Values(ClickGap{300, true}, ClickGap{301, false},
                                           ClickGap{0, true}, ClickGap{5000, false}));

TEST_F(Markers, EditModeTwoDoubleClicksPlayAndGivesOtherEventsToTheParts) {
  NkCommon::editMode = 2;
  const uint32_t t = 20000;
  EXPECT_FALSE(button(true, t));  // the parts have it; none takes it
  EXPECT_FALSE(release(t));
  EXPECT_EQ(list_->visible, 0);  // single clicks show nothing here
  EXPECT_EQ(selections_, 0);
  EXPECT_FALSE(release(t + 250));
  EXPECT_EQ(finishes_, 1);
  // A release elsewhere hides nothing in this mode.
  marker_->showNotes();
  EXPECT_FALSE(release(t + 5000, 20, 20));
  EXPECT_EQ(list_->visible, 1);
  EXPECT_EQ(deselections_, 0);
}

TEST_F(Markers, EditModeOneTakesPressesOnTheMarker) {
  NkCommon::editMode = 1;
  EXPECT_TRUE(button(true, 1000));
  EXPECT_FALSE(button(true, 2000, 20, 20));
}

TEST_F(Markers, AReleaseOnANoteStopsAutoPlayAfterTheNote) {
  NkCommon::editMode = 1;
  NkTracedNote *note = new NkTracedNote(0);
  note->startNextNote = 1;
  list_->addChild(note);
  marker_->showNotes();
  layOut();
  list_->autoPlay();
  ASSERT_TRUE(list_->isAutoPlaying());
  struct Seen {
    NkNoteList *list;
    int autoPlaying;
  } seen{list_, -1};
  note->onEventData = &seen;
  note->onEvent = [](NkTracedNote *, void *data) {
    Seen *s = static_cast<Seen *>(data);
    s->autoPlaying = s->list->isAutoPlaying();
  };
  EXPECT_TRUE(release(50000, 160, 160));
  // The note saw the list still waiting on it, then took the click (a
  // playing note stops on a single click), and the list stopped.
  EXPECT_EQ(seen.autoPlaying, 1);
  EXPECT_GE(note->kills, 1);
  EXPECT_FALSE(list_->isAutoPlaying());
  EXPECT_EQ(list_->visible, 1);
  EXPECT_EQ(marker_->lastClickTime, 0u);  // not a click on the marker
}

TEST_F(Markers, APressOnANoteGoesToTheNote) {
  NkCommon::editMode = 1;
  NkTracedNote *note = new NkTracedNote(0);
  list_->addChild(note);
  marker_->showNotes();
  layOut();
  int seen = 0;
  note->onEventData = &seen;
  note->onEvent = [](NkTracedNote *, void *data) { ++*static_cast<int *>(data); };
  EXPECT_TRUE(button(true, 1000, 160, 160));
  EXPECT_EQ(seen, 1);
}

TEST_F(Markers, AClickOnEmptySpaceHidesShownNotes) {
  NkCommon::editMode = 1;
  NkTracedNote *note = new NkTracedNote(0);
  note->startNextNote = 1;
  list_->addChild(note);
  EXPECT_FALSE(release(1000, 20, 20));  // hidden: nothing to do
  EXPECT_EQ(deselections_, 0);
  marker_->showNotes();
  list_->autoPlay();
  EXPECT_FALSE(release(2000, 20, 20));
  EXPECT_EQ(deselections_, 1);
  EXPECT_EQ(calledWith_, marker_);
  EXPECT_EQ(visibleAtDeselection_, 1);  // called before hiding
  EXPECT_EQ(list_->visible, 0);
  EXPECT_FALSE(list_->isAutoPlaying());
  EXPECT_EQ(note->kills, 1);
  EXPECT_FALSE(release(3000, 20, 20));
  EXPECT_EQ(deselections_, 1);
}

TEST_F(Markers, SelectingShowsAndAlwaysAttaches) {
  // A highlight left from hovering goes with the selection.
  marker_->highlighted = 1;
  marker_->highlightPath = new SoPath(root_);
  marker_->highlightPath->ref();
  marker_->select();
  EXPECT_EQ(list_->visible, 1);
  EXPECT_EQ(marker_->selected, 1);
  EXPECT_EQ(marker_->highlighted, 0);
  EXPECT_EQ(marker_->highlightPath, nullptr);
  EXPECT_EQ(marker_->attaches, 1);
  marker_->select();
  EXPECT_EQ(marker_->attaches, 2);
  // Selected with the notes hidden: select leaves them hidden.
  marker_->hideNotes();
  marker_->select();
  EXPECT_EQ(list_->visible, 0);
  marker_->showNotes();
  marker_->deselect();
  EXPECT_EQ(list_->visible, 0);
  EXPECT_EQ(marker_->selected, 0);
  EXPECT_EQ(marker_->detaches, 1);
  marker_->deselect();
  EXPECT_EQ(marker_->detaches, 2);
}

TEST_F(Markers, DeselectingAndHidingStopAutoPlay) {
  NkTracedNote *note = new NkTracedNote(0);
  note->startNextNote = 1;
  list_->addChild(note);
  marker_->select();
  list_->autoPlay();
  marker_->deselect();
  EXPECT_FALSE(list_->isAutoPlaying());

  marker_->showNotes();
  list_->autoPlay();
  marker_->hideNotes();
  EXPECT_FALSE(list_->isAutoPlaying());
  EXPECT_EQ(list_->visible, 0);

  // deactivate stops even hidden notes and leaves the selection alone.
  marker_->select();
  list_->autoPlay();
  marker_->deactivate();
  EXPECT_FALSE(list_->isAutoPlaying());
  EXPECT_EQ(list_->visible, 0);
  EXPECT_EQ(marker_->selected, 1);
  list_->autoPlay();
  marker_->deactivate();
  EXPECT_FALSE(list_->isAutoPlaying());
  const int attaches = marker_->attaches, detaches = marker_->detaches;
  marker_->deactivate();
  EXPECT_EQ(marker_->attaches, attaches);
  EXPECT_EQ(marker_->detaches, detaches);
}

TEST_F(Markers, HoverWithoutWindowInformationRecordsNothing) {
  SoLocation2Event motion;
  send(motion, 1000, 100, 100);
  EXPECT_EQ(marker_->highlighted, 0);
  EXPECT_EQ(marker_->highlightPath, nullptr);
}

// ------------------------------------------------------- scene files

// Coin's binary encoding written by hand (tests/support/scene_text.hpp).
std::string word(uint32_t v) { return suite_test::binaryWord(v); }
std::string text(const std::string &t) { return suite_test::binaryString(t); }

// A marker without fields followed by `extra` words, then an Info node
// "after".  In 2.1 every node name is followed by a flags word.
std::string binaryScene(const char *version, int extra) {
  const bool v21 = std::string(version) == "2.1";
  std::string f = std::string("#Inventor V") + version + " binary  \n";
  f += text("NkMarker");
  if (v21) f += word(0);
  f += word(0);
  for (int e = 0; e < extra; ++e) f += word(0x12345678);
  f += text("Info");
  if (v21) f += word(0);
  f += word(1) + text("string") + text("after") + word(0);
  return f;
}

bool readsMarkerThenInfo(const std::string &scene) {
  SoInput in;
  in.setBuffer(scene.data(), scene.size());
  SoSeparator *root = SoDB::readAll(&in);
  if (root == nullptr) return false;
  root->ref();
  const bool ok = root->getNumChildren() == 2 &&
                  root->getChild(0)->isOfType(NkMarker::getClassTypeId()) &&
                  root->getChild(1)->isOfType(SoInfo::getClassTypeId()) &&
                  static_cast<SoInfo *>(root->getChild(1))->string.getValue() == "after";
  root->unref();
  return ok;
}

class OldFiles : public Markers {
protected:
  void SetUp() override {
    Markers::SetUp();
    oldHandler_ = SoReadError::getHandlerCallback();
    oldData_ = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback([](const SoError *, void *) {}, nullptr);
  }
  void TearDown() override {
    // Coin calls the handler unchecked: the old one goes back, not none.
    SoReadError::setHandlerCallback(oldHandler_, oldData_);
    Markers::TearDown();
  }
  SoErrorCB *oldHandler_ = nullptr;
  void *oldData_ = nullptr;
};

TEST_F(OldFiles, Binary20CarriesOneWordAfterAMarkerAnd21None) {
  EXPECT_TRUE(readsMarkerThenInfo(binaryScene("2.0", 1)));
  EXPECT_FALSE(readsMarkerThenInfo(binaryScene("2.0", 0)));
  EXPECT_TRUE(readsMarkerThenInfo(binaryScene("2.1", 0)));
  EXPECT_FALSE(readsMarkerThenInfo(binaryScene("2.1", 1)));
}

TEST_F(Markers, AWrittenMarkerReadsBackWithItsLabelAndHiddenNotes) {
  NkMarker *m = new NkMarker;
  m->ref();
  m->setLabel("lighthouse");
  static_cast<SoMaterial *>(m->getPart("material", TRUE))->diffuseColor.setValue(1, 0, 0);
  m->showNotes();
  const std::string text = suite_test::writtenScene(m);
  m->unref();
  EXPECT_EQ(text.find("Text2"), std::string::npos) << text;
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr) << text;
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 1);
  auto *read = static_cast<NkMarker *>(root->getChild(0));
  EXPECT_EQ(read->getLabel(), SbString("lighthouse"));
  auto *list = static_cast<NkNoteList *>(read->getPart("notes", FALSE));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->labelText->string[0], SbString("lighthouse"));
  EXPECT_EQ(list->getChild(0), list->labelRoot);
  EXPECT_EQ(list->visible, 0);
  auto *mat = static_cast<SoMaterial *>(read->getPart("material", FALSE));
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->diffuseColor[0], SbColor(1, 0, 0));
  root->unref();
}

TEST_F(OldFiles, APartNameThroughAPlainNodeIsAReadErrorNotACrash) {
  // material and notes hold no parts; Coin's own search would take them
  // for kits.
  for (const char *name : {"material.diffuseColor", "notes.label", "notes[0].x"}) {
    const std::string scene = std::string("#Inventor V2.1 ascii\nNkMarker { ") + name +
                              " Material { } }\nInfo { string \"after\" }\n";
    SoInput in;
    in.setBuffer(scene.data(), scene.size());
    SoSeparator *root = SoDB::readAll(&in);
    if (root == nullptr) continue;  // a read error: fine
    root->ref();
    // Read on without the part: the marker's parts are its own.
    auto *read = static_cast<NkMarker *>(root->getChild(0));
    SoNode *notes = read->getPart("notes", TRUE);
    ASSERT_NE(notes, nullptr) << name;
    EXPECT_TRUE(notes->isOfType(NkNoteList::getClassTypeId())) << name;
    root->unref();
  }
  auto *m = new NkCountMarker;
  m->ref();
  EXPECT_EQ(m->getPart("notes.label", TRUE), nullptr);
  EXPECT_NE(m->getPart("notes", TRUE), nullptr);
  m->unref();
}

TEST_F(OldFiles, APartNameWithAnEmptyStepIsAReadErrorNotACrash) {
  for (const char *name : {"material.", "material..diffuseColor", ".material", "notes[0"}) {
    const std::string scene = std::string("#Inventor V2.1 ascii\nNkMarker { ") + name +
                              " Material { } }\nInfo { string \"after\" }\n";
    SoInput in;
    in.setBuffer(scene.data(), scene.size());
    SoSeparator *root = SoDB::readAll(&in);
    if (root != nullptr) {
      root->ref();
      root->unref();
    }
  }
  // Well-formed names still work.
  const std::string scene =
      "#Inventor V2.1 ascii\nNkMarker { material Material { diffuseColor 0 1 0 } }\n";
  SoInput in;
  in.setBuffer(scene.data(), scene.size());
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  auto *m = static_cast<NkMarker *>(root->getChild(0));
  auto *mat = static_cast<SoMaterial *>(m->getPart("material", FALSE));
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->diffuseColor[0], SbColor(0, 1, 0));
  root->unref();
}

TEST_F(OldFiles, AFailedReadLeavesTheMarkerAsTheFilePutIt) {
  // The unknown field fails the outer read after a bullet marker went into
  // its notes part: nothing may treat that part as a note list (the
  // sanitizer build sees the cast).
  const std::string scene = "#Inventor V2.1 ascii\nNkBulletMarker { notes NkBulletMarker { } x }\n";
  SoInput in;
  in.setBuffer(scene.data(), scene.size());
  SoSeparator *root = SoDB::readAll(&in);
  EXPECT_EQ(root, nullptr);
  if (root != nullptr) root->unref();
}

TEST_F(OldFiles, FieldsAFileDescribesStayWithTheirRead) {
  // The second marker holds a third in a described field of its own:
  // the inner read must not meet the outer one's fields.
  const std::string scene =
      "#Inventor V2.1 ascii\n"
      "NkCountMarker { fields [ SFFloat extra, SFNode notes ] extra 1 }\n"
      "NkNoteList { fields [ SFFloat more, SFString label ] more 2 label \"x\" }\n"
      "NkCountMarker { fields [ SFFloat first, SFNode inner ] first 3\n"
      "  inner NkCountMarker { fields [ SFFloat second ] second 4 } }\n";
  auto fieldCount = [](SoFieldContainer *c) { return c->getFieldData()->getNumFields(); };
  const int markerFields = fieldCount(marker_);
  const int listFields = fieldCount(list_);
  for (int k = 0; k < 2; ++k) {
    SoInput in;
    in.setBuffer(scene.data(), scene.size());
    SoSeparator *root = SoDB::readAll(&in);
    ASSERT_NE(root, nullptr);
    root->ref();
    ASSERT_EQ(root->getNumChildren(), 3);
    EXPECT_EQ(static_cast<NkNoteList *>(root->getChild(1))->label.getValue(), SbString("x"));
    root->unref();
  }
  // The classes keep their own fields only: instances made after the
  // reads write and read as before.
  EXPECT_EQ(fieldCount(marker_), markerFields);
  EXPECT_EQ(fieldCount(list_), listFields);
  auto *fresh = new NkCountMarker;
  fresh->ref();
  fresh->setLabel("fresh");
  const std::string text = suite_test::writtenScene(fresh);
  fresh->unref();
  EXPECT_EQ(text.find("extra"), std::string::npos) << text;
  EXPECT_NE(text.find("fresh"), std::string::npos) << text;
}

TEST_F(OldFiles, AsciiCarriesNoWordAndReadingSetsTheAnchor) {
  const std::string scene = "#Inventor V2.0 ascii\nNkCountMarker { } Info { string \"after\" }\n";
  SoInput in;
  in.setBuffer(scene.data(), scene.size());
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  ASSERT_EQ(root->getNumChildren(), 2);
  ASSERT_TRUE(root->getChild(0)->isOfType(NkCountMarker::getClassTypeId()));
  EXPECT_EQ(static_cast<NkCountMarker *>(root->getChild(0))->anchors, 1);
  EXPECT_TRUE(root->getChild(1)->isOfType(SoInfo::getClassTypeId()));
  root->unref();
}

}  // namespace
