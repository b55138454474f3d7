// White-box: in-order access by position walks one node per call.
#include <gtest/gtest.h>

#include "vaskor/list.h"
#include "vaskor/list_internal.hpp"

namespace {

TEST(ListCursor, InOrderLoopTakesOneStepPerCall) {
  const unsigned n = 100000;
  genericList l;
  static int marker;
  for (unsigned i = 0; i < n; ++i) l.append(&marker);
  unsigned long long before = vaskor_list::index_steps();
  for (unsigned i = 0; i < n; ++i) ASSERT_EQ(l.index(i)->data, &marker);
  EXPECT_LE(vaskor_list::index_steps() - before, n);
  // Going back one from the cursor is one step as well; the last is free.
  before = vaskor_list::index_steps();
  l.index(n / 2);
  unsigned long long jump = vaskor_list::index_steps() - before;
  before = vaskor_list::index_steps();
  l.index(n / 2 - 1);
  l.index(n - 1);
  EXPECT_EQ(vaskor_list::index_steps() - before, 1u);
  EXPECT_LE(jump, n / 2);
}

}  // namespace
