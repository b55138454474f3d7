// Test fixtures of the transport: a fake clock that runs the client's
// waits in virtual seconds, raw UDP peers, and the fake object server and
// directory service that answer as scripted.
#ifndef TESTS_VASKOR_TRANSPORT_NET_HPP
#define TESTS_VASKOR_TRANSPORT_NET_HPP

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/clock.hpp"
#include "wire.hpp"

namespace net {

// Virtual time: waits return at once.  A wait first lets the peers take
// what has arrived (they answer at the current virtual time); when the
// client's descriptor is then readable the wait ends without time passing,
// otherwise time moves on to the next scheduled event or the wait's end.
struct FakeClock {
  static FakeClock *&active() {
    static FakeClock *c = nullptr;
    return c;
  }
  long t = 1000000;
  std::vector<std::function<void()>> pumps;
  std::multimap<long, std::function<void()>> events;
  std::vector<long> naps;  // time of each nap, in ticks asked

  platform_clock::Clock table{
      [] { return active()->t; },
      [](int fd, long s) { return active()->wait(fd, s); },
      [](long ticks) {
        active()->naps.push_back(ticks);
        if (active()->on_nap) active()->on_nap();
        return 0;
      }};
  std::function<void()> on_nap;

  FakeClock() {
    active() = this;
    platform_clock::set_clock(&table);
  }
  ~FakeClock() {
    platform_clock::set_clock(nullptr);
    active() = nullptr;
  }

  void at(long when, std::function<void()> f) { events.emplace(when, std::move(f)); }

  void pump() {
    for (auto &p : pumps) p();
  }

  static bool readable(int fd, int ms) {
    struct pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
  }

  int wait(int fd, long seconds) {
    if (seconds < 0) seconds = 0;
    long end = t + seconds;
    for (;;) {
      pump();
      if (readable(fd, 20)) return 1;
      auto e = events.begin();
      if (e != events.end() && e->first <= end) {
        if (e->first > t) t = e->first;
        auto f = e->second;
        events.erase(e);
        f();
        continue;
      }
      t = end;
      return 0;
    }
  }
};

inline sockaddr_in loopback(unsigned short port) {
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A UDP socket on 127.0.0.1 (port 0: ephemeral) or on every address.
struct Socket {
  int fd = -1;
  unsigned short port = 0;
  explicit Socket(unsigned short p = 0, bool any = false) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback(p);
    if (any) a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
      ::close(fd);
      fd = -1;
      return;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
  void send_to(const wire::Bytes &d, const sockaddr_in &to) const {
    sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  }
  void send_to_port(const wire::Bytes &d, unsigned short p) const { send_to(d, loopback(p)); }
};

// One datagram a peer got.
struct Got {
  long time;
  sockaddr_in from;
  wire::Bytes datagram;
  wire::Bytes message;  // the data of a single-fragment message
  wire::Header header;
  int ttl = -1;
  in_addr to{};  // the address the datagram was sent to
};

// A fake server on a fixed port of every address.  `script` answers each
// request with the messages to send back (empty: silence).
struct Peer {
  Socket sock;
  FakeClock *clock;
  std::vector<Got> got;
  uint16_t number = 0;
  std::function<std::vector<wire::Bytes>(const Got &)> script;

  Peer(unsigned short port, FakeClock *c) : sock(port, true), clock(c) {
    int one = 1;
    setsockopt(sock.fd, IPPROTO_IP, IP_RECVTTL, &one, sizeof one);
    setsockopt(sock.fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
    if (clock) clock->pumps.push_back([this] { pump(); });
  }
  bool ok() const { return sock.fd >= 0; }

  bool join(const char *group) {
    ip_mreq m;
    inet_pton(AF_INET, group, &m.imr_multiaddr);
    m.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    return setsockopt(sock.fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
  }

  void reply(const wire::Bytes &message, const sockaddr_in &to) {
    for (const wire::Bytes &d : wire::datagrams(message, number++)) sock.send_to(d, to);
  }

  void pump() {
    while (FakeClock::readable(sock.fd, 2)) {
      Got g;
      g.time = clock ? clock->t : 0;
      unsigned char buf[65536];
      char control[256];
      iovec iov{buf, sizeof buf};
      msghdr m;
      memset(&m, 0, sizeof m);
      m.msg_name = &g.from;
      m.msg_namelen = sizeof g.from;
      m.msg_iov = &iov;
      m.msg_iovlen = 1;
      m.msg_control = control;
      m.msg_controllen = sizeof control;
      ssize_t n = recvmsg(sock.fd, &m, MSG_DONTWAIT);
      if (n < 0) break;
      for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) {
          int ttl;
          memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
          g.ttl = ttl;
        } else if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
          in_pktinfo info;
          memcpy(&info, CMSG_DATA(c), sizeof info);
          g.to = info.ipi_addr;
        }
      g.datagram.assign(buf, buf + n);
      if (n > 16) g.message.assign(buf + 16, buf + n);
      g.header = wire::parse_header(g.message);
      got.push_back(g);
      if (script)
        for (const wire::Bytes &r : script(got.back())) reply(r, g.from);
    }
  }

  // Requests of one tag.
  std::vector<Got> of(unsigned char tag) const {
    std::vector<Got> out;
    for (const Got &g : got)
      if (g.header.tag == tag) out.push_back(g);
    return out;
  }
};

// Tests with fixed ports and multicast run in a network namespace of their
// own (the CTest wrapper sets VASKOR_TEST_NETNS); elsewhere they skip.
inline bool in_own_network() { return getenv("VASKOR_TEST_NETNS") != nullptr; }

#define REQUIRE_OWN_NETWORK()                                                           \
  do {                                                                                  \
    if (!net::in_own_network())                                                         \
      GTEST_SKIP() << "needs its own network namespace (run through ctest as root)"; \
  } while (0)

}  // namespace net

#endif
