// A scene file that describes fields a note kind does not have: the
// described fields stay with their read.  Before, they stayed in the
// kind's shared field list and the next read of the kind crashed.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <string>

#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNote.h"

namespace {

class DescribedFields : public ::testing::TestWithParam<const char *> {
protected:
  static void SetUpTestSuite() {
    SoDB::init();
    NkNote::initClass();
    NkInit::initClasses();
  }
};

TEST_P(DescribedFields, StayWithTheirReadForEveryKind) {
  const std::string kind = GetParam();
  const SoType type = SoType::fromName(kind.c_str());
  ASSERT_FALSE(type.isBad()) << kind;
  // The first note holds a second of its kind in a described field.
  const std::string scene = "#Inventor V2.1 ascii\n" + kind + " { fields [ SFFloat bar, SFNode inner ] bar 2\n  inner " +
                            kind + " { fields [ SFFloat baz ] baz 3 } }\n" + kind + " { }\n";
  auto *probe = static_cast<SoFieldContainer *>(type.createInstance());
  probe->ref();
  const int own = probe->getFieldData()->getNumFields();
  for (int k = 0; k < 3; ++k) {
    SoInput in;
    in.setBuffer(scene.data(), scene.size());
    SoSeparator *root = SoDB::readAll(&in);
    ASSERT_NE(root, nullptr) << kind;
    root->ref();
    EXPECT_EQ(root->getNumChildren(), 2);
    root->unref();
    EXPECT_EQ(probe->getFieldData()->getNumFields(), own) << kind << ", read " << k;
  }
  probe->unref();
}

INSTANTIATE_TEST_SUITE_P(NoteKinds, DescribedFields,
                         ::testing::Values("NkImageNote", "NkInventorNote", "NkMovieNote", "NkSoundNote",
                                           "NkTextNote", "NkViewNote", "NkSystemNote", "NkURLNote",
                                           "NkMarkerSequencer", "NkArrow"));

}  // namespace
