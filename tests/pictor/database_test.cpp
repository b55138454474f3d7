// Tests of loading, sharing, decoding and freeing compiled file-type
// databases, catalogue references and name checksums.
#include <cerrno>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pictor/fileicon_records.hpp"
#include "tests/pictor/pictor_test_tools.hpp"

using namespace pictor_test;

// The catalogue lookup as the library sees it in this test program: it
// records the message id and answers "<id>|<default>", so the tests see
// both what was asked and the default handed over.
namespace {
std::vector<std::string> g_asked;
std::deque<std::string> g_answers;  // kept: the library keeps the pointers
}  // namespace

extern "C" const char *gettxt(const char *msgid, const char *defaultText) {
  g_asked.push_back(msgid);
  g_answers.push_back(std::string(msgid) + "|" + defaultText);
  return g_answers.back().c_str();
}

namespace {

TypeSpec named(const std::string &name, std::vector<Record> more1 = {},
               std::vector<Record> more2 = {}) {
  TypeSpec t;
  t.area1.push_back(str(1, name));
  for (auto &r : more1) t.area1.push_back(r);
  t.area2 = more2;
  return t;
}

class DatabaseTest : public ::testing::Test {
protected:
  fiFileIconDB *load(const std::string &bytes, const std::string &name = "db.otr") {
    return fiLoadDB(dir.write(name, bytes).c_str());
  }
  TempDir dir;
};

TEST_F(DatabaseTest, OnePathGivesOneHandleUntilTheLastFree) {
  std::string bytes = build_db({named("Alpha")}, {});
  std::string path = dir.write("a.otr", bytes);
  fiFileIconDB *a = fiLoadDB(path.c_str());
  ASSERT_NE(a, nullptr);
  fiFileIconDB *b = fiLoadDB(path.c_str());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  fiFreeDB(a);
  EXPECT_STREQ(a->tag, "IconDB");  // still mapped and usable
  _myLoadTypeInfo(a, a->firstType, 1);
  EXPECT_STREQ(a->firstType->name, "Alpha");
  fiFreeDB(b);
  errno = 0;
  fiFreeDB(a);  // freed: refused without reading the record
  EXPECT_EQ(errno, 135);
}

TEST_F(DatabaseTest, TheTwentyFirstDatabaseIsNotShared) {
  std::vector<fiFileIconDB *> dbs;
  std::string bytes = build_db({named("T")}, {});
  for (int i = 0; i < 20; ++i) {
    dbs.push_back(load(bytes, "d" + std::to_string(i) + ".otr"));
    ASSERT_NE(dbs.back(), nullptr);
  }
  std::string path21 = dir.write("d20.otr", bytes);
  fiFileIconDB *x = fiLoadDB(path21.c_str());
  ASSERT_NE(x, nullptr);
  fiFileIconDB *y = fiLoadDB(path21.c_str());
  ASSERT_NE(y, nullptr);
  EXPECT_NE(x, y);
  EXPECT_EQ(fiLoadDB((dir.path() + "/d3.otr").c_str()), dbs[3]);
  fiFreeDB(dbs[3]);
  fiFreeDB(x);
  fiFreeDB(y);
  for (auto *d : dbs) fiFreeDB(d);
}

struct BadFile {
  const char *name;
  std::string bytes;
  int code;
};

class BadFileTest : public DatabaseTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LoadFailsWithItsCode) {
  errno = 0;
  EXPECT_EQ(load(GetParam().bytes), nullptr);
  EXPECT_EQ(errno, GetParam().code);
}

std::string with_options(BuildOptions o) { return build_db({named("A")}, {}, o); }

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"Short63", build_db({named("A")}, {}).substr(0, 63), 136},
        BadFile{"Version1", with_options({1}).substr(0, 64), 136},
        BadFile{"Version1Whole", with_options({1}), 136},
        BadFile{"WrongMagic", with_options({2, true}), 136},
        BadFile{"NoTypes", with_options({2, false, true, 0}), 136},
        BadFile{"TocPastEnd", with_options({2, false, true, 0x40000000}), 136},
        BadFile{"TocOneTooMany", with_options({2, false, true, 1000}), 136},
        BadFile{"Empty", std::string(), 136}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, MissingFileGivesTheOpenError) {
  errno = 0;
  EXPECT_EQ(fiLoadDB((dir.path() + "/none.otr").c_str()), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(DatabaseTest, RecordsAreDecodedIntoTheirFields) {
  TypeSpec t = named("Image",
                     {raw(12, "junk"), raw(20, std::string("\0\0\0\0", 4)), raw(35, "\x2a\0\0\0\1\x16"),
                      cells(2, {0x01020304, 0x3F800000}), raw(37, std::string("ab\0cd\0", 6)),
                      raw(46, ""), list(49, {"k1", "v1", "k2", "v2"})},
                     {str(4, "An image"), str(8, "drop it"), word(43, 0x11223344),
                      list(44, {"Open", "open $F"}), list(45, {"Super1", "Super2"}),
                      list(47, {"Drop"}), list(48, {"ImageIcon", "/x"}), raw(36, "\x1a")});
  fiFileIconDB *db = load(build_db({t}, {}));
  ASSERT_NE(db, nullptr);
  fiType *ty = db->firstType;
  EXPECT_FALSE(ty->headerLoaded);
  _myLoadTypeInfo(db, ty, 1);
  EXPECT_STREQ(ty->name, "Image");
  EXPECT_EQ(ty->word43, 5u);
  ASSERT_NE(ty->matchCode, nullptr);
  EXPECT_EQ(ty->matchCode[0], 0x2a);
  ASSERT_EQ(ty->matchDataLen, 8u);
  EXPECT_EQ(static_cast<uint32_t *>(ty->matchData)[0], 0x01020304u);  // native order
  EXPECT_EQ(ty->matchStringsLen, 6u);
  EXPECT_EQ(ty->specialFile, 1);
  ASSERT_NE(ty->mapList, nullptr);
  EXPECT_STREQ(ty->mapList->next->value, "v2");
  EXPECT_EQ(ty->iconCode, nullptr);  // area 2 not decoded yet
  _myLoadTypeInfo(db, ty, 2);
  EXPECT_STREQ(ty->stdStrings[0], "An image");
  EXPECT_STREQ(ty->stdStrings[4], "drop it");
  EXPECT_EQ(ty->word43, 0x11223344u);
  EXPECT_STREQ(ty->auxCommands->name, "Open");
  EXPECT_STREQ(ty->auxCommands->value, "open $F");
  EXPECT_STREQ(ty->superTypes->next->string, "Super2");
  EXPECT_EQ(ty->superTypes->next->next, nullptr);
  EXPECT_STREQ(ty->dropTypes->string, "Drop");
  EXPECT_STREQ(ty->varDefinitions->value, "/x");
  ASSERT_NE(ty->iconCode, nullptr);
  fiFreeDB(db);
}

TEST_F(DatabaseTest, RefusedRecordsSetTheirCode) {
  fiFileIconDB *db = load(build_db({named("A", {raw(33, "x"), str(45, "S")})}, {}));
  ASSERT_NE(db, nullptr);
  errno = 0;
  _myLoadTypeInfo(db, db->firstType, 1);
  EXPECT_EQ(errno, 137);
  EXPECT_STREQ(db->firstType->superTypes->string, "S");
  fiFreeDB(db);
}

TEST_F(DatabaseTest, ConversionsNeedTheirSourceRecordFirst) {
  std::vector<Record> conv = {str(40, "orphan-sink"), str(42, "orphan-filter"),
                              str(39, "a"), str(40, "b"), word(41, 7), str(42, "a2b"),
                              str(39, "c"), raw(41, "xy"), str(40, "d")};
  fiFileIconDB *db = load(build_db({named("A")}, conv));
  ASSERT_NE(db, nullptr);
  _myLoadTypeInfo(db, nullptr, 3);
  fiConversion *c = db->firstConversion;
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->source, "a");
  EXPECT_STREQ(c->sink, "b");
  EXPECT_EQ(c->cost, 7u);
  EXPECT_STREQ(c->filter, "a2b");
  ASSERT_NE(c->next, nullptr);
  EXPECT_STREQ(c->next->source, "c");
  EXPECT_STREQ(c->next->sink, "d");
  EXPECT_EQ(c->next->cost, 0u);  // a cost record under 4 bytes is skipped
  EXPECT_EQ(c->next->filter, nullptr);
  EXPECT_EQ(c->next->next, nullptr);
  fiFreeDB(db);
}

struct AliasCase {
  const char *name;
  uint16_t index;
  int sumOf;  // 0: checksum of "v2", 1: of the type name
  const char *alias;
};

class AliasTest : public DatabaseTest, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(AliasTest, TheAliasNeedsItsChecksum) {
  TypeSpec t = named("Name", {list(49, {"k1", "v1", "k2", "v2"})});
  t.aliasIndex = GetParam().index;
  t.checkName = checksum(GetParam().sumOf == 0 ? "v2" : "Name");
  fiFileIconDB *db = load(build_db({t}, {}));
  ASSERT_NE(db, nullptr);
  _myLoadTypeInfo(db, db->firstType, 1);
  if (GetParam().alias) {
    ASSERT_NE(db->firstType->alias, nullptr);
    EXPECT_STREQ(db->firstType->alias->value, GetParam().alias);
  } else {
    EXPECT_EQ(db->firstType->alias, nullptr);
  }
  fiFreeDB(db);
}

INSTANTIATE_TEST_SUITE_P(Aliases, AliasTest,
                         ::testing::Values(AliasCase{"Second", 2, 0, "v2"},
                                           AliasCase{"WrongSum", 2, 1, nullptr},
                                           AliasCase{"PastTheList", 3, 0, nullptr},
                                           AliasCase{"None", 0, 0, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, MalformedRecordsNeverReadOutsideTheMapping) {
  // A string without its NUL, a list without its last NUL, then a record
  // whose length passes the end of the file.
  TypeSpec t = named("A", {raw(4, "noNUL"), raw(45, std::string("ok\0bad", 6)), str(47, "kept")});
  std::string bytes = build_db({t}, {}, BuildOptions{2, false, false, 0, true});
  std::string tail;
  put32(tail, 45);
  put32(tail, 0x7FFFFFF0);
  tail += "S1";
  bytes += tail;
  fiFileIconDB *db = load(bytes);
  ASSERT_NE(db, nullptr);
  _myLoadTypeInfo(db, db->firstType, 1);
  fiType *ty = db->firstType;
  EXPECT_STREQ(ty->name, "A");
  EXPECT_EQ(ty->stdStrings[0], nullptr);
  EXPECT_EQ(ty->superTypes, nullptr);
  ASSERT_NE(ty->dropTypes, nullptr);
  EXPECT_STREQ(ty->dropTypes->string, "kept");
  fiFreeDB(db);
}

TEST_F(DatabaseTest, ListStringsResolveCatalogueReferences) {
  g_asked.clear();
  fiFileIconDB *db = load(build_db({named("A", {list(45, {":mycat:12:Open", "plain"})})}, {}));
  ASSERT_NE(db, nullptr);
  _myLoadTypeInfo(db, db->firstType, 1);
  EXPECT_STREQ(db->firstType->superTypes->string, "mycat:12|Open");
  EXPECT_STREQ(db->firstType->superTypes->next->string, "plain");
  fiFreeDB(db);
}

struct IntlCase {
  const char *in;
  const char *asked;  // nullptr: returned unchanged
  const char *out;
};

class IntlTest : public ::testing::TestWithParam<IntlCase> {};

TEST_P(IntlTest, References) {
  g_asked.clear();
  const char *r = parseIntlString(GetParam().in);
  if (!GetParam().asked) {
    EXPECT_EQ(r, GetParam().in);
    EXPECT_TRUE(g_asked.empty());
  } else {
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], GetParam().asked);
    EXPECT_STREQ(r, GetParam().out);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, IntlTest,
    ::testing::Values(IntlCase{":mycat:12:Open", "mycat:12", "mycat:12|Open"},
                      IntlCase{":12:Open", "uxqeldesktop:12", "uxqeldesktop:12|Open"},
                      IntlCase{":mycat:0:", "mycat:0", "mycat:0|"},
                      IntlCase{":0:Open", nullptr, nullptr}, IntlCase{":12", nullptr, nullptr},
                      IntlCase{":abc", nullptr, nullptr}, IntlCase{"::12:x", nullptr, nullptr},
                      IntlCase{"plain", nullptr, nullptr}, IntlCase{":cat:x:y", nullptr, nullptr}));

TEST(CatalogueNames, OverlongCatalogueIsLeftAlone) {
  std::string s = ":" + std::string(68, 'c') + ":1:text";
  EXPECT_EQ(parseIntlString(s.c_str()), s.c_str());
  std::string ok = ":" + std::string(67, 'c') + ":1:text";
  g_asked.clear();
  parseIntlString(ok.c_str());
  EXPECT_EQ(g_asked.size(), 1u);
}

TEST(CheckSum, Values) {
  EXPECT_EQ(getCheckSum("a"), 97);
  EXPECT_EQ(getCheckSum(""), -1);
  EXPECT_EQ(getCheckSum(nullptr), -1);
  EXPECT_EQ(getCheckSum(std::string(257, '\xff').c_str()), 0);
  EXPECT_EQ(getCheckSum(std::string(256, '\xff').c_str()), 65280);
  EXPECT_EQ(getCheckSum("Unknown"), checksum("Unknown"));
}

}  // namespace
