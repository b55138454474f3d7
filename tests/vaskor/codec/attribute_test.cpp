// Attributes, operator forms and objects: wire forms, ownership of values
// and lists, copies and the list builders.
#include <gtest/gtest.h>

#include "bytes.hpp"
#include "vaskor/quibAttr.h"

using namespace vaskor_test;

namespace {

char *T(const char *s) { return const_cast<char *>(s); }

TEST(Attributes, FilterElementExample) {
  quibAid a("59.110.2");
  quibInt v(100);
  const char *bytes = "18 0b 01 01 3b 01 6e 01 02 01 03 01 64 01 01";
  quibAttributeValueOp owning(&a, &v, 1);
  quibOmAttributeValueOp borrowed(&a, &v, 1);
  EXPECT_EQ(encoded(owning, 64), bytes);
  EXPECT_EQ(encoded(borrowed, 64), bytes);
  EXPECT_EQ(text(owning), "59.110.2 = 100 op = 1");
  EXPECT_EQ(text(borrowed), "59.110.2 = 100 op = 1");
  std::vector<char> b = hex(bytes);
  quibType *raw = nullptr;
  EXPECT_EQ(quibType::decodeCreate(b.data(), 15, &raw), 15u);
  Value back(raw);
  EXPECT_EQ(typeid(*back), typeid(quibAttributeValueOp));
  EXPECT_EQ(text(*back), "59.110.2 = 100 op = 1");
  quibAttributeValueOp wide(&a, &v, 257);
  EXPECT_EQ(wide.op.value, 1);
  EXPECT_EQ(encoded(wide, 64), bytes);
  quibAttributeValueOp high(&a, &v, 200);
  EXPECT_EQ(text(high), "59.110.2 = 100 op = 200");
}

TEST(Attributes, WithoutValue) {
  quibAid a("59.110.2");
  quibAttribute none(&a);
  EXPECT_EQ(encoded(none, 64), "17 0b 01 01 3b 01 6e 01 02 00");
  EXPECT_EQ(text(none), "59.110.2 = ");
  std::vector<char> b = hex("17 0b 01 01 3b 01 6e 01 02 00");
  quibAttribute back;
  EXPECT_EQ(back.decode(b.data(), 10), 10u);
  EXPECT_EQ(back.value, nullptr);
  // Any non-zero presence byte announces a value.
  std::vector<char> w = hex("17 0b 01 01 3b 01 6e 01 02 07 03 01 05");
  EXPECT_EQ(back.decode(w.data(), 13), 13u);
  ASSERT_NE(back.value, nullptr);
  EXPECT_EQ(text(back), "59.110.2 = 5");
  quibAttributeValueOp op(&a);
  EXPECT_EQ(encoded(op, 64), "18 0b 01 01 3b 01 6e 01 02 00 01 01");
  std::vector<char> ob = hex("18 0b 01 01 3b 01 6e 01 02 00 01 03");
  quibOmAttributeValueOp om;
  EXPECT_EQ(om.decode(ob.data(), 12), 12u);
  EXPECT_EQ(om.op.value, 3);
}

TEST(Attributes, BufferEndingAfterTheIdentifierFails) {
  quibAid a("59.110.2");
  quibInt v(1);
  quibAttribute attr(&a, &v);
  std::vector<char> b = hex("17 0b 01 01 3b 01 6e 01 02");
  quibAttribute back;
  EXPECT_EQ(back.decode(b.data(), 9), 0u);
  char buf[64];
  EXPECT_EQ(attr.encode(buf, 9), 0u);
  quibAttributeValueOp op;
  std::vector<char> ob = hex("18 0b 01 01 3b 01 6e 01 02 00 01");
  EXPECT_EQ(op.decode(ob.data(), 11), 0u);
}

TEST(Attributes, ConstructorsAndTags) {
  quibAid a("1.2.3");
  quibInt v(4);
  quibAttribute plain(&a, &v);
  EXPECT_NE(plain.value, &v);  // a duplicate
  quibAttributeValueOp fromPlain(&plain);
  EXPECT_EQ(fromPlain.tag, 0x18);
  EXPECT_EQ(fromPlain.op.value, 1);
  quibAttributeValueOp withOp(&plain, 6);
  quibAttributeValueOp copied(&withOp);
  EXPECT_EQ(copied.op.value, 6);
  EXPECT_EQ(text(copied), "1.2.3 = 4 op = 6");
  quibOmAttributeValueOp omFromOm(static_cast<quibOmAttribute *>(nullptr));
  EXPECT_EQ(omFromOm.tag, 0x18);
  // Comparisons look at tags only.
  quibAid b("9.9.9");
  quibAttribute other(&b);
  EXPECT_EQ(plain == static_cast<quibType &>(other), 1);
  EXPECT_EQ(plain == static_cast<quibType &>(fromPlain), 0);
}

TEST(Attributes, ListValuesAreDestroyedWhole) {
  quibAid a("1.2.3");
  quibAttribute *attr = new quibAttribute(&a);
  quibList *l = new quibList();
  l->append(static_cast<quibType *>(new quibString("x")));
  attr->value = static_cast<quibType *>(l);
  delete attr;  // LeakSanitizer: the string and the list go with it
}

TEST(Attributes, NonOwningFormsLeaveTheCallersValue) {
  quibAid a("1.2.3");
  quibString mine("mine");
  {
    quibOmAttribute om(&a, &mine);
    EXPECT_EQ(om.value, &mine);
    quibOmAttribute om2(&om);
    EXPECT_EQ(om2.value, &mine);
    Value copy(om.dup());
    quibAttribute *c = dynamic_cast<quibAttribute *>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(typeid(*c), typeid(quibAttribute));
    EXPECT_NE(c->value, &mine);
    quibOmAttributeValueOp omop(&a, &mine, 9);
    Value opcopy(omop.dup());
    EXPECT_EQ(typeid(*opcopy), typeid(quibAttributeValueOp));
    EXPECT_EQ(text(*opcopy), "1.2.3 = mine op = 9");
  }
  EXPECT_EQ(text(mine), "mine");
}

TEST(Objects, CopiesFreeEachListOnce) {
  quibOid o("1.2.3.4");
  quibList *attrs = new quibList();
  quibAtAppendAttr(attrs, T("1.2.3"), new quibInt(7));
  quibObject *a = new quibObject(&o, attrs);
  quibObject *b = new quibObject(a);
  Value c(a->dup());
  EXPECT_NE(b->attributes, a->attributes);
  delete a;
  EXPECT_EQ(text(*b), "1.2.3.4 : 1.2.3 = 7");
  EXPECT_EQ(text(*c), "1.2.3.4 : 1.2.3 = 7");
  EXPECT_EQ(encoded(*b, 64), "19 0a 01 01 01 01 02 01 03 01 04 80 43 01 01 17 0b 01 01 01 01 02 01 03 01 03 01 07");
  delete b;
}

TEST(Objects, DecodeAppendsToTheList) {
  std::vector<char> bytes = hex("19 0a 00 80 43 01 01 17 0b 00 00");
  quibObject obj;
  EXPECT_EQ(obj.decode(bytes.data(), static_cast<unsigned>(bytes.size())), bytes.size());
  EXPECT_EQ(obj.decode(bytes.data(), static_cast<unsigned>(bytes.size())), bytes.size());
  EXPECT_EQ(obj.attributes->count, 2u);
  EXPECT_EQ(text(obj), "Invalid : Invalid = , Invalid = ");
}

TEST(Texts, AttributeAndObjectTextsKeepTheirCuts) {
  quibAid a("1.2.3");
  std::string big(5000, 'v');
  quibString s(big.c_str());
  quibAttribute attr(&a, &s);
  EXPECT_EQ(text(attr).size(), 1023u);
  quibAttributeValueOp op(&a, &s, 1);
  EXPECT_EQ(text(op).size(), 1023u);
  quibObject obj;
  for (int i = 0; i < 10; ++i) quibAppendAttr(obj.attributes, T("1.2.3"), &s);
  EXPECT_EQ(text(obj).size(), 8249u);
}

TEST(Builders, CopyTakeAndNames) {
  quibList list;
  quibInt kept(3);
  quibAppendAttr(&list, T("1.2.3"), &kept);
  quibAppendAttr(&list, T("1.2.4"), nullptr);
  quibAtAppendAttr(&list, T("1.2.5"), new quibInt(9));
  quibAppendAttr(&list, T("not an id"), nullptr);
  EXPECT_EQ(text(list), "1.2.3 = 3, 1.2.4 = , 1.2.5 = 9, Invalid = ");
  quibAttribute *bad = dynamic_cast<quibAttribute *>(static_cast<quibType *>(list.index(3)->data));
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(encoded(*bad, 64), "17 0b 00 00");
  list.clear(1);
  EXPECT_EQ(kept.value, 3);

  char *names[] = {T("1.2.3"), T("4.5"), nullptr};
  quibMakeAttrList(names, &list);
  EXPECT_EQ(text(list), "1.2.3 = , 4.5.0 = ");
  list.clear(1);
  char *none[] = {nullptr, T("1.2.3")};
  quibMakeAttrList(none, &list);
  EXPECT_EQ(list.count, 0u);

  quibString mine("s");
  quibAppendOmAttr(T("1.2.3"), &mine, &list);
  quibMakeOmAttrList(names, &list);
  EXPECT_EQ(text(list), "1.2.3 = s, 1.2.3 = , 4.5.0 = ");
  EXPECT_EQ(typeid(*static_cast<quibType *>(list.index(0)->data)), typeid(quibOmAttribute));
  list.clear(1);
  EXPECT_EQ(text(mine), "s");
}

}  // namespace
