// Request and response PDUs: every class the factory makes round-trips
// with its own tag and text; the byte examples of the protocol; search
// flags; per-item error texts.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "bytes.hpp"
#include "vaskor/quibAttr.h"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"

using namespace vaskor_test;

namespace {

quibList *list_of(std::initializer_list<quibType *> items) {
  quibList *l = new quibList();
  for (quibType *v : items) l->append(v);
  return l;
}

quibAttribute *attr(const char *aid, quibType *v) {
  quibAid a(aid);
  quibAttribute *r = new quibAttribute(&a, v);
  delete v;
  return r;
}

struct PduCase {
  const char *name;
  std::function<quibPDU *()> make;
  unsigned char tag;
};

void PrintTo(const PduCase &c, std::ostream *os) { *os << c.name; }

quibOid obj("1.2.3.4");
quibOid cls("59.110.0.0");
quibAid aid59("59.110.2");

const PduCase kPdus[] = {
    {"create", [] { return new quibCreatePDU(cls, list_of({attr("59.110.2", new quibInt(100))})); }, 0x1c},
    {"clone", [] { return new quibClonePDU(obj, list_of({})); }, 0x1d},
    {"remove", [] { return new quibRemovePDU(obj); }, 0x1e},
    {"get", [] { return new quibGetPDU(obj, list_of({attr("59.110.2", nullptr)})); }, 0x1f},
    {"set", [] { return new quibSetPDU(obj, list_of({attr("59.110.2", new quibString("x"))})); }, 0x20},
    {"search",
     [] {
       quibAid a("59.110.2");
       quibInt v(100);
       return new quibSearchPDU(cls, list_of({new quibAttributeValueOp(&a, &v, 1)}), 1);
     },
     0x21},
    {"event", [] { return new quibEventPDU(obj, aid59, list_of({new quibInt(5)})); }, 0x22},
    {"action", [] { return new quibActionPDU(obj, aid59, list_of({new quibString("go")}), obj); }, 0x23},
    {"verify", [] { return new quibVerifyPDU(obj, obj); }, 0x2c},
    {"dssearch", [] { return new quibDSsearchPDU(cls, list_of({new quibInt(1)}), list_of({new quibInt(2)})); },
     0x2e},
    {"createResp", [] { return new quibCreateRespPDU(-1, obj, list_of({new quibError(1, 2)})); }, 0x25},
    {"cloneResp", [] { return new quibCloneRespPDU(0, obj, nullptr); }, 0x26},
    {"getResp",
     [] { return new quibGetRespPDU(-1, list_of({attr("59.110.2", new quibInt(3))}), list_of({new quibError(0, 10)})); },
     0x27},
    {"setResp", [] { return new quibSetRespPDU(-1, list_of({new quibError(1, 2)})); }, 0x28},
    {"searchResp", [] { return new quibSearchRespPDU(0, list_of({new quibOid("1.2.3.4")}), nullptr); }, 0x29},
    {"actionResp", [] { return new quibActionRespPDU(5); }, 0x2a},
    {"removeResp", [] { return new quibRemoveRespPDU(9); }, 0x2b},
    {"verifyResp", [] { return new quibVerifyRespPDU(0); }, 0x2d},
    {"dssearchResp", [] { return new quibDSsearchRespPDU(0, list_of({new quibInt(1)}), list_of({new quibError(4, 1)})); },
     0x2f},
};

class PduRoundTrip : public ::testing::TestWithParam<PduCase> {};

TEST_P(PduRoundTrip, FactoryReadsItBackWithItsTagAndText) {
  const PduCase &c = GetParam();
  std::unique_ptr<quibPDU, ValueDeleter> p(c.make());
  p->transactionId.value = 42;
  EXPECT_EQ(p->tag, c.tag);
  std::vector<char> buf(512);
  unsigned n = p->encode(buf.data(), static_cast<unsigned>(buf.size()));
  ASSERT_GT(n, 0u);
  EXPECT_EQ(static_cast<unsigned char>(buf[0]), c.tag);
  quibType *raw = nullptr;
  EXPECT_EQ(quibType::decodeCreate(buf.data(), n, &raw), n);
  Value back(raw);
  ASSERT_TRUE(back);
  EXPECT_EQ(typeid(*back), typeid(*p));
  EXPECT_EQ(back->tag, c.tag);
  EXPECT_EQ(text(*back), text(*p));
  EXPECT_EQ(encoded(*back, n + 32), to_hex(buf.data(), n));
  // Every shorter buffer fails to decode.
  for (unsigned k = 0; k < n; ++k) {
    quibType *cut = nullptr;
    EXPECT_EQ(quibType::decodeCreate(buf.data(), k, &cut), 0u) << k;
    Value gone(cut);
  }
}

INSTANTIATE_TEST_SUITE_P(All, PduRoundTrip, ::testing::ValuesIn(kPdus),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PduExamples, GetRequest) {
  quibOid o("1.2.3.4");
  quibList attrs;
  quibGetPDU get(o, &attrs);
  get.transactionId.value = 7;
  const char *bytes = "1f 03 00 43 01 07 0a 00 0a 01 01 01 01 02 01 03 01 04 80 43 00";
  EXPECT_EQ(encoded(get, 64), bytes);
  // Read into a Set request, it keeps the Get tag.
  std::vector<char> b = hex(bytes);
  quibSetPDU set;
  EXPECT_EQ(set.decode(b.data(), 21), 21u);
  EXPECT_EQ(set.tag, 0x1f);
  EXPECT_EQ(text(set), "7 : 0 : Invalid : 1.2.3.4 : ");
  set.clear();
}

TEST(PduExamples, RemoveRequest) {
  quibOid o("1.2.3.4");
  quibRemovePDU r(o);
  r.transactionId.value = 3;
  EXPECT_EQ(encoded(r, 64), "1e 03 00 43 01 03 0a 00 0a 01 01 01 01 02 01 03 01 04");
  EXPECT_EQ(text(r), "3 : 0 : Invalid : 1.2.3.4");
}

TEST(PduExamples, SetResponseWithOneError) {
  quibSetRespPDU r(-1, list_of({new quibError(1, 2)}));
  r.transactionId.value = 7;
  EXPECT_EQ(encoded(r, 64), "28 03 04 ff ff ff ff 43 01 07 0a 00 80 43 01 01 1a 43 01 01 03 01 02");
  EXPECT_EQ(text(r), "7 : -1 : Invalid : index 1 : 2(Bad Value)");
  r.clear();
}

TEST(PduExamples, RemoveResponseIsTheHeaderAlone) {
  std::vector<char> b = hex("2b 03 00 43 00 0a 00");
  quibType *raw = nullptr;
  EXPECT_EQ(quibType::decodeCreate(b.data(), 7, &raw), 7u);
  Value v(raw);
  EXPECT_EQ(typeid(*v), typeid(quibRemoveRespPDU));
  EXPECT_EQ(text(*v), "0 : 0 : Invalid");
}

TEST(PduExamples, DirectorySearchResponsePutsTheSecondListFirst) {
  quibDSsearchRespPDU r(0, list_of({new quibInt(1)}), nullptr);
  EXPECT_EQ(encoded(r, 64), "2f 03 00 43 00 0a 00 80 43 00 80 43 00 80 43 01 01 03 01 01");
  EXPECT_EQ(text(r), "0 : 0 : Invalid : 1 :  : ");
  quibDSsearchRespPDU s(0, list_of({new quibInt(2)}));
  EXPECT_EQ(text(s), "0 : 0 : Invalid :  : 2 : ");
  r.clear();
  s.clear();
}

TEST(PduExamples, ActionResponseKeepsItsTagFromEveryConstructor) {
  quibActionRespPDU a, b(3), c(-1, list_of({}));
  quibActionRespPDU d(&c);
  Value e(c.dup());
  for (quibPDU *p : {static_cast<quibPDU *>(&a), static_cast<quibPDU *>(&b), static_cast<quibPDU *>(&c),
                     static_cast<quibPDU *>(&d), static_cast<quibPDU *>(e.get())}) {
    EXPECT_EQ(p->tag, 0x2a);
    std::string bytes = encoded(*p, 64);
    EXPECT_EQ(bytes.substr(0, 2), "2a");
    std::vector<char> buf = hex(bytes);
    quibType *raw = nullptr;
    ASSERT_GT(quibType::decodeCreate(buf.data(), static_cast<unsigned>(buf.size()), &raw), 0u);
    Value back(raw);
    EXPECT_EQ(typeid(*back), typeid(quibActionRespPDU));
  }
  a.clear();
  b.clear();
  c.clear();
  d.clear();
}

TEST(PduExamples, ActionRequestPutsTheObjectBeforeTheAction) {
  quibOid o("1.2.3.4");
  quibAid act("5.6.7");
  quibList args;
  args.append(static_cast<quibType *>(new quibInt(9)));
  quibActionPDU a(o, act, &args);
  EXPECT_EQ(encoded(a, 128),
            "23 03 00 43 00 0a 00 0a 01 01 01 01 02 01 03 01 04 0b 01 01 05 01 06 01 07 80 43 01 01 03 01 09");
  EXPECT_EQ(text(a), "0 : 0 : Invalid : 1.2.3.4 : 5.6.7 : 9");
  args.clear(1);
}

struct FlagCase {
  const char *name;
  std::function<quibSearchPDU *(quibList *)> make;
  const char *flagBytes;
  const char *flagText;
};

void PrintTo(const FlagCase &c, std::ostream *os) { *os << c.name; }

const FlagCase kFlags[] = {
    {"default", [](quibList *) { return new quibSearchPDU(); }, "07 01 01", "True"},
    {"zero", [](quibList *l) { return new quibSearchPDU(cls, l, 0); }, "07 00", "False"},
    {"five", [](quibList *l) { return new quibSearchPDU(cls, l, 5); }, "07 01 05", "True"},
};

class SearchFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(SearchFlags, EncodeAndText) {
  quibList filter;
  std::unique_ptr<quibSearchPDU> s(GetParam().make(&filter));
  std::string bytes = encoded(*s, 128);
  std::string want = GetParam().flagBytes;
  ASSERT_GE(bytes.size(), want.size());
  EXPECT_EQ(bytes.substr(bytes.size() - want.size()), want);
  std::string t = text(*s);
  EXPECT_EQ(t.substr(t.rfind(" : ") + 3), GetParam().flagText);
  if (s->filter != &filter) s->clear();
}

INSTANTIATE_TEST_SUITE_P(All, SearchFlags, ::testing::ValuesIn(kFlags),
                         [](const auto &info) { return std::string(info.param.name); });

struct ErrorCase {
  unsigned index;
  int code;
  const char *text;
};

class ErrorItems : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorItems, Text) {
  quibError e(GetParam().index, GetParam().code);
  EXPECT_EQ(text(e), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(All, ErrorItems,
                         ::testing::Values(ErrorCase{2, 5, "index 2 : 5(Permission Denied)"},
                                           ErrorCase{0, 10, "index 0 : 10(Network Error)"},
                                           ErrorCase{1, 42, "index 1 : 42(Sys Admin/Owner/Location Error)"},
                                           ErrorCase{3, -1, "index 3 : -1(Vaskor Arg List Error)"},
                                           ErrorCase{4, 255, "index 4 : 255(Vaskor Internal Error)"},
                                           ErrorCase{2, 999, "index 2 : 999(illegal return code)"},
                                           ErrorCase{2, 43, "index 2 : 43(illegal return code)"},
                                           ErrorCase{2, -7, "index 2 : -7(illegal return code)"}));

TEST(ErrorItems, WireForm) {
  quibError e(2, 5);
  EXPECT_EQ(encoded(e, 13), "1a 43 01 02 03 01 05");
  std::vector<char> b = hex("1a 43 01 02 03 01 05");
  quibError back;
  EXPECT_EQ(back.decode(b.data(), 7), 7u);
  EXPECT_EQ(text(back), "index 2 : 5(Permission Denied)");
  quibError cut;
  EXPECT_EQ(cut.decode(b.data(), 6), 0u);
  EXPECT_EQ(cut.decode(b.data(), 3), 0u);
  Value copy(e.dup());
  EXPECT_EQ(text(*copy), "index 2 : 5(Permission Denied)");
}

TEST(ErrorItems, ArgListTextOfAResponse) {
  quibList *errs = list_of({new quibError(1, 2), new quibError(3, 5)});
  char *s = quibGetErrorString(-1, errs);
  EXPECT_STREQ(s, "-1(Vaskor Arg List Error) index 1 : 2(Bad Value), index 3 : 5(Permission Denied)");
  free(s);
  errs->clear(1);
  delete errs;
}

}  // namespace
