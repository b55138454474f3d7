// Arrows in scene files: a read re-applies the type table, and binary
// files before 2.1 carry one extra word after the arrow's fields.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "arrow_scene.hpp"
#include "glossel/notes/NkArrow.h"
#include "tests/support/scene_text.hpp"

namespace {

void quiet(const SoError *, void *) {}

class ArrowFile : public ::testing::Test {
protected:
  void SetUp() override {
    glossel_arrow_test::initArrows();
    SoReadError::setHandlerCallback(quiet, nullptr);
  }
  void TearDown() override { SoReadError::setHandlerCallback(nullptr, nullptr); }

  // The bytes SoWriteAction writes for node, header included.
  static std::string written(SoNode *node, bool binary) { return suite_test::writtenScene(node, binary); }

  // Reads every top-level node of text; null when the read fails.
  static SoSeparator *readAll(const std::string &text) {
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator *root = SoDB::readAll(&in);
    if (root) root->ref();
    return root;
  }
};

TEST_F(ArrowFile, ReadingReappliesTheTypesPartsAndDimensions) {
  struct Case {
    const char *text;
    int type;
    unsigned short parts;
    float tailDiameter;
  };
  const Case cases[] = {
      {"#Inventor V2.1 ascii\nNkArrow { parts 7 type 0 }\n", 0, 3, 0.0f},
      {"#Inventor V2.1 ascii\nNkArrow { parts 1 type 2 length 3 }\n", 2, 6, 0.4f},
      {"#Inventor V2.0 ascii\nNkArrow { type 1 parts 0 }\n", 1, 3, 0.0f},
      {"#Inventor V2.1 ascii\nNkArrow { parts 0 type 9 }\n", 9, 0, 0.0f},
  };
  for (const Case &c : cases) {
    SoSeparator *root = readAll(c.text);
    ASSERT_NE(root, nullptr) << c.text;
    ASSERT_EQ(root->getNumChildren(), 1);
    NkArrow *a = static_cast<NkArrow *>(root->getChild(0));
    ASSERT_TRUE(a->isOfType(NkArrow::getClassTypeId()));
    EXPECT_EQ(a->type.getValue(), c.type) << c.text;
    EXPECT_EQ(a->parts.getValue(), c.parts) << c.text;
    EXPECT_FLOAT_EQ(a->tailDiameter.getValue(), c.tailDiameter) << c.text;
    root->unref();
  }
}

// A binary file of an arrow (type 2, length 3) and then a cube (width 5),
// of version "2.0" or "2.1"; extra says whether a word follows the
// arrow's fields.  A 2.0 file has no flags word after a node's name.
class ArrowBinary : public ArrowFile {
protected:
  // The node's bytes after the header, in the layout of version.
  static std::string body(SoNode *node, const char *version, std::string *header) {
    const std::string bytes = written(node, true);
    const size_t start = bytes.find('\n') + 1;
    *header = bytes.substr(0, start);
    std::string b = bytes.substr(start);
    if (std::strcmp(version, "2.0") == 0) {
      // The name: a big-endian length and the characters, padded to 4.
      const size_t len = (static_cast<unsigned char>(b[2]) << 8) | static_cast<unsigned char>(b[3]);
      const size_t nameEnd = 4 + (len + 3) / 4 * 4;
      b.erase(nameEnd, 4);
    }
    return b;
  }

  std::string file(const char *version, bool extra) {
    NkArrow *a = new NkArrow;
    a->ref();
    a->setType(NkArrow::PUSHPIN);
    a->length = 3.0f;
    SoCube *cube = new SoCube;
    cube->ref();
    cube->width = 5.0f;
    std::string head, cubeHead;
    const std::string arrowBytes = body(a, version, &head);
    const std::string cubeBytes = body(cube, version, &cubeHead);
    a->unref();
    cube->unref();
    EXPECT_EQ(head, cubeHead);
    EXPECT_EQ(head.compare(0, 21, "#Inventor V2.1 binary"), 0) << head;
    std::memcpy(&head[11], version, 3);
    std::string out = head + arrowBytes;
    if (extra) out += std::string("\x12\x34\x56\x78", 4);
    return out + cubeBytes;
  }

  // Whether the file reads as the arrow and the cube.
  static bool readsBoth(const std::string &bytes) {
    SoSeparator *root = readAll(bytes);
    if (!root) return false;
    bool ok = root->getNumChildren() == 2 &&
              root->getChild(0)->isOfType(NkArrow::getClassTypeId()) &&
              root->getChild(1)->isOfType(SoCube::getClassTypeId());
    if (ok) {
      NkArrow *a = static_cast<NkArrow *>(root->getChild(0));
      ok = a->type.getValue() == 2 && a->length.getValue() == 3.0f &&
           a->parts.getValue() == 6 &&
           static_cast<SoCube *>(root->getChild(1))->width.getValue() == 5.0f;
    }
    root->unref();
    return ok;
  }
};

TEST_F(ArrowBinary, Version20CarriesOneWordAfterTheFields) {
  EXPECT_TRUE(readsBoth(file("2.0", true)));
  EXPECT_FALSE(readsBoth(file("2.0", false)));
}

TEST_F(ArrowBinary, Version21CarriesNone) {
  EXPECT_TRUE(readsBoth(file("2.1", false)));
  EXPECT_FALSE(readsBoth(file("2.1", true)));
}

TEST_F(ArrowFile, AsciiOfEitherVersionCarriesNone) {
  for (const char *v : {"2.0", "2.1"}) {
    const std::string text = std::string("#Inventor V") + v +
                             " ascii\nNkArrow { type 2 length 3 } Cube { width 5 }\n";
    SoSeparator *root = readAll(text);
    ASSERT_NE(root, nullptr) << v;
    ASSERT_EQ(root->getNumChildren(), 2) << v;
    EXPECT_FLOAT_EQ(static_cast<SoCube *>(root->getChild(1))->width.getValue(), 5.0f);
    root->unref();
  }
}

// A file that describes fields the arrow does not have: the arrow reads,
// and the class keeps its three fields, so later arrows write and read.
TEST_F(ArrowFile, DescribedExtraFieldsStayWithTheirRead) {
  const char *files[] = {
      "#Inventor V2.1 ascii\nNkArrow { fields [ SFShort type, SFFloat extra ] type 2 extra 5 }\n",
      "#Inventor V2.1 ascii\nNkArrow { fields [ SFFloat pa ] pa 1 }\n",
  };
  for (const char *text : files) {
    SoSeparator *root = readAll(text);
    if (root) root->unref();
    NkArrow *a = new NkArrow;
    a->ref();
    SoFieldList fields;
    EXPECT_EQ(a->getFields(fields), 3) << text;
    a->length = 2.0f;
    SoSeparator *back = readAll(written(a, true));
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(static_cast<NkArrow *>(back->getChild(0))->length.getValue(), 2.0f);
    back->unref();
    a->unref();
  }
}

TEST_F(ArrowFile, WrittenArrowsReadBack) {
  NkArrow *a = new NkArrow;
  a->ref();
  a->setType(NkArrow::LINE_ARROW);
  a->length = 2.5f;
  for (bool binary : {false, true}) {
    SoSeparator *root = readAll(written(a, binary));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getNumChildren(), 1);
    NkArrow *b = static_cast<NkArrow *>(root->getChild(0));
    EXPECT_EQ(b->getType(), 1);
    EXPECT_FLOAT_EQ(b->length.getValue(), 2.5f);
    EXPECT_FLOAT_EQ(b->headRadius.getValue(), 0.8f);
    root->unref();
  }
  a->unref();
}

}  // namespace
