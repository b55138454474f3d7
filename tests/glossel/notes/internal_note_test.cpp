// NkNote without a display, through a test-only kind that keeps a medium:
// the defaults and what a new note writes, inline and external round trips
// in ASCII and binary scene files, the extra word after each note in
// binary files of version 2.0, copy and paste through a buffer, saving
// over the scene a note was read from, the data-file names, the disk
// estimates, the pad count and the stale-file clean-up.  Error reports are
// seen through the hidden hook.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/SoSFDelayedData.h"
#include "glossel/notes/error_report.hpp"
#include "tests/glossel/notes/support/scratch_files.hpp"
#include "tests/support/scene_text.hpp"

namespace note_test {

class NkTestNote : public NkNote {
  SO_NODE_HEADER(NkTestNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkTestNote, NkNote, "NkNote"); }
  NkTestNote() { SO_NODE_CONSTRUCTOR(NkTestNote); }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  const char *getFileSuffix(void) override { return ".tst"; }
  int usingMediaData(void) override { return 1; }

protected:
  ~NkTestNote() override = default;
};

SO_NODE_SOURCE(NkTestNote);

}  // namespace note_test

namespace {

using notes_test_support::fileText;
using notes_test_support::putFile;
using notes_test_support::removeTree;

using note_test::NkTestNote;

std::vector<std::string> g_reports;
void record(const glossel_notes::ErrorTexts &t) {
  g_reports.push_back(t.messageName + "/" + t.detailName);
}

class Notes : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoSFDelayedData::initClass();
    NkNote::initClass();
    NkTestNote::initClass();
  }
  void SetUp() override {
    char tmpl[] = "/tmp/note_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    tmp_ = root_ + "/tmp";
    cwd_ = root_ + "/cwd";
    mkdir(tmp_.c_str(), 0700);
    mkdir(cwd_.c_str(), 0700);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    oldCwd_ = old;
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    const char *t = std::getenv("TMPDIR");
    hadTmp_ = t != nullptr;
    if (hadTmp_) oldTmp_ = t;
    setenv("TMPDIR", tmp_.c_str(), 1);
    NkNote::tmpDirName = "";
    NkNote::setExternalFilePrefix("");
    SoSFDelayedData::supportDelayedReading = 0;
    g_reports.clear();
    glossel_notes::setErrorHook(&record);
  }
  void TearDown() override {
    glossel_notes::setErrorHook(nullptr);
    SoSFDelayedData::supportDelayedReading = 0;
    NkNote::tmpDirName = "";
    if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE();
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    removeTree(root_);
  }

  // An inline note whose medium is in a file of the temporary directory.
  NkTestNote *inlineNote(const std::string &media) {
    auto *n = new NkTestNote;
    n->ref();
    const std::string name = tmp_ + "/media" + std::to_string(counter_++);
    putFile(name, media);
    n->setDataFilename(name.c_str(), 1);
    n->dataInTempDir = 1;
    return n;
  }

  std::string writeToFile(SoNode *node, const std::string &path, bool binary) {
    SoOutput out;
    EXPECT_TRUE(out.openFile(path.c_str()));
    out.setBinary(binary);
    SoWriteAction wa(&out);
    wa.apply(node);
    out.closeFile();
    return fileText(path);
  }

  std::string writeToBuffer(SoNode *node) {
    SoOutput out;
    out.setBuffer(std::malloc(256), 256, std::realloc);
    SoWriteAction wa(&out);
    wa.apply(node);
    void *p = nullptr;
    size_t n = 0;
    out.getBuffer(p, n);
    std::string s(static_cast<char *>(p), n);
    out.resetBuffer();
    std::free(p);
    return s;
  }

  NkTestNote *readNote(const std::string &path) {
    SoInput in;
    if (!in.openFile(path.c_str())) return nullptr;
    SoNode *node = nullptr;
    if (!SoDB::read(&in, node) || node == nullptr) return nullptr;
    node->ref();
    return static_cast<NkTestNote *>(node);
  }

  NkTestNote *readBuffer(const std::string &text) {
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoNode *node = nullptr;
    if (!SoDB::read(&in, node) || node == nullptr) return nullptr;
    node->ref();
    return static_cast<NkTestNote *>(node);
  }

  std::string mediumOf(NkTestNote *n) {
    const char *name = n->getDataFilename();
    return name != nullptr ? fileText(name) : std::string("<none>");
  }

  std::string root_, tmp_, cwd_, oldCwd_, oldTmp_;
  bool hadTmp_ = false;
  int counter_ = 0;
};

TEST_F(Notes, NewNoteHasItsDefaultsAndWritesNoData) {
  setenv("USER", "tester", 1);
  auto *n = new NkTestNote;
  n->ref();
  EXPECT_EQ(std::string(n->author.getValue().getString()), "tester");
  EXPECT_FLOAT_EQ(n->lifetime.getValue(), 60.0f);
  EXPECT_FLOAT_EQ(n->nextNoteDelay.getValue(), 5.0f);
  EXPECT_EQ(n->startNextNote.getValue(), 1);
  EXPECT_EQ(n->playerLocationX.getValue(), -1);
  EXPECT_EQ(n->playerHeight.getValue(), -1);
  EXPECT_EQ(n->playerProcessId, -1);
  EXPECT_EQ(n->dataExternal, 0);
  EXPECT_GT(n->timestamp.getValue().getValue(), 0.0);
  for (bool toBuffer : {false, true}) {
    const std::string text = toBuffer ? writeToBuffer(n) : writeToFile(n, cwd_ + "/new.iv", false);
    EXPECT_EQ(text.find("\n  filename "), std::string::npos) << text;
    EXPECT_EQ(text.find("\n  mediaData "), std::string::npos) << text;
    EXPECT_EQ(text.find("\n  preferInline "), std::string::npos) << text;
    // The class's fields are declared for readers without the class.
    EXPECT_NE(text.find("MFUInt32 mediaData"), std::string::npos) << text;
  }
  EXPECT_TRUE(g_reports.empty());
  n->unref();
}

class RoundTrip : public Notes, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(RoundTrip, InlineMediumComesBackWhole) {
  const bool binary = std::get<0>(GetParam());
  SoSFDelayedData::supportDelayedReading = std::get<1>(GetParam());
  const std::string media = "0123456789abcdefghijKLMNOPQRSTUVWXYZ!";  // 37 bytes
  NkTestNote *n = inlineNote(media);
  const std::string path = cwd_ + "/scene.iv";
  const std::string text = writeToFile(n, path, binary);
  EXPECT_EQ(n->padByteCount.getValue(), 3);
  if (!binary) {
    EXPECT_NE(text.find("mediaData [ 0x00000072,\n0x30313233,"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n  filename "), std::string::npos);
  }
  n->unref();
  NkTestNote *r = readNote(path);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->dataExternal, 0);
  EXPECT_EQ(r->padByteCount.getValue(), 3);
  if (std::get<1>(GetParam())) {
    // The medium stays in the scene file; extraction writes it whole.
    EXPECT_EQ(r->tmpDataFile.getLength(), 0);
    ASSERT_EQ(r->checkFilename(), 1);
    int same = 0;
    EXPECT_EQ(r->copyDataToExternalFile(&same), 1);
  }
  EXPECT_EQ(mediumOf(r), media);
  // Written again, from the scene source or the extracted file, the same.
  const std::string again = cwd_ + "/again.iv";
  writeToFile(r, again, binary);
  r->unref();
  NkTestNote *r2 = readNote(again);
  ASSERT_NE(r2, nullptr);
  if (std::get<1>(GetParam())) {
    ASSERT_EQ(r2->checkFilename(), 1);
    int same = 0;
    r2->copyDataToExternalFile(&same);
  }
  EXPECT_EQ(mediumOf(r2), media);
  r2->unref();
}

INSTANTIATE_TEST_SUITE_P(FormsAndReading, RoundTrip,
                         ::testing::Combine(::testing::Values(false, true), ::testing::Values(false, true)));

TEST_F(Notes, ExternalNoteKeepsItsFileAcrossARoundTrip) {
  for (bool binary : {false, true}) {
    const std::string data = cwd_ + "/data.tst";
    putFile(data, "external medium");
    auto *n = new NkTestNote;
    n->ref();
    n->dataInTempDir = 0;
    n->ownsDataFile = 0;
    n->filename.setValue("data.tst");
    n->dataExternal = 1;
    const std::string path = cwd_ + "/ext.iv";
    const std::string text = writeToFile(n, path, binary);
    if (!binary) {
      EXPECT_NE(text.find("filename \"data.tst\""), std::string::npos) << text;
      EXPECT_EQ(text.find("\n  mediaData "), std::string::npos) << text;
    }
    n->unref();
    NkTestNote *r = readNote(path);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dataExternal, 1);
    EXPECT_EQ(r->ownsDataFile, 0);
    EXPECT_EQ(std::string(r->filename.getValue().getString()), "data.tst");
    r->unref();
    EXPECT_EQ(fileText(data), "external medium");
  }
}

TEST_F(Notes, CopyAndPasteGiveTheCopyItsOwnFile) {
  NkTestNote *n = inlineNote("pasted medium");
  const std::string own = n->tmpDataFile.getString();
  const std::string text = writeToBuffer(n);
  EXPECT_NE(text.find("filename \"" + own + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("preferInline TRUE"), std::string::npos) << text;
  EXPECT_EQ(n->dataExternal, 0);
  EXPECT_EQ(std::string(n->tmpDataFile.getString()), own);
  NkTestNote *p = readBuffer(text);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->dataExternal, 0);
  EXPECT_EQ(p->preferInline.getValue(), FALSE);
  EXPECT_NE(std::string(p->tmpDataFile.getString()), own);
  EXPECT_EQ(mediumOf(p), "pasted medium");
  const std::string copy = p->tmpDataFile.getString();
  p->unref();
  EXPECT_NE(access(copy.c_str(), F_OK), 0);
  n->unref();
}

TEST_F(Notes, SavingOverTheSourceScene) {
  const std::string media = "kept across a save over its own file";
  NkTestNote *n = inlineNote(media);
  const std::string path = cwd_ + "/over.iv";
  writeToFile(n, path, false);
  n->unref();
  // Cached: the medium lives in the note's own file.
  NkTestNote *r = readNote(path);
  ASSERT_NE(r, nullptr);
  writeToFile(r, path, false);
  r->unref();
  r = readNote(path);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(mediumOf(r), media);
  r->unref();
  EXPECT_TRUE(g_reports.empty());
  // Delayed: the output empties the file first; the write reports it.
  SoSFDelayedData::supportDelayedReading = 1;
  r = readNote(path);
  ASSERT_NE(r, nullptr);
  writeToFile(r, path, false);
  r->unref();
  ASSERT_FALSE(g_reports.empty());
  EXPECT_EQ(g_reports.back().substr(0, 18), "cannotWriteNoteMsg");
}

TEST_F(Notes, TemporaryDirectoryChoice) {
  setenv("TMPDIR", (tmp_ + "/").c_str(), 1);
  NkNote::tmpDirName = "";
  EXPECT_EQ(std::string(NkNote::getTempDirName()), tmp_);
  setenv("TMPDIR", "/nonexistent", 1);
  EXPECT_EQ(std::string(NkNote::getTempDirName()), tmp_);  // chosen once
  NkNote::tmpDirName = "";
  putFile(root_ + "/plain", "x");
  setenv("TMPDIR", (root_ + "/plain").c_str(), 1);
  struct stat st;
  const std::string fallback = stat("/var/tmp/", &st) == 0 ? "/var/tmp" : "/tmp";
  EXPECT_EQ(std::string(NkNote::getTempDirName()), fallback);
  NkNote::tmpDirName = "";
}

TEST_F(Notes, UniqueNamesAndRelativeNames) {
  char buf[1024];
  putFile(tmp_ + "/zek_note0.tst", "");
  putFile(tmp_ + "/zek_note1.tst", "");
  EXPECT_EQ(NkNote::buildUniqueFilename(tmp_.c_str(), "zek_note", ".tst", buf), 1);
  EXPECT_EQ(std::string(buf), tmp_ + "/zek_note2.tst");
  EXPECT_EQ(NkNote::buildUniqueFilename(nullptr, "scene.", ".tst", buf), 1);
  EXPECT_EQ(std::string(buf), "scene.0.tst");
  const std::string longName(1100, 'a');
  EXPECT_EQ(NkNote::buildUniqueFilename(tmp_.c_str(), longName.c_str(), "", buf), 0);

  auto *n = new NkTestNote;
  n->ref();
  n->dataInTempDir = 0;
  mkdir((cwd_ + "/c").c_str(), 0700);
  SbString rel;
  n->makeNameRelative(rel, (cwd_ + "/c/d.aiff").c_str());
  EXPECT_EQ(std::string(rel.getString()), "c/d.aiff");
  mkdir((root_ + "/cwdx").c_str(), 0700);
  n->makeNameRelative(rel, (root_ + "/cwdx/d.aiff").c_str());
  EXPECT_EQ(std::string(rel.getString()), root_ + "/cwdx/d.aiff");
  n->unref();
}

TEST_F(Notes, DiskEstimatesAndPadCounts) {
  NkTestNote *n = inlineNote("0123456789");
  EXPECT_EQ(n->estimateDiskSpaceRequired(0), 333);
  EXPECT_EQ(n->estimateDiskSpaceRequired(1), 210);
  n->unref();
  auto *e = new NkTestNote;
  e->ref();
  e->dataExternal = 1;
  e->ownsDataFile = 0;
  e->filename.setValue("ab.tst");
  EXPECT_EQ(e->estimateDiskSpaceRequired(1), 206);
  EXPECT_EQ(e->estimateDiskSpaceRequired(0), 322);
  e->unref();
  for (int extra : {0, 1}) {
    NkTestNote *p = inlineNote(std::string(4096 + extra, 'x'));
    writeToBuffer(p);
    SoOutput out;
    ASSERT_TRUE(out.openFile((cwd_ + "/pad.iv").c_str()));
    SoWriteAction wa(&out);
    wa.apply(p);
    out.closeFile();
    EXPECT_EQ(p->padByteCount.getValue(), extra ? 3 : 0);
    p->unref();
  }
}

TEST_F(Notes, ImportedFilesAreCopiedOwnedOnesMoved) {
  const std::string imported = cwd_ + "/imported.tst";
  putFile(imported, "imported medium");
  auto *n = new NkTestNote;
  n->ref();
  n->setDataFilename(imported.c_str(), 0);
  EXPECT_EQ(n->ownsDataFile, 0);
  EXPECT_EQ(n->makeDataExternal((cwd_ + "/target.tst").c_str(), 1), 1);
  EXPECT_EQ(fileText(imported), "imported medium");
  EXPECT_EQ(fileText(cwd_ + "/target.tst"), "imported medium");
  EXPECT_EQ(std::string(n->filename.getValue().getString()), "target.tst");
  EXPECT_EQ(n->dataExternal, 1);
  EXPECT_EQ(n->wasImported.getValue(), FALSE);
  n->unref();
  // Owned by the note: destroyed with it.
  EXPECT_NE(access((cwd_ + "/target.tst").c_str(), F_OK), 0);

  // An owned file is moved.
  NkTestNote *o = inlineNote("owned medium");
  const std::string old = o->tmpDataFile.getString();
  o->wasImported.setValue(FALSE);
  EXPECT_EQ(o->makeDataExternal((cwd_ + "/moved.tst").c_str(), 1), 1);
  EXPECT_NE(access(old.c_str(), F_OK), 0);
  EXPECT_EQ(fileText(cwd_ + "/moved.tst"), "owned medium");
  o->unref();
}

TEST_F(Notes, StaleCacheFilesOfDeadProcessesGo) {
  const std::string stale = tmp_ + "/_zek_999999999_abcdef";
  const std::string live = tmp_ + "/_zek_" + std::to_string(getpid()) + "_abcdef";
  putFile(stale, "old");
  putFile(live, "mine");
  EXPECT_EQ(NkNote::cleanUpWorkProc(nullptr), True);
  EXPECT_NE(access(stale.c_str(), F_OK), 0);
  EXPECT_EQ(access(live.c_str(), F_OK), 0);
}

TEST_F(Notes, TheLastNoteClosesTheMonitorConnection) {
  EXPECT_EQ(NkNote::numNotes, 0);
  auto *a = new NkTestNote;
  a->ref();
  auto *b = new NkTestNote;
  b->ref();
  EXPECT_EQ(NkNote::numNotes, 2);
  Client *first = NkNote::famConnection.client;
  EXPECT_NE(first, nullptr);
  a->unref();
  EXPECT_EQ(NkNote::numNotes, 1);
  EXPECT_EQ(NkNote::famConnection.client, first);
  b->unref();
  EXPECT_EQ(NkNote::numNotes, 0);
  EXPECT_EQ(NkNote::famConnection.client, nullptr);  // closed by the last note
  auto *c = new NkTestNote;
  c->ref();
  EXPECT_NE(NkNote::famConnection.client, nullptr);  // opened again
  c->unref();
  EXPECT_EQ(NkNote::famConnection.client, nullptr);
}

TEST_F(Notes, TemporaryFilesAreNeverWrittenThroughLinks) {
  const std::string source = cwd_ + "/source.tst";
  putFile(source, "medium");
  const std::string victim = root_ + "/victim";
  putFile(victim, "keep");
  auto *n = new NkTestNote;
  n->ref();
  const std::string inTemp = tmp_ + "/zek_note7.tst";
  ASSERT_EQ(symlink(victim.c_str(), inTemp.c_str()), 0);
  EXPECT_EQ(n->makeCopyOfNoteDataFile(source.c_str(), inTemp.c_str()), 0);
  EXPECT_EQ(fileText(victim), "keep");
  EXPECT_EQ(g_reports, std::vector<std::string>{"cannotCreateTempFileMsg/"});
  // Beside the scene a link is followed, and a new file is made 0600 in
  // the temporary directory.
  const std::string beside = cwd_ + "/link.tst";
  ASSERT_EQ(symlink(victim.c_str(), beside.c_str()), 0);
  EXPECT_EQ(n->makeCopyOfNoteDataFile(source.c_str(), beside.c_str()), 1);
  EXPECT_EQ(fileText(victim), "medium");
  const std::string fresh = tmp_ + "/zek_note8.tst";
  EXPECT_EQ(n->makeCopyOfNoteDataFile(source.c_str(), fresh.c_str()), 1);
  struct stat st;
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  n->unref();
}

TEST_F(Notes, ShortSourcesAreReportedNotMapped) {
  NkTestNote *n = inlineNote("0123456789");
  // The source claims more bytes than its file holds.
  n->mediaData.setFileInfo(n->tmpDataFile, 0, 4096);
  n->padByteCount.setValue(0);
  n->tmpDataFile = "";
  SoOutput o;
  ASSERT_TRUE(o.openFile((cwd_ + "/short.iv").c_str()));
  n->mediaData.setDefault(FALSE);
  SoWriteAction wa(&o);
  wa.apply(n);
  o.closeFile();
  ASSERT_FALSE(g_reports.empty());
  EXPECT_EQ(g_reports.back(), "cannotWriteNoteMsg/");
  n->unref();
}

}  // namespace
namespace {

// Coin's binary encoding written by hand (tests/support/scene_text.hpp).
std::string word(uint32_t v) { return suite_test::binaryWord(v); }
std::string text(const std::string &t) { return suite_test::binaryString(t); }

// A binary scene of version "2.0" or "2.1": two notes (author, 10 bytes of
// medium with two pad bytes, padByteCount 2), each followed by `extra`
// words, then a cube of width 5.  A node is its name, in 2.1 a flags
// word, the number of fields and the fields; a field is its name, its
// value and its flags word.  The medium is a word count and the words.
std::string binaryScene(const char *version, int extra) {
  const bool v21 = std::strcmp(version, "2.1") == 0;
  std::string f = std::string("#Inventor V") + version + " binary  \n";
  const char *media[2] = {"0123456789", "abcdefghij"};
  for (int k = 0; k < 2; ++k) {
    f += text("NkTestNote");
    if (v21) f += word(0);
    f += word(3);
    f += text("author") + text(k == 0 ? "first" : "second") + word(0);
    f += text("mediaData") + word(3) + media[k] + std::string("  ") + word(0);
    f += text("padByteCount") + word(2) + word(0);
    for (int e = 0; e < extra; ++e) f += word(0x12345678);
  }
  f += text("Cube");
  if (v21) f += word(0);
  f += word(1) + text("width") + word(0x40a00000) /* 5.0f */ + word(0);
  return f;
}

// Where note k's block starts in binaryScene: the header (24 bytes), the
// notes before it (108 bytes, 4 more for the flags word of 2.1 and for
// each extra word), then its name, flags and count words, author field,
// mediaData name and word count (68 bytes, 4 more in 2.1).
int blockOffset(bool v21, int extra, int k) {
  return 24 + k * (108 + 4 * v21 + 4 * extra) + 68 + 4 * v21;
}

class OldBinary : public Notes, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    Notes::SetUp();
    SoSFDelayedData::supportDelayedReading = GetParam();
    SoReadError::setHandlerCallback([](const SoError *, void *) {}, nullptr);
  }
  void TearDown() override {
    SoReadError::setHandlerCallback(nullptr, nullptr);
    Notes::TearDown();
  }

  // Whether the scene reads as the two notes, with their authors, pad
  // counts and media, and the cube; why not in *why.
  bool readsAll(const char *version, int extra, std::string *why) {
    const std::string path = cwd_ + "/old.iv";
    putFile(path, binaryScene(version, extra));
    const bool v21 = std::strcmp(version, "2.1") == 0;
    SoInput in;
    if (!in.openFile(path.c_str())) return false;
    SoSeparator *root = SoDB::readAll(&in);
    if (root == nullptr) {
      *why = "no scene";
      return false;
    }
    root->ref();
    const char *authors[2] = {"first", "second"};
    const char *media[2] = {"0123456789", "abcdefghij"};
    bool ok = root->getNumChildren() == 3;
    if (!ok) *why = std::to_string(root->getNumChildren()) + " nodes";
    for (int k = 0; ok && k < 2; ++k) {
      ok = root->getChild(k)->isOfType(NkTestNote::getClassTypeId());
      if (!ok) {
        *why = "node " + std::to_string(k) + " not a note";
        break;
      }
      auto *n = static_cast<NkTestNote *>(root->getChild(k));
      if (GetParam()) {
        // Delay-read: the block stays in the scene file, where it starts.
        if (n->mediaData.dataOffset != blockOffset(v21, extra, k)) {
          *why = "note " + std::to_string(k) + " block at " +
                 std::to_string(n->mediaData.dataOffset);
          ok = false;
          break;
        }
        int same = 0;
        if (n->checkFilename() != 1 || n->copyDataToExternalFile(&same) != 1) {
          *why = "note " + std::to_string(k) + " not extracted";
          ok = false;
          break;
        }
      }
      const std::string medium = mediumOf(n);
      ok = std::string(n->author.getValue().getString()) == authors[k] &&
           n->padByteCount.getValue() == 2 && medium == media[k];
      if (!ok) *why = "note " + std::to_string(k) + " medium " + medium;
    }
    if (ok) {
      ok = root->getChild(2)->isOfType(SoCube::getClassTypeId()) &&
           static_cast<SoCube *>(root->getChild(2))->width.getValue() == 5.0f;
      if (!ok) *why = "no cube of width 5";
    }
    root->unref();
    return ok;
  }
};

TEST_P(OldBinary, Version20CarriesOneWordAfterEachNote) {
  std::string why;
  EXPECT_TRUE(readsAll("2.0", 1, &why)) << why;
  EXPECT_FALSE(readsAll("2.0", 0, &why));
  EXPECT_TRUE(g_reports.empty());
}

TEST_P(OldBinary, Version21CarriesNone) {
  std::string why;
  EXPECT_TRUE(readsAll("2.1", 0, &why)) << why;
  EXPECT_FALSE(readsAll("2.1", 1, &why));
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(Notes, AsciiScenesOfEitherVersionCarryNoExtraWord) {
  for (const char *v : {"2.0", "2.1"}) {
    const std::string path = cwd_ + "/old.iv";
    putFile(path, std::string("#Inventor V") + v +
                      " ascii\nNkTestNote { author \"a\" } NkTestNote { author \"b\" }"
                      " Cube { width 5 }\n");
    SoInput in;
    ASSERT_TRUE(in.openFile(path.c_str()));
    SoSeparator *root = SoDB::readAll(&in);
    ASSERT_NE(root, nullptr) << v;
    root->ref();
    ASSERT_EQ(root->getNumChildren(), 3) << v;
    auto *second = static_cast<NkTestNote *>(root->getChild(1));
    EXPECT_EQ(std::string(second->author.getValue().getString()), "b") << v;
    ASSERT_TRUE(root->getChild(2)->isOfType(SoCube::getClassTypeId())) << v;
    EXPECT_FLOAT_EQ(static_cast<SoCube *>(root->getChild(2))->width.getValue(), 5.0f) << v;
    root->unref();
  }
}

INSTANTIATE_TEST_SUITE_P(CachedAndDelayed, OldBinary, ::testing::Values(false, true));

}  // namespace
