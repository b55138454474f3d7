// One request-answer exchange with resends, against the fake object server
// and directory service on ports 5135 and 5136 (own network namespace).
#include <errno.h>

#include <gtest/gtest.h>

#include "net.hpp"
#include "vaskor/quibPDU.h"
#include "wire.hpp"

namespace {

using wire::Bytes;

class Exchange : public ::testing::Test {
protected:
  net::FakeClock clock;
  std::unique_ptr<net::Peer> server, directory;
  quibTransactionHandler th;
  int fd = -1;
  quibAddress local{"127.0.0.1"};
  long start = 0;

  void SetUp() override {
    REQUIRE_OWN_NETWORK();
    server.reset(new net::Peer(5135, &clock));
    directory.reset(new net::Peer(5136, &clock));
    ASSERT_TRUE(server->ok() && directory->ok());
    ASSERT_TRUE(directory->join("224.0.1.2"));
    fd = th.open();
    ASSERT_GE(fd, 0);
    start = clock.t;
  }

  std::vector<long> times(const net::Peer &p) {
    std::vector<long> out;
    for (const net::Got &g : p.got) out.push_back(g.time - start);
    return out;
  }

  // A datagram from a stranger to the handler's socket.
  void junk_to_handler(const Bytes &message) {
    sockaddr_in me;
    socklen_t len = sizeof me;
    getsockname(fd, reinterpret_cast<sockaddr *>(&me), &len);
    net::Socket stranger;
    for (const Bytes &d : wire::datagrams(message, 3)) stranger.send_to_port(d, ntohs(me.sin_port));
  }
};

TEST_F(Exchange, SilentServerResendsAt3And9AndFailsAt21) {
  quibOid o("1.2.3.4");
  quibRemovePDU request(o);
  quibRespPDU *answer = nullptr;
  errno = 0;
  EXPECT_EQ(10, OSrequest(&th, fd, &local, &request, &answer));
  EXPECT_EQ(ETIMEDOUT, errno);
  EXPECT_EQ(reinterpret_cast<quibRespPDU *>(&request), answer);
  EXPECT_EQ(21, clock.t - start);
  EXPECT_EQ((std::vector<long>{0, 3, 9}), times(*server));
  EXPECT_EQ(0u, th.pending.count);
}

TEST_F(Exchange, AnswerAfterSecondSendEndsAtOnceAndItsDuplicateIsDropped) {
  Bytes late;
  server->script = [&](const net::Got &g) -> std::vector<Bytes> {
    if (server->got.size() != 2) return {};
    late = wire::header(0x2b, 0, g.header.tid);
    return {late};
  };
  quibOid o("1.2.3.4");
  quibRemovePDU first(o);
  quibRespPDU *answer = nullptr;
  EXPECT_EQ(0, OSrequest(&th, fd, &local, &first, &answer));
  EXPECT_EQ(3, clock.t - start);
  ASSERT_NE(nullptr, answer);
  quibPDU *a = reinterpret_cast<quibPDU *>(answer);
  EXPECT_EQ(0x2b, a->tag);
  EXPECT_EQ(first.transactionId.value, a->transactionId.value);
  delete a;

  // The next exchange meets the duplicate first, then its own answer.
  server->script = [&](const net::Got &g) -> std::vector<Bytes> {
    return {late, wire::header(0x2b, 7, g.header.tid)};
  };
  quibRemovePDU second(o);
  answer = nullptr;
  EXPECT_EQ(0, OSrequest(&th, fd, &local, &second, &answer));
  a = reinterpret_cast<quibPDU *>(answer);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(second.transactionId.value, a->transactionId.value);
  EXPECT_EQ(7, a->status.value);
  EXPECT_EQ(first.transactionId.value + 1, second.transactionId.value);
  delete a;
}

TEST_F(Exchange, JunkEverySecondStillEndsAt21) {
  for (long s = 1; s < 40; ++s)
    clock.at(start + s, [this] { junk_to_handler(wire::header(0x2b, 0, 999)); });
  quibOid o("1.2.3.4");
  quibRemovePDU request(o);
  quibRespPDU *answer = nullptr;
  EXPECT_EQ(10, OSrequest(&th, fd, &local, &request, &answer));
  EXPECT_EQ(21, clock.t - start);
}

TEST_F(Exchange, AnswerOfTheWrongClassIsIgnored) {
  // A header-only Remove answer carrying the Get request's id.
  server->script = [&](const net::Got &g) -> std::vector<Bytes> {
    return {wire::header(0x2b, 0, g.header.tid)};
  };
  quibOid o("1.2.3.4");
  quibList attrs;
  quibGetPDU request(o, &attrs);
  quibRespPDU *answer = nullptr;
  EXPECT_EQ(10, OSrequest(&th, fd, &local, &request, &answer));
  EXPECT_EQ(reinterpret_cast<quibRespPDU *>(&request), answer);
  EXPECT_EQ(3u, server->got.size());
}

TEST_F(Exchange, AddressNotIPv4SendsNothing) {
  quibAddress unset;
  quibOid o("1.2.3.4");
  quibRemovePDU request(o);
  quibRespPDU *answer = nullptr;
  EXPECT_EQ(12, OSrequest(&th, fd, &unset, &request, &answer));
  EXPECT_EQ(12, DSrequest(&th, fd, &unset, &request, &answer, &local, 1));
  EXPECT_EQ(nullptr, answer);
  clock.pump();
  EXPECT_TRUE(server->got.empty() && directory->got.empty());
}

Bytes ds_answer(int status, uint32_t tid, const std::string &found) {
  return wire::cat({wire::header(0x2f, status, tid), wire::list({}), wire::list({}),
                    wire::list({wire::oid(found)})});
}

// The first found id of a directory answer.
std::string first_found(quibRespPDU *a) {
  quibDSsearchRespPDU *d = reinterpret_cast<quibDSsearchRespPDU *>(a);
  if (!d->firstList || !d->firstList->count) return "";
  char *s = static_cast<quibType *>(d->firstList->head.next->data)->getString();
  std::string out = s;
  free(s);
  return out;
}

TEST_F(Exchange, DirectoryServerGivenEndsAtTheFirstAnswer) {
  directory->script = [&](const net::Got &g) -> std::vector<Bytes> {
    return {ds_answer(0, g.header.tid, "1.1.1.1"), ds_answer(0, g.header.tid, "2.2.2.2")};
  };
  quibDSsearchPDU request;
  quibRespPDU *answer = nullptr;
  quibAddress responder;
  EXPECT_EQ(0, DSrequest(&th, fd, &local, &request, &answer, &responder, 0));
  EXPECT_EQ(0, clock.t - start);
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ("1.1.1.1", first_found(answer));
  EXPECT_TRUE(responder == "127.0.0.1");
  answer->clear();
  delete answer;
  request.clear();
}

TEST_F(Exchange, MulticastCollectionKeepsTheFirstUntilTheTimeOut) {
  directory->script = [&](const net::Got &g) -> std::vector<Bytes> {
    if (g.header.tid != 0) return {};
    return {ds_answer(0, g.header.tid, "1.1.1.1"), ds_answer(0, g.header.tid, "2.2.2.2")};
  };
  quibDSsearchPDU request;
  quibRespPDU *answer = nullptr;
  quibAddress responder;
  EXPECT_EQ(0, DSrequest(&th, fd, nullptr, &request, &answer, &responder, 0));
  EXPECT_EQ(21, clock.t - start);
  ASSERT_NE(nullptr, answer);
  EXPECT_NE(reinterpret_cast<quibRespPDU *>(&request), answer);
  EXPECT_EQ("1.1.1.1", first_found(answer));
  EXPECT_EQ(0u, th.pending.count);
  answer->clear();
  delete answer;
  ASSERT_FALSE(directory->got.empty());
  EXPECT_EQ(0x2e, directory->got[0].header.tag);
  request.clear();
}

TEST_F(Exchange, MulticastErrorAnswerEndsAtOnce) {
  directory->script = [&](const net::Got &g) -> std::vector<Bytes> {
    if (directory->got.size() != 1) return {};
    return {ds_answer(0, g.header.tid, "1.1.1.1"), ds_answer(0, g.header.tid, "2.2.2.2"),
            ds_answer(5, g.header.tid, "3.3.3.3")};
  };
  quibDSsearchPDU request;
  quibRespPDU *answer = nullptr;
  quibAddress responder;
  EXPECT_EQ(5, DSrequest(&th, fd, nullptr, &request, &answer, &responder, 0));
  EXPECT_EQ(0, clock.t - start);
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ("3.3.3.3", first_found(answer));
  answer->clear();
  delete answer;
  request.clear();
}

}  // namespace
