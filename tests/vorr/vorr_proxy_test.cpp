// Vorr::Open and proxies: bit 4 of the flags, the proxy prefix, no_proxy,
// and the other flag bits.
#include "tests/vorr/vorr_fixture.hpp"

TEST_F(VorrTest, CallersNoProxyFlagSkipsEveryProxyLookup) {
  // With a proxy configured, "fake:opaque" (no server) would fail the
  // proxy step; with bit 4 set it is never looked at.
  setenv("fake_proxy", "http://proxy.example:3128/", 1);
  FakeControl &c = Control("fake");
  Vorr v;
  EXPECT_EQ(v.Open("fake:opaque", nullptr, nullptr, 4), 0);
  EXPECT_EQ(c.last_flags, 4);
  EXPECT_STREQ(c.last_url, "fake:opaque");
}

TEST_F(VorrTest, NoProxyConfiguredSetsBit4) {
  FakeControl &c = Control("fake");
  Vorr v;
  EXPECT_EQ(v.Open("fake://h/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(c.last_flags, 4);
}

TEST_F(VorrTest, ProxyThatAppliesPrefixesTheUrlAndClearsBit4) {
  setenv("fake_proxy", "http://proxy.example:3128/", 1);
  setenv("no_proxy", "other.example", 1);
  FakeControl &c = Control("fake");
  Vorr v;
  EXPECT_EQ(v.Open("fake://x.example/a", nullptr, nullptr, 0), 0);
  EXPECT_STREQ(c.last_url, "http://proxy.example:3128/fake://x.example/a");
  EXPECT_EQ(c.last_flags, 0);
  EXPECT_EQ(v.url, nullptr);
}

TEST_F(VorrTest, ProxyThatDoesNotApplyLeavesTheUrlAndSetsBit4) {
  setenv("fake_proxy", "http://proxy.example:3128/", 1);
  setenv("no_proxy", "localhost, .example", 1);
  FakeControl &c = Control("fake");
  Vorr v;
  EXPECT_EQ(v.Open("fake://x.EXAMPLE/a", nullptr, nullptr, 0), 0);
  EXPECT_STREQ(c.last_url, "fake://x.example/a");
  EXPECT_EQ(c.last_flags, 4);
}

TEST_F(VorrTest, ProxyWithUrlWithoutServerGives1015) {
  setenv("fake_proxy", "http://proxy.example:3128/", 1);
  FakeControl &c = Control("fake");
  Vorr v;
  EXPECT_EQ(v.Open("fake:opaque", nullptr, nullptr, 0), -1);
  EXPECT_EQ(v.error, 1015);
  EXPECT_EQ(c.opens, 0);
}

TEST_F(VorrTest, OtherFlagBitsPassUnchanged) {
  FakeControl &c = Control("fake");
  Vorr v;
  ASSERT_EQ(v.Open("fake://h/", nullptr, nullptr, 1 | 2 | 16 | 0x100), 0);
  EXPECT_EQ(c.last_flags, 1 | 2 | 4 | 16 | 0x100);
  setenv("fake_proxy", "http://p/", 1);
  ASSERT_EQ(v.Open("fake://h/", nullptr, nullptr, 1 | 2 | 16 | 0x100), 0);
  EXPECT_EQ(c.last_flags, 1 | 2 | 16 | 0x100);
}
