// Vorr::Open: completion and canonicalisation of the URL, the choice and
// reuse of protocol objects, the object's own failures, what the protocol
// object receives.
#include <cstring>
#include <link.h>
#include <set>

#include "tests/vorr/vorr_fixture.hpp"

TEST_F(VorrTest, NewObjectHoldsNothing) {
  Vorr v;
  EXPECT_EQ(v.error, 0);
  EXPECT_EQ(v.protocol, nullptr);
  EXPECT_EQ(v.url, nullptr);
}

TEST_F(VorrTest, UrlWithoutSchemeGetsDefaultSchemeBeforeCanonicalisation) {
  WriteTable("http " FAKE_MODULE_FAKE "\n");
  Vorr v;
  EXPECT_EQ(v.Open("X.Example/a/./b/../c", nullptr, nullptr, 0), 0);
  EXPECT_STREQ(Control("http").last_url, "http://x.example/a/c");
}

TEST_F(VorrTest, ResultAndErrorAreTheModulesAndUrlIsReleased) {
  FakeControl &c = Control("fake");
  c.open_result = 3;
  c.open_error = 77;
  {
    Vorr v;
    EXPECT_EQ(v.Open("FAKE://Host.Example/x/../y?q", nullptr, "extra text", 0), 3);
    EXPECT_EQ(v.error, 77);
    EXPECT_EQ(v.url, nullptr);
    ASSERT_NE(v.protocol, nullptr);
    EXPECT_STREQ(v.protocol->getScheme(), "fake");
    EXPECT_STREQ(c.last_url, "fake://host.example/y?q");
    EXPECT_STREQ(c.last_extra, "extra text");
  }
  EXPECT_EQ(c.destroyed, 1);  // by ~Vorr
}

TEST_F(VorrTest, ModuleGetsACopyOfTheCallersHeaders) {
  FakeControl &c = Control("fake");
  VorrAttrs mine;
  ASSERT_EQ(mine.StoreHeader("X-Test: one"), 0);
  ASSERT_EQ(mine.StoreHeader(VorrAttrContentLength, 5L), 0);
  Vorr v;
  ASSERT_EQ(v.Open("fake://h/", &mine, nullptr, 0), 0);
  EXPECT_EQ(c.last_header_count, 2);
  EXPECT_STREQ(c.last_test_header, "one");
  EXPECT_NE(c.last_attrs, static_cast<const void *>(&mine));
  EXPECT_EQ(mine.CountHeaders(), 2);

  ASSERT_EQ(v.Open("fake://h/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(c.last_header_count, 0);  // no headers: an empty store, not null
}

TEST_F(VorrTest, SameSchemeReusesTheProtocolObject) {
  FakeControl &c = Control("fake");
  Vorr v;
  ASSERT_EQ(v.Open("fake://a/1", nullptr, nullptr, 0), 0);
  VorrProtocol *first = v.protocol;
  ASSERT_EQ(v.Open("fake://b/2", nullptr, nullptr, 0), 0);
  EXPECT_EQ(v.protocol, first);
  EXPECT_EQ(c.constructed, 1);
  EXPECT_EQ(c.opens, 2);
  EXPECT_STREQ(c.last_url, "fake://b/2");
}

TEST_F(VorrTest, OtherSchemeReplacesTheProtocolObject) {
  FakeControl &fake = Control("fake");
  FakeControl &fakes = Control("fakes");
  Vorr v;
  ASSERT_EQ(v.Open("fake://a/", nullptr, nullptr, 0), 0);
  ASSERT_EQ(v.Open("fakes://a/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(fake.destroyed, 1);
  EXPECT_EQ(fakes.constructed, 1);
  EXPECT_STREQ(v.protocol->getScheme(), "fakes");
}

TEST_F(VorrTest, ObjectWhoseSchemeBeginsWithTheUrlsIsReused) {
  FakeControl &fake = Control("fake");
  FakeControl &fakes = Control("fakes");
  Vorr v;
  ASSERT_EQ(v.Open("fakes://a/", nullptr, nullptr, 0), 0);
  ASSERT_EQ(v.Open("fake://b/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(fakes.constructed, 1);
  EXPECT_EQ(fakes.opens, 2);
  EXPECT_STREQ(fakes.last_url, "fake://b/");
  EXPECT_EQ(fake.constructed, 0);
}

TEST_F(VorrTest, NullObjectFromConstructorGives1014) {
  Vorr v;
  v.error = 5;
  EXPECT_EQ(v.Open("nullobj://h/", nullptr, nullptr, 0), -1);
  EXPECT_EQ(v.error, 1014);
  EXPECT_EQ(v.protocol, nullptr);
}

TEST_F(VorrTest, FailedOpenDropsTheOldObjectOfAnotherScheme) {
  FakeControl &c = Control("fake");
  Vorr v;
  ASSERT_EQ(v.Open("fake://a/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(v.Open("noctor://a/", nullptr, nullptr, 0), -1);
  EXPECT_EQ(v.error, 1015);
  EXPECT_EQ(v.protocol, nullptr);
  EXPECT_EQ(c.destroyed, 1);
  // The failed Open left its URL; the next one releases it.
  EXPECT_NE(v.url, nullptr);
  ASSERT_EQ(v.Open("fake://a/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(v.url, nullptr);
}

// URLs that Open refuses itself, with 1015.
class VorrBadUrlTest : public VorrTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(VorrBadUrlTest, GivesMinusOneAnd1015) {
  Vorr v;
  EXPECT_EQ(v.Open(GetParam(), nullptr, nullptr, 0), -1);
  EXPECT_EQ(v.error, 1015);
  EXPECT_EQ(v.protocol, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Urls, VorrBadUrlTest,
                         ::testing::Values(nullptr,                  // no URL
                                           "fake://h/%zz",           // bad escape
                                           "fake://h\x01x/",         // control character
                                           "fake://h:99999/",        // bad port
                                           "gopher://h/",            // unlisted scheme
                                           "noctor://h/",            // no "constructor"
                                           "x.example/a",            // no module for "http"
                                           "../fake:x", "fa/ke://h/", "..:x", "fake/../fake://h/"));

TEST_F(VorrTest, SchemesWithSlashOrDotsNeverReachTheLoader) {
  // The table may list such names: the lines are skipped, and URL text
  // never becomes a path.
  WriteTable("../x " FAKE_MODULE_FAKE "\nfa/ke " FAKE_MODULE_FAKE "\n");
  std::set<std::string> before;
  auto collect = [](dl_phdr_info *info, size_t, void *out) {
    static_cast<std::set<std::string> *>(out)->insert(info->dlpi_name);
    return 0;
  };
  dl_iterate_phdr(collect, &before);
  for (const char *url : {"../x:y", "fa/ke:y", "../fake:x", "fake/..:x", ".:x"}) {
    EXPECT_EQ(VorrFetchSymbolFromDSO(url, "constructor"), nullptr) << url;
    Vorr v;
    EXPECT_EQ(v.Open(url, nullptr, nullptr, 0), -1) << url;
  }
  std::set<std::string> after;
  dl_iterate_phdr(collect, &after);
  EXPECT_EQ(before, after);
}
