// Byte examples of every value class, the PDU header and lists: encoding,
// the room encode asks for, decoding back through the factory, and texts.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "bytes.hpp"
#include "vaskor/list.h"
#include "vaskor/quibPDU.h"
#include "vaskor/type.h"

using namespace vaskor_test;

namespace {

struct Example {
  const char *name;
  std::function<quibType *()> make;
  const char *bytes;
  unsigned room;  // the least room encode accepts
  const char *text;
  // A fresh value to decode into; null: quibType::decodeCreate.
  std::function<quibType *()> fresh;
};

void PrintTo(const Example &c, std::ostream *os) { *os << c.name; }

quibList *int_and_ab() {
  quibList *l = new quibList();
  l->append(static_cast<quibType *>(new quibInt(1)));
  l->append(static_cast<quibType *>(new quibString("ab")));
  return l;
}

quibPDU *header(unsigned tag, int status, unsigned tid) {
  quibPDU *p = new quibPDU(tag);
  p->status.value = status;
  p->transactionId.value = tid;
  return p;
}

const Example kExamples[] = {
    {"int0", [] { return new quibInt(0); }, "03 00", 6, "0", nullptr},
    {"int1", [] { return new quibInt(1); }, "03 01 01", 6, "1", nullptr},
    {"int255", [] { return new quibInt(255); }, "03 01 ff", 6, "255", nullptr},
    {"int256", [] { return new quibInt(256); }, "03 02 01 00", 6, "256", nullptr},
    {"intMinus1", [] { return new quibInt(-1); }, "03 04 ff ff ff ff", 6, "-1", nullptr},
    {"int0x80", [] { return new quibInt(0x80); }, "03 01 80", 6, "128", nullptr},
    {"intMin", [] { return new quibInt(INT_MIN); }, "03 04 80 00 00 00", 6, "-2147483648", nullptr},
    {"long5", [] { return new quibLong(5L); }, "04 01 05", 6, "5", nullptr},
    {"uint7", [] { return new quibUnsignedInt(7u); }, "43 01 07", 6, "7", nullptr},
    {"ulongMax", [] { return new quibUnsignedLong(0xffffffffUL); }, "44 04 ff ff ff ff", 6,
     "4294967295", nullptr},
    {"char", [] { return new quibChar('A'); }, "01 41", 2, "A", nullptr},
    {"char0", [] { return new quibChar(0); }, "01 00", 2, "", nullptr},
    {"uchar", [] { return new quibUnsignedChar('z'); }, "41 7a", 2, "z", nullptr},
    {"short", [] { return new quibShort(-2); }, "02 ff fe", 3, "-2", nullptr},
    {"ushort", [] { return new quibUnsignedShort(65535); }, "42 ff ff", 3, "65535", nullptr},
    {"float", [] { return new quibFloat(1.5f); }, "05 3f c0 00 00", 5, "1.500000", nullptr},
    {"double", [] { return new quibDouble(1.5); }, "06 3f f8 00 00 00 00 00 00", 9, "1.500000",
     nullptr},
    {"bool2", [] { return new quibBool(2u); }, "07 01 02", 6, "True", nullptr},
    {"bool0", [] { return new quibBool(0u); }, "07 00", 6, "False", nullptr},
    {"time", [] { return new quibTime(100u); }, "0c 01 64", 6, "100", nullptr},
    {"gauge", [] { return new quibGauge(3u); }, "4d 01 03", 6, "3", nullptr},
    {"counter", [] { return new quibCounter(4u); }, "4e 01 04", 6, "4", nullptr},
    {"empty", [] { return new quibType(); }, "00", 1, "", nullptr},
    {"stringAbc", [] { return new quibString("abc"); }, "09 43 01 03 61 62 63", 7, "abc", nullptr},
    {"stringEmpty", [] { return new quibString(); }, "09 43 00", 7, "", nullptr},
    {"opaque", [] { return new quibOpaque("\x0a\xff", 2); }, "08 43 01 02 0a ff", 7, "0a ff ",
     nullptr},
    {"oidClass", [] { return new quibOid("59.110.0.0"); }, "0a 01 01 3b 01 6e 00 00", 22,
     "59.110.0.0", nullptr},
    {"oidUnset", [] { return new quibOid(); }, "0a 00", 22, "Invalid", nullptr},
    {"aid", [] { return new quibAid("59.110.2"); }, "0b 01 01 3b 01 6e 01 02", 17, "59.110.2",
     nullptr},
    {"address", [] { return new quibAddress("127.0.0.1"); }, "0f 02 7f 00 00 01", 6, "127.0.0.1",
     nullptr},
    {"addressUnset", [] { return new quibAddress(); }, "0f 00", 2, "", nullptr},
    {"listEmpty", [] { return static_cast<quibType *>(new quibList()); }, "80 43 00", 7, "",
     nullptr},
    {"listIntAb", [] { return static_cast<quibType *>(int_and_ab()); },
     "80 43 01 02 03 01 01 09 43 01 02 61 62", 14, "1, ab", nullptr},
    {"header", [] { return header(0x1f, 0, 7); }, "1f 03 00 43 01 07 0a 00", 28,
     "7 : 0 : Invalid", [] { return new quibPDU(0u); }},
    {"headerStatus255", [] { return header(0x1f, 255, 0); }, "1f 03 01 ff 43 00 0a 00", 28,
     "0 : 255 : Invalid", [] { return new quibPDU(0u); }},
    {"headerStatusMinus1", [] { return header(0x28, -1, 7); }, "28 03 04 ff ff ff ff 43 01 07 0a 00",
     32, "7 : -1 : Invalid", [] { return new quibPDU(0u); }},
    {"plainResponse", [] { return new quibRespPDU(0x24); }, "24 03 00 43 00 0a 00 80 43 00", 27,
     "0 : 0 : Invalid : ", [] { return new quibRespPDU(0u); }},
};

class ValueExamples : public ::testing::TestWithParam<Example> {};

TEST_P(ValueExamples, EncodesIntoItsRoomAndNotLess) {
  const Example &e = GetParam();
  Value v(e.make());
  EXPECT_EQ(encoded(*v, e.room), e.bytes);
  EXPECT_EQ(encoded(*v, e.room - 1), "") << "room " << e.room - 1 << " must not do";
  EXPECT_EQ(text(*v), e.text);
}

TEST_P(ValueExamples, DecodesBackToTheSameValue) {
  const Example &e = GetParam();
  std::vector<char> b = hex(e.bytes);
  Value v(e.make());
  quibType *raw = nullptr;
  unsigned used;
  if (e.fresh) {
    raw = e.fresh();
    used = raw->decode(b.data(), static_cast<unsigned>(b.size()));
  } else {
    used = quibType::decodeCreate(b.data(), static_cast<unsigned>(b.size()), &raw);
  }
  Value back(raw);
  ASSERT_TRUE(back);
  EXPECT_EQ(used, b.size());
  EXPECT_EQ(back->tag, static_cast<unsigned char>(b[0]));
  EXPECT_EQ(text(*back), e.text);
  EXPECT_EQ(encoded(*back, e.room), e.bytes);
  if (!e.fresh) {
    EXPECT_EQ(back->compare(*v), 0);
    EXPECT_EQ(typeid(*back), typeid(*v));
  }
  // Copies carry the same value (PDU copies their own plain tag, and
  // they may share lists with the source: deleted without clear).
  std::unique_ptr<quibType> copy(v->dup());
  ASSERT_TRUE(copy);
  if (!e.fresh) {
    EXPECT_EQ(encoded(*copy, e.room), e.bytes);
    if (quibList *l = dynamic_cast<quibList *>(copy.get())) l->clear(1);
  }
}

INSTANTIATE_TEST_SUITE_P(All, ValueExamples, ::testing::ValuesIn(kExamples),
                         [](const auto &info) { return std::string(info.param.name); });

// Inputs that decode to a value or fail: the bytes, what decode consumes
// (0: failure) and the text of the result.
struct DecodeCase {
  const char *name;
  const char *bytes;
  unsigned used;
  const char *text;
};

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

const DecodeCase kDecodes[] = {
    {"intLengthOne", "03 01 ff", 3, "255"},
    {"intLengthFive", "03 05 00 00 00 00 2a", 7, "42"},
    {"intLengthFiveShiftsOut", "03 05 01 00 00 00 2a", 7, "42"},
    {"intCut", "03 02 01", 0, nullptr},
    {"intNoLength", "03", 0, nullptr},
    {"stringCut", "09 43 01 05 61 62", 0, nullptr},
    {"stringAnyLengthTag", "09 99 01 02 61 62", 6, "ab"},
    {"oidSecondComponentPastEnd", "0a 01 01 3b", 0, nullptr},
    {"oidComponentCut", "0a 01 01 3b 01 6e 00 02 01", 0, nullptr},
    {"oidLongComponent", "0a 01 05 09 00 00 00 3b 01 6e 00 00", 12, "59.110.0.0"},
    {"aidUnset", "0b 00", 2, "Invalid"},
    {"addressBadFamily", "0f 03 7f 00 00 01", 0, nullptr},
    {"addressCut", "0f 02 7f 00", 0, nullptr},
    {"listShort", "80 43 01 02 03 01 01", 0, nullptr},
    {"listCountCut", "80 43 02 00", 0, nullptr},
    {"doubleCut", "06 3f f8 00", 0, nullptr},
};

class DecodeCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, ReadsOrFails) {
  const DecodeCase &c = GetParam();
  std::vector<char> b = hex(c.bytes);
  quibType *raw = nullptr;
  unsigned used = quibType::decodeCreate(b.data(), static_cast<unsigned>(b.size()), &raw);
  Value v(raw);
  ASSERT_TRUE(v) << "the factory makes a value for every tag here";
  EXPECT_EQ(used, c.used);
  if (c.text) {
    EXPECT_EQ(text(*v), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(All, DecodeCases, ::testing::ValuesIn(kDecodes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ValueDecode, TakesOverTheTagByte) {
  std::vector<char> b = hex("43 01 05");
  quibInt i;
  EXPECT_EQ(i.decode(b.data(), 3), 3u);
  EXPECT_EQ(i.value, 5);
  EXPECT_EQ(i.tag, 0x43);
  EXPECT_EQ(encoded(i, 6), "43 01 05");
}

TEST(ValueDecode, FailedDecodeKeepsTheValue) {
  quibInt i(9);
  std::vector<char> b = hex("03 02 01");
  EXPECT_EQ(i.decode(b.data(), 3), 0u);
  EXPECT_EQ(i.value, 9);
  quibOid o("1.2.3.4");
  std::vector<char> ob = hex("0a 01 01 05 01");
  EXPECT_EQ(o.decode(ob.data(), 5), 0u);
  EXPECT_EQ(text(o), "1.2.3.4");
  // A string whose characters are cut short holds nothing.
  quibString s("xyz");
  std::vector<char> sb = hex("09 43 01 09 61");
  EXPECT_EQ(s.decode(sb.data(), 5), 0u);
  EXPECT_EQ(s.length.value, 0u);
  EXPECT_EQ(text(s), "");
}

TEST(ValueDecode, EmptyBufferGivesZero) {
  char b[1] = {0};
  quibInt i;
  quibString s;
  quibOid o;
  quibList l;
  quibPDU p(0x1fu);
  EXPECT_EQ(i.decode(b, 0), 0u);
  EXPECT_EQ(s.decode(b, 0), 0u);
  EXPECT_EQ(o.decode(b, 0), 0u);
  EXPECT_EQ(l.decode(b, 0), 0u);
  EXPECT_EQ(p.decode(b, 0), 0u);
}

TEST(ValueDecode, HeaderCutInsideTheTransactionIdFails) {
  std::vector<char> b = hex("1f 03 00 43 02 07");
  quibPDU p(0u);
  EXPECT_EQ(p.decode(b.data(), static_cast<unsigned>(b.size())), 0u);
}

TEST(ValueEncode, LongConstructorsKeep32Bits) {
  quibLong l(0x100000005L);
  quibUnsignedLong u(0x1ffffffffUL);
  EXPECT_EQ(l.value, 5);
  EXPECT_EQ(u.value, 0xffffffffu);
  EXPECT_EQ(sizeof l.value, 4u);
}

}  // namespace
