// SoSFDelayedData: the ASCII and binary forms against texts written from
// the format, the converters' round trips, the "MFUInt32" lookup, delayed
// reading with shared descriptor entries, caching, and the read errors.
// A test-only node carries the field and writes its payload through the
// write callback.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoMFUInt32.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSubNode.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "glossel/notes/SoSFDelayedData.h"

namespace delayed_data_test {

void writeMedia(const SoSFDelayedData *field, SoOutput *out);

class TestMediaNode : public SoNode {
  SO_NODE_HEADER(TestMediaNode);

public:
  static void initClass() { SO_NODE_INIT_CLASS(TestMediaNode, SoNode, "Node"); }
  TestMediaNode() {
    SO_NODE_CONSTRUCTOR(TestMediaNode);
    SO_NODE_ADD_FIELD(mediaData, (0));
    SO_NODE_ADD_FIELD(tag, (0));
    mediaData.setWriteCB(writeMedia);
  }
  SoSFDelayedData mediaData;
  SoSFInt32 tag;
  std::string payload;

protected:
  ~TestMediaNode() override = default;
};

SO_NODE_SOURCE(TestMediaNode);

void writeMedia(const SoSFDelayedData *field, SoOutput *out) {
  if (out->getStage() != SoOutput::WRITE) return;
  auto *node = static_cast<TestMediaNode *>(field->getContainer());
  std::string p = node->payload;
  if (out->isBinary())
    SoSFDelayedData::writeBinaryToBinary(&p[0], out, -1, static_cast<int>(p.size()));
  else
    SoSFDelayedData::writeBinaryToAscii(&p[0], out, static_cast<int>(p.size()));
}

}  // namespace delayed_data_test

namespace {

using delayed_data_test::TestMediaNode;

std::vector<std::string> g_errors;
void collectError(const SoError *error, void *) { g_errors.push_back(error->getDebugString().getString()); }

class Environment : public ::testing::Environment {
public:
  void SetUp() override {
    SoDB::init();
    SoSFDelayedData::initClass();
    TestMediaNode::initClass();
    SoReadError::setHandlerCallback(collectError, nullptr);
  }
};
const auto *const kEnv = ::testing::AddGlobalTestEnvironment(new Environment);

std::string bytesOf(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(i));
  return s;
}

// What an output wrote, without its header line.
struct Buffer {
  SoOutput out;
  explicit Buffer(bool binary) {
    out.setBuffer(std::malloc(64), 64, std::realloc);
    out.setBinary(binary);
  }
  std::string all() {
    void *p = nullptr;
    size_t n = 0;
    out.getBuffer(p, n);
    return std::string(static_cast<char *>(p), n);
  }
  ~Buffer() {
    void *p = nullptr;
    size_t n = 0;
    out.getBuffer(p, n);
    out.resetBuffer();
    std::free(p);
  }
};

struct AsciiCase {
  int n;
  const char *text;
};

void PrintTo(const AsciiCase &c, std::ostream *os) { *os << c.n << " bytes"; }

class AsciiForm : public ::testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiForm, MatchesTheHandWrittenText) {
  Buffer b(false);
  std::string bytes = bytesOf(GetParam().n);
  EXPECT_EQ(SoSFDelayedData::writeBinaryToAscii(&bytes[0], &b.out, GetParam().n), 1);
  const std::string all = b.all();
  EXPECT_EQ(all.substr(all.find('[')), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, AsciiForm,
    ::testing::Values(AsciiCase{0, "[ 0x00000003,\n ]"},
                      AsciiCase{10, "[ 0x00000024,\n0x00010203,0x04050607,0x08092020, ]"},
                      AsciiCase{24,
                                "[ 0x00000046,\n0x00010203,0x04050607,0x08090a0b,0x0c0d0e0f,"
                                "0x10111213,0x14151617,\n ]"},
                      AsciiCase{28,
                                "[ 0x00000051,\n0x00010203,0x04050607,0x08090a0b,0x0c0d0e0f,"
                                "0x10111213,0x14151617,\n0x18191a1b, ]"}));

TEST(BinaryForm, TenBytesAreACountAndPaddedWords) {
  Buffer b(true);
  std::string bytes = bytesOf(10);
  EXPECT_EQ(SoSFDelayedData::writeBinaryToBinary(&bytes[0], &b.out, -1, 10), 1);
  const std::string all = b.all();
  const std::string want("\0\0\0\3\0\1\2\3\4\5\6\7\x08\x09\x20\x20", 16);
  ASSERT_GE(all.size(), want.size());
  EXPECT_EQ(all.substr(all.size() - 16), want);
}

TEST(Converters, InsertAndStripPadding) {
  char tmpl[] = "/tmp/delayed_pad_XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  unlink(tmpl);
  SoSFDelayedData::writeInt32StripPadding(fd, 0x41424344, 1);
  SoSFDelayedData::writeInt32StripPadding(fd, 0x45464748, 4);
  SoSFDelayedData::writeInt32StripPadding(fd, 0x494a4b4c, 0);
  char got[16] = {};
  ASSERT_EQ(pread(fd, got, sizeof got, 0), 7);
  EXPECT_EQ(std::string(got, 7), "ABCIJKL");
  close(fd);
  // A word the pattern does not parse fails the conversion.
  std::string bad = "0x0001020x,0x04050607, ]\n";
  Buffer b(true);
  EXPECT_EQ(SoSFDelayedData::writeAsciiToBinary(&bad[0], &b.out, -1, 25, 0), 0);
}

// The text from the first word of an ASCII form, and its length S.
std::string blockOf(const std::string &form) { return form.substr(form.find('\n') + 1) + "\n"; }

std::string readFd(int fd) {
  std::string s;
  char buf[512];
  off_t off = 0;
  ssize_t n;
  while ((n = pread(fd, buf, sizeof buf, off)) > 0) {
    s.append(buf, static_cast<size_t>(n));
    off += n;
  }
  return s;
}

TEST(Converters, RoundTripRandomMedia) {
  std::mt19937 gen(37);
  for (int n = 0; n <= 100; ++n) {
    std::string media;
    for (int i = 0; i < n; ++i) media.push_back(static_cast<char>(gen() & 0xff));
    Buffer ascii(false);
    SoSFDelayedData::writeBinaryToAscii(&media[0], &ascii.out, n);
    const std::string form = ascii.all().substr(ascii.all().find('['));
    std::string block = blockOf(form);
    const int size = static_cast<int>(block.size());
    const int w = n / 4, r = n % 4;
    ASSERT_EQ(size, 11 * (w + (r > 0)) + w / 6 + 3) << n;
    const short pad = static_cast<short>(r ? 4 - r : 0);

    // ASCII to raw bytes, pad stripped.
    char tmpl[] = "/tmp/delayed_rt_XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    unlink(tmpl);
    EXPECT_EQ(SoSFDelayedData::writeAsciiToBinary(&block[0], nullptr, fd, size, pad), 1);
    EXPECT_EQ(readFd(fd), media) << n;
    // Raw bytes to a descriptor unchanged.
    ASSERT_EQ(ftruncate(fd, 0), 0);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(SoSFDelayedData::writeBinaryToBinary(&media[0], nullptr, fd, n), 1);
    EXPECT_EQ(readFd(fd), media);
    close(fd);

    // ASCII to the binary form equals the binary form of the bytes.
    Buffer b1(true), b2(true);
    SoSFDelayedData::writeBinaryToBinary(&media[0], &b1.out, -1, n);
    EXPECT_EQ(SoSFDelayedData::writeAsciiToBinary(&block[0], &b2.out, -1, size, pad), 1);
    EXPECT_EQ(b1.all(), b2.all()) << n;

    // ASCII to ASCII: a new header and the block unchanged.
    Buffer a2(false);
    SoSFDelayedData::writeAsciiToAscii(&block[0], &a2.out, size);
    EXPECT_EQ(a2.all().substr(a2.all().find('[')), form + "\n") << n;
  }
}

TEST(Registration, UnknownNodesKeepTheirMFUInt32Fields) {
  EXPECT_EQ(SoType::fromName("MFUInt32"), SoSFDelayedData::getClassTypeId());
  const char *scene =
      "#Inventor V2.1 ascii\n\nOddNode {\n  fields [ MFUInt32 vals ]\n  vals [ 1, 2, 3 ]\n}\n";
  SoInput in;
  in.setBuffer(scene, std::strlen(scene));
  SoNode *node = nullptr;
  ASSERT_TRUE(SoDB::read(&in, node));
  ASSERT_NE(node, nullptr);
  node->ref();
  SoField *vals = node->getField("vals");
  ASSERT_NE(vals, nullptr);
  EXPECT_EQ(vals->getTypeId(), SoMFUInt32::getClassTypeId());
  EXPECT_EQ(static_cast<SoMFUInt32 *>(vals)->getNum(), 3);
  Buffer b(false);
  SoWriteAction wa(&b.out);
  wa.apply(node);
  node->unref();
  EXPECT_NE(b.all().find("vals [ 0x1, 0x2, 0x3 ]"), std::string::npos) << b.all();
  EXPECT_NE(b.all().find("fields [ MFUInt32 vals ]"), std::string::npos) << b.all();
}

// A scratch TMPDIR for the cache files and the scene files of a test.
class SceneFiles : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/delayed_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char *old = std::getenv("TMPDIR");
    hadTmp_ = old != nullptr;
    if (hadTmp_) oldTmp_ = old;
    setenv("TMPDIR", dir_.c_str(), 1);
    g_errors.clear();
    SoSFDelayedData::supportDelayedReading = 0;
  }
  void TearDown() override {
    SoSFDelayedData::supportDelayedReading = 0;
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    DIR *d = opendir(dir_.c_str());
    if (d != nullptr) {
      while (dirent *e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
          unlink((dir_ + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(dir_.c_str());
  }

  std::string writeScene(const std::string &name, const std::vector<std::string> &payloads,
                         bool binary) {
    auto *root = new SoSeparator;
    root->ref();
    int tag = 1;
    for (const auto &p : payloads) {
      auto *n = new TestMediaNode;
      n->payload = p;
      n->mediaData.setDefault(FALSE);
      n->tag.setValue(tag++);
      root->addChild(n);
    }
    const std::string path = dir_ + "/" + name;
    SoOutput out;
    EXPECT_TRUE(out.openFile(path.c_str()));
    out.setBinary(binary);
    SoWriteAction wa(&out);
    wa.apply(root);
    out.closeFile();
    root->unref();
    return path;
  }

  SoSeparator *readScene(const std::string &path) {
    SoInput in;
    if (!in.openFile(path.c_str())) return nullptr;
    SoSeparator *root = SoDB::readAll(&in);
    if (root != nullptr) root->ref();
    return root;
  }

  std::string fileText(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  int countCacheFiles() {
    int n = 0;
    DIR *d = opendir(dir_.c_str());
    while (dirent *e = readdir(d))
      if (std::strncmp(e->d_name, "_zek_", 5) == 0) ++n;
    closedir(d);
    return n;
  }

  std::string dir_;
  std::string oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(SceneFiles, AsciiDelayedOffsetLocatesTheBlock) {
  const std::string media = bytesOf(40);
  const std::string path = writeScene("a.iv", {media}, false);
  SoSFDelayedData::supportDelayedReading = 1;
  SoSeparator *root = readScene(path);
  ASSERT_NE(root, nullptr);
  auto *n = static_cast<TestMediaNode *>(root->getChild(0));
  EXPECT_EQ(n->tag.getValue(), 1);
  const SoSFDelayedData &f = n->mediaData;
  EXPECT_EQ(f.sourceIsBinary, 0);
  EXPECT_EQ(f.cachedInTempFile, 0);
  EXPECT_GE(f.getFD(), 0);
  EXPECT_EQ(std::string(f.sourceFile.getString()), path);
  const std::string text = fileText(path);
  // 10 words: S = 11 * 10 + 1 + 3.
  EXPECT_EQ(f.dataSize, 114);
  EXPECT_EQ(text.substr(static_cast<size_t>(f.dataOffset), 22), "0x00010203,0x04050607,");
  EXPECT_EQ(text.substr(static_cast<size_t>(f.dataOffset + f.dataSize - 3), 3), " ]\n");
  EXPECT_EQ(countCacheFiles(), 0);
  root->unref();
}

TEST_F(SceneFiles, BinaryDelayedOffsetLocatesTheBlock) {
  const std::string media = "ABCDEFGHIJ";
  const std::string path = writeScene("b.iv", {media}, true);
  SoSFDelayedData::supportDelayedReading = 1;
  SoSeparator *root = readScene(path);
  ASSERT_NE(root, nullptr);
  auto *n = static_cast<TestMediaNode *>(root->getChild(0));
  EXPECT_EQ(n->tag.getValue(), 1);
  const SoSFDelayedData &f = n->mediaData;
  EXPECT_EQ(f.sourceIsBinary, 1);
  EXPECT_EQ(f.dataSize, 12);
  EXPECT_EQ(fileText(path).substr(static_cast<size_t>(f.dataOffset), 12), "ABCDEFGHIJ  ");
  root->unref();
}

TEST_F(SceneFiles, CachedBlocksHoldTheBlockInItsForm) {
  for (bool binary : {false, true}) {
    const std::string media = bytesOf(30);
    const std::string path = writeScene(binary ? "cb.iv" : "ca.iv", {media}, binary);
    SoSeparator *root = readScene(path);
    ASSERT_NE(root, nullptr);
    auto *n = static_cast<TestMediaNode *>(root->getChild(0));
    EXPECT_EQ(n->tag.getValue(), 1);
    const SoSFDelayedData &f = n->mediaData;
    EXPECT_EQ(f.cachedInTempFile, 1);
    EXPECT_EQ(f.dataOffset, 0);
    EXPECT_EQ(f.getFD(), -1);
    const std::string cache = f.sourceFile.getString();
    const std::string prefix =
        dir_ + "/_zek_" + std::to_string(static_cast<long>(getpid())) + "_";
    EXPECT_EQ(cache.compare(0, prefix.size(), prefix), 0) << cache;
    EXPECT_EQ(cache.size(), prefix.size() + 6);
    struct stat st;
    ASSERT_EQ(stat(cache.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (binary) {
      EXPECT_EQ(fileText(cache), media + "  ");
    } else {
      Buffer a(false);
      std::string m = media;
      SoSFDelayedData::writeBinaryToAscii(&m[0], &a.out, 30);
      EXPECT_EQ(fileText(cache), blockOf(a.all().substr(a.all().find('['))));
    }
    // Nobody took the cache file over: it goes with the field.
    root->unref();
    EXPECT_NE(access(cache.c_str(), F_OK), 0);
  }
}

TEST_F(SceneFiles, NotesOfOneFileShareAnEntry) {
  const std::string path = writeScene("s.iv", {"one.", "two.."}, false);
  SoSFDelayedData::supportDelayedReading = 1;
  SoSeparator *root = readScene(path);
  ASSERT_NE(root, nullptr);
  auto *a = static_cast<TestMediaNode *>(root->getChild(0));
  auto *b = static_cast<TestMediaNode *>(root->getChild(1));
  ASSERT_GE(a->mediaData.fileIndex, 0);
  EXPECT_EQ(a->mediaData.fileIndex, b->mediaData.fileIndex);
  const int idx = a->mediaData.fileIndex;
  EXPECT_EQ(SoSFDelayedData::openFDs[idx].useCount, 2);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(a->mediaData.getInode(), static_cast<int>(st.st_ino));
  const int fd = a->mediaData.getFD();
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  root->removeChild(0);
  EXPECT_EQ(SoSFDelayedData::openFDs[idx].useCount, 1);
  root->unref();
  EXPECT_EQ(SoSFDelayedData::openFDs[idx].useCount, 0);
  EXPECT_EQ(SoSFDelayedData::openFDs[idx].inode, 0);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

TEST_F(SceneFiles, TheHundredAndFirstFileIsCached) {
  std::vector<SoSeparator *> roots;
  SoSFDelayedData::supportDelayedReading = 1;
  int used = 0;
  for (int i = 0; i < 100; ++i)
    if (SoSFDelayedData::openFDs[i].useCount != 0) ++used;
  ASSERT_EQ(used, 0);
  std::string last;
  for (int i = 0; i < 101; ++i) {
    last = writeScene("f" + std::to_string(i) + ".iv", {"abcd"}, true);
    SoSeparator *r = readScene(last);
    ASSERT_NE(r, nullptr);
    roots.push_back(r);
  }
  EXPECT_EQ(SoSFDelayedData::numOpenFDs, 100);
  auto *n = static_cast<TestMediaNode *>(roots.back()->getChild(0));
  EXPECT_EQ(n->mediaData.fileIndex, -1);
  EXPECT_EQ(n->mediaData.cachedInTempFile, 1);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_NE(g_errors[0].find("Cannot keep open fd for delayed data from " + last),
            std::string::npos)
      << g_errors[0];
  for (auto *r : roots) r->unref();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(SoSFDelayedData::openFDs[i].useCount, 0);
}

struct ReadCase {
  const char *value;
  bool delayed;
  bool ok;
  const char *error;  // "" for none
};

void PrintTo(const ReadCase &c, std::ostream *os) {
  *os << c.value << (c.delayed ? " delayed" : " cached");
}

class ReadErrors : public SceneFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadErrors, PostTheirTexts) {
  const ReadCase &c = GetParam();
  const std::string path = dir_ + "/r.iv";
  {
    std::ofstream f(path);
    f << "#Inventor V2.1 ascii\n\nTestMediaNode {\n  mediaData " << c.value << "\n  tag 7\n}\n";
  }
  SoSFDelayedData::supportDelayedReading = c.delayed;
  SoSeparator *root = readScene(path);
  EXPECT_EQ(root != nullptr, c.ok);
  if (root != nullptr) {
    auto *n = static_cast<TestMediaNode *>(root->getChild(0));
    EXPECT_EQ(n->tag.getValue(), 7);
    root->unref();
  }
  if (*c.error == '\0') {
    for (const auto &e : g_errors) EXPECT_EQ(e.find("dataSize"), std::string::npos) << e;
  } else {
    ASSERT_FALSE(g_errors.empty());
    EXPECT_NE(g_errors[0].find(c.error), std::string::npos) << g_errors[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadErrors,
    ::testing::Values(
        ReadCase{"[ x ]", false, false, "Couldn't read dataSize of field"},
        ReadCase{"[ 14 ; 0x41424344, ]", false, false,
                 "Expected ',' or ']' but got ';' while reading dataSize"},
        ReadCase{"[ 14, 0x41424344, ]", true, true, ""},
        ReadCase{"[ 14, 0x41424344, )", true, false, ""},
        ReadCase{"[ 14, 0x41424344, )", false, true, ""},
        ReadCase{"[ 20, 0x41424344, ]", true, false, ""},
        ReadCase{"[]", true, true, ""}, ReadCase{"[ 0 ]", true, true, ""},
        ReadCase{"[ 0x0e, 0x41424344, ]", false, true, ""},
        ReadCase{"0", true, false, ""}, ReadCase{"0", false, true, ""}));

TEST(MemoryInput, CannotCacheFromABuffer) {
  g_errors.clear();
  const char *scene =
      "#Inventor V2.1 ascii\n\nTestMediaNode {\n  mediaData [ 14, 0x41424344, ]\n}\n";
  SoInput in;
  in.setBuffer(scene, std::strlen(scene));
  SoSeparator *root = SoDB::readAll(&in);
  EXPECT_EQ(root, nullptr);
  ASSERT_FALSE(g_errors.empty());
  EXPECT_NE(g_errors[0].find("Can't read delayed-read data from non-file input"),
            std::string::npos)
      << g_errors[0];
}

}  // namespace
