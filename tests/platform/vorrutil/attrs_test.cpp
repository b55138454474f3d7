// VorrAttrs: storing, finding, replacing, output, copies and the refusal
// of values that would break the header block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/vorrutil/vorr_attrs.h"

namespace {

std::string output(VorrAttrs &a) {
  int n = -1;
  char *t = nullptr;
  EXPECT_EQ(a.OutputHeaders(n, t), 0);
  std::string r(t ? t : "");
  EXPECT_EQ(static_cast<size_t>(n), r.size());
  std::free(t);
  return r;
}

TEST(AttrsTest, StoreFindAndReplaceKeepOrder) {
  VorrAttrs a;
  EXPECT_EQ(a.StoreHeader(VorrAttrHost, "h.example"), 0);
  EXPECT_EQ(a.StoreHeader("accept: */*"), 0);
  EXPECT_EQ(a.StoreHeader(VorrAttrContentLength, -12L), 0);
  EXPECT_EQ(a.StoreHeader(VorrAttrAccept, "text/html"), 0);  // replaces "accept"
  EXPECT_EQ(a.CountHeaders(), 3);
  EXPECT_EQ(output(a), "Host: h.example\r\naccept: text/html\r\nContent-Length: -12\r\n");
  long n = 0;
  EXPECT_EQ(a.FindHeader(VorrAttrContentLength, n), 0);
  EXPECT_EQ(n, -12);
  char *v = nullptr;
  EXPECT_EQ(a.FindHeader("HOST", v), 0);
  EXPECT_STREQ(v, "h.example");
  EXPECT_EQ(a.FindHeader(VorrAttrCookie, v), -1);
  a.Clear();
  EXPECT_EQ(a.CountHeaders(), 0);
  EXPECT_EQ(output(a), "");
}

TEST(AttrsTest, RefusesBrokenHeaders) {
  VorrAttrs a;
  EXPECT_EQ(a.StoreHeader(VorrAttrLocation, "http://x/\r\nSet-Cookie: evil"), -1);
  EXPECT_EQ(a.StoreHeader("X-A: one\nX-B: two"), -1);
  EXPECT_EQ(a.StoreHeader("Bad Name: x"), -1);
  EXPECT_EQ(a.StoreHeader(": x"), -1);
  EXPECT_EQ(a.StoreHeader("no colon"), -1);
  EXPECT_EQ(a.StoreHeader(nullptr), -1);
  EXPECT_EQ(a.StoreHeader(VorrAttrHost, static_cast<const char *>(nullptr)), -1);
  EXPECT_EQ(a.StoreHeader(static_cast<VorrAttrTags>(999), "x"), -1);
  EXPECT_EQ(a.CountHeaders(), 0);
  EXPECT_EQ(a.StoreHeader("X-Tab: a\tb\r\n"), 0);
  char *v = nullptr;
  ASSERT_EQ(a.FindHeader("x-tab", v), 0);
  EXPECT_STREQ(v, "a\tb");
  long n = 0;
  EXPECT_EQ(a.FindHeader("X-Tab", v), 0);
  ASSERT_EQ(a.StoreHeader(VorrAttrContentLength, "12x"), 0);
  EXPECT_EQ(a.FindHeader(VorrAttrContentLength, n), -1);
  ASSERT_EQ(a.StoreHeader(VorrAttrContentLength, "99999999999999999999999"), 0);
  EXPECT_EQ(a.FindHeader(VorrAttrContentLength, n), -1);
}

TEST(AttrsTest, OwnTranslationTableAndCopies) {
  VorrAttrXlation table[] = {{VorrAttrHost, "X-Host"}, {VorrAttrHost, nullptr}};
  VorrAttrs a(table);
  EXPECT_EQ(a.StoreHeader(VorrAttrHost, "h"), 0);
  EXPECT_EQ(a.StoreHeader(VorrAttrAccept, "x"), -1);  // not in this table
  VorrAttrs b;
  b = a;
  VorrAttrs c(a);
  a.Clear();
  char *v = nullptr;
  EXPECT_EQ(b.FindHeader(VorrAttrHost, v), 0);
  EXPECT_STREQ(v, "h");
  EXPECT_EQ(c.FindHeader("x-host", v), 0);
  EXPECT_EQ(a.CountHeaders(), 0);
}

}  // namespace
