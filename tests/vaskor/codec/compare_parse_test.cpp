// Comparisons and equality across and within classes, identifier and
// address parsing, identifiers made from class identifiers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "bytes.hpp"
#include "vaskor/type.h"

using namespace vaskor_test;

namespace {

struct ComparePair {
  const char *name;
  std::function<quibType *()> a, b;
  int sign;  // sign of a.compare(b)
  bool equal;
};

void PrintTo(const ComparePair &c, std::ostream *os) { *os << c.name; }

int sign_of(int x) { return (x > 0) - (x < 0); }

const ComparePair kPairs[] = {
    {"intVsLong", [] { return new quibInt(5); }, [] { return new quibLong(5L); }, 1, false},
    {"longVsInt", [] { return new quibLong(5L); }, [] { return new quibInt(5); }, 1, false},
    {"boolTwoVsOne", [] { return new quibBool(2u); }, [] { return new quibBool(1u); }, 1, false},
    {"uintMaxVsZero", [] { return new quibUnsignedInt(UINT_MAX); },
     [] { return new quibUnsignedInt(0u); }, 1, false},
    {"intMaxVsMinus1", [] { return new quibInt(INT_MAX); }, [] { return new quibInt(-1); }, 1,
     false},
    {"minus1VsIntMax", [] { return new quibInt(-1); }, [] { return new quibInt(INT_MAX); }, -1,
     false},
    {"float15Vs12", [] { return new quibFloat(1.5f); }, [] { return new quibFloat(1.2f); }, 1,
     false},
    {"double12Vs15", [] { return new quibDouble(1.2); }, [] { return new quibDouble(1.5); }, -1,
     false},
    {"floatNaN", [] { return new quibFloat(NAN); }, [] { return new quibFloat(NAN); }, 0, false},
    {"sameInt", [] { return new quibInt(7); }, [] { return new quibInt(7); }, 0, true},
    {"abVsAbc", [] { return new quibString("ab"); }, [] { return new quibString("abc"); }, -1,
     false},
    {"abcVsAb", [] { return new quibString("abc"); }, [] { return new quibString("ab"); }, 1,
     false},
    {"abdVsAbc", [] { return new quibString("abd"); }, [] { return new quibString("abc"); }, 1,
     false},
    {"sameString", [] { return new quibString("ab"); }, [] { return new quibString("ab"); }, 0,
     true},
    {"opaqueDiffers", [] { return new quibOpaque("\x01\x02", 2); },
     [] { return new quibOpaque("\x01\x03", 2); }, -1, false},
    {"opaqueSame", [] { return new quibOpaque("\x0a\xff", 2); },
     [] { return new quibOpaque("\x0a\xff", 2); }, 0, true},
    {"oidUnsetVsSet", [] { return new quibOid(); }, [] { return new quibOid("1.2"); }, -1, false},
    {"oidComponent", [] { return new quibOid("1.2.3.5"); }, [] { return new quibOid("1.2.3.4"); },
     1, false},
    {"addressUnsetPair", [] { return new quibAddress(); }, [] { return new quibAddress(""); }, 0,
     true},
    {"addressOrder", [] { return new quibAddress("10.0.0.1"); },
     [] { return new quibAddress("9.255.255.255"); }, 1, false},
    {"addressUnsetVsSet", [] { return new quibAddress(); },
     [] { return new quibAddress("127.0.0.1"); }, -1, false},
    {"listVsInt", [] { return static_cast<quibType *>(new quibList()); },
     [] { return new quibInt(0); }, 1, false},
};

class Comparisons : public ::testing::TestWithParam<ComparePair> {};

TEST_P(Comparisons, SignAndEquality) {
  const ComparePair &p = GetParam();
  Value a(p.a()), b(p.b());
  EXPECT_EQ(sign_of(a->compare(*b)), p.sign);
  EXPECT_EQ(*a == *b, p.equal ? 1 : 0);
  EXPECT_EQ(*a < *b, p.sign < 0 ? 1 : 0);
  EXPECT_EQ(*a > *b, p.sign > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, Comparisons, ::testing::ValuesIn(kPairs),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Comparisons, ValueOfAnotherClassUnderTheSameTagIsDifferent) {
  // A quibInt that decoded 09 ... carries the string tag, but is no string.
  std::vector<char> b = hex("09 01 05");
  quibInt i;
  ASSERT_EQ(i.decode(b.data(), 3), 3u);
  quibString s("x");
  EXPECT_EQ(s.compare(i), 1);
  EXPECT_EQ(s == static_cast<quibType &>(i), 0);
}

struct ParseCase {
  const char *name;
  bool aid;
  const char *input;
  const char *text;
};

void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

const ParseCase kParses[] = {
    {"twoParts", false, "59.110", "59.110.0.0"},
    {"emptyPieces", false, "59..110.", "59.110.0.0"},
    {"hex", false, "0x3b.110", "59.110.0.0"},
    {"octal", false, "010.2", "8.2.0.0"},
    {"fourParts", false, "1.2.3.4", "1.2.3.4"},
    {"onePart", false, "59", "Invalid"},
    {"fiveParts", false, "1.2.3.4.5", "Invalid"},
    {"trailingText", false, "59.1x", "Invalid"},
    {"empty", false, "", "Invalid"},
    {"aidFourParts", true, "1.2.3.4", "Invalid"},
    {"aidTwoParts", true, "1.2", "1.2.0"},
    {"aidThree", true, "59.110.2", "59.110.2"},
};

class Parsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, DottedText) {
  const ParseCase &c = GetParam();
  Value v(c.aid ? static_cast<quibType *>(new quibAid(c.input))
                : static_cast<quibType *>(new quibOid(c.input)));
  EXPECT_EQ(text(*v), c.text);
}

INSTANTIATE_TEST_SUITE_P(All, Parsing, ::testing::ValuesIn(kParses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Parsing, FailedParseKeepsComponentsAndEqualityComparesThem) {
  quibOid a("1.2.3.4"), b("5.6");
  a.set("bad");
  b.set("bad");
  EXPECT_EQ(a.isSet, 0u);
  EXPECT_EQ(a.c[0], 1u);
  EXPECT_EQ(a == b, 0);  // both unset, components differ
  quibOid c("1.2.3.4");
  c = "bad";
  EXPECT_EQ(a == c, 1);
  EXPECT_EQ(c == "1.2.3.4", 0);
  EXPECT_EQ(quibOid("1.2") == "1.2.0.0", 1);
}

TEST(Parsing, OverlongTextIsCut) {
  // 47 characters are read: the fifth component falls outside.
  std::string t = "1.2.3." + std::string(41, '0') + ".9";
  quibOid o(t.c_str());
  EXPECT_EQ(text(o), "1.2.3.0");
}

TEST(ClassRelative, OidFromClass) {
  quibOid cls("59.110.0.0");
  EXPECT_EQ(text(*Value(new quibOid(cls, 1, 2))), "59.110.1.2");
  quibOid notClass("59.110.1.0");
  EXPECT_EQ(text(*Value(new quibOid(notClass, 1, 2))), "Invalid");
  quibOid unset;
  EXPECT_EQ(text(*Value(new quibOid(unset, 1, 2))), "Invalid");
  quibOid obj("59.110.7.8");
  std::unique_ptr<quibOid> back(obj.getClassOid());
  ASSERT_TRUE(back);
  EXPECT_EQ(text(*back), "59.110.0.0");
  EXPECT_EQ(unset.getClassOid(), nullptr);
}

TEST(ClassRelative, AidFromClass) {
  quibOid cls("59.110.0.0");
  quibAid a(cls, 2);
  EXPECT_EQ(text(a), "59.110.2");
  std::unique_ptr<quibOid> c(a.getClassOid());
  ASSERT_TRUE(c);
  EXPECT_EQ(text(*c), "59.110.0.0");
  // The class's c2 and c3 are not looked at.
  quibOid obj("59.110.3.4");
  EXPECT_EQ(text(*Value(new quibAid(obj, 9))), "59.110.9");
  quibOid unset;
  quibAid u(unset, 2);
  EXPECT_EQ(text(u), "Invalid");
  EXPECT_EQ(u.getClassOid(), nullptr);
}

TEST(Addresses, OnlyDottedQuadsAreAddresses) {
  for (const char *t : {"localhost", "", "1.2.3", "example.invalid", "127.0.0.1 "}) {
    quibAddress a(t);
    EXPECT_EQ(a.family, 0) << t;
    EXPECT_EQ(encoded(a, 2), "0f 00") << t;
    EXPECT_EQ(text(a), "") << t;
  }
  quibAddress n(static_cast<const char *>(nullptr));
  EXPECT_EQ(n.family, 0);
  quibAddress a("127.0.0.1");
  unsigned fam = 0;
  unsigned char *bytes = a.get(&fam);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(fam, 2u);
  EXPECT_EQ(bytes[0], 127);
  EXPECT_EQ(a == "127.0.0.1", 1);
  a = "bad name";
  EXPECT_EQ(a.get(nullptr), nullptr);
}

TEST(Addresses, CopiesAndUnset) {
  in_addr raw;
  raw.s_addr = htonl(0x0a000001);
  quibAddress a(raw), b;
  b = a;
  EXPECT_EQ(text(b), "10.0.0.1");
  quibAddress unset;
  b = unset;
  EXPECT_EQ(b.family, 0);
  EXPECT_EQ(b.address, nullptr);
  EXPECT_EQ(encoded(b, 1), "");
  EXPECT_EQ(encoded(a, 5), "");
}

TEST(Strings, SetAndAssign) {
  quibString s;
  EXPECT_EQ(s.get(nullptr), nullptr);
  s.set("hello", 0);
  EXPECT_EQ(text(s), "hello");
  s.set("a\0b", 3);
  unsigned n = 0;
  char *p = s.get(&n);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(std::string(p, 3), std::string("a\0b", 3));
  s.set(nullptr);
  EXPECT_EQ(s.length.value, 0u);
  EXPECT_EQ(s == "", 1);
  quibString t("xy");
  s = t;
  EXPECT_EQ(s == "xy", 1);
  EXPECT_EQ(s == t, 1);
  quibString empty;
  s = empty;
  EXPECT_EQ(text(s), "");
  s = "longer text";
  EXPECT_EQ(text(s), "longer text");
}

TEST(Opaque, SetAndCompare) {
  quibOpaque a("\x01\x02\x03", 3), b;
  b = a;
  EXPECT_EQ(a == b, 1);
  b.set("\x09", 1);
  EXPECT_EQ(text(b), "09 ");
  EXPECT_GT(b.compare(a), 0);  // the common byte decides before the lengths
  quibOpaque c("\x01\x02", 2);
  EXPECT_LT(c.compare(a), 0);  // equal common part: the shorter is less
}

TEST(Scalars, BaseOperations) {
  quibType e;
  EXPECT_EQ(e == nullptr, 1);
  // The pointer forms belong to the base (classes with content hide them).
  quibInt i(3);
  quibType &base = i;
  EXPECT_EQ(base == nullptr, 0);
  base = nullptr;
  EXPECT_EQ(i.tag, 0);
  EXPECT_EQ(base == nullptr, 1);
  quibType t(0x143u);
  EXPECT_EQ(t.tag, 0x43);
  EXPECT_EQ(t.get(), 0);
}

}  // namespace
