// White-box: the dotted-quad check behind quibAddress (platform/inet).
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "platform/inet/inet.hpp"

namespace {

TEST(InetIsAddr, AcceptsDottedQuadsOnly) {
  struct in_addr a;
  EXPECT_EQ(inet_isaddr("127.0.0.1", &a), 1);
  EXPECT_EQ(ntohl(a.s_addr), 0x7f000001u);
  EXPECT_EQ(inet_isaddr("255.255.255.255", nullptr), 1);
  for (const char *t : {"localhost", "", "1.2.3", "1.2.3.256", "0x7f.0.0.1", " 1.2.3.4", "1.2.3.4.5"})
    EXPECT_EQ(inet_isaddr(t, &a), 0) << t;
  EXPECT_EQ(inet_isaddr(nullptr, &a), 0);
}

}  // namespace
