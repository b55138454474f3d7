// The value factory quibType::decodeCreate: classes by tag, failures, and
// the nesting bound on input from the wire.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "bytes.hpp"
#include "vaskor/list.h"
#include "vaskor/type.h"

using namespace vaskor_test;

namespace {

TEST(Factory, EmptyValueIsOneByte) {
  char b[] = {0};
  quibType *v = nullptr;
  EXPECT_EQ(quibType::decodeCreate(b, 1, &v), 1u);
  Value owned(v);
  ASSERT_TRUE(owned);
  EXPECT_EQ(typeid(*v), typeid(quibType));
  EXPECT_EQ(v->tag, 0);
}

TEST(Factory, TagsWithoutClassGiveNull) {
  for (int t : {0x0d, 0x0e, 0x15, 0x16, 0x1b, 0x24, 0x30, 0x40, 0x45, 0x4c, 0x4f, 0x7f, 0x81, 0xff}) {
    char b[] = {static_cast<char>(t), 0, 0, 0};
    quibType *v = reinterpret_cast<quibType *>(&b);  // must be overwritten
    EXPECT_EQ(quibType::decodeCreate(b, sizeof b, &v), 0u) << t;
    EXPECT_EQ(v, nullptr) << t;
  }
}

TEST(Factory, ZeroLengthLeavesTheResultAlone) {
  char b[] = {3};
  quibType sentinel;
  quibType *v = &sentinel;
  EXPECT_EQ(quibType::decodeCreate(b, 0, &v), 0u);
  EXPECT_EQ(v, &sentinel);
}

TEST(Factory, FailedDecodeHandsBackTheValue) {
  char b[] = {3};
  quibType *v = nullptr;
  EXPECT_EQ(quibType::decodeCreate(b, 1, &v), 0u);
  Value owned(v);
  ASSERT_TRUE(owned);
  EXPECT_EQ(typeid(*v), typeid(quibInt));
}

TEST(Factory, GaugesAndCountersDecode) {
  std::vector<char> g = hex("4d 01 03"), c = hex("4e 01 04");
  quibType *v = nullptr;
  EXPECT_EQ(quibType::decodeCreate(g.data(), 3, &v), 3u);
  Value gv(v);
  EXPECT_EQ(typeid(*v), typeid(quibGauge));
  EXPECT_EQ(quibType::decodeCreate(c.data(), 3, &v), 3u);
  Value cv(v);
  EXPECT_EQ(typeid(*v), typeid(quibCounter));
}

std::vector<char> nested_lists(int depth) {
  std::vector<char> b;
  for (int i = 1; i < depth; ++i) {
    for (char x : hex("80 43 01 01")) b.push_back(x);
  }
  for (char x : hex("80 43 00")) b.push_back(x);
  return b;
}

TEST(Factory, NestingUpTo64ValuesDecodes) {
  std::vector<char> b = nested_lists(64);
  quibType *v = nullptr;
  EXPECT_EQ(quibType::decodeCreate(b.data(), static_cast<unsigned>(b.size()), &v), b.size());
  Value owned(v);
  std::vector<char> out(b.size() + 16);
  // Each level asks for the count's room on top of its own bytes.
  EXPECT_EQ(v->encode(out.data(), static_cast<unsigned>(out.size())), b.size());
}

TEST(Factory, DeeperNestingIsRefused) {
  for (int depth : {65, 100000}) {
    std::vector<char> b = nested_lists(depth);
    quibType *v = nullptr;
    EXPECT_EQ(quibType::decodeCreate(b.data(), static_cast<unsigned>(b.size()), &v), 0u) << depth;
    Value owned(v);
    ASSERT_TRUE(owned);
    // What was decoded was destroyed on the way out: the outer list is empty.
    EXPECT_EQ(dynamic_cast<quibList *>(v)->count, 0u);
  }
}

}  // namespace
