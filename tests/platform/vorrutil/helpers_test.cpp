// Percent coding, reserved characters, RFC 1123 times (against the C
// library), basic authentication (RFC 7617's example), media types and
// proxies from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

#include "platform/vorrutil/vorr_modules.h"
#include "platform/vorrutil/vorr_url.h"

namespace {

std::string take(char *s) {
  std::string r = s ? s : "(null)";
  std::free(s);
  return r;
}

TEST(PercentTest, EncodeDecode) {
  EXPECT_EQ(take(VorrUrlEncode("AZaz09-._~ /?%\xff")), "AZaz09-._~%20%2F%3F%25%FF");
  EXPECT_EQ(take(VorrUrlDecode("a%20b%2f%zz%4")), "a b/%zz%4");
  EXPECT_EQ(take(VorrUrlDecode("+")), "+");
  EXPECT_EQ(VorrUrlDecode("a%00b"), nullptr);
  EXPECT_EQ(VorrUrlEncode(nullptr), nullptr);
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  char *e = VorrUrlEncode(all.c_str());
  EXPECT_EQ(take(VorrUrlDecode(e)), all);
  std::free(e);
}

TEST(PercentTest, Reserved) {
  for (const char *s = ":/?#[]@!$&'()*+,;="; *s; ++s) EXPECT_TRUE(VorrIsReserved(*s)) << *s;
  for (const char *s = "aZ09-._~% \"<>"; *s; ++s) EXPECT_FALSE(VorrIsReserved(*s)) << *s;
  EXPECT_FALSE(VorrIsReserved('\0'));
}

TEST(HttpTimeTest, RoundTripAgainstTheCLibrary) {
  static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (long t : {0L, 1L, -1L, 784111777L, 951825599L, 951868800L, 2147483648L, 253402300799L,
                 -62135596800L, 1234567890L}) {
    time_t tt = static_cast<time_t>(t);
    struct tm tm;
    ASSERT_NE(gmtime_r(&tt, &tm), nullptr);
    char want[64];
    std::snprintf(want, sizeof want, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    char *got = VorrInt2HTTPTime(t);
    ASSERT_NE(got, nullptr) << t;
    EXPECT_STREQ(got, want);
    EXPECT_EQ(VorrHTTPTime2Int(got), t);
    EXPECT_EQ(static_cast<long>(timegm(&tm)), t);
    std::free(got);
  }
  EXPECT_EQ(VorrInt2HTTPTime(253402300800L), nullptr);  // year 10000
  EXPECT_EQ(VorrInt2HTTPTime(-62135596801L), nullptr);  // year 0
}

TEST(HttpTimeTest, RejectsOtherTexts) {
  EXPECT_EQ(VorrHTTPTime2Int("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777L);
  for (const char *bad : std::initializer_list<const char *>{"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                          "Sun, 06 Nov 1994 08:49:37 UTC", "Sun, 31 Feb 1994 08:49:37 GMT",
                          "Sun, 29 Feb 1900 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                          "Xyz, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT ", "", nullptr})
    EXPECT_EQ(VorrHTTPTime2Int(bad), -1) << (bad ? bad : "null");
  EXPECT_EQ(VorrHTTPTime2Int("Tue, 29 Feb 2000 00:00:00 GMT"), 951782400L);
}

TEST(BasicAuthTest, Rfc7617Example) {
  EXPECT_EQ(take(VorrBasicAuth("Aladdin", "open sesame")), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(take(VorrBasicAuth("Aladdin:open sesame")), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(take(VorrBasicAuth("a", "")), "Basic YTo=");
  EXPECT_EQ(take(VorrBasicAuth("ab", "c")), "Basic YWI6Yw==");
  EXPECT_EQ(take(VorrBasicAuth("")), "Basic ");
  EXPECT_EQ(VorrBasicAuth("a:b", "c"), nullptr);
  EXPECT_EQ(VorrBasicAuth(nullptr, "c"), nullptr);
  EXPECT_EQ(VorrBasicAuth(nullptr), nullptr);
}

TEST(MediaTypeTest, Fields) {
  const char *t = " Text/HTML ; Charset=\"utf-8\"";
  EXPECT_EQ(take(VorrGetMimeType(t, VorrMediaFull)), "text/html");
  EXPECT_EQ(take(VorrGetMimeType(t, VorrMediaType)), "text");
  EXPECT_EQ(take(VorrGetMimeType(t, VorrMediaSubtype)), "html");
  EXPECT_EQ(take(VorrGetMimeType(t, VorrMediaCharset)), "utf-8");
  EXPECT_EQ(VorrGetMimeType("text/plain", VorrMediaCharset), nullptr);
  EXPECT_EQ(VorrGetMimeType("plain", VorrMediaFull), nullptr);
  EXPECT_EQ(VorrGetMimeType("/x", VorrMediaFull), nullptr);

  char *b = reinterpret_cast<char *>(1);
  EXPECT_TRUE(VorrIsMultipart("Multipart/x-mixed-replace; boundary=\"a;b\"", b));
  EXPECT_EQ(take(b), "a;b");
  EXPECT_TRUE(VorrIsMultipart("multipart/mixed", b));
  EXPECT_EQ(b, nullptr);
  EXPECT_FALSE(VorrIsMultipart("text/html; boundary=x", b));
  EXPECT_EQ(b, nullptr);

  const char *list = "text/html; q=\"a,b\", image/png ,";
  EXPECT_EQ(take(VorrGetContentTypeMulti(list, 0)), "text/html; q=\"a,b\"");
  EXPECT_EQ(take(VorrGetContentTypeMulti(list, 1)), "image/png");
  EXPECT_EQ(VorrGetContentTypeMulti(list, 2), nullptr);
  EXPECT_EQ(VorrGetContentTypeMulti(list, 3), nullptr);
  EXPECT_EQ(VorrGetContentTypeMulti(list, -1), nullptr);
}

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    for (const char *v : {"http_proxy", "fake_proxy", "no_proxy"}) unsetenv(v);
  }
  static int Applies(const char *server) {
    char *s = strdup(server);
    char *before = s;
    int r = VorrGetInit(VorrResProxyApplies, &s);
    EXPECT_EQ(s, before);  // the text is left where it was
    std::free(s);
    return r;
  }
};

TEST_F(ProxyTest, ProxyUrlFromTheEnvironment) {
  EXPECT_EQ(VorrGetProxyUrl("http://h/"), nullptr);
  setenv("http_proxy", "http://p:3128/", 1);
  setenv("fake_proxy", "", 1);
  EXPECT_EQ(take(VorrGetProxyUrl("HTTP://h/")), "http://p:3128/");
  EXPECT_EQ(VorrGetProxyUrl("fake://h/"), nullptr);
  EXPECT_EQ(VorrGetProxyUrl("no-colon"), nullptr);
  EXPECT_EQ(VorrGetProxyUrl("../x:y"), nullptr);
}

TEST_F(ProxyTest, NoProxyList) {
  EXPECT_NE(Applies("h.example"), 0);
  setenv("no_proxy", "localhost, .Inner.Example,10.0.0.1:80 ,", 1);
  EXPECT_EQ(Applies("localhost"), 0);
  EXPECT_EQ(Applies("inner.example"), 0);
  EXPECT_EQ(Applies("A.INNER.example"), 0);
  EXPECT_EQ(Applies("10.0.0.1"), 0);
  EXPECT_NE(Applies("xinner.example"), 0);
  EXPECT_NE(Applies("localhost.evil"), 0);
  EXPECT_NE(Applies("example"), 0);
  setenv("no_proxy", "*", 1);
  EXPECT_EQ(Applies("any"), 0);
  EXPECT_EQ(VorrGetInit(static_cast<VorrResource>(1), nullptr), 0);
  EXPECT_EQ(VorrGetInit(VorrResProxyApplies, nullptr), 0);
}

}  // namespace
