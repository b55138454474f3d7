// The delta list of expiry times on the fake clock.
#include <gtest/gtest.h>

#include "net.hpp"
#include "vaskor/timelist.h"

namespace {

class TimeList : public ::testing::Test {
protected:
  net::FakeClock clock;
  timeoutList list;
  int items[4] = {0, 1, 2, 3};

  // The seconds left of each item, in list order, after a tick.
  std::vector<long> expiries() {
    list.tick(nullptr);
    std::vector<long> out;
    long sum = 0;
    for (unsigned i = 0; i < list.count; ++i) {
      sum += list.index(i)->seconds;
      out.push_back(sum);
    }
    return out;
  }
};

TEST_F(TimeList, EqualExpiriesKeepTheirOrder) {
  list.insert(5, &items[0]);
  list.insert(3, &items[1]);
  list.insert(5, &items[2]);
  list.insert(3, &items[3]);
  EXPECT_EQ((std::vector<long>{3, 3, 5, 5}), expiries());
  std::vector<void *> order;
  while (void *p = list.pop()) order.push_back(p);
  EXPECT_EQ((std::vector<void *>{&items[1], &items[3], &items[0], &items[2]}), order);
}

TEST_F(TimeList, RemovingAMiddleItemKeepsLaterExpiries) {
  list.insert(2, &items[0]);
  list.insert(6, &items[1]);
  list.insert(9, &items[2]);
  clock.t += 1;
  list.remove(1u);
  EXPECT_EQ((std::vector<long>{1, 8}), expiries());
  list.insert(4, &items[3]);
  list.remove(static_cast<void *>(&items[0]));
  EXPECT_EQ((std::vector<long>{4, 8}), expiries());
}

TEST_F(TimeList, TickReportsExpiryAndRemaining) {
  list.insert(3, &items[0]);
  long remaining = -99;
  EXPECT_EQ(0, list.tick(&remaining));
  EXPECT_EQ(3, remaining);
  clock.t += 5;
  EXPECT_EQ(1, list.tick(&remaining));
  EXPECT_EQ(-2, remaining);
  // However late the popped item was, a new one expires when it says.
  EXPECT_EQ(&items[0], list.pop());
  list.insert(3, &items[1]);
  EXPECT_EQ(0, list.tick(&remaining));
  EXPECT_EQ(3, remaining);
}

TEST_F(TimeList, IndexPastTheEndStopsTheProcess) {
  list.insert(1, &items[0]);
  EXPECT_DEATH(list.index(1), "i < count");
}

}  // namespace
