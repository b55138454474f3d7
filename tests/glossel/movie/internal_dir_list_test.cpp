// Bulk loading of directory lists (hidden, through the static archive):
// key entries whose parameter list is made when first asked for, in chunks
// owned by the list, and room reserved ahead.
#include "glossel/movie/dir_list_loading.hpp"
#include "glossel/movie/movie.h"
#include "glossel/movie/movie_storage.h"
#include "tests/glossel/movie/dir_list_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using DirListLoading = movie_test::DirList;

TEST_F(DirListLoading, KeyEntriesMakeTheirListWhenAskedAndGoWithTheList) {
  // More entries than one bulk chunk holds, room reserved for part of them.
  ASSERT_EQ(__mvDL_Reserve(list_, 10), 0);
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ(__mvDL_InitKeyEntry(list_, 64 + i, 1, i % 3 == 0), 0);
  EXPECT_EQ(__mvDL_InitKeyEntry(list_, -1, 1, 1), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  EXPECT_EQ(__mvDL_TotalFrames(list_), 600);
  for (int i : {0, 1, 299, 599}) {
    int offset = 0, size = 0;
    ASSERT_EQ(__mvDL_Seek(list_, i, nullptr, nullptr, &offset, &size), 0);
    EXPECT_EQ(offset, 64 + i);
    EXPECT_EQ(size, 1);
    dmParamList *l = __mvDL_GetParams(list_);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(dmParamsGetNumElems(l), 1);
    EXPECT_EQ(dmParamsGetElemType(l, 0), DM_TYPE_INT);
    EXPECT_EQ(dmParamsGetInt(l, MV_KEY_FRAME), i % 3 == 0 ? 1 : 0);
    EXPECT_EQ(__mvDL_GetParams(list_), l);
  }
  dmParamList *p = nullptr;
  int offset = 0;
  ASSERT_EQ(__mvDL_DirEntry(list_, 5, &offset, nullptr, nullptr, &p), 0);
  EXPECT_EQ(offset, 69);
  EXPECT_EQ(dmParamsGetInt(p, MV_KEY_FRAME), 0);
  // Setting parameters on a list not made yet.
  dmParamList *from = nullptr;
  dmParamsCreate(&from);
  dmParamsSetInt(from, MV_KEY_FRAME, 1);
  ASSERT_EQ(__mvDL_Seek(list_, 7, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_SetParams(list_, from, nullptr), 0);
  EXPECT_EQ(dmParamsGetInt(__mvDL_GetParams(list_), MV_KEY_FRAME), 1);
  dmParamsDestroy(from);
  // Deleted entries free their blocks; the rest is freed with the list.
  ASSERT_EQ(__mvDL_Seek(list_, 3, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_DeleteEntry(list_), 0);
  EXPECT_EQ(__mvDL_TotalFrames(list_), 599);
  int n = 0;
  __mvDL_DirCount(list_, &n);
  EXPECT_EQ(n, 599);
}

}  // namespace
