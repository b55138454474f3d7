// The text and camera-view notes without a display: the text's pieces in
// textData and the dialog's rows, the scene-file form, the external data
// file cases (unreadable and unwritable ones in a child that runs as an
// unprivileged user when the tests run as root), the data file written
// without following a link; the camera flight over a table of start and
// stored views (no NaN on the way, the stored view exactly at the end, the
// arc's radius against an independent computation), the eased fraction,
// the height of a camera of the other kind, a note already in place and a
// scene without camera.  Error reports are seen through the hidden hook;
// without a display no dialog is made.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkTextNote.h"
#include "glossel/notes/NkViewNote.h"
#include "glossel/notes/error_report.hpp"
#include "tests/glossel/notes/support/scratch_files.hpp"
#include "tests/support/scene_text.hpp"

namespace {

using notes_test_support::dropPrivileges;
using notes_test_support::fileText;
using notes_test_support::putFile;
using notes_test_support::removeTree;

std::vector<std::string> g_reports;
void record(const glossel_notes::ErrorTexts &t) {
  g_reports.push_back(t.messageName + "/" + t.detailName);
}

std::string joined(const SoMFString &field) {
  std::string s;
  for (int i = 0; i < field.getNum(); ++i) s += field[i].getString();
  return s;
}

class Kinds : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoInteraction::init();
    NkInit::initClasses();
  }
  void SetUp() override {
    char tmpl[] = "/tmp/text_view_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // Searchable by the unprivileged user of the permission cases.
    chmod(root_.c_str(), 0755);
    tmp_ = root_ + "/tmp";
    mkdir(tmp_.c_str(), 0755);
    const char *t = std::getenv("TMPDIR");
    hadTmp_ = t != nullptr;
    if (hadTmp_) oldTmp_ = t;
    setenv("TMPDIR", tmp_.c_str(), 1);
    NkNote::tmpDirName = "";
    g_reports.clear();
    glossel_notes::setErrorHook(&record);
  }
  void TearDown() override {
    glossel_notes::setErrorHook(nullptr);
    NkNote::tmpDirName = "";
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    removeTree(root_);
  }

  static NkTextNote *textNote() {
    auto *n = new NkTextNote;
    n->ref();
    return n;
  }
  // A note whose data are in the external file name.
  static NkTextNote *externalNote(const std::string &name) {
    NkTextNote *n = textNote();
    n->dataExternal = 1;
    n->filename.setValue(name.c_str());
    n->ownsDataFile = 0;
    return n;
  }

  std::string root_, tmp_, oldTmp_;
  bool hadTmp_ = false;
};

// ---- text: pieces and rows ----

struct SplitCase {
  const char *name;
  size_t length;
  std::vector<int> pieces;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class TextSplitting : public Kinds, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(TextSplitting, PiecesOfAtMost1023) {
  const SplitCase &c = GetParam();
  NkTextNote *note = textNote();
  std::string text;
  for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
  note->setFieldFromString(text.c_str());
  ASSERT_EQ(note->textData.getNum(), static_cast<int>(c.pieces.size()));
  for (size_t i = 0; i < c.pieces.size(); ++i)
    EXPECT_EQ(note->textData[static_cast<int>(i)].getLength(), c.pieces[i]) << "piece " << i;
  EXPECT_EQ(joined(note->textData), text);
  note->unref();
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TextSplitting,
    ::testing::Values(SplitCase{"Empty", 0, {0}}, SplitCase{"L1022", 1022, {1022}},
                      SplitCase{"L1023", 1023, {1023}}, SplitCase{"L1024", 1024, {1023, 1}},
                      SplitCase{"L2046", 2046, {1023, 1023}},
                      SplitCase{"L2047", 2047, {1023, 1023, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Kinds, ShrinkingTextLeavesExactlyItsPieces) {
  NkTextNote *note = textNote();
  note->setFieldFromString(std::string(2047, 'x').c_str());
  ASSERT_EQ(note->textData.getNum(), 3);
  note->setFieldFromString(std::string(1500, 'y').c_str());
  ASSERT_EQ(note->textData.getNum(), 2);
  EXPECT_EQ(joined(note->textData), std::string(1500, 'y'));
  note->setFieldFromString("short");
  EXPECT_EQ(note->textData.getNum(), 1);
  note->unref();
}

struct RowCase {
  const char *name;
  std::string text;
  int rows;
};

void PrintTo(const RowCase &c, std::ostream *os) { *os << c.name; }

std::string lines(int n, bool lastNewline = true) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += "line " + std::to_string(i);
    if (i + 1 < n || lastNewline) s += '\n';
  }
  return s;
}

class DialogRows : public Kinds, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DialogRows, FiveToFortyRowsOfSixtyColumns) {
  NkTextNote *note = textNote();
  note->findDialogSize(GetParam().text.c_str());
  EXPECT_EQ(note->rows, GetParam().rows);
  EXPECT_EQ(note->columns, 60);
  note->unref();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DialogRows,
    ::testing::Values(RowCase{"Empty", "", 5}, RowCase{"AThenB", "a\nb", 5},
                      RowCase{"SevenLines", lines(7), 7},
                      RowCase{"SevenLinesLastOpen", lines(7, false), 7},
                      RowCase{"ThirtyNineAndOpenLine", lines(40, false), 40},
                      RowCase{"FortyLines", lines(40), 40}, RowCase{"FiftyLines", lines(50), 40},
                      RowCase{"OnlyNewlines", std::string(12, '\n'), 12}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Kinds, FieldTextIsJoinedAndEndsInANewline) {
  NkTextNote *note = textNote();
  // A new note holds one empty string: the text is one newline.
  ASSERT_EQ(note->textData.getNum(), 1);
  note->loadFromField();
  EXPECT_STREQ(note->localText.getString(), "\n");
  EXPECT_EQ(note->rows, 5);
  const char *pieces[] = {"ab", "cd\n", "ef"};
  note->textData.setValues(0, 3, pieces);
  note->loadFromField();
  EXPECT_STREQ(note->localText.getString(), "abcd\nef\n");
  note->unref();
}

TEST_F(Kinds, ReadNoteWithOneEmptyStringShowsOneNewlineInFiveRows) {
  const char scene[] = "#Inventor V2.1 ascii\n NkTextNote { textData \"\" }\n";
  SoInput in;
  in.setBuffer(scene, sizeof scene - 1);
  SoNode *node = nullptr;
  ASSERT_TRUE(SoDB::read(&in, node));
  ASSERT_NE(node, nullptr);
  node->ref();
  ASSERT_TRUE(node->isOfType(NkTextNote::getClassTypeId()));
  NkTextNote *note = static_cast<NkTextNote *>(node);
  ASSERT_EQ(note->updateLocalData(), 1);
  EXPECT_STREQ(note->localText.getString(), "\n");
  EXPECT_EQ(note->rows, 5);
  node->unref();
}

TEST_F(Kinds, LongTextComesBackWholeFromTheSceneFile) {
  NkTextNote *note = textNote();
  std::string text;
  for (int i = 0; i < 2600; ++i) text += i % 61 == 60 ? '\n' : static_cast<char>('A' + i % 26);
  text += "\"quoted\" \\ end\n";
  note->loadFromString(text.c_str());
  const std::string written = suite_test::writtenScene(note);
  EXPECT_EQ(written.find("\n  mediaData"), std::string::npos);
  SoInput in;
  in.setBuffer(written.data(), written.size());
  SoNode *node = nullptr;
  ASSERT_TRUE(SoDB::read(&in, node));
  ASSERT_NE(node, nullptr);
  node->ref();
  NkTextNote *back = static_cast<NkTextNote *>(node);
  EXPECT_EQ(back->textData.getNum(), 3);
  EXPECT_EQ(joined(back->textData), text);
  // The constructor's start-next values, not written, come back.
  EXPECT_EQ(back->startNextNote.getValue(), 2);
  EXPECT_FLOAT_EQ(back->nextNoteDelay.getValue(), 5.0f);
  node->unref();
  note->unref();
}

TEST_F(Kinds, ExternalNoteWritesOneEmptyStringAndNoMedium) {
  const std::string name = root_ + "/notes.txt";
  putFile(name, "external text\n", 0644);
  NkTextNote *note = externalNote(name);
  note->loadFromString("external text\n");
  note->setFieldFromString("stale inline text");
  const std::string written = suite_test::writtenScene(note);
  EXPECT_NE(written.find("textData \"\""), std::string::npos) << written;
  EXPECT_EQ(written.find("stale"), std::string::npos);
  EXPECT_EQ(written.find("\n  mediaData"), std::string::npos) << written;
  ASSERT_EQ(note->textData.getNum(), 1);
  EXPECT_STREQ(note->textData[0].getString(), "");
  note->unref();
}

TEST_F(Kinds, ExternalTextIsReadFromItsFile) {
  const std::string name = root_ + "/notes.txt";
  putFile(name, "one\ntwo\nthree\nfour\nfive\nsix\n", 0644);
  NkTextNote *note = externalNote(name);
  ASSERT_EQ(note->updateLocalData(), 1);
  EXPECT_STREQ(note->localText.getString(), "one\ntwo\nthree\nfour\nfive\nsix\n");
  EXPECT_EQ(note->rows, 6);
  EXPECT_TRUE(g_reports.empty());
  note->unref();
}

TEST_F(Kinds, FileThatCannotBeReadWholeIsReportedAndTheTextKept) {
  // A directory opens for reading but reads nothing of its size.
  const std::string name = root_ + "/adirectory";
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  NkTextNote *note = externalNote(name);
  note->loadFromString("kept text\n");
  note->loadFromFile();
  EXPECT_STREQ(note->localText.getString(), "kept text\n");
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "cannotExtractTextMsg/cannotExtractTextMsgPart2");
  note->unref();
}

TEST_F(Kinds, UnreadableExternalFileIsReportedAndNotShown) {
  const std::string name = root_ + "/secret.txt";
  putFile(name, "secret\n", 0);
  const int status = glossel_notes_test::runInChild([&]() {
    if (!dropPrivileges()) return 10;
    NkTextNote *note = externalNote(name);
    note->play(0);
    if (g_reports.size() != 1 || g_reports[0] != "cannotOpenNoteMsg/fileNotReadableMsg") return 1;
    if (note->localText.getLength() != 0) return 2;
    if (note->isPlaying() || note->currentIcon != note->inactiveIcon) return 3;
    g_reports.clear();
    note->edit();
    if (g_reports.size() != 1 || g_reports[0] != "cannotOpenNoteMsg/fileNotReadableMsg") return 4;
    if (note->editMode != 0) return 5;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(Kinds, UnwritableExternalFileOpensReadOnly) {
  const std::string name = root_ + "/readonly.txt";
  putFile(name, "read only\n", 0444);
  const int status = glossel_notes_test::runInChild([&]() {
    if (!dropPrivileges()) return 10;
    NkTextNote *note = externalNote(name);
    note->edit();
    if (g_reports.size() != 1 || g_reports[0] != "noPermissionMsg/permissionDeniedMsg") return 1;
    if (note->editMode != 0) return 2;
    if (std::strcmp(note->localText.getString(), "read only\n") != 0) return 3;
    // A file that can be written, or that is not there yet, is edited.
    g_reports.clear();
    NkTextNote *fresh = externalNote("/tmp/text_view_test_no_such_dir_x/new.txt");
    fresh->loadFromString("x\n");
    fresh->edit();
    if (!g_reports.empty() || fresh->editMode != 1) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(Kinds, TextThatCannotBeWrittenIsReported) {
  const std::string dir = root_ + "/locked";
  ASSERT_EQ(mkdir(dir.c_str(), 0555), 0);
  const std::string name = dir + "/out.txt";
  const int status = glossel_notes_test::runInChild([&]() {
    if (!dropPrivileges()) return 10;
    NkTextNote *note = externalNote(name);
    note->loadFromString("text\n");
    int same = -1;
    if (note->copyDataToExternalFile(&same) != 0 || same != 0) return 1;
    if (g_reports.size() != 1 || g_reports[0] != "cannotOpenForWritingMsg/fileNotWriteableMsg")
      return 2;
    g_reports.clear();
    if (note->blastDataToExternalFile() != 0 || g_reports.size() != 1) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(Kinds, TextFileWrittenWholeAndPrivateInTheTemporaryDirectory) {
  NkTextNote *note = textNote();
  note->loadFromString("private words\n");
  ASSERT_EQ(note->checkFilename(), 1);
  const std::string tmpFile = note->tmpDataFile.getString();
  ASSERT_EQ(tmpFile.compare(0, tmp_.size(), tmp_), 0);
  const mode_t old = umask(0);
  EXPECT_EQ(note->blastDataToExternalFile(), 1);
  umask(old);
  EXPECT_EQ(fileText(tmpFile), "private words\n");
  struct stat st;
  ASSERT_EQ(stat(tmpFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  note->unref();
}

TEST_F(Kinds, LinkInTheTemporaryDirectoryIsNotFollowed) {
  const std::string victim = root_ + "/victim.txt";
  putFile(victim, "keep me\n", 0644);
  const std::string link = tmp_ + "/zek_note_link";
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  NkTextNote *note = textNote();
  note->tmpDataFile = link.c_str();
  note->ownsDataFile = 0;
  note->loadFromString("overwrite\n");
  int same = -1;
  EXPECT_EQ(note->copyDataToExternalFile(&same), 0);
  EXPECT_EQ(fileText(victim), "keep me\n");
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "cannotOpenForWritingMsg/fileNotWriteableMsg");
  note->unref();
}

TEST_F(Kinds, InlineTextInATemporaryFileIsWrittenIntoTheField) {
  NkTextNote *note = textNote();
  const std::string name = tmp_ + "/zek_note_text";
  putFile(name, "from the temporary file\n", 0644);
  note->tmpDataFile = name.c_str();
  const std::string written = suite_test::writtenScene(note);
  EXPECT_NE(written.find("from the temporary file"), std::string::npos) << written;
  EXPECT_EQ(note->getUndoWeight(), 760 + 2 * static_cast<int>(std::strlen("from the temporary file\n")));
  note->unref();
}

TEST_F(Kinds, PendingEditWithoutDisplayTakesTenRows) {
  NkTextNote *note = textNote();
  note->pendingData = 1;
  note->edit();
  EXPECT_EQ(note->rows, 10);
  EXPECT_EQ(note->columns, 60);
  EXPECT_EQ(note->editMode, 1);
  EXPECT_EQ(note->localText.getLength(), 0);
  note->unref();
}

// ---- camera view ----

class Flight : public Kinds {
protected:
  void SetUp() override {
    Kinds::SetUp();
    root = new SoSeparator;
    root->ref();
  }
  void TearDown() override {
    if (NkCommon::cameraPath != nullptr) NkCommon::cameraPath->unref();
    NkCommon::cameraPath = nullptr;
    root->unref();
    Kinds::TearDown();
  }
  SoCamera *addCamera(bool perspective) {
    SoCamera *camera = perspective ? static_cast<SoCamera *>(new SoPerspectiveCamera)
                                   : static_cast<SoCamera *>(new SoOrthographicCamera);
    root->addChild(camera);
    EXPECT_EQ(NkCommon::updateCameraPath(root), 1);
    return camera;
  }
  static NkViewNote *viewNote() {
    auto *n = new NkViewNote;
    n->ref();
    return n;
  }
  SoSeparator *root = nullptr;
};

struct View {
  SbVec3f position;
  SbRotation orientation;
  float focal;
  float height;
  bool perspective;
};

struct FlightCase {
  const char *name;
  View start, stored;
  bool arc;  // the arms have directions: the radius is checked
};

void PrintTo(const FlightCase &c, std::ostream *os) { *os << c.name; }

float heightOf(SoCamera *c) {
  if (c->isOfType(SoPerspectiveCamera::getClassTypeId()))
    return static_cast<SoPerspectiveCamera *>(c)->heightAngle.getValue();
  return static_cast<SoOrthographicCamera *>(c)->height.getValue();
}

void setHeightOf(SoCamera *c, float h) {
  if (c->isOfType(SoPerspectiveCamera::getClassTypeId()))
    static_cast<SoPerspectiveCamera *>(c)->heightAngle.setValue(h);
  else
    static_cast<SoOrthographicCamera *>(c)->height.setValue(h);
}

bool finite(const SbVec3f &v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

class Flights : public Flight, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(Flights, EndExactlyOnTheStoredViewWithNoNaN) {
  const FlightCase &c = GetParam();
  SoCamera *camera = addCamera(c.start.perspective);
  camera->position.setValue(c.start.position);
  camera->orientation.setValue(c.start.orientation);
  camera->focalDistance.setValue(c.start.focal);
  setHeightOf(camera, c.start.height);
  NkViewNote *note = viewNote();
  note->position.setValue(c.stored.position);
  note->orientation.setValue(c.stored.orientation);
  note->focalDistance.setValue(c.stored.focal);
  note->height.setValue(c.stored.height);
  note->isPerspectiveCamera.setValue(c.stored.perspective);
  note->play(0);
  EXPECT_TRUE(note->isPlaying());
  EXPECT_EQ(note->alreadyInPlace, 0);

  // The focal points and their midpoint, computed here on their own.
  auto viewDir = [](const SbRotation &r) {
    SbVec3f d;
    r.multVec(SbVec3f(0, 0, -1), d);
    return d;
  };
  const SbVec3f F0 = c.start.position + viewDir(c.start.orientation) * c.start.focal;
  const SbVec3f F1 = c.stored.position + viewDir(c.stored.orientation) * c.stored.focal;
  const SbVec3f M = (F0 + F1) * 0.5f;
  const float r0 = (c.start.position - M).length(), r1 = (c.stored.position - M).length();
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    note->interpolateNewView(t);
    const SbVec3f p = camera->position.getValue();
    ASSERT_TRUE(finite(p)) << "t " << t;
    const float *q = camera->orientation.getValue().getValue();
    const float qn = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    ASSERT_TRUE(std::isfinite(qn)) << "t " << t;
    EXPECT_NEAR(qn, 1.0f, 1e-3f) << "t " << t;
    ASSERT_TRUE(std::isfinite(camera->focalDistance.getValue())) << "t " << t;
    ASSERT_TRUE(std::isfinite(heightOf(camera))) << "t " << t;
    if (c.arc && i < 100) {
      const double s = 0.5 - 0.5 * std::cos(M_PI * t);
      EXPECT_NEAR((p - M).length(), r0 + (r1 - r0) * s, 1e-3 * (1 + r0 + r1)) << "t " << t;
    }
    if (i == 0) {
      EXPECT_NEAR((p - c.start.position).length(), 0.0f, 1e-4f);
    }
  }
  EXPECT_EQ(camera->position.getValue(), c.stored.position);
  EXPECT_EQ(camera->orientation.getValue(), c.stored.orientation);
  EXPECT_EQ(camera->focalDistance.getValue(), c.stored.focal);
  float expectHeight = c.stored.height;
  if (c.start.perspective && !c.stored.perspective)
    expectHeight = 2.0f * std::atan((c.stored.height / 2.0f) / c.stored.focal);
  else if (!c.start.perspective && c.stored.perspective)
    expectHeight = 2.0f * c.stored.focal * std::tan(c.stored.height / 2.0f);
  EXPECT_FLOAT_EQ(heightOf(camera), expectHeight);
  note->killPlayer();
  EXPECT_FALSE(note->isPlaying());
  note->unref();
}

const float kAngle = static_cast<float>(M_PI / 4);
const SbRotation kIdentity = SbRotation::identity();
// Looking along +y, and along -y.
const SbRotation kLookUp(SbVec3f(0, 0, -1), SbVec3f(0, 1, 0));
const SbRotation kLookDown(SbVec3f(0, 0, -1), SbVec3f(0, -1, 0));
const SbRotation kHalfTurnY(SbVec3f(0, 1, 0), static_cast<float>(M_PI));
const SbRotation kHalfTurnZ(SbVec3f(0, 0, 1), static_cast<float>(M_PI));

INSTANTIATE_TEST_SUITE_P(
    Views, Flights,
    ::testing::Values(
        FlightCase{"RotationInPlace",
                   {SbVec3f(0, 0, 10), kIdentity, 10, kAngle, true},
                   {SbVec3f(0, 0, 10), SbRotation(SbVec3f(0, 1, 0), 1.0f), 10, kAngle, true},
                   false},
        FlightCase{"SwingAroundTheFocalPoint",
                   {SbVec3f(0, 0, 10), kIdentity, 10, kAngle, true},
                   {SbVec3f(10, 0, 0), SbRotation(SbVec3f(0, 1, 0), static_cast<float>(M_PI / 2)),
                    10, 0.5f, true},
                   true},
        FlightCase{"OppositeSidesAlongY",
                   {SbVec3f(0, -5, 0), kLookUp, 5, kAngle, true},
                   {SbVec3f(0, 5, 0), kLookDown, 5, kAngle, true},
                   true},
        FlightCase{"OppositeSidesAlongZ",
                   {SbVec3f(0, 0, 5), kIdentity, 5, kAngle, true},
                   {SbVec3f(0, 0, -5), kHalfTurnY, 5, kAngle, true},
                   true},
        FlightCase{"PerspectivePlaysOrthographic",
                   {SbVec3f(1, 2, 10), kIdentity, 8, kAngle, true},
                   {SbVec3f(-3, 1, 12), SbRotation(SbVec3f(1, 0, 0), 0.3f), 10, 4.0f, false},
                   true},
        FlightCase{"OrthographicPlaysPerspective",
                   {SbVec3f(1, 2, 10), kIdentity, 8, 3.0f, false},
                   {SbVec3f(-3, 1, 12), SbRotation(SbVec3f(1, 0, 0), 0.3f), 10, kAngle, true},
                   true},
        FlightCase{"OrthographicToOrthographic",
                   {SbVec3f(0, 0, 4), kIdentity, 4, 2.0f, false},
                   {SbVec3f(4, 4, 4), SbRotation(SbVec3f(1, 1, 0), 0.5f), 6, 7.0f, false},
                   true},
        FlightCase{"FocalDistanceZero",
                   {SbVec3f(1, 2, 3), kIdentity, 0, kAngle, true},
                   {SbVec3f(-4, 0, 2), SbRotation(SbVec3f(0, 1, 0), 2.0f), 0, 0.4f, true},
                   false},
        FlightCase{"StartAtTheMidpoint",
                   {SbVec3f(0, 0, 0), kIdentity, 0, kAngle, true},
                   {SbVec3f(0, 0, 10), kIdentity, 10, kAngle, true},
                   false},
        FlightCase{"StoredAtTheMidpoint",
                   {SbVec3f(0, 0, 10), kIdentity, 10, kAngle, true},
                   {SbVec3f(0, 0, 0), kIdentity, 0, kAngle, true},
                   false},
        FlightCase{"ViewDirectionsCancel",
                   {SbVec3f(2, 3, 4), kIdentity, 0, kAngle, true},
                   {SbVec3f(2, 3, 4), kHalfTurnY, 0, kAngle, true},
                   false},
        FlightCase{"UpVectorsCancel",
                   {SbVec3f(0, 0, 10), kIdentity, 10, kAngle, true},
                   {SbVec3f(0, 0, 10), kHalfTurnZ, 10, kAngle, true},
                   false},
        FlightCase{"OrthographicFromFocalZeroPerspective",
                   {SbVec3f(0, 0, 5), kIdentity, 0, 1.0f, false},
                   {SbVec3f(0, 1, 5), kIdentity, 0, 0.0f, true},
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Flight, EasedFractionThroughTheFocalDistance) {
  SoCamera *camera = addCamera(true);
  camera->position.setValue(0, 0, 10);
  camera->focalDistance.setValue(0.0f);
  NkViewNote *note = viewNote();
  note->position.setValue(0, 0, 10);
  note->orientation.setValue(kIdentity);
  note->focalDistance.setValue(1.0f);
  note->height.setValue(kAngle);
  note->play(0);
  note->interpolateNewView(0.5f);
  EXPECT_NEAR(camera->focalDistance.getValue(), 0.5f, 1e-6f);
  note->interpolateNewView(0.25f);
  EXPECT_NEAR(camera->focalDistance.getValue(), (1.0 - std::sqrt(0.5)) / 2.0, 1e-6);
  EXPECT_NEAR(camera->focalDistance.getValue(), 0.146f, 0.0005f);
  note->killPlayer();
  note->unref();
}

int g_done = 0;
void *g_doneData = nullptr;
void countDone(void *data, SoSensor *sensor) {
  ++g_done;
  g_doneData = data;
  EXPECT_EQ(sensor, nullptr);
}

TEST_F(Flight, NoteAlreadyInPlaceEndsAtTheFirstTickAndReportsDone) {
  SoCamera *camera = addCamera(true);
  camera->position.setValue(1, 2, 3);
  camera->orientation.setValue(SbRotation(SbVec3f(0, 1, 0), 0.5f));
  camera->focalDistance.setValue(7.0f);
  static_cast<SoPerspectiveCamera *>(camera)->heightAngle.setValue(0.6f);
  NkViewNote *note = viewNote();
  note->position.setValue(1, 2, 3);
  note->orientation.setValue(SbRotation(SbVec3f(0, 1, 0), 0.5f));
  note->focalDistance.setValue(7.0f);
  note->height.setValue(0.6f);
  g_done = 0;
  int data = 0;
  note->playDoneCB = countDone;
  note->playDoneData = &data;
  note->play(1);
  EXPECT_EQ(note->alreadyInPlace, 1);
  EXPECT_TRUE(note->isPlaying());
  EXPECT_EQ(g_done, 0);
  // A camera sensor sees any change of the camera.
  const uint32_t before = camera->getNodeId();
  NkViewNote::ViewSensorCB(note, nullptr);
  EXPECT_EQ(camera->getNodeId(), before);
  EXPECT_FALSE(note->isPlaying());
  EXPECT_EQ(note->alreadyInPlace, 0);
  EXPECT_EQ(g_done, 1);
  EXPECT_EQ(g_doneData, &data);
  EXPECT_EQ(note->playDoneCB, nullptr);
  EXPECT_EQ(note->autoPlaying, 0);
  note->unref();
}

TEST_F(Flight, StoppedAutoPlayedFlightReportsDoneOnce) {
  SoCamera *camera = addCamera(true);
  camera->position.setValue(0, 0, 10);
  NkViewNote *note = viewNote();
  note->position.setValue(5, 0, 10);
  g_done = 0;
  note->playDoneCB = countDone;
  note->play(1);
  EXPECT_EQ(note->alreadyInPlace, 0);
  note->killPlayer();
  note->killPlayer();
  EXPECT_EQ(g_done, 1);
  note->unref();
}

TEST_F(Flight, NoCameraIsReportedAndNothingFlies) {
  NkViewNote *note = viewNote();
  note->play(1);
  EXPECT_FALSE(note->isPlaying());
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "cannotRestoreMsg/cameraMissingMsg");
  // A kept parent without its camera is no camera either.
  NkCommon::cameraPath = new SoPath(root);
  NkCommon::cameraPath->ref();
  g_reports.clear();
  note->play(0);
  EXPECT_FALSE(note->isPlaying());
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0], "cannotRestoreMsg/cameraMissingMsg");
  note->unref();
}

TEST_F(Flight, KindValues) {
  NkViewNote *note = viewNote();
  EXPECT_EQ(note->lifetimeType.getValue(), 2);
  EXPECT_EQ(note->startNextNote.getValue(), 1);
  EXPECT_EQ(note->hasDataFile, 0);
  EXPECT_EQ(note->playerPositionable, 0);
  EXPECT_EQ(note->orientation.getValue(), SbRotation(0, 0, 1, 0));
  EXPECT_TRUE(note->isPerspectiveCamera.getValue());
  note->findMediaLength();
  EXPECT_STREQ(note->getDurationMsg(), "for duration of view change (2.0 sec)");
  EXPECT_EQ(note->estimateDiskSpaceRequired(1), 200 + 230);
  EXPECT_EQ(note->getUndoWeight(), 880);
  EXPECT_EQ(note->gatherPendingData(1), FALSE);
  EXPECT_EQ(NkViewNote::dialogLocation, SbVec2s(-1, -1));
  note->unref();
}

}  // namespace
