// Tests of type attributes: names, lists, standard strings and their
// per-instance overrides, variable and map lookups, booleans and the
// print conversions.
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pictor/fileicon_records.hpp"
#include "tests/pictor/pictor_test_tools.hpp"
#include "tests/pictor/typing_fixtures.hpp"

using namespace pictor_test;

namespace {

std::vector<std::string> strings_of(fiStringList *s) {
  std::vector<std::string> v;
  for (; s; s = fiNextString(s)) v.push_back(fiString(s));
  return v;
}

std::vector<std::pair<std::string, std::string>> commands_of(fiCommand *c) {
  std::vector<std::pair<std::string, std::string>> v;
  for (; c; c = fiNextCommand(c)) v.push_back({fiCommandName(c), fiCommandSyntax(c)});
  return v;
}

class AttributesTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = fiLoadDB(dir.write("attr.otr", typing_database()).c_str());
    ASSERT_NE(db, nullptr);
    attr = fiIconTypeFromTypeName(db, "Attr");
    other = fiIconTypeFromTypeName(db, "Attr");
    nodrop = fiIconTypeFromTypeName(db, "NoDrop");
    ASSERT_TRUE(attr && other && nodrop);
  }
  void TearDown() override {
    fiFreeIconType(attr);
    fiFreeIconType(other);
    fiFreeIconType(nodrop);
    fiFreeDB(db);
  }
  TempDir dir;
  fiFileIconDB *db = nullptr;
  IconInstance *attr = nullptr, *other = nullptr, *nodrop = nullptr;
};

TEST_F(AttributesTest, NamesAndStringLists) {
  EXPECT_STREQ(fiTypeName(attr), "Attr");
  EXPECT_STREQ(fiTypeNameAlias(attr), "Attr");
  EXPECT_EQ(strings_of(fiSuperTypes(attr)), (std::vector<std::string>{"Text", "Document"}));
  EXPECT_EQ(strings_of(fiDropTypes(attr)), (std::vector<std::string>{"CSource"}));
  EXPECT_EQ(fiIsSubtype(attr, "Document"), 1);
  EXPECT_EQ(fiIsSubtype(attr, "Doc"), 0);
  EXPECT_EQ(fiSuperTypes(nodrop), nullptr);
  EXPECT_STREQ(static_cast<const char *>(fiStdCommand(attr, 3)), "An attribute type");
  EXPECT_STREQ(static_cast<const char *>(fiStdCommand(attr, 4)), "open $F");
  EXPECT_EQ(fiStdCommand(attr, 5), nullptr);
  EXPECT_EQ(fiStdCommand(attr, 8), nullptr);
  EXPECT_EQ(fiStdCommand(attr, 15), fiMappingList(attr));
  EXPECT_EQ(fiStdCommand(attr, 9), fiAuxCommand(attr));
  EXPECT_EQ(fiStdCommand(attr, 14), fiVarDefinition(attr));
}

TEST_F(AttributesTest, DropNeedsADropCommand) {
  EXPECT_EQ(fiMayDrop(attr, "CSource"), 1);
  EXPECT_EQ(fiMayDrop(attr, "Other"), 0);
  EXPECT_EQ(fiMayDrop(nodrop, "CSource"), 0);  // the drop list holds it, no kind 7
  EXPECT_EQ(fiUpdateStdCommand(nodrop, 7, "drop it") != nullptr, true);
  EXPECT_EQ(fiMayDrop(nodrop, "CSource"), 1);
}

TEST_F(AttributesTest, WrongNodeKindsGetTheirCodes) {
  fiCommand *c = fiAuxCommand(attr);
  ASSERT_NE(c, nullptr);
  errno = 0;
  EXPECT_EQ(fiString(reinterpret_cast<fiStringList *>(c)), nullptr);
  EXPECT_EQ(errno, 139);
  fiStringList *s = fiSuperTypes(attr);
  errno = 0;
  EXPECT_EQ(fiCommandName(reinterpret_cast<fiCommand *>(s)), nullptr);
  EXPECT_EQ(errno, 141);
  errno = 0;
  EXPECT_EQ(fiPrintCost(reinterpret_cast<fiConversion *>(c)), 0);
  EXPECT_EQ(errno, 140);
  errno = 0;
  EXPECT_EQ(fiTypeName(reinterpret_cast<IconInstance *>(c)), nullptr);
  EXPECT_EQ(errno, 138);
  errno = 0;
  EXPECT_EQ(fiPrintConversions(reinterpret_cast<fiFileIconDB *>(attr)), nullptr);
  EXPECT_EQ(errno, 135);
}

TEST_F(AttributesTest, StandardStringUpdates) {
  for (int kind : {2, 8, 9, 14, 15}) EXPECT_EQ(fiUpdateStdCommand(attr, kind, "x"), nullptr) << kind;
  EXPECT_EQ(fiUpdateStdCommand(attr, 3, ""), nullptr);
  EXPECT_EQ(fiUpdateStdCommand(attr, 3, nullptr), nullptr);
  EXPECT_EQ(fiUpdateStdCommand(nullptr, 3, "x"), nullptr);
  const char *same = fiUpdateStdCommand(attr, 4, "open $F");
  EXPECT_STREQ(same, "open $F");
  EXPECT_EQ(attr->erules, nullptr);  // equal: nothing changes
  const char *mine = fiUpdateStdCommand(attr, 4, "edit $F");
  EXPECT_STREQ(mine, "edit $F");
  EXPECT_STREQ(static_cast<const char *>(fiStdCommand(attr, 4)), "edit $F");
  EXPECT_STREQ(static_cast<const char *>(fiStdCommand(other, 4)), "open $F");
  IconInstance *dup = fiDuplicateIcon(attr);
  EXPECT_STREQ(static_cast<const char *>(fiStdCommand(dup, 4)), "edit $F");
  fiFreeIconType(dup);
}

TEST_F(AttributesTest, AuxiliaryCommandUpdates) {
  using List = std::vector<std::pair<std::string, std::string>>;
  fiCommand *typeList = fiAuxCommand(attr);
  EXPECT_EQ(fiUpdateAuxCommand(attr, "Print", "lp $F"), typeList);
  EXPECT_EQ(attr->erules, nullptr);  // the same value makes no override
  EXPECT_EQ(fiUpdateAuxCommand(attr, "", "x"), nullptr);
  EXPECT_EQ(fiUpdateAuxCommand(attr, "Print", ""), nullptr);
  fiCommand *own = fiUpdateAuxCommand(attr, "Print", "lpr $F");
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, typeList);
  EXPECT_EQ(commands_of(own), (List{{"Print", "lpr $F"}, {"Edit", "vi $F"}}));
  EXPECT_EQ(fiUpdateAuxCommand(attr, "View", "more $F"), own);  // changed in place
  EXPECT_EQ(commands_of(fiAuxCommand(attr)),
            (List{{"Print", "lpr $F"}, {"Edit", "vi $F"}, {"View", "more $F"}}));
  EXPECT_EQ(commands_of(fiAuxCommand(other)), (List{{"Print", "lp $F"}, {"Edit", "vi $F"}}));
}

TEST_F(AttributesTest, NewVariableIsTheInstancesOwn) {
  using List = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(fiVarDefinition(nodrop), nullptr);
  fiCommand *own = fiUpdateVarDefinition(nodrop, "Colour", "red");
  EXPECT_EQ(commands_of(own), (List{{"Colour", "red"}}));
  EXPECT_STREQ(fiGetVariableValue(nodrop, "Colour"), "red");
  IconInstance *again = fiIconTypeFromTypeName(db, "NoDrop");
  EXPECT_EQ(fiVarDefinition(again), nullptr);
  EXPECT_EQ(fiGetVariableValue(again, "Colour"), nullptr);
  fiFreeIconType(again);
  fiType *t = nullptr;
  ASSERT_TRUE(_fiGetIconInfo(nodrop, nullptr, &t));
  EXPECT_EQ(t->varDefinitions, nullptr);  // the database is unchanged
}

struct BoolCase {
  const char *variable;
  int expected;
};

class BooleanTest : public AttributesTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BooleanTest, WordsAfterLeadingBlanks) {
  EXPECT_EQ(fiGetBooleanVariableValue(attr, GetParam().variable), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, BooleanTest,
                         ::testing::Values(BoolCase{"Yes1", 1}, BoolCase{"Off0", 0},
                                           BoolCase{"Maybe", -1}, BoolCase{"Trail", -1},
                                           BoolCase{"Empty", -1}, BoolCase{"Missing", -1}));

TEST_F(AttributesTest, VariableAndMapLookups) {
  EXPECT_STREQ(fiGetVariableValue(attr, "ImageIcon"), "icons/x.png");
  EXPECT_STREQ(fiGetMapValue(attr, "ImageType"), "png");
  EXPECT_EQ(fiGetMapValue(attr, "Later"), nullptr);  // after an entry without a name
  for (const char *bad : {"", static_cast<const char *>(nullptr)}) {
    errno = 0;
    EXPECT_EQ(fiGetVariableValue(attr, bad), nullptr);
    EXPECT_EQ(errno, 22);
    errno = 0;
    EXPECT_EQ(fiGetMapValue(attr, bad), nullptr);
    EXPECT_EQ(errno, 22);
  }
}

TEST_F(AttributesTest, ConversionsInFileOrderWithCosts) {
  std::vector<std::tuple<std::string, std::string, int, std::string>> got;
  for (fiConversion *c = fiPrintConversions(db); c; c = fiNextConversion(c))
    got.emplace_back(fiConversionSource(c), fiConversionSink(c), fiPrintCost(c), fiPrintFilter(c));
  EXPECT_EQ(got, (decltype(got){{"Attr", "PostScript", 50, "attr2ps"},
                                {"PostScript", "Printer", 1, "lp"}}));
}

}  // namespace
