// Who frees what: requests around a caller's lists, requests from objects,
// shared and deep copies, clear.  Run under LeakSanitizer, a list freed
// twice or never shows up here.
#include <gtest/gtest.h>

#include "bytes.hpp"
#include "vaskor/quibAttr.h"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"

using namespace vaskor_test;

namespace {

// A caller's list of two attributes, each with a value.
struct CallerList : ::testing::Test {
  quibList list;
  quibOid oid{"1.2.3.4"};
  void SetUp() override {
    quibInt one(1);
    quibString two("two");
    quibAppendAttr(&list, const_cast<char *>("59.110.2"), &one);
    quibAppendAttr(&list, const_cast<char *>("59.110.3"), &two);
  }
  void TearDown() override { list.clear(1); }
};

TEST_F(CallerList, DeletedRequestLeavesTheList) {
  {
    quibGetPDU get(oid, &list);
    EXPECT_EQ(get.attributes, &list);
  }
  EXPECT_EQ(list.count, 2u);
  EXPECT_EQ(text(list), "59.110.2 = 1, 59.110.3 = two");
}

TEST(Ownership, ClearedRequestDestroysTheList) {
  quibOid oid("1.2.3.4");
  quibList *list = new quibList();
  quibAtAppendAttr(list, const_cast<char *>("59.110.2"), new quibString("x"));
  quibSetPDU set(oid, list);
  set.clear();  // LeakSanitizer: list, attribute and value are gone
  EXPECT_EQ(set.attributes, nullptr);
}

TEST_F(CallerList, RequestFromAnObjectHoldsItsOwnCopy) {
  quibObject object(&oid, static_cast<quibList *>(static_cast<quibType &>(list).dup()));
  quibCreatePDU create(object);
  EXPECT_NE(create.attributes, object.attributes);
  EXPECT_EQ(text(create), "0 : 0 : Invalid : 1.2.3.4 : 59.110.2 = 1, 59.110.3 = two");
  create.clear();
  EXPECT_EQ(text(object), "1.2.3.4 : 59.110.2 = 1, 59.110.3 = two");
  quibOid who("9.9.9.9");
  quibGetPDU get(object, who);
  EXPECT_EQ(text(get), "0 : 0 : 9.9.9.9 : 1.2.3.4 : 59.110.2 = 1, 59.110.3 = two");
  get.clear();
}

TEST_F(CallerList, RequestCopiesShareTheLists) {
  quibSearchPDU search(oid, &list, 7);
  search.transactionId.value = 5;
  std::unique_ptr<quibType> copy(search.dup());
  quibSearchPDU *s = dynamic_cast<quibSearchPDU *>(copy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->filter, &list);
  EXPECT_EQ(s->flag.value, 7u);
  EXPECT_EQ(text(*s), text(search));
  quibClonePDU clone(oid, &list);
  std::unique_ptr<quibType> cc(clone.dup());
  EXPECT_EQ(cc->tag, 0x1d);
  EXPECT_EQ(dynamic_cast<quibClonePDU *>(cc.get())->attributes, &list);
}

TEST(Ownership, EventCopyHasNoPrincipal) {
  std::vector<char> b = hex("22 03 00 43 01 07 0a 01 01 01 01 02 01 03 01 04 0a 00 0b 00 80 43 01 01 03 01 05");
  quibEventPDU ev;
  ASSERT_EQ(ev.decode(b.data(), static_cast<unsigned>(b.size())), b.size());
  EXPECT_EQ(text(ev), "7 : 0 : 1.2.3.4 : Invalid : Invalid : 5");
  std::unique_ptr<quibType> copy(ev.dup());
  EXPECT_EQ(text(*copy), "7 : 0 : Invalid : Invalid : Invalid : 5");
  EXPECT_EQ(dynamic_cast<quibEventPDU *>(copy.get())->arguments, ev.arguments);
  ev.clear();
}

TEST(Ownership, GetResponseCopyOutlivesItsSource) {
  quibList *attrs = new quibList();
  quibAtAppendAttr(attrs, const_cast<char *>("1.2.3"), new quibInt(4));
  quibList *errs = new quibList();
  errs->append(static_cast<quibType *>(new quibError(0, 5)));
  quibGetRespPDU *r = new quibGetRespPDU(-1, attrs, errs);
  r->principal = "1.1.1.1";
  r->transactionId.value = 8;
  Value copy(r->dup());
  r->clear();
  delete r;
  EXPECT_EQ(text(*copy), "8 : -1 : Invalid : 1.2.3 = 4 : index 0 : 5(Permission Denied)");
}

TEST(Ownership, CreateResponseCopySharesTheErrors) {
  quibOid made("1.2.3.9");
  quibCreateRespPDU r(-1, made, nullptr);
  r.errors->append(static_cast<quibType *>(new quibError(1, 7)));
  std::unique_ptr<quibType> copy(r.dup());
  quibCreateRespPDU *c = dynamic_cast<quibCreateRespPDU *>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->errors, r.errors);
  // The text shows the new id, never the errors.
  EXPECT_EQ(text(*c), "0 : -1 : Invalid : 1.2.3.9");
  EXPECT_EQ(text(r), "0 : -1 : Invalid : 1.2.3.9");
  r.clear();  // only one of the two
}

TEST(Ownership, DecodingTwiceAppends) {
  std::vector<char> b = hex("1f 03 00 43 01 07 0a 00 0a 01 01 01 01 02 01 03 01 04 80 43 01 01 03 01 02");
  quibGetPDU get;
  ASSERT_EQ(get.decode(b.data(), static_cast<unsigned>(b.size())), b.size());
  ASSERT_EQ(get.decode(b.data(), static_cast<unsigned>(b.size())), b.size());
  EXPECT_EQ(get.attributes->count, 2u);
  get.clear();
}

TEST(Ownership, SetAndActionResponseCopiesAreDeep) {
  quibSetRespPDU r(-1, nullptr);
  r.errors->append(static_cast<quibType *>(new quibError(1, 2)));
  Value copy(r.dup());
  r.clear();
  EXPECT_EQ(text(*copy), "0 : -1 : Invalid : index 1 : 2(Bad Value)");
  quibSearchRespPDU s(0, nullptr);
  s.found->append(static_cast<quibType *>(new quibOid("1.2")));
  Value sc(s.dup());
  s.clear();
  EXPECT_EQ(text(*sc), "0 : 0 : Invalid : 1.2.0.0 : ");
}

}  // namespace
