// FakePortmapper: a portmapper on a loopback UDP port for tests, written
// from the GETPORT exchange: it answers every call for the program it was
// given with the port it was given (0 for any other program), in one of a
// few manners, from a thread of its own.  It records the calls it got.
#ifndef TESTS_PLATFORM_RPC_FAKE_PORTMAPPER_HPP
#define TESTS_PLATFORM_RPC_FAKE_PORTMAPPER_HPP

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace rpc_test {

enum class Manner {
  kAnswer,          // one right reply
  kSilent,          // never answers
  kOtherXidFirst,   // a reply with another xid, then the right one
  kGarbageFirst,    // a short datagram, then the right one
  kDenied,          // reply_stat 1
  kSecondCall,      // ignores the first call, answers the resend
};

inline void putWord(std::vector<unsigned char> &out, std::uint32_t w) {
  out.push_back(static_cast<unsigned char>(w >> 24));
  out.push_back(static_cast<unsigned char>(w >> 16));
  out.push_back(static_cast<unsigned char>(w >> 8));
  out.push_back(static_cast<unsigned char>(w));
}

inline std::uint32_t wordAt(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A GETPORT reply: accepted, an empty verifier, success, port.
inline std::vector<unsigned char> getPortReply(std::uint32_t xid, std::uint32_t port) {
  std::vector<unsigned char> r;
  for (std::uint32_t w : {xid, 1u, 0u, 0u, 0u, 0u, port}) putWord(r, w);
  return r;
}

class FakePortmapper {
public:
  FakePortmapper(std::uint32_t program, std::uint32_t port, Manner manner = Manner::kAnswer)
      : program_(program), port_(port), manner_(manner) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<struct sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<struct sockaddr *>(&a), &len);
    udpPort_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakePortmapper() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  unsigned short udpPort() const { return udpPort_; }
  // Every call datagram received, as bytes.
  std::vector<std::vector<unsigned char>> calls() {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }

private:
  void serve() {
    while (!stop_) {
      struct pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      unsigned char buf[512];
      struct sockaddr_in from = {};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<struct sockaddr *>(&from), &len);
      if (n < 56) continue;
      int count;
      {
        std::lock_guard<std::mutex> hold(lock_);
        calls_.emplace_back(buf, buf + n);
        count = static_cast<int>(calls_.size());
      }
      const std::uint32_t xid = wordAt(buf);
      const std::uint32_t port = wordAt(buf + 40) == program_ ? port_ : 0;
      auto reply = [&](const std::vector<unsigned char> &r) {
        sendto(fd_, r.data(), r.size(), 0, reinterpret_cast<struct sockaddr *>(&from), len);
      };
      switch (manner_) {
        case Manner::kSilent:
          break;
        case Manner::kOtherXidFirst:
          reply(getPortReply(xid + 1, 4444));
          reply(getPortReply(xid, port));
          break;
        case Manner::kGarbageFirst:
          reply(std::vector<unsigned char>{1, 2, 3});
          reply(getPortReply(xid, port));
          break;
        case Manner::kDenied: {
          std::vector<unsigned char> r;
          for (std::uint32_t w : {xid, 1u, 1u, 0u, 0u}) putWord(r, w);
          reply(r);
          break;
        }
        case Manner::kSecondCall:
          if (count >= 2) reply(getPortReply(xid, port));
          break;
        case Manner::kAnswer:
          reply(getPortReply(xid, port));
          break;
      }
    }
  }

  std::uint32_t program_, port_;
  Manner manner_;
  int fd_ = -1;
  unsigned short udpPort_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<std::vector<unsigned char>> calls_;
  std::thread thread_;
};

// A loopback UDP port with nothing bound to it (bound, read, closed).
inline unsigned short unusedUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  struct sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<struct sockaddr *>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<struct sockaddr *>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

}  // namespace rpc_test

#endif
