// The event handler: registrations with the fake object server, notices
// from a raw peer, and lease renewal (own network namespace).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "net.hpp"
#include "object_server.hpp"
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

// The value of attribute `aid` of a registration.
quibType *attr_value(quibObject *o, const char *aid) {
  for (listPointer *n = o->attributes->head.next; n != &o->attributes->head; n = n->next) {
    quibAttribute *a = static_cast<quibAttribute *>(static_cast<quibType *>(n->data));
    if (a->aid == aid) return a->value;
  }
  return nullptr;
}

class Events : public ::testing::Test {
protected:
  net::FakeClock clock;
  std::unique_ptr<net::ObjectServer> server;
  std::unique_ptr<quibEventHandler> h;
  quibOid object{"5.5.5.5"};
  quibAid event{"5.5.9"};
  std::string nextReg = "60.1.1.1";

  void SetUp() override {
    REQUIRE_OWN_NETWORK();
    server.reset(new net::ObjectServer(&clock));
    ASSERT_TRUE(server->peer.ok());
    server->principals[static_cast<long>(geteuid())] = "9.9.9.9";
    h.reset(new quibEventHandler());
    ASSERT_GE(h->transactionFd, 0);
  }

  void answer_creates(int status, const Bytes &errors) {
    server->other = [=](const net::Got &g) -> std::vector<Bytes> {
      if (g.header.tag == 0x1c)
        return {wire::cat({wire::header(0x25, status, g.header.tid), errors, wire::oid(nextReg)})};
      if (g.header.tag == 0x20)
        return {wire::cat({wire::header(0x28, 0, g.header.tid), wire::list({})})};
      return {};
    };
  }

  void registered(quibOid *regOid) {
    ASSERT_GE(h->open(), 0);
    answer_creates(0, wire::list({}));
    ASSERT_EQ(0, h->reg(object, event, regOid, nullptr, nullptr));
    ASSERT_EQ(1u, h->registrations.count);
  }

  // A notice from a server's event source to the handler's event socket.
  void notice(const std::string &oid, const std::string &aid, std::initializer_list<Bytes> args) {
    net::Socket source;
    Bytes m = wire::cat({wire::header(0x22, 0, 0), wire::oid(oid), wire::aid(aid), wire::list(args)});
    for (const Bytes &d : wire::datagrams(m, 1)) source.send_to_port(d, h->port.value);
    ASSERT_TRUE(net::FakeClock::readable(h->eventFd, 1000));
  }
};

TEST_F(Events, OpenGivesTheSocketOfPort) {
  int fd = h->open();
  ASSERT_GE(fd, 0);
  EXPECT_NE(10, fd);
  EXPECT_EQ(fd, h->eventFd);
  sockaddr_in me;
  socklen_t len = sizeof me;
  ASSERT_EQ(0, getsockname(fd, reinterpret_cast<sockaddr *>(&me), &len));
  EXPECT_EQ(ntohs(me.sin_port), h->port.value);
}

TEST_F(Events, OpenNeverHandsOutDescriptor10) {
  // Make 10 the lowest free descriptor (one inherited there is put back
  // afterwards).
  int saved = fcntl(10, F_DUPFD, 100);
  if (saved >= 0) close(10);
  std::vector<int> held;
  int d;
  while ((d = dup(2)) >= 0 && d < 10) held.push_back(d);
  if (d >= 0) close(d);
  int fd = h->open();
  for (int f : held) close(f);
  bool tenFree = fcntl(10, F_GETFD) == -1;
  if (saved >= 0) {
    dup2(saved, 10);
    close(saved);
  }
  ASSERT_EQ(10, d) << "10 was not the lowest free descriptor";
  ASSERT_GT(fd, 10);
  EXPECT_EQ(fd, h->messages->fd);
  sockaddr_in me;
  socklen_t len = sizeof me;
  ASSERT_EQ(0, getsockname(fd, reinterpret_cast<sockaddr *>(&me), &len));
  EXPECT_EQ(ntohs(me.sin_port), h->port.value);
  EXPECT_TRUE(tenFree);
}

TEST_F(Events, RegBeforeOpenSendsNothing) {
  quibOid regOid;
  EXPECT_EQ(10, h->reg(object, event, &regOid, nullptr, nullptr));
  clock.pump();
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(Events, RegOnThisHostRecordsTheRegistration) {
  quibOid regOid;
  registered(&regOid);
  EXPECT_EQ(nextReg, text(&regOid));
  quibObject *r = static_cast<quibObject *>(
      static_cast<quibType *>(h->registrations.head.next->data));
  EXPECT_EQ(nextReg, text(&r->oid));
  quibType *serverAddr = attr_value(r, "59.1.1");
  quibType *noticeAddr = attr_value(r, "59.6.3");
  ASSERT_TRUE(serverAddr && noticeAddr);
  EXPECT_TRUE(*serverAddr == *noticeAddr);
  EXPECT_EQ(text(&h->hostAddress), text(serverAddr));
  auto requests = server->requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(0x1c, requests[0].header.tag);
  EXPECT_EQ("9.9.9.9", requests[0].header.principal);
  const Bytes &m = requests[0].message;
  EXPECT_TRUE(wire::contains(m, wire::oid("59.6.0.0")));
  EXPECT_TRUE(wire::contains(m, wire::attribute("59.6.1", wire::oid("5.5.5.5"))));
  EXPECT_TRUE(wire::contains(m, wire::attribute("59.6.2", wire::aid("5.5.9"))));
  EXPECT_TRUE(wire::contains(m, wire::attribute("59.6.4", wire::ushort_value(h->port.value))))
      << wire::hex(m);
}

TEST_F(Events, RegWithPerItemErrorRecordsNothing) {
  ASSERT_GE(h->open(), 0);
  answer_creates(-1, wire::list({wire::error(2, 5)}));
  quibOid regOid("1.0.0.1");
  quibList errors;
  EXPECT_EQ(-1, h->reg(object, event, &regOid, &errors, nullptr));
  EXPECT_EQ(0u, h->registrations.count);
  EXPECT_EQ(1u, errors.count);
  EXPECT_EQ("1.0.0.1", text(&regOid));
  errors.clear(1);
}

TEST_F(Events, UnregWithErrorStatusStillDropsTheRegistration) {
  quibOid regOid;
  registered(&regOid);
  server->other = [](const net::Got &g) -> std::vector<Bytes> {
    return {wire::header(0x2b, 5, g.header.tid)};
  };
  EXPECT_EQ(5, h->unreg(regOid, nullptr));
  EXPECT_EQ(0u, h->registrations.count);
  int index = 7;
  EXPECT_EQ(nullptr, h->findEvent(regOid, &index));
  EXPECT_EQ(-1, index);
}

TEST_F(Events, NoticeWithTwoArgumentsIsDelivered) {
  ASSERT_GE(h->open(), 0);
  notice("7.7.7.7", "5.5.9", {wire::int_value(1), wire::int_value(-2)});
  quibAddress from;
  quibOid oid;
  quibAid aid;
  quibList args;
  EXPECT_EQ(0, h->receive(&from, &oid, &aid, &args));
  EXPECT_TRUE(from == "127.0.0.1");
  EXPECT_EQ("7.7.7.7", text(&oid));
  EXPECT_EQ("5.5.9", text(&aid));
  ASSERT_EQ(2u, args.count);
  EXPECT_EQ("-2", text(static_cast<quibType *>(args.index(1)->data)));
  args.clear(1);
}

TEST_F(Events, ExpiryNoticeRenewsWithTheRegistrationsServer) {
  quibOid regOid;
  registered(&regOid);
  notice(nextReg, "59.6.6", {wire::time_value(1000)});
  quibAddress from;
  quibOid oid;
  quibAid aid("1.1.1");
  quibList args;
  EXPECT_EQ(0, h->receive(&from, &oid, &aid, &args));
  EXPECT_FALSE(aid.isSet);
  EXPECT_EQ(0u, args.count);
  std::vector<net::Got> sets;
  for (const net::Got &g : server->requests())
    if (g.header.tag == 0x20) sets.push_back(g);
  ASSERT_EQ(1u, sets.size());
  EXPECT_TRUE(wire::contains(sets[0].message,
                             wire::cat({wire::oid(nextReg),
                                        wire::list({wire::attribute("59.6.5", wire::time_value(4600))})})))
      << wire::hex(sets[0].message);
  EXPECT_EQ("9.9.9.9", sets[0].header.principal);
}

TEST_F(Events, ExpiryNoticeForUnknownRegistrationSendsNothing) {
  quibOid regOid;
  registered(&regOid);
  notice("60.9.9.9", "59.6.6", {wire::time_value(1000)});
  quibAid aid;
  EXPECT_EQ(0, h->receive(nullptr, nullptr, &aid, nullptr));
  clock.pump();
  for (const net::Got &g : server->requests()) EXPECT_NE(0x20, g.header.tag);
}

TEST_F(Events, ExpiryNoticeWithoutArgumentSendsNothing) {
  quibOid regOid;
  registered(&regOid);
  notice(nextReg, "59.6.6", {});
  quibAid aid;
  EXPECT_EQ(0, h->receive(nullptr, nullptr, &aid, nullptr));
  clock.pump();
  for (const net::Got &g : server->requests()) EXPECT_NE(0x20, g.header.tag);
}

TEST_F(Events, OtherPDUOnTheEventSocketDeliversNothing) {
  ASSERT_GE(h->open(), 0);
  net::Socket source;
  for (const Bytes &d : wire::datagrams(wire::header(0x2b, 0, 1), 1))
    source.send_to_port(d, h->port.value);
  ASSERT_TRUE(net::FakeClock::readable(h->eventFd, 1000));
  quibAid aid("1.1.1");
  EXPECT_EQ(0, h->receive(nullptr, nullptr, &aid, nullptr));
  EXPECT_FALSE(aid.isSet);
  for (const Bytes &d : wire::datagrams(wire::int_value(4), 2)) source.send_to_port(d, h->port.value);
  ASSERT_TRUE(net::FakeClock::readable(h->eventFd, 1000));
  EXPECT_EQ(10, h->receive(nullptr, nullptr, &aid, nullptr));
}

}  // namespace
