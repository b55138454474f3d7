// Object ids, the error state, id maps and id sets.
#include "glossel/movie/movie_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Ids, FreshProcessCountsFrom10001) {
  // In a child, so that no other test has issued ids before.
  EXPECT_EXIT(
      {
        bool ok = __mvNewID(MV_KIND_MOVIE) == 10001 && __mvNewID(MV_KIND_MOVIE) == 10011 &&
                  __mvNewID(MV_KIND_AUDIO_TRACK) == 10022 && __mvNewID(MV_KIND_IMAGE_TRACK) == 10033;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Ids, NoIdComesTwiceAcrossThreads) {
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::vector<mvID>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        got[t].push_back(__mvNewID(1 + i % 3));
    });
  for (auto &th : threads)
    th.join();
  std::set<mvID> all;
  for (const auto &ids : got)
    for (mvID id : ids) {
      EXPECT_GT(id, 10000);
      all.insert(id);
    }
  EXPECT_EQ(all.size(), size_t{kThreads * kEach});
}

TEST(Errors, SetAndGet) {
  __mvSetErrno(1009);
  EXPECT_EQ(mvGetErrno(), 1009);
  EXPECT_EQ(mvErrno, 1009);
  __mvSetErrno(2);
  EXPECT_EQ(mvGetErrno(), 2);
}

TEST(Errors, Texts) {
  EXPECT_EQ(std::string(mvGetErrorStr(2)), std::string(std::strerror(2)));
  const std::string unknown_system = std::strerror(999);
  const char *text = mvGetErrorStr(999);
  std::strerror(998);  // the library's copy outlives strerror's buffer
  EXPECT_EQ(std::string(text), unknown_system);
  for (int code : {1000, 1001, 1004, 1025, 1999})
    EXPECT_STREQ(mvGetErrorStr(code), "Unknown movie library error") << code;
}

TEST(Errors, DetailIs128Bytes) {
  EXPECT_EQ(sizeof __mvErrorDetail, 128u);
}

class IdMap : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(__mvM_Create(&map_), 0); }
  void TearDown() override { __mvM_Destroy(map_); }
  mvIDMap map_ = nullptr;
  int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(IdMap, SentinelIsEmpty) {
  EXPECT_EQ(map_->key, -1);
  EXPECT_EQ(map_->next, map_);
  void *r = &a_;
  __mvSetErrno(0);
  EXPECT_EQ(__mvM_Find(map_, -1, &r), -1) << "the sentinel's key is never matched";
  EXPECT_EQ(mvErrno, 1001);
  EXPECT_EQ(r, &a_) << "a miss stores nothing";
}

TEST_F(IdMap, NewestFirstAndHiding) {
  ASSERT_EQ(__mvM_Add(map_, 10001, &a_), 0);
  ASSERT_EQ(__mvM_Add(map_, 10012, &b_), 0);
  EXPECT_EQ(map_->next->key, 10012) << "the newest node sits behind the sentinel";
  ASSERT_EQ(__mvM_Add(map_, 10001, &c_), 0);
  void *r = nullptr;
  ASSERT_EQ(__mvM_Find(map_, 10001, &r), 0);
  EXPECT_EQ(r, &c_) << "the newer node hides the older";
  ASSERT_EQ(__mvM_Remove(map_, 10001), 0);
  ASSERT_EQ(__mvM_Find(map_, 10001, &r), 0);
  EXPECT_EQ(r, &a_);
  ASSERT_EQ(__mvM_Find(map_, 10012, &r), 0);
  EXPECT_EQ(r, &b_);
  ASSERT_EQ(__mvM_Remove(map_, 10001), 0);
  __mvSetErrno(0);
  EXPECT_EQ(__mvM_Find(map_, 10001, &r), -1);
  EXPECT_EQ(mvErrno, 1001);
  __mvSetErrno(0);
  EXPECT_EQ(__mvM_Remove(map_, 10001), -1);
  EXPECT_EQ(mvErrno, 1001);
  ASSERT_EQ(__mvM_Remove(map_, 10012), 0);
  EXPECT_EQ(map_->next, map_);
  EXPECT_EQ(map_->prev, map_);
}

TEST_F(IdMap, ThreadsAddFindAndRemoveTogether) {
  // Each thread works on its own ids in the shared map; every lookup of an
  // id the thread holds must find its own record.
  constexpr int kThreads = 4, kRounds = 2000;
  std::vector<int> records(kThreads);
  std::vector<int> misses(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        mvID id = 20000 + 10 * (t * kRounds + i) + 1;
        if (__mvM_Add(map_, id, &records[t]) != 0)
          ++misses[t];
        void *r = nullptr;
        if (__mvM_Find(map_, id, &r) != 0 || r != &records[t])
          ++misses[t];
        if (__mvM_Remove(map_, id) != 0)
          ++misses[t];
      }
    });
  for (auto &th : threads)
    th.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(misses[t], 0) << "thread " << t;
  EXPECT_EQ(map_->next, map_);
}

TEST(IdMapNull, RefusedNotCrashed) {
  EXPECT_EQ(__mvM_Create(nullptr), -1);
  EXPECT_EQ(__mvM_Add(nullptr, 10001, nullptr), -1);
  EXPECT_EQ(__mvM_Find(nullptr, 10001, nullptr), -1);
  EXPECT_EQ(__mvM_Remove(nullptr, 10001), -1);
  __mvM_Destroy(nullptr);
}

class IdSet : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(__mvIS_Create(&set_), 0); }
  void TearDown() override { __mvIS_Destroy(set_); }
  std::vector<mvID> contents() const {
    std::vector<mvID> out;
    for (int i = 0; i < __mvIS_Size(set_); ++i)
      out.push_back(__mvIS_Elem(set_, i));
    return out;
  }
  mvIDSet set_ = nullptr;
};

TEST_F(IdSet, RemovingTheFirstOfThreeMovesTheLastIntoItsSlot) {
  for (mvID id : {10012, 10023, 10032})
    ASSERT_EQ(__mvIS_Add(set_, id), 0);
  ASSERT_EQ(__mvIS_Remove(set_, 10012), 0);
  EXPECT_EQ(contents(), (std::vector<mvID>{10032, 10023}));
  ASSERT_EQ(__mvIS_Remove(set_, 10023), 0);
  EXPECT_EQ(contents(), (std::vector<mvID>{10032}));
}

TEST_F(IdSet, TenFillTheSetTheEleventhIsRefused) {
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(__mvIS_Add(set_, 10002 + 10 * i), 0) << i;
  EXPECT_EQ(__mvIS_Size(set_), 10);
  __mvSetErrno(0);
  EXPECT_EQ(__mvIS_Add(set_, 20002), -1);
  EXPECT_EQ(mvErrno, 1010);
  EXPECT_EQ(__mvIS_Size(set_), 10);
  EXPECT_EQ(__mvIS_Elem(set_, 9), 10092);
}

TEST_F(IdSet, AbsentIdsAndSlots) {
  ASSERT_EQ(__mvIS_Add(set_, 10012), 0);
  __mvSetErrno(0);
  EXPECT_EQ(__mvIS_Remove(set_, 10022), -1);
  EXPECT_EQ(mvErrno, 1001);
  EXPECT_EQ(contents(), (std::vector<mvID>{10012}));
  EXPECT_EQ(__mvIS_Elem(set_, 1), -1);
  EXPECT_EQ(__mvIS_Elem(set_, -1), -1);
  EXPECT_EQ(__mvIS_Size(nullptr), 0);
  EXPECT_EQ(__mvIS_Add(nullptr, 1), -1);
  EXPECT_EQ(__mvIS_Remove(nullptr, 1), -1);
  __mvIS_Destroy(nullptr);
}

}  // namespace
