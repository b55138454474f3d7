// genericList and quibList: positions and the cursor, insert and remove,
// ownership through clear, decoding into lists, comparisons and copies.
#include <gtest/gtest.h>

#include <vector>

#include "bytes.hpp"
#include "vaskor/list.h"
#include "vaskor/type.h"

using namespace vaskor_test;

namespace {

// A list of n distinct markers (pointers into a vector).
struct Markers : ::testing::Test {
  std::vector<int> items = std::vector<int>(8);
  genericList list;
  void fill(unsigned n) {
    for (unsigned i = 0; i < n; ++i) list.append(&items[i]);
  }
  std::vector<void *> contents() {
    std::vector<void *> out;
    for (listPointer *p = list.head.next; p != &list.head; p = p->next) out.push_back(p->data);
    return out;
  }
};

TEST_F(Markers, IndexFollowsTheCursorBothWays) {
  fill(5);
  for (unsigned i : {0u, 1u, 2u, 1u, 4u, 3u, 0u, 2u}) EXPECT_EQ(list.index(i)->data, &items[i]) << i;
}

TEST_F(Markers, InsertPastTheEndAppendsAndAtZeroGoesFirst) {
  fill(3);
  list.insert(5, &items[5]);
  list.insert(0, &items[6]);
  list.insert(2, &items[7]);
  EXPECT_EQ(contents(), (std::vector<void *>{&items[6], &items[0], &items[7], &items[1], &items[2],
                                             &items[5]}));
  EXPECT_EQ(list.count, 6u);
}

TEST_F(Markers, RemoveByPointerTakesTheFirstOnly) {
  fill(2);
  list.append(&items[0]);
  list.remove(static_cast<void *>(&items[7]));
  EXPECT_EQ(list.count, 3u);
  list.remove(static_cast<void *>(&items[0]));
  EXPECT_EQ(contents(), (std::vector<void *>{&items[1], &items[0]}));
  list.remove(1u);
  EXPECT_EQ(contents(), (std::vector<void *>{&items[1]}));
  EXPECT_EQ(list.search(&items[1])->data, &items[1]);
  EXPECT_EQ(list.search(&items[0]), nullptr);
}

TEST_F(Markers, AssignmentSharesTheElements) {
  fill(3);
  genericList other;
  other.append(&items[7]);
  other = list;
  ASSERT_EQ(other.count, 3u);
  EXPECT_EQ(other.index(2)->data, &items[2]);
  other = other;
  EXPECT_EQ(other.count, 3u);
}

using ListDeathTest = Markers;

TEST_F(ListDeathTest, IndexAtCountStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fill(3);
  EXPECT_DEATH(list.index(3), "i < count");
  genericList empty;
  EXPECT_DEATH(empty.index(0), "i < count");
  EXPECT_DEATH(list.remove(7u), "i < count");
}

TEST(QuibList, ShortDecodeKeepsWhatWasRead) {
  std::vector<char> b = hex("80 43 01 02 03 01 01");
  quibList l;
  EXPECT_EQ(l.decode(b.data(), static_cast<unsigned>(b.size())), 0u);
  ASSERT_EQ(l.count, 1u);
  quibInt *i = dynamic_cast<quibInt *>(static_cast<quibType *>(l.index(0)->data));
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->value, 1);
  l.clear(1);
}

TEST(QuibList, DecodeAppends) {
  quibList l;
  l.append(static_cast<quibType *>(new quibInt(9)));
  std::vector<char> b = hex("80 43 01 02 03 01 01 09 43 01 02 61 62");
  EXPECT_EQ(l.decode(b.data(), static_cast<unsigned>(b.size())), b.size());
  EXPECT_EQ(text(l), "9, 1, ab");
  l.clear(1);
}

TEST(QuibList, ClearWithDisposeDestroysNestedLists) {
  // LeakSanitizer checks that nothing here outlives the clear.
  quibList *inner = new quibList();
  inner->append(static_cast<quibType *>(new quibString("x")));
  quibList outer;
  outer.append(static_cast<quibType *>(inner));
  outer.append(static_cast<quibType *>(new quibInt(1)));
  outer.clear(1);
  EXPECT_EQ(outer.count, 0u);
}

TEST(QuibList, DeleteLeavesTheElements) {
  quibInt *i = new quibInt(4);
  quibList *l = new quibList();
  l->append(static_cast<quibType *>(i));
  delete l;
  EXPECT_EQ(i->value, 4);
  delete i;
}

TEST(QuibList, EqualValuesCompareZeroButAreNotTheSameList) {
  quibList a, b;
  a.append(static_cast<quibType *>(new quibInt(1)));
  b.append(static_cast<quibType *>(new quibInt(1)));
  EXPECT_EQ(a.compare(b), 0);
  EXPECT_EQ(static_cast<quibType &>(a) == static_cast<quibType &>(b), 0);
  EXPECT_EQ(static_cast<quibType &>(a) == static_cast<quibType &>(a), 1);
  quibList c;
  c = a;  // the same element objects
  EXPECT_EQ(static_cast<quibType &>(a) == static_cast<quibType &>(c), 1);
  b.append(static_cast<quibType *>(new quibInt(0)));
  EXPECT_LT(a.compare(b), 0);
  EXPECT_GT(b.compare(a), 0);
  c.clear(0);
  a.clear(1);
  b.clear(1);
}

TEST(QuibList, TextSkipsTheSeparatorWhileEmpty) {
  quibList l;
  l.append(static_cast<quibType *>(new quibString("")));
  l.append(static_cast<quibType *>(new quibString("ab")));
  EXPECT_EQ(text(l), "ab");
  l.clear(1);
}

TEST(QuibList, DupIsDeep) {
  quibList l;
  l.append(static_cast<quibType *>(new quibString("ab")));
  Value copy(l.dup());
  l.clear(1);
  EXPECT_EQ(text(*copy), "ab");
}

TEST(QuibList, LongTextIsWhole) {
  quibList l;
  std::string big(70000, 'q');
  l.append(static_cast<quibType *>(new quibString(big.c_str())));
  l.append(static_cast<quibType *>(new quibInt(5)));
  EXPECT_EQ(text(l), big + ", 5");
  l.clear(1);
}

}  // namespace
