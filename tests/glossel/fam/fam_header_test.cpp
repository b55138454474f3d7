// The public header from C and C++: one layout, the record's field order,
// and the length words.
#include <cstddef>
#include <gtest/gtest.h>

#include "glossel/fam/fam.h"

extern "C" {
size_t fam_test_c_connection_size(void);
size_t fam_test_c_event_size(void);
size_t fam_test_c_name_offset(void);
size_t fam_test_c_code_offset(void);
int fam_test_c_debug_level(void);
}

TEST(FamHeader, SameLayoutInCAndCxx) {
  EXPECT_EQ(fam_test_c_connection_size(), sizeof(FAMConnection));
  EXPECT_EQ(fam_test_c_event_size(), sizeof(FAMNotification));
  EXPECT_EQ(fam_test_c_name_offset(), offsetof(FAMNotification, name));
  EXPECT_EQ(fam_test_c_code_offset(), offsetof(FAMNotification, code));
  EXPECT_EQ(fam_test_c_debug_level(), -1);
  // Fields in their order: word, request, word, name, user data, code.
  EXPECT_LT(offsetof(FAMNotification, callerWord), offsetof(FAMNotification, request));
  EXPECT_LT(offsetof(FAMNotification, request), offsetof(FAMNotification, callerWord2));
  EXPECT_LT(offsetof(FAMNotification, callerWord2), offsetof(FAMNotification, name));
  EXPECT_EQ(offsetof(FAMNotification, userData), offsetof(FAMNotification, name) + 1024);
  EXPECT_GT(offsetof(FAMNotification, code), offsetof(FAMNotification, userData));
}

TEST(FamHeader, LengthWordsAreBigEndian) {
  char b[4];
  putword(b, 0x01020304u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[3], 4);
  unsigned int w = 0;
  const char max[4] = {'\xFF', '\xFF', '\xFF', '\xFE'};
  getword(max, &w);
  EXPECT_EQ(w, 0xFFFFFFFEu);
  putword(b, 300);
  getword(b, &w);
  EXPECT_EQ(w, 300u);
  EXPECT_EQ(FAMErrno, 0);
  EXPECT_EQ(FamErrlist, nullptr);
}
