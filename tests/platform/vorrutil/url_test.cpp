// VorrCanonicalizeUrl, VorrResolveUrl (RFC 3986 section 5.4 examples),
// VorrParsedUrl, VorrGetUrlPath, VorrGetServerAndPortFromUrl.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/vorrutil/vorr_url.h"

namespace {

std::string take(char *s) {
  std::string r = s ? s : "(null)";
  std::free(s);
  return r;
}

struct Case {
  const char *in;
  const char *want;  // "(null)" for no result
};

class CanonicalTest : public ::testing::TestWithParam<Case> {};

TEST_P(CanonicalTest, Form) {
  EXPECT_EQ(take(VorrCanonicalizeUrl(GetParam().in)), GetParam().want) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, CanonicalTest,
    ::testing::Values(Case{"HTTP://Www.Example.COM/A/B", "http://www.example.com/A/B"},
                      Case{"http://h/a/./b/../../c/", "http://h/c/"},
                      Case{"http://h/../../x", "http://h/x"},
                      Case{"http://h", "http://h/"},
                      Case{"http://u:p@H:080/p?q#f", "http://u:p@h:80/p?q#f"},
                      Case{"http://h/a%2fb%7E", "http://h/a%2Fb%7E"},
                      Case{"http://h/a b\xc3\xa9", "http://h/a%20b%C3%A9"},
                      Case{"http://[::1]:8080/", "http://[::1]:8080/"},
                      Case{"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
                      Case{"fake:a/../b", "fake:b"},
                      Case{"x.example/a", "(null)"},   // no scheme
                      Case{"1http://h/", "(null)"},    // no valid scheme
                      Case{"http://h/%4", "(null)"},   // cut escape
                      Case{"http://h/%g0", "(null)"},  // bad escape
                      Case{"http://h:65536/", "(null)"},
                      Case{"http://h:8x/", "(null)"},
                      Case{"http://[::1/", "(null)"},
                      Case{"http://h/\ta", "(null)"},
                      Case{"http://h/\x7f", "(null)"},
                      Case{"", "(null)"}));

TEST(CanonicalTest, NullUrl) { EXPECT_EQ(VorrCanonicalizeUrl(nullptr), nullptr); }

// RFC 3986 section 5.4: normal and abnormal examples.
class ResolveTest : public ::testing::TestWithParam<Case> {};

TEST_P(ResolveTest, Rfc3986Examples) {
  EXPECT_EQ(take(VorrResolveUrl("http://a/b/c/d;p?q", GetParam().in)), GetParam().want) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(
    Rfc3986, ResolveTest,
    ::testing::Values(Case{"g:h", "g:h"}, Case{"g", "http://a/b/c/g"}, Case{"./g", "http://a/b/c/g"},
                      Case{"g/", "http://a/b/c/g/"}, Case{"/g", "http://a/g"}, Case{"//g", "http://g/"},
                      Case{"?y", "http://a/b/c/d;p?y"}, Case{"g?y", "http://a/b/c/g?y"},
                      Case{"#s", "http://a/b/c/d;p?q#s"}, Case{"g#s", "http://a/b/c/g#s"},
                      Case{";x", "http://a/b/c/;x"}, Case{"", "http://a/b/c/d;p?q"},
                      Case{".", "http://a/b/c/"}, Case{"..", "http://a/b/"}, Case{"../g", "http://a/b/g"},
                      Case{"../..", "http://a/"}, Case{"../../g", "http://a/g"},
                      Case{"../../../g", "http://a/g"}, Case{"/./g", "http://a/g"},
                      Case{"/../g", "http://a/g"}, Case{"g.", "http://a/b/c/g."},
                      Case{"..g", "http://a/b/c/..g"}, Case{"./../g", "http://a/b/g"},
                      Case{"g/./h", "http://a/b/c/g/h"}, Case{"g/../h", "http://a/b/c/h"},
                      Case{"g;x=1/../y", "http://a/b/c/y"}, Case{"g?y/./x", "http://a/b/c/g?y/./x"},
                      Case{"g#s/../x", "http://a/b/c/g#s/../x"}, Case{"http:g", "http:g"}));

TEST(ResolveTest, BadInput) {
  EXPECT_EQ(VorrResolveUrl("relative/base", "g"), nullptr);
  EXPECT_EQ(VorrResolveUrl(nullptr, "g"), nullptr);
  EXPECT_EQ(VorrResolveUrl("http://a/", "\x01"), nullptr);
}

TEST(ParsedUrlTest, Components) {
  VorrParsedUrl u;
  ASSERT_EQ(u.Parse("https://me@Host:8443/p/q?x=1#top"), 0);
  EXPECT_STREQ(u.scheme, "https");
  EXPECT_STREQ(u.userinfo, "me");
  EXPECT_STREQ(u.host, "Host");
  EXPECT_EQ(u.port, 8443);
  EXPECT_STREQ(u.path, "/p/q");
  EXPECT_STREQ(u.query, "x=1");
  EXPECT_STREQ(u.fragment, "top");
  // The scheme is the first word.
  EXPECT_EQ(*reinterpret_cast<char **>(&u), u.scheme);

  ASSERT_EQ(u.Parse("x.example/a:b"), 0);
  EXPECT_EQ(u.scheme, nullptr);
  EXPECT_EQ(u.host, nullptr);
  EXPECT_STREQ(u.path, "x.example/a:b");
  EXPECT_EQ(u.Parse("http://h\n/"), -1);
  EXPECT_EQ(u.scheme, nullptr);
  EXPECT_EQ(u.Parse(nullptr), -1);
}

TEST(ServerAndPortTest, HostAndPort) {
  struct {
    const char *url;
    const char *server;
    int port;
  } cases[] = {{"http://Example.com/", "example.com", 80},
               {"https://h:8443/x", "h", 8443},
               {"ftp://u@h/", "h", 21},
               {"fake://h/", "h", -1},
               {"http://[::1]:81/", "[::1]", 81}};
  for (const auto &c : cases) {
    char *server = nullptr;
    int port = 0;
    ASSERT_EQ(VorrGetServerAndPortFromUrl(c.url, &server, &port), 0) << c.url;
    EXPECT_EQ(take(server), c.server);
    EXPECT_EQ(port, c.port) << c.url;
  }
  for (const char *bad : {"fake:opaque", "file:///x", "http://h:99999/", "no scheme"}) {
    char *server = nullptr;
    int port = 0;
    EXPECT_EQ(VorrGetServerAndPortFromUrl(bad, &server, &port), -1) << bad;
    EXPECT_EQ(server, nullptr);
  }
}

TEST(UrlPathTest, Paths) {
  EXPECT_EQ(take(VorrGetUrlPath("http://h/a/b?q#f")), "/a/b");
  EXPECT_EQ(take(VorrGetUrlPath("http://h")), "/");
  EXPECT_EQ(take(VorrGetUrlPath("mailto:x@y")), "x@y");
  EXPECT_EQ(VorrGetUrlPath(nullptr), nullptr);
}

}  // namespace
