// The query handler and the identity lookup against the fake object
// server and directory service (own network namespace).
#include <errno.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "net.hpp"
#include "object_server.hpp"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "wire.hpp"

namespace {

using wire::Bytes;

std::string text(quibType *v) {
  if (!v) return "(null)";
  char *s = v->getString();
  std::string out = s ? s : "";
  free(s);
  return out;
}

quibType *element(quibList &l, unsigned i) { return static_cast<quibType *>(l.index(i)->data); }

class Query : public ::testing::Test {
protected:
  net::FakeClock clock;
  std::unique_ptr<net::ObjectServer> server;
  std::unique_ptr<net::Peer> directory;
  std::unique_ptr<quibQueryHandler> h;
  quibAddress local{"127.0.0.1"};
  quibOid object{"5.5.5.5"};

  void SetUp() override {
    REQUIRE_OWN_NETWORK();
    server.reset(new net::ObjectServer(&clock));
    directory.reset(new net::Peer(5136, &clock));
    ASSERT_TRUE(server->peer.ok() && directory->ok());
    ASSERT_TRUE(directory->join("224.0.1.2"));
    server->principals[static_cast<long>(geteuid())] = "9.9.9.9";
    h.reset(new quibQueryHandler());
    ASSERT_GE(h->fd, 0);
  }
};

TEST_F(Query, GetFillsThreeAttributesInOrderAfterTheLookup) {
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::cat({wire::header(0x27, 0, g.header.tid), wire::list({}),
                       wire::list({wire::attribute("1.1.1", wire::int_value(11)),
                                   wire::attribute("1.1.2", wire::time_value(77)),
                                   wire::attribute("1.1.3", wire::oid("4.3.2.1"))})})};
  };
  quibList attrs;
  char a1[] = "1.1.1", a2[] = "1.1.2", a3[] = "1.1.3";
  quibAppendAttr(&attrs, a1, nullptr);
  quibAppendAttr(&attrs, a2, nullptr);
  quibAppendAttr(&attrs, a3, nullptr);
  EXPECT_EQ(0, h->get(&local, object, attrs, nullptr));
  ASSERT_EQ(3u, attrs.count);
  quibAttribute *x = static_cast<quibAttribute *>(element(attrs, 0));
  quibAttribute *y = static_cast<quibAttribute *>(element(attrs, 1));
  quibAttribute *z = static_cast<quibAttribute *>(element(attrs, 2));
  ASSERT_TRUE(x->value && y->value && z->value);
  EXPECT_EQ(quibTagInt, x->value->tag);
  EXPECT_EQ("11", text(x->value));
  EXPECT_EQ(quibTagTime, y->value->tag);
  EXPECT_EQ("77", text(y->value));
  EXPECT_EQ("4.3.2.1", text(z->value));
  attrs.clear(1);

  // The lookup: Search, then Get, both without a principal; then the
  // caller's request with the principal found.
  const auto &got = server->peer.got;
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ(0x21, got[0].header.tag);
  EXPECT_FALSE(got[0].header.principalSet);
  Bytes filter = wire::cat({{0x18}, wire::aid("59.110.2"), {0x01},
                            wire::int_value(static_cast<int32_t>(geteuid())), {0x01, 0x01}});
  EXPECT_TRUE(wire::contains(got[0].message, wire::cat({wire::oid("59.110.0.0"),
                                                        wire::list({filter}), {0x07, 0x01, 0x01}})))
      << wire::hex(got[0].message);
  EXPECT_EQ(0x1f, got[1].header.tag);
  EXPECT_FALSE(got[1].header.principalSet);
  EXPECT_EQ(0x1f, got[2].header.tag);
  EXPECT_EQ("9.9.9.9", got[2].header.principal);

  // Later requests take the principal from the cache.
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::header(0x2d, 0, g.header.tid)};
  };
  EXPECT_EQ(0, h->verify(&local, object));
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ("9.9.9.9", got[3].header.principal);
}

TEST_F(Query, GetAnswerWithFewerAttributesLeavesTheOthers) {
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::cat({wire::header(0x27, 0, g.header.tid), wire::list({}),
                       wire::list({wire::attribute("1.1.1", wire::int_value(3))})})};
  };
  quibList attrs;
  char a1[] = "1.1.1", a2[] = "1.1.2";
  quibAppendAttr(&attrs, a1, nullptr);
  quibInt ninetyNine(99);
  quibAppendAttr(&attrs, a2, &ninetyNine);
  EXPECT_EQ(0, h->get(&local, object, attrs, nullptr));
  EXPECT_EQ("3", text(static_cast<quibAttribute *>(element(attrs, 0))->value));
  EXPECT_EQ("99", text(static_cast<quibAttribute *>(element(attrs, 1))->value));
  attrs.clear(1);
}

TEST_F(Query, CreateWithPerItemErrorKeepsNewOid) {
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::cat({wire::header(0x25, -1, g.header.tid), wire::list({wire::error(1, 7)}),
                       wire::oid("6.6.6.6")})};
  };
  quibList attrs, errors;
  quibOid newOid("1.0.0.1");
  EXPECT_EQ(-1, h->create(&local, object, attrs, newOid, &errors));
  EXPECT_EQ("1.0.0.1", text(&newOid));
  ASSERT_EQ(1u, errors.count);
  EXPECT_EQ(quibTagError, element(errors, 0)->tag);
  errors.clear(1);

  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::cat({wire::header(0x25, 0, g.header.tid), wire::list({}), wire::oid("6.6.6.6")})};
  };
  EXPECT_EQ(0, h->create(&local, object, attrs, newOid, &errors));
  EXPECT_EQ("6.6.6.6", text(&newOid));
}

TEST_F(Query, SearchWithEmptyFoundLeavesResult) {
  Bytes found = wire::list({});
  server->other = [&](const net::Got &g) -> std::vector<Bytes> {
    return {wire::cat({wire::header(0x29, 0, g.header.tid), wire::list({}), found})};
  };
  quibList filter, result;
  result.append(static_cast<quibType *>(new quibOid("1.2.3.4")));
  EXPECT_EQ(0, h->search(&local, object, filter, result, 0, nullptr));
  ASSERT_EQ(1u, result.count);
  EXPECT_EQ("1.2.3.4", text(element(result, 0)));
  found = wire::list({wire::oid("2.2.2.2"), wire::oid("3.3.3.3")});
  result.clear(1);
  EXPECT_EQ(0, h->search(&local, object, filter, result, 0, nullptr));
  ASSERT_EQ(2u, result.count);
  EXPECT_EQ("3.3.3.3", text(element(result, 1)));
  result.clear(1);
}

TEST_F(Query, ServerStatusIsReturnedAndUserWithoutPrincipalIsAskedOnce) {
  server->principals.clear();
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::header(0x2b, 5, g.header.tid)};
  };
  EXPECT_EQ(5, h->remove(&local, object));
  EXPECT_EQ(5, h->remove(&local, object));
  EXPECT_EQ(1u, server->lookedUp.size());
  auto requests = server->requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_FALSE(requests[1].header.principalSet);
}

TEST_F(Query, OtherEffectiveUserGetsItsOwnPrincipal) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to change its effective user id";
  server->principals[65534] = "8.8.8.8";
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::header(0x2d, 0, g.header.tid)};
  };
  EXPECT_EQ(0, h->verify(&local, object));
  ASSERT_EQ(0, seteuid(65534));
  int r = h->verify(&local, object);
  ASSERT_EQ(0, seteuid(0));
  EXPECT_EQ(0, r);
  EXPECT_EQ((std::vector<long>{0, 65534}), server->lookedUp);
  auto requests = server->requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("9.9.9.9", requests[0].header.principal);
  EXPECT_EQ("8.8.8.8", requests[1].header.principal);
}

TEST_F(Query, HandlerWithoutSocketSendsNothing) {
  h->fd = -1;
  quibList l, r;
  quibOid n;
  quibAddress responder;
  EXPECT_EQ(10, h->get(&local, object, l, nullptr));
  EXPECT_EQ(10, h->create(&local, object, l, n, nullptr));
  EXPECT_EQ(10, h->remove(&local, object));
  EXPECT_EQ(10, h->DSsearch(nullptr, object, l, r, l, &responder, nullptr, nullptr));
  clock.pump();
  EXPECT_TRUE(server->peer.got.empty());
}

std::vector<int> probe_ttls(const net::Peer &p) {
  std::vector<int> out;
  for (const net::Got &g : p.got)
    if ((ntohl(g.to.s_addr) >> 28) == 0xe && (out.empty() || out.back() != g.ttl))
      out.push_back(g.ttl);
  return out;
}

TEST_F(Query, SilentDirectoryCostsFourRings) {
  long start = clock.t;
  quibList first, result, second;
  quibAddress responder;
  errno = 0;
  EXPECT_EQ(10, h->DSsearch(nullptr, object, first, result, second, &responder, nullptr, nullptr));
  EXPECT_EQ(16, clock.t - start);
  EXPECT_EQ(8, quibDSMulticastTTL);
  EXPECT_EQ((std::vector<int>{1, 2, 4, 8}), probe_ttls(*directory));
  EXPECT_EQ(3, h->transactions->initialTimeout);
  EXPECT_EQ(2, h->transactions->retries);
}

TEST_F(Query, DirectoryFoundInRingTwoGetsTheRequestByUnicast) {
  int unicastSeen = 0;
  directory->script = [&](const net::Got &g) -> std::vector<Bytes> {
    bool multicast = (ntohl(g.to.s_addr) >> 28) == 0xe;
    if (multicast) {
      if (g.ttl != 2) return {};
      return {wire::cat({wire::header(0x2f, 0, g.header.tid), wire::list({}), wire::list({}),
                         wire::list({})})};
    }
    if (++unicastSeen < 2) return {};  // the first send is lost
    return {wire::cat({wire::header(0x2f, 0, g.header.tid), wire::list({}), wire::list({}),
                       wire::list({wire::oid("4.4.4.4")})})};
  };
  quibList first, result, second;
  quibAddress responder;
  EXPECT_EQ(0, h->DSsearch(nullptr, object, first, result, second, &responder, nullptr, nullptr));
  ASSERT_EQ(1u, result.count);
  EXPECT_EQ("4.4.4.4", text(element(result, 0)));
  EXPECT_TRUE(responder == "127.0.0.1");
  EXPECT_EQ(2, quibDSMulticastTTL);
  std::vector<long> unicastTimes;
  for (const net::Got &g : directory->got)
    if ((ntohl(g.to.s_addr) >> 28) != 0xe) {
      unicastTimes.push_back(g.time);
      EXPECT_EQ("9.9.9.9", g.header.principal);
    }
  ASSERT_EQ(2u, unicastTimes.size());
  EXPECT_EQ(3, unicastTimes[1] - unicastTimes[0]);
  result.clear(1);
}

TEST(QueryChecks, AttrListsAndPDUs) {
  quibQueryHandler h;
  quibList a, b;
  char x[] = "1.1.1", y[] = "1.1.2";
  quibAppendAttr(&a, x, nullptr);
  quibAppendAttr(&b, x, nullptr);
  EXPECT_EQ(0, h.checkAttrLists(&a, &b));
  quibAppendAttr(&a, y, nullptr);
  EXPECT_EQ(255, h.checkAttrLists(&a, &b));
  quibAppendAttr(&b, x, nullptr);
  EXPECT_EQ(255, h.checkAttrLists(&a, &b));
  EXPECT_EQ(0, h.checkPDUs(nullptr, nullptr));
  a.clear(1);
  b.clear(1);
}

}  // namespace
