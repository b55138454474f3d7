// Schema descriptions: wire forms, default values, texts (a golden object
// description), copies and the lists they share with the caller.
#include <gtest/gtest.h>

#include "bytes.hpp"
#include "vaskor/objectdesc.h"

using namespace vaskor_test;

namespace {

char *T(const char *s) { return const_cast<char *>(s); }

TEST(AttributeDesc, WithoutDefault) {
  quibAid id("59.110.2");
  quibAttributeDesc d(T("uid"), id, 3, nullptr, 1, 2, 0);
  EXPECT_EQ(encoded(d, 128),
            "11 09 43 01 03 75 69 64 0b 01 01 3b 01 6e 01 02 43 01 03 00 43 01 01 43 01 02 07 00");
  EXPECT_EQ(text(d),
            "\tattribute uid {\n\t\tid 59.110.2;\n\t\ttype 3;\n\t\tdefval ;\n\t\taccess 1;\n"
            "\t\tstorage 2;\n\t\trequiredOnCreate False;\n\t};\n");
}

TEST(AttributeDesc, IntegerDefaultDecodesWithTheLaterFields) {
  quibAid id("59.110.2");
  quibInt def(-5);
  quibAttributeDesc d(T("n"), id, 3, &def, 7, 8, 9);
  std::vector<char> buf(128);
  unsigned n = d.encode(buf.data(), 128);
  ASSERT_GT(n, 0u);
  quibType *raw = nullptr;
  EXPECT_EQ(quibType::decodeCreate(buf.data(), n, &raw), n);
  Value back(raw);
  quibAttributeDesc *b = dynamic_cast<quibAttributeDesc *>(raw);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->defval, nullptr);
  EXPECT_EQ(typeid(*b->defval), typeid(quibInt));
  EXPECT_EQ(text(*b->defval), "-5");
  EXPECT_EQ(b->access.value, 7u);
  EXPECT_EQ(b->storage.value, 8u);
  EXPECT_EQ(b->requiredOnCreate.value, 9u);
  EXPECT_EQ(text(*b), text(d));
  Value copy(d.dup());
  EXPECT_EQ(text(*copy), text(d));
}

TEST(ActionDesc, WithoutArguments) {
  quibAid id("1.2.3");
  quibList none;
  quibActionDesc a(T("reset"), id, none);
  EXPECT_EQ(encoded(a, 64), "12 09 43 01 05 72 65 73 65 74 0b 01 01 01 01 02 01 03 80 43 00");
  EXPECT_EQ(text(a), "\taction reset {\n\t\tid 1.2.3;\n\t};\n");
  quibEventDesc e(T("gone"), id, none);
  EXPECT_EQ(text(e), "\tevent gone {\n\t\tid 1.2.3;\n\t};\n");
}

// A caller's argument list, freed by the fixture: descriptions built from
// it share its elements and must leave them.
struct WithArguments : ::testing::Test {
  quibList args;
  void SetUp() override { args.append(static_cast<quibType *>(new quibArgumentDesc(T("level"), 4))); }
  void TearDown() override { args.clear(1); }
};

TEST_F(WithArguments, DestroyingADescriptionLeavesTheCallersElements) {
  quibAid id("1.2.3");
  {
    quibActionDesc a(T("set"), id, args);
    EXPECT_EQ(a.arguments.index(0)->data, args.index(0)->data);
  }
  EXPECT_EQ(text(args), "\t\targument level {\n\t\t\ttype 4;\n\t\t};\n");
}

TEST_F(WithArguments, DupOutlivesItsSource) {
  quibAid id("1.2.3");
  quibActionDesc *a = new quibActionDesc(T("set"), id, args);
  quibType *copy = a->dup();
  delete a;
  quibActionDesc *c = dynamic_cast<quibActionDesc *>(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->arguments.index(0)->data, args.index(0)->data);
  EXPECT_EQ(text(*c), "\taction set {\n\t\tid 1.2.3;\n\t\targument level {\n\t\t\ttype 4;\n\t\t};\n\t};\n");
  c->arguments.clear(1);  // the copy's elements are new: the program frees them
  delete c;
}

TEST_F(WithArguments, GoldenObjectDescription) {
  quibString name("printer");
  quibOid id("59.120.0.0"), from;
  quibAid aid("59.120.1"), act("59.120.2"), ev("59.120.3");
  quibString state("idle");
  quibList attrs, actions, events, noArgs;
  attrs.append(static_cast<quibType *>(new quibAttributeDesc(T("state"), aid, 9, &state, 1, 0, 1)));
  actions.append(static_cast<quibType *>(new quibActionDesc(T("reset"), act, args)));
  events.append(static_cast<quibType *>(new quibEventDesc(T("jammed"), ev, noArgs)));
  quibObjectDesc d(name, id, from, attrs, actions, events);
  const char *golden =
      "object printer {\n"
      "\tid 59.120.0.0;\n"
      "\tderivedFrom Invalid;\n"
      "\tattribute state {\n"
      "\t\tid 59.120.1;\n"
      "\t\ttype 9;\n"
      "\t\tdefval idle;\n"
      "\t\taccess 1;\n"
      "\t\tstorage 0;\n"
      "\t\trequiredOnCreate True;\n"
      "\t};\n"
      "\taction reset {\n"
      "\t\tid 59.120.2;\n"
      "\t\targument level {\n"
      "\t\t\ttype 4;\n"
      "\t\t};\n"
      "\t};\n"
      "\tevent jammed {\n"
      "\t\tid 59.120.3;\n"
      "\t};\n"
      "};\n";
  EXPECT_EQ(text(d), golden);
  // Through the wire and back the text is the same.
  std::vector<char> buf(1024);
  unsigned n = d.encode(buf.data(), 1024);
  ASSERT_GT(n, 0u);
  quibObjectDesc back;
  EXPECT_EQ(back.decode(buf.data(), n), n);
  EXPECT_EQ(text(back), golden);
  // Its lists hold what the decode made: the program frees those.
  for (quibList *l : {&back.attributes, &back.actions, &back.events}) {
    for (listPointer *p = l->head.next; p != &l->head; p = p->next) {
      if (quibActionDesc *a = dynamic_cast<quibActionDesc *>(static_cast<quibType *>(p->data)))
        a->arguments.clear(1);
    }
    l->clear(1);
  }
  attrs.clear(1);
  actions.clear(1);
  events.clear(1);
}

TEST(ObjectDesc, LongTextIsWhole) {
  quibList attrs, none;
  std::string big(1000, 'a');
  quibAid id("1.2.3");
  for (int i = 0; i < 100; ++i)
    attrs.append(static_cast<quibType *>(new quibAttributeDesc(T(big.c_str()), id, 0, nullptr, 0, 0, 0)));
  quibString name("big");
  quibOid oid("1.2.0.0"), from("1.1.0.0");
  quibObjectDesc d(name, oid, from, attrs, none, none);
  std::string t = text(d);
  EXPECT_GT(t.size(), 100000u);
  EXPECT_EQ(t.substr(t.size() - 3), "};\n");
  quibArgumentDesc arg(T(std::string(5000, 'b').c_str()), 1);
  EXPECT_EQ(text(arg).size(), std::string("\t\targument  {\n\t\t\ttype 1;\n\t\t};\n").size() + 5000);
  attrs.clear(1);
}

TEST(ObjectDesc, FromTheFactoryAndCopies) {
  quibString name("c");
  quibOid id("1.2.0.0"), from("1.1.0.0");
  quibList none;
  quibObjectDesc d(name, id, from, none, none, none);
  Value copy(d.dup());
  EXPECT_EQ(text(*copy), "object c {\n\tid 1.2.0.0;\n\tderivedFrom 1.1.0.0;\n};\n");
  quibObjectDesc other;
  EXPECT_EQ(d == static_cast<quibType &>(other), 1);  // tags only
  quibArgumentDesc a(T("x"), 2);
  EXPECT_EQ(encoded(a, 64), "10 09 43 01 01 78 43 01 02");
}

}  // namespace
