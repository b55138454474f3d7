// pmap_getport against a fake portmapper on loopback: the call on the
// wire, the reply manners, and the bounded wait; the reply decoder on
// byte strings.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <time.h>

#include <gtest/gtest.h>

#include "platform/rpc/rpc.hpp"
#include "tests/platform/rpc/fake_portmapper.hpp"

namespace {

using rpc_test::FakePortmapper;
using rpc_test::Manner;

constexpr std::uint32_t kProgram = 391002;

double seconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

unsigned short ask(unsigned long program = kProgram) {
  struct sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return pmap_getport(&a, program, 1, IPPROTO_TCP);
}

class PmapGetport : public ::testing::Test {
protected:
  void TearDown() override { platform_rpc::setPortmapperPort(0); }
};

TEST_F(PmapGetport, SendsGetPortAndReadsThePort) {
  FakePortmapper pm(kProgram, 5678);
  platform_rpc::setPortmapperPort(pm.udpPort());
  EXPECT_EQ(ask(), 5678);
  const auto calls = pm.calls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 56u);
  const unsigned char *c = calls[0].data();
  const std::uint32_t expect[13] = {0, 2, 100000, 2, 3, 0, 0, 0, 0, kProgram, 1, IPPROTO_TCP, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(rpc_test::wordAt(c + 4 + 4 * i), expect[i]) << "word " << i + 1;
}

TEST_F(PmapGetport, UnknownProgramGivesZero) {
  FakePortmapper pm(kProgram, 5678);
  platform_rpc::setPortmapperPort(pm.udpPort());
  EXPECT_EQ(ask(12345), 0);
}

struct MannerCase {
  const char *name;
  Manner manner;
  unsigned short expect;
};

class PmapManners : public PmapGetport, public ::testing::WithParamInterface<MannerCase> {};

TEST_P(PmapManners, Answer) {
  FakePortmapper pm(kProgram, 6001, GetParam().manner);
  platform_rpc::setPortmapperPort(pm.udpPort());
  const double start = seconds();
  EXPECT_EQ(ask(), GetParam().expect);
  EXPECT_LT(seconds() - start, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Manners, PmapManners,
                         ::testing::Values(MannerCase{"OtherXidIgnored", Manner::kOtherXidFirst, 6001},
                                           MannerCase{"GarbageIgnored", Manner::kGarbageFirst, 6001},
                                           MannerCase{"Denied", Manner::kDenied, 0},
                                           MannerCase{"AnsweredOnResend", Manner::kSecondCall, 6001}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PmapGetport, SilentPortmapperGivesUpAfterAboutASecond) {
  FakePortmapper pm(kProgram, 6001, Manner::kSilent);
  platform_rpc::setPortmapperPort(pm.udpPort());
  const double start = seconds();
  EXPECT_EQ(ask(), 0);
  const double took = seconds() - start;
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 5.0);  // wide: the machine is loaded
  EXPECT_GE(pm.calls().size(), 2u);  // sent again while waiting
}

TEST_F(PmapGetport, NothingListeningGivesZeroWithinASecond) {
  platform_rpc::setPortmapperPort(rpc_test::unusedUdpPort());
  const double start = seconds();
  EXPECT_EQ(ask(), 0);
  EXPECT_LT(seconds() - start, 2.5);
}

TEST(GetPortReply, Decoding) {
  using platform_rpc::Reply;
  unsigned short port = 0;
  auto r = rpc_test::getPortReply(7, 80);
  EXPECT_EQ(platform_rpc::decodeGetPortReply(r.data(), r.size(), 7, &port), Reply::kPort);
  EXPECT_EQ(port, 80);
  EXPECT_EQ(platform_rpc::decodeGetPortReply(r.data(), r.size(), 8, &port), Reply::kOtherXid);
  for (std::size_t n = 0; n < r.size(); ++n)
    EXPECT_EQ(platform_rpc::decodeGetPortReply(r.data(), n, 7, &port), Reply::kMalformed) << n;
  r = rpc_test::getPortReply(7, 70000);
  EXPECT_EQ(platform_rpc::decodeGetPortReply(r.data(), r.size(), 7, &port), Reply::kNoPort);
  r = rpc_test::getPortReply(7, 0);
  EXPECT_EQ(platform_rpc::decodeGetPortReply(r.data(), r.size(), 7, &port), Reply::kNoPort);
  // A verifier body: 5 bytes padded to 8, then the result.
  std::vector<unsigned char> v;
  for (std::uint32_t w : {7u, 1u, 0u, 1u, 5u, 0u, 0u, 0u, 99u}) rpc_test::putWord(v, w);
  EXPECT_EQ(platform_rpc::decodeGetPortReply(v.data(), v.size(), 7, &port), Reply::kPort);
  EXPECT_EQ(port, 99);
  // A verifier length beyond what an RPC verifier may be.
  std::vector<unsigned char> big;
  for (std::uint32_t w : {7u, 1u, 0u, 1u, 0xFFFFFFFCu, 0u, 99u}) rpc_test::putWord(big, w);
  EXPECT_EQ(platform_rpc::decodeGetPortReply(big.data(), big.size(), 7, &port), Reply::kMalformed);
  // A call (message type 0) is no reply.
  std::vector<unsigned char> call(56);
  platform_rpc::encodeGetPortCall(7, kProgram, 1, IPPROTO_TCP, call.data());
  EXPECT_EQ(platform_rpc::decodeGetPortReply(call.data(), call.size(), 7, &port), Reply::kMalformed);
}

}  // namespace
