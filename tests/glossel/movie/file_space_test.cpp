// The file space manager: appending and reusing blocks, loading stored
// blocks, directory room at the start of the file, refused tables.
#include "glossel/movie/movie_storage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A movie file of n bytes (byte i = i % 251) on a named-file stream, with
// a manager whose block 0 is the 4 bytes at offset 0.
class FileSpace : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mvspaceXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = tmpl;
  }
  void TearDown() override {
    __mvFM_Destroy(space_);
    __mvS_Destroy(stream_);
    unlink(path_.c_str());
  }
  void make(int n) {
    std::vector<unsigned char> data(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      data[static_cast<size_t>(i)] = static_cast<unsigned char>(i % 251);
    int fd = open(path_.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(n));
    close(fd);
    ASSERT_EQ(__mvS_CreateWithFile(path_.c_str(), O_RDWR, &stream_), 0);
    ASSERT_EQ(__mvFM_Create(stream_, &space_), 0);
    ASSERT_EQ(__mvFM_InitStart(space_), 0);
    ASSERT_EQ(__mvFM_InitBlock(space_, 0, 4, &header_), 0);
  }
  off_t file_size() const {
    struct stat st;
    stat(path_.c_str(), &st);
    return st.st_size;
  }
  int byte_at(off_t at) const {
    unsigned char b = 0;
    int fd = open(path_.c_str(), O_RDONLY);
    if (pread(fd, &b, 1, at) != 1)
      b = 0;
    close(fd);
    return b;
  }
  std::string path_;
  mvStream *stream_ = nullptr;
  mvFileSpace *space_ = nullptr;
  int header_ = 0;
};

TEST_F(FileSpace, NewMovieAppendsOnEightByteBoundaries) {
  make(0);
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  int at = -1;
  ASSERT_EQ(__mvFM_Alloc(space_, 10, &at), 0);
  EXPECT_EQ(at, 8);
  EXPECT_EQ(space_->blocks[0].capacity, 8);
  EXPECT_EQ(space_->blocks[1].offset, 8);
  EXPECT_EQ(space_->blocks[1].capacity, 10);
  EXPECT_EQ(file_size(), 18);
  EXPECT_EQ(byte_at(17), 0x30);
  EXPECT_EQ(__mvFM_FileLength(space_), 18);
  EXPECT_EQ(__mvFM_Storage(space_), stream_);
}

TEST_F(FileSpace, FreedBlockIsReusedOnlyForUpToTwiceItsSize) {
  make(0);
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  int a = -1, b = -1;
  ASSERT_EQ(__mvFM_Alloc(space_, 10, &a), 0);
  ASSERT_EQ(__mvFM_Free(space_, a), 0);
  ASSERT_EQ(__mvFM_Alloc(space_, 6, &b), 0);
  EXPECT_EQ(b, 8);
  ASSERT_EQ(__mvFM_Free(space_, b), 0);
  ASSERT_EQ(__mvFM_Alloc(space_, 4, &b), 0);
  EXPECT_EQ(b, 24);
  EXPECT_EQ(space_->blocks[1].capacity, 16);
  EXPECT_EQ(space_->blocks[1].isFree, 1);
  EXPECT_EQ(file_size(), 28);
}

TEST_F(FileSpace, LoadingGivesEachBlockTheRoomUpToTheNext) {
  make(410);
  int w400 = 400, w200 = 200;
  ASSERT_EQ(__mvFM_InitBlock(space_, 400, 10, &w400), 0);
  ASSERT_EQ(__mvFM_InitBlock(space_, 200, 50, &w200), 0);
  // Block 0 is registered as 4 bytes; the stored header is 100.
  space_->blocks[0].used = space_->blocks[0].capacity = 100;
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  ASSERT_EQ(space_->count, 3);
  EXPECT_EQ(space_->blocks[0].capacity, 200);
  EXPECT_EQ(space_->blocks[1].offset, 200);
  EXPECT_EQ(space_->blocks[1].capacity, 200);
  EXPECT_EQ(space_->blocks[2].capacity, 10);
  EXPECT_EQ(__mvFM_FileLength(space_), 410);

  // Directory room of 300 moves the block at 200 behind the end.
  ASSERT_EQ(__mvFM_EnsureDirSpace(space_, 300), 0);
  EXPECT_EQ(w200, 416);
  EXPECT_EQ(w400, 400);
  EXPECT_EQ(space_->blocks[0].capacity, 400);
  EXPECT_EQ(space_->blocks[0].used, 300);
  ASSERT_EQ(space_->count, 3);
  EXPECT_EQ(space_->blocks[1].offset, 400);
  EXPECT_EQ(space_->blocks[1].capacity, 16);
  EXPECT_EQ(space_->blocks[2].offset, 416);
  EXPECT_EQ(space_->blocks[2].owner, &w200);
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(byte_at(416 + i), (200 + i) % 251);
  EXPECT_EQ(space_->searchStart, 0);

  // Room block 0 has already: only the used size changes.
  ASSERT_EQ(__mvFM_EnsureDirSpace(space_, 120), 0);
  EXPECT_EQ(space_->blocks[0].capacity, 400);
  EXPECT_EQ(space_->blocks[0].used, 120);
  EXPECT_EQ(space_->count, 3);
}

TEST_F(FileSpace, OnlyBlockGrowsInPlace) {
  make(0);
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  ASSERT_EQ(__mvFM_EnsureDirSpace(space_, 64), 0);
  EXPECT_EQ(space_->blocks[0].capacity, 64);
  EXPECT_EQ(space_->blocks[0].used, 64);
}

TEST_F(FileSpace, FreeBlocksAreMovedWithoutCopying) {
  make(0);
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  int a = -1, b = -1;
  ASSERT_EQ(__mvFM_Alloc(space_, 10, &a), 0);
  ASSERT_EQ(__mvFM_Alloc(space_, 10, &b), 0);
  ASSERT_EQ(__mvFM_Free(space_, a), 0);
  ASSERT_EQ(__mvFM_EnsureDirSpace(space_, 20), 0);
  EXPECT_EQ(space_->count, 2);
  EXPECT_EQ(space_->blocks[0].capacity, 24);
  EXPECT_EQ(b, 24);
}

TEST_F(FileSpace, BlocksWithoutBytesDoNotStallTheDirectoryRoom) {
  make(0);
  ASSERT_EQ(__mvFM_InitDone(space_), 0);
  int empty = -1;
  ASSERT_EQ(__mvFM_Alloc(space_, 0, &empty), 0);
  EXPECT_EQ(empty, 8);
  ASSERT_EQ(__mvFM_EnsureDirSpace(space_, 40), 0);
  EXPECT_EQ(space_->blocks[0].capacity, 40);
  EXPECT_EQ(empty, 40);
  EXPECT_EQ(__mvFM_FileLength(space_), 40);
  int next = -1;
  ASSERT_EQ(__mvFM_Alloc(space_, 8, &next), 0);
  EXPECT_EQ(next, 40);
}

struct StoredBlock {
  int offset, size;
};

struct TableCase {
  const char *what;
  std::vector<StoredBlock> blocks;
  int ok;
};

class LoadedTable : public FileSpace, public ::testing::WithParamInterface<TableCase> {};

TEST_P(LoadedTable, RefusesOverlapsAndBlocksPastTheEnd) {
  make(410);
  std::vector<int> owners(GetParam().blocks.size());
  for (size_t i = 0; i < owners.size(); ++i) {
    owners[i] = GetParam().blocks[i].offset;
    ASSERT_EQ(__mvFM_InitBlock(space_, GetParam().blocks[i].offset, GetParam().blocks[i].size, &owners[i]), 0);
  }
  const int rc = __mvFM_InitDone(space_);
  if (GetParam().ok) {
    EXPECT_EQ(rc, 0);
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_BAD_FILE);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedTable,
    ::testing::Values(TableCase{"adjacent", {{100, 50}, {150, 10}, {8, 92}}, 1},
                      TableCase{"empty blocks anywhere", {{100, 50}, {120, 0}, {150, 0}}, 1},
                      TableCase{"up to the end", {{400, 10}}, 1},
                      TableCase{"overlap", {{100, 50}, {120, 10}}, 0},
                      TableCase{"same offset", {{100, 10}, {100, 10}}, 0},
                      TableCase{"inside the header word", {{2, 10}}, 0},
                      TableCase{"at offset 0", {{0, 10}}, 0},
                      TableCase{"past the end", {{400, 20}}, 0},
                      TableCase{"negative offset", {{-8, 4}}, 0},
                      TableCase{"beyond an int", {{400, 0x7FFFFFF0}}, 0}),
    [](const ::testing::TestParamInfo<TableCase> &info) {
      std::string n = info.param.what;
      for (char &c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
          c = '_';
      return n;
    });

}  // namespace
