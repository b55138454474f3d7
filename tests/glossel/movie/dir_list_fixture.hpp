// The directory-list tests' fixture: a list on the file space of a fresh
// 1024-byte movie file (block 0 registered), for the tests through
// libglossel.so and those of the hidden loading steps alike.
#ifndef TESTS_GLOSSEL_MOVIE_DIR_LIST_FIXTURE_HPP
#define TESTS_GLOSSEL_MOVIE_DIR_LIST_FIXTURE_HPP

#include "glossel/movie/movie_storage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace movie_test {

// A list on the file space of a fresh movie file (block 0 registered).
class DirList : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mvdirXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    path_ = tmpl;
    std::vector<unsigned char> data(1024);
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<unsigned char>(i * 7);
    ASSERT_EQ(write(fd, data.data(), data.size()), 1024);
    close(fd);
    ASSERT_EQ(__mvS_CreateWithFile(path_.c_str(), O_RDWR, &stream_), 0);
    ASSERT_EQ(__mvFM_Create(stream_, &space_), 0);
    __mvFM_InitStart(space_);
    ASSERT_EQ(__mvFM_InitBlock(space_, 0, 4, &header_), 0);
    ASSERT_EQ(__mvDL_Create(&list_, space_), 0);
  }
  void TearDown() override {
    __mvDL_Destroy(list_);
    __mvFM_Destroy(space_);
    __mvS_Destroy(stream_);
    unlink(path_.c_str());
  }
  // Stored entries of these frame counts, 16 bytes each from offset 64.
  void load(const std::vector<int> &counts) {
    int at = 64;
    for (int c : counts) {
      ASSERT_EQ(__mvDL_InitEntry(list_, c, at, 16, nullptr), 0);
      at += 16;
    }
    ASSERT_EQ(__mvFM_InitDone(space_), 0);
  }
  std::vector<int> firsts() const {
    std::vector<int> out;
    for (mvDirEntry *e = list_->head->next; e != list_->end; e = e->next)
      out.push_back(e->first);
    return out;
  }
  std::string path_;
  mvStream *stream_ = nullptr;
  mvFileSpace *space_ = nullptr;
  mvDirList *list_ = nullptr;
  int header_ = 0;
};

}  // namespace movie_test

#endif
