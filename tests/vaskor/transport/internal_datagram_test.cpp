// The datagram transport against a raw UDP peer: fragment sizes and
// pacing on the send side; reassembly, expiry and rejection of bad
// datagrams on the receive side; PDUs out of completed messages.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "net.hpp"
#include "vaskor/quibPDU.h"
#include "wire.hpp"

namespace {

using wire::Bytes;

// What a raw peer receives: every datagram waiting on its socket.
std::vector<Bytes> drain(const net::Socket &s) {
  std::vector<Bytes> out;
  while (net::FakeClock::readable(s.fd, 20)) {
    unsigned char buf[2048];
    ssize_t n = recv(s.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0) break;
    out.emplace_back(buf, buf + n);
  }
  return out;
}

unsigned get16(const Bytes &b, size_t at) { return (b[at] << 8) | b[at + 1]; }
uint32_t get32(const Bytes &b, size_t at) {
  return (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct SendCase {
  unsigned length;
  std::vector<unsigned> dataSizes;
};
void PrintTo(const SendCase &c, std::ostream *os) { *os << c.length << " bytes"; }

class DatagramSend : public ::testing::TestWithParam<SendCase> {};

TEST_P(DatagramSend, CutsIntoFragmentsOf1456) {
  net::FakeClock clock;
  net::Socket peer;
  int big = 1 << 20;
  setsockopt(peer.fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
  quibDatagramHandler h;
  ASSERT_GE(h.open(0), 0);
  std::vector<unsigned char> data(GetParam().length);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 1);
  sockaddr_in to = net::loopback(peer.port);
  std::vector<size_t> napsAfter;
  size_t seen = 0;
  std::vector<Bytes> got;
  clock.on_nap = [&] {
    for (auto &d : drain(peer)) got.push_back(d);
    napsAfter.push_back(got.size());
  };
  ASSERT_EQ(1, h.send(&to, data.data(), static_cast<unsigned>(data.size())));
  for (auto &d : drain(peer)) got.push_back(d);
  ASSERT_EQ(GetParam().dataSizes.size(), got.size());
  Bytes whole;
  for (size_t i = 0; i < got.size(); ++i) {
    const Bytes &d = got[i];
    ASSERT_EQ(16 + GetParam().dataSizes[i], d.size());
    EXPECT_EQ(1u, get16(d, 0));
    EXPECT_EQ(0u, get16(d, 2));  // the first message of the handler
    EXPECT_EQ(got.size(), get16(d, 4));
    EXPECT_EQ(i, get16(d, 6));
    EXPECT_EQ(GetParam().length, get32(d, 8));
    EXPECT_EQ(i * 1456, get32(d, 12));
    whole.insert(whole.end(), d.begin() + 16, d.end());
  }
  EXPECT_EQ(Bytes(data.begin(), data.end()), whole);
  // A pause after every 20th fragment that has a successor.
  std::vector<size_t> expected;
  for (size_t n = 20; n < got.size(); n += 20) expected.push_back(n);
  EXPECT_EQ(expected, napsAfter);
  (void)seen;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DatagramSend,
    ::testing::Values(SendCase{1, {1}}, SendCase{1456, {1456}}, SendCase{1457, {1456, 1}},
                      SendCase{0, {}},
                      SendCase{45 * 1456, std::vector<unsigned>(45, 1456)}));

TEST(DatagramSend, MessageNumbersCount) {
  net::Socket peer;
  quibDatagramHandler h;
  ASSERT_GE(h.open(0), 0);
  sockaddr_in to = net::loopback(peer.port);
  char byte = 'x';
  h.nextMessageNumber = 65535;
  ASSERT_EQ(1, h.send(&to, &byte, 1));
  ASSERT_EQ(1, h.send(&to, &byte, 1));
  auto got = drain(peer);
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(65535u, get16(got[0], 2));
  EXPECT_EQ(0u, get16(got[1], 2));
}

// A hand-made fragment: header fields as given, `data` bytes of payload.
Bytes fragment(unsigned version, unsigned number, unsigned count, unsigned index,
               uint32_t total, uint32_t offset, const Bytes &data) {
  Bytes d{static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version),
          static_cast<unsigned char>(number >> 8),  static_cast<unsigned char>(number),
          static_cast<unsigned char>(count >> 8),   static_cast<unsigned char>(count),
          static_cast<unsigned char>(index >> 8),   static_cast<unsigned char>(index),
          static_cast<unsigned char>(total >> 24),  static_cast<unsigned char>(total >> 16),
          static_cast<unsigned char>(total >> 8),   static_cast<unsigned char>(total),
          static_cast<unsigned char>(offset >> 24), static_cast<unsigned char>(offset >> 16),
          static_cast<unsigned char>(offset >> 8),  static_cast<unsigned char>(offset)};
  d.insert(d.end(), data.begin(), data.end());
  return d;
}

Bytes pattern(size_t n, unsigned seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 13 + seed);
  return b;
}

// The fragments of one message of `total` bytes.
std::vector<Bytes> fragments_of(const Bytes &message, unsigned number) {
  return wire::datagrams(message, static_cast<uint16_t>(number));
}

class Reassembly : public ::testing::Test {
protected:
  net::FakeClock clock;
  net::Socket peer;
  net::Socket other;
  quibDatagramHandler h;
  void SetUp() override { ASSERT_GE(h.open(0), 0); }
  void send(const Bytes &d, const net::Socket &from) {
    sockaddr_in to = net::loopback(0);
    socklen_t len = sizeof to;
    getsockname(h.fd, reinterpret_cast<sockaddr *>(&to), &len);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    from.send_to(d, to);
    ASSERT_TRUE(net::FakeClock::readable(h.fd, 1000));
  }
  // One receive: the message, or empty with errno kept in `err`.
  Bytes receive(int *err, sockaddr_in *from = nullptr) {
    void *out = reinterpret_cast<void *>(1);
    errno = 0;
    int n = h.recv(from, &out);
    *err = errno;
    if (n == 0) {
      EXPECT_EQ(nullptr, out);
      return {};
    }
    Bytes b(static_cast<unsigned char *>(out), static_cast<unsigned char *>(out) + n);
    free(out);
    return b;
  }
};

TEST_F(Reassembly, AnyOrderWithDuplicates) {
  Bytes message = pattern(4000, 3);
  auto f = fragments_of(message, 9);
  ASSERT_EQ(3u, f.size());
  int err;
  for (const Bytes *d : {&f[2], &f[0], &f[2], &f[0]}) {
    send(*d, peer);
    EXPECT_TRUE(receive(&err).empty());
    EXPECT_EQ(ENODATA, err);
  }
  send(f[1], peer);
  sockaddr_in from;
  EXPECT_EQ(message, receive(&err, &from));
  EXPECT_EQ(htons(peer.port), from.sin_port);
  EXPECT_EQ(0u, h.reassembly.count);
}

TEST_F(Reassembly, SendersWithOneMessageNumberStayApart) {
  Bytes a = pattern(2000, 1), b = pattern(2000, 2);
  auto fa = fragments_of(a, 5), fb = fragments_of(b, 5);
  int err;
  send(fa[0], peer);
  receive(&err);
  send(fb[1], other);
  receive(&err);
  EXPECT_EQ(2u, h.reassembly.count);
  send(fb[0], other);
  EXPECT_EQ(b, receive(&err));
  send(fa[1], peer);
  EXPECT_EQ(a, receive(&err));
}

TEST_F(Reassembly, EntryExpiresMoreThan60SecondsAfterItsFirstFragment) {
  Bytes m = pattern(1500, 4);
  auto f = fragments_of(m, 1);
  int err;
  long start = clock.t;
  send(f[0], peer);
  receive(&err);
  clock.t = start + 60;
  h.tick();
  EXPECT_EQ(1u, h.reassembly.count);
  clock.t = start + 61;
  h.tick();
  EXPECT_EQ(0u, h.reassembly.count);
  // A late fragment starts a new entry.
  send(f[1], peer);
  EXPECT_TRUE(receive(&err).empty());
  EXPECT_EQ(ENODATA, err);
  EXPECT_EQ(1u, h.reassembly.count);
}

struct BadCase {
  const char *name;
  Bytes datagram;
  int err;
};
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class BadDatagram : public Reassembly, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDatagram, IsConsumedAndLeavesEntriesAlone) {
  Bytes m = pattern(3000, 5);
  auto f = fragments_of(m, 7);
  int err;
  send(f[0], peer);
  receive(&err);
  send(GetParam().datagram, peer);
  EXPECT_TRUE(receive(&err).empty());
  EXPECT_EQ(GetParam().err, err);
  EXPECT_FALSE(net::FakeClock::readable(h.fd, 0)) << "the bad datagram stays queued";
  send(f[1], peer);
  receive(&err);
  send(f[2], peer);
  EXPECT_EQ(m, receive(&err));
}

const Bytes d100 = pattern(100, 9);
const Bytes d1456 = pattern(1456, 9);

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadDatagram,
    ::testing::Values(
        BadCase{"TenBytes", pattern(10, 1), EMSGSIZE},
        BadCase{"Version2", fragment(2, 1, 1, 0, 100, 0, d100), EPROTONOSUPPORT},
        BadCase{"NoData", fragment(1, 1, 1, 0, 100, 0, {}), EMSGSIZE},
        BadCase{"HugeTotal", fragment(1, 1, 0xffff, 0, 0xffffffffu, 0, d1456), EMSGSIZE},
        BadCase{"TotalZero", fragment(1, 1, 1, 0, 0, 0, d100), EBADMSG},
        BadCase{"ShortSingle", fragment(1, 1, 1, 0, 200, 0, d100), EBADMSG},
        BadCase{"LongSingle", fragment(1, 1, 1, 0, 50, 0, d100), EBADMSG},
        BadCase{"CountZero", fragment(1, 1, 0, 0, 100, 0, d100), EBADMSG},
        BadCase{"CountTooLow", fragment(1, 1, 1, 0, 3000, 0, d1456), EBADMSG},
        BadCase{"IndexNotBelowCount", fragment(1, 1, 2, 2, 2000, 2912, d100), EBADMSG},
        BadCase{"OffsetNotIndexTimes1456", fragment(1, 1, 2, 1, 2000, 1400, d100), EBADMSG},
        BadCase{"OffsetPastTotal", fragment(1, 1, 2, 1, 1500, 2912, d100), EBADMSG},
        BadCase{"TotalDiffersFromEntry", fragment(1, 7, 3, 1, 3001, 1456, d1456), EBADMSG},
        BadCase{"LastFragmentTooLong", fragment(1, 7, 3, 2, 3000, 2912, d100), EBADMSG}),
    [](const ::testing::TestParamInfo<BadCase> &i) { return std::string(i.param.name); });

TEST_F(Reassembly, KeepsAtMost64MessagesDroppingTheOldest) {
  int err;
  for (unsigned n = 0; n < 65; ++n) {
    send(fragment(1, n, 2, 0, 1500, 0, d1456), peer);
    receive(&err);
  }
  EXPECT_EQ(64u, h.reassembly.count);
  // Message 1 is still there.
  send(fragment(1, 1, 2, 1, 1500, 1456, pattern(44, 1)), peer);
  EXPECT_EQ(1500u, receive(&err).size());
  // Message 0 was dropped: its second fragment starts a new entry.
  send(fragment(1, 0, 2, 1, 1500, 1456, pattern(44, 1)), peer);
  EXPECT_TRUE(receive(&err).empty());
  EXPECT_EQ(ENODATA, err);
}

TEST(DatagramClose, ClosesOnce) {
  quibDatagramHandler h;
  ASSERT_GE(h.open(0), 0);
  EXPECT_EQ(1, h.close());
  EXPECT_EQ(-1, h.fd);
  EXPECT_EQ(0, h.close());
}

struct MessageCase {
  const char *name;
  Bytes message;
  int result;
  int tag;  // of the PDU handed out, -1: none
};
void PrintTo(const MessageCase &c, std::ostream *os) { *os << c.name; }

class MessageRecv : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageRecv, HandsOutOnlyPDUs) {
  net::Socket peer;
  quibMessageHandler h;
  ASSERT_GE(h.open(0), 0);
  sockaddr_in to;
  socklen_t len = sizeof to;
  getsockname(h.fd, reinterpret_cast<sockaddr *>(&to), &len);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (const Bytes &d : wire::datagrams(GetParam().message, 1)) peer.send_to(d, to);
  ASSERT_TRUE(net::FakeClock::readable(h.fd, 1000));
  quibPDU *pdu = nullptr;
  EXPECT_EQ(GetParam().result, h.recv(nullptr, &pdu));
  if (GetParam().tag < 0) {
    EXPECT_EQ(nullptr, pdu);
  } else {
    ASSERT_NE(nullptr, pdu);
    EXPECT_EQ(GetParam().tag, pdu->tag);
    EXPECT_EQ(42u, pdu->transactionId.value);
    pdu->clear();
    delete pdu;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageRecv,
    ::testing::Values(
        MessageCase{"SetResponse", wire::cat({wire::header(0x28, -1, 42), wire::list({wire::error(1, 2)})}), 0, 0x28},
        MessageCase{"LoneInteger", wire::int_value(5), 11, -1},
        MessageCase{"List", wire::list({wire::int_value(5)}), 11, -1},
        MessageCase{"PlainHeaderTag", wire::header(0x1b, 0, 42), 11, -1},
        MessageCase{"Truncated", wire::Bytes{0x28, 0x03, 0x00, 0x43}, 11, -1}),
    [](const ::testing::TestParamInfo<MessageCase> &i) { return std::string(i.param.name); });

TEST(MessageSend, GrowsTheEncodeBuffer) {
  net::Socket peer;
  quibMessageHandler h;
  ASSERT_GE(h.open(0), 0);
  quibList *attrs = new quibList();
  std::string text(3000, 'q');
  quibAid a("1.2.3");
  quibString value(text.c_str());
  attrs->append(static_cast<quibType *>(new quibAttribute(&a, &value)));
  quibOid o("1.2.3.4");
  quibSetPDU pdu(o, attrs);
  sockaddr_in to = net::loopback(peer.port);
  EXPECT_EQ(0, h.send(&to, &pdu));
  EXPECT_EQ(4096u, h.encodeBufferSize);
  auto got = drain(peer);
  ASSERT_EQ(3u, got.size());
  pdu.clear();
}

}  // namespace
