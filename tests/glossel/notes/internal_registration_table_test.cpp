// The registration driver over fake rows (order, rows already registered,
// rows still pending) and the shape of the real table.
#include <Inventor/SoDB.h>
#include <Inventor/SoType.h>
#include <Inventor/nodes/SoNode.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "glossel/notes/registration_table.hpp"

namespace {

using glossel_notes::RegistrationRow;

std::string g_calls;
bool g_bRegistered = false;

SoType badTypeOf() { return SoType::badType(); }
SoType registeredTypeOf() { return SoNode::getClassTypeId(); }
SoType bTypeOf() { return g_bRegistered ? SoNode::getClassTypeId() : SoType::badType(); }
void initA() { g_calls += 'A'; }
// B's initClass registers C's class too (as a marker kind registers the
// marker base): the driver must then skip C.
void initB() {
  g_calls += 'B';
  g_bRegistered = true;
}
void initC() { g_calls += 'C'; }
void initD() { g_calls += 'D'; }

class RegistrationDriver : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SoDB::init(); }
  void SetUp() override {
    g_calls.clear();
    g_bRegistered = false;
  }
};

TEST_F(RegistrationDriver, CallsUnregisteredRowsInOrderAndSkipsTheRest) {
  const RegistrationRow rows[] = {
      {"A", &badTypeOf, &initA},
      {"pending", nullptr, nullptr},
      {"registered", &registeredTypeOf, &initD},
      {"B", &bTypeOf, &initB},
      {"C", &bTypeOf, &initC},  // registered by B's initClass
      {"A again", &badTypeOf, &initA},
  };
  glossel_notes::registerRows(rows, sizeof rows / sizeof rows[0]);
  EXPECT_EQ(g_calls, "ABA");
}

TEST_F(RegistrationDriver, EmptyTableCallsNothing) {
  glossel_notes::registerRows(nullptr, 0);
  EXPECT_EQ(g_calls, "");
}

TEST(RegistrationTable, HoldsTheEighteenClassesInOrder) {
  static const char *const kOrder[] = {
      "NkMarker",    "NkNote",         "NkArrowMarker",   "NkBulletMarker", "NkMarkerSequencer",
      "NkArrow",     "NkImageNote",    "NkInventorNote",  "NkMovieNote",    "NkSoundNote",
      "NkTextNote",  "NkViewNote",     "NkSystemNote",    "NkURLNote",      "NkNoteList",
      "SoSFDelayedData", "NkArrowDragger", "SoScreenCompoundDragger"};
  ASSERT_EQ(glossel_notes::kRegistrationRows, sizeof kOrder / sizeof kOrder[0]);
  for (std::size_t i = 0; i < glossel_notes::kRegistrationRows; ++i) {
    const RegistrationRow &row = glossel_notes::kRegistrationTable[i];
    EXPECT_STREQ(row.className, kOrder[i]) << "row " << i + 1;
    // A row is either pending (both null) or complete.
    EXPECT_EQ(row.typeOf == nullptr, row.initClass == nullptr) << "row " << i + 1;
  }
  EXPECT_NE(glossel_notes::kRegistrationTable[17].initClass, nullptr);
}

}  // namespace
