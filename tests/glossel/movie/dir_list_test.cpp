// Frame directory lists and the user-parameter registry they copy through.
#include "glossel/movie/movie_storage.h"
#include "tests/glossel/movie/dir_list_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using movie_test::DirList;

TEST_F(DirList, EmptyList) {
  load({});
  EXPECT_EQ(__mvDL_TotalFrames(list_), 0);
  int n = -1;
  __mvDL_DirCount(list_, &n);
  EXPECT_EQ(n, 0);
  int first = -1, count = -1, offset = 0, size = 0;
  ASSERT_EQ(__mvDL_Seek(list_, 0, &first, &count, &offset, &size), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(size, -1);
  for (int frame : {1, -1}) {
    EXPECT_EQ(__mvDL_Seek(list_, frame, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  }
  EXPECT_EQ(__mvDL_DirEntry(list_, 0, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(__mvDL_DeleteEntry(list_), -1);
}

TEST_F(DirList, SeekFindsTheEntryHoldingAFrame) {
  load({3, 1, 4});
  int first = -1, count = -1, offset = -1, size = -1;
  ASSERT_EQ(__mvDL_Seek(list_, 3, &first, &count, &offset, &size), 0);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(offset, 80);
  EXPECT_EQ(size, 16);
  ASSERT_EQ(__mvDL_Seek(list_, 8, &first, &count, &offset, nullptr), 0);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(__mvDL_Seek(list_, 9, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
  // Backwards from the cursor.
  ASSERT_EQ(__mvDL_Seek(list_, 2, &first, &count, nullptr, nullptr), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(__mvDL_Seek(list_, 7, &first, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(first, 4);
  // The entry's bytes.
  ASSERT_EQ(__mvDL_Seek(list_, 0, nullptr, nullptr, nullptr, nullptr), 0);
  unsigned char buf[16];
  ASSERT_EQ(__mvDL_Read(list_, buf), 0);
  for (int i = 0; i < 16; ++i)
    ASSERT_EQ(buf[i], static_cast<unsigned char>((64 + i) * 7));
  // Walking the directory.
  int n = 0;
  __mvDL_DirCount(list_, &n);
  EXPECT_EQ(n, 3);
  mvDirEntry *e = nullptr;
  std::vector<int> counts;
  for (int i = 0; i < n; ++i) {
    e = __mvDL_NextDirEntry(list_, e, &offset, &size, &count, nullptr);
    counts.push_back(count);
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 1, 4}));
  ASSERT_EQ(__mvDL_DirEntry(list_, 2, &offset, &size, &count, nullptr), 0);
  EXPECT_EQ(offset, 96);
  EXPECT_EQ(__mvDL_DirEntry(list_, 3, &offset, &size, &count, nullptr), -1);
}

TEST_F(DirList, DeleteRenumbersTheEntriesAfterIt) {
  load({3, 1, 4});
  ASSERT_EQ(__mvDL_Seek(list_, 3, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_DeleteEntry(list_), 0);
  EXPECT_EQ(firsts(), (std::vector<int>{0, 3}));
  EXPECT_EQ(__mvDL_TotalFrames(list_), 7);
  EXPECT_EQ(list_->cursor->first, 3);
  EXPECT_EQ(list_->cursor->count, 4);
  // The freed block is free room of the manager.
  int i = 0;
  __mvFM_FindBlock(space_, 80, &i);
  EXPECT_EQ(space_->blocks[i].isFree, 1);
}

TEST_F(DirList, InsertBeforeTheCursor) {
  load({3, 1, 4});
  ASSERT_EQ(__mvDL_Seek(list_, 0, nullptr, nullptr, nullptr, nullptr), 0);
  const unsigned char data[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(__mvDL_InsertEntry(list_, 2, 5, data), 0);
  EXPECT_EQ(firsts(), (std::vector<int>{0, 2, 5, 6}));
  EXPECT_EQ(__mvDL_TotalFrames(list_), 10);
  EXPECT_EQ(list_->cursor->first, 2);
  int first = -1, count = -1;
  ASSERT_EQ(__mvDL_Seek(list_, 1, &first, &count, nullptr, nullptr), 0);
  EXPECT_EQ(count, 2);
  unsigned char back[5] = {};
  ASSERT_EQ(__mvDL_Read(list_, back), 0);
  EXPECT_EQ(std::memcmp(back, data, 5), 0);
  // Appending at the end sentinel.
  ASSERT_EQ(__mvDL_Seek(list_, 10, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_InsertEntry(list_, 1, 5, data), 0);
  EXPECT_EQ(__mvDL_TotalFrames(list_), 11);
}

TEST_F(DirList, SplitKeepsTheBytes) {
  load({});
  std::vector<unsigned char> data(4000);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<unsigned char>(i * 13 + 5);
  ASSERT_EQ(__mvDL_InsertEntry(list_, 10, 4000, data.data()), 0);
  ASSERT_EQ(__mvDL_Seek(list_, 0, nullptr, nullptr, nullptr, nullptr), 0);
  const int oldOffset = list_->cursor->offset;
  ASSERT_EQ(__mvDL_SplitEntry(list_, 4, 1600), 0);
  EXPECT_EQ(list_->cursor->first, 4);
  int n = 0;
  __mvDL_DirCount(list_, &n);
  ASSERT_EQ(n, 2);
  int offset[2], size[2], count[2];
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(__mvDL_DirEntry(list_, i, &offset[i], &size[i], &count[i], nullptr), 0);
  EXPECT_EQ(count[0], 4);
  EXPECT_EQ(size[0], 1600);
  EXPECT_EQ(count[1], 6);
  EXPECT_EQ(size[1], 2400);
  EXPECT_NE(offset[0], oldOffset);
  EXPECT_NE(offset[1], oldOffset);
  EXPECT_EQ(__mvDL_TotalFrames(list_), 10);
  std::vector<unsigned char> back(4000);
  ASSERT_EQ(__mvDL_Seek(list_, 0, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_Read(list_, back.data()), 0);
  ASSERT_EQ(__mvDL_Seek(list_, 4, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_Read(list_, back.data() + 1600), 0);
  EXPECT_EQ(back, data);
  EXPECT_EQ(__mvDL_SplitEntry(list_, 7, 0), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_FRAME_RANGE);
}

TEST_F(DirList, StoredEntriesWithImpossibleValuesAreRefused) {
  EXPECT_EQ(__mvDL_InitEntry(list_, -1, 64, 16, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  EXPECT_EQ(__mvDL_InitEntry(list_, 1, -5, 16, nullptr), -1);
  EXPECT_EQ(__mvDL_InitEntry(list_, 1, 64, -16, nullptr), -1);
  ASSERT_EQ(__mvDL_InitEntry(list_, 0x7FFFFFFF, 64, 16, nullptr), 0);
  EXPECT_EQ(__mvDL_InitEntry(list_, 1, 80, 16, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
}

TEST_F(DirList, SetParamsCopiesKeyFrameAndRegisteredUserParameters) {
  load({1, 1});
  ASSERT_EQ(__mvUP_Add("dirlist.user"), 0);
  dmParamList *from = nullptr, *extra = nullptr;
  dmParamsCreate(&from);
  dmParamsCreate(&extra);
  dmParamsSetInt(from, MV_KEY_FRAME, 1);
  dmParamsSetString(from, "dirlist.user", "kept");
  dmParamsSetString(from, "dirlist.unregistered", "dropped");
  ASSERT_EQ(__mvDL_Seek(list_, 1, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(__mvDL_SetParams(list_, from, extra), 0);
  for (dmParamList *l : {__mvDL_GetParams(list_), extra}) {
    EXPECT_EQ(dmParamsGetInt(l, MV_KEY_FRAME), 1);
    EXPECT_STREQ(dmParamsGetString(l, "dirlist.user"), "kept");
    EXPECT_FALSE(dmParamsIsPresent(l, "dirlist.unregistered"));
  }
  // The other entry is untouched.
  ASSERT_EQ(__mvDL_Seek(list_, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(dmParamsGetNumElems(__mvDL_GetParams(list_)), 0);
  // MV_KEY_FRAME must be an int.
  dmParamsSetEnum(from, MV_KEY_FRAME, 1);
  EXPECT_EQ(__mvDL_SetParams(list_, from, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_PARAM_TYPE);
  EXPECT_STREQ(__mvErrorDetail, MV_KEY_FRAME);
  dmParamsDestroy(from);
  dmParamsDestroy(extra);
}

TEST(UserParams, RegistryKeepsOneNodePerNameNewestFirst) {
  EXPECT_EQ(__mvUP_Present("registry.never"), 0);
  ASSERT_EQ(__mvUP_Add("registry.a"), 0);
  ASSERT_EQ(__mvUP_Add("registry.b"), 0);
  ASSERT_EQ(__mvUP_Add("registry.a"), 0);
  ASSERT_NE(theDummyEntry, nullptr);
  EXPECT_EQ(theDummyEntry->name, nullptr);
  ASSERT_NE(theDummyEntry->next, nullptr);
  EXPECT_STREQ(theDummyEntry->next->name, "registry.b");
  EXPECT_EQ(theDummyEntry->next->prev, theDummyEntry);
  ASSERT_NE(theDummyEntry->next->next, nullptr);
  EXPECT_STREQ(theDummyEntry->next->next->name, "registry.a");
  int seen = 0;
  for (mvUserParamNode *n = theDummyEntry->next; n; n = n->next)
    seen += std::strcmp(n->name, "registry.a") == 0;
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(__mvUP_Present("registry.a"), 1);
  EXPECT_EQ(__mvUP_Present("registry."), 0);
}

TEST(UserParams, WrongTypesNameTheParameter) {
  dmParamList *src = nullptr, *a = nullptr, *b = nullptr;
  dmParamsCreate(&src);
  dmParamsCreate(&a);
  dmParamsCreate(&b);
  dmParamsSetString(src, "TITLE", "t");
  EXPECT_EQ(__mvUP_CopyParam("TITLE", DM_TYPE_INT, src, a, b), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_PARAM_TYPE);
  EXPECT_STREQ(__mvErrorDetail, "TITLE");
  EXPECT_EQ(__mvUP_CopyParam("ABSENT", DM_TYPE_INT, src, a, b), 0);
  ASSERT_EQ(__mvUP_CopyParam("TITLE", DM_TYPE_STRING, src, a, b), 0);
  EXPECT_STREQ(dmParamsGetString(a, "TITLE"), "t");
  EXPECT_STREQ(dmParamsGetString(b, "TITLE"), "t");

  ASSERT_EQ(__mvUP_Add("registry.number"), 0);
  dmParamsSetInt(src, "registry.number", 5);
  EXPECT_EQ(__mvUP_SetUserParams(src, a, nullptr), -1);
  EXPECT_EQ(mvGetErrno(), MV_ERR_USER_PARAM_TYPE);
  EXPECT_STREQ(__mvErrorDetail, "registry.number");
  dmParamsSetString(src, "registry.number", "5");
  ASSERT_EQ(__mvUP_SetUserParams(src, nullptr, b), 0);
  EXPECT_STREQ(dmParamsGetString(b, "registry.number"), "5");
  dmParamsDestroy(src);
  dmParamsDestroy(a);
  dmParamsDestroy(b);
}

}  // namespace
