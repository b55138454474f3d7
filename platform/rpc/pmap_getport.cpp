// The portmapper query over UDP: pmap_getport (and the test hook
// platform_rpc::setPortmapperPort).
#include "platform/rpc/rpc.hpp"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {

std::atomic<unsigned short> g_portmapperPort{platform_rpc::kPortmapperPort};
std::atomic<std::uint32_t> g_xid{0};

constexpr int kResendMs = 250;
constexpr int kTotalMs = 1000;

long nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

std::uint32_t nextXid() {
  std::uint32_t x = g_xid.fetch_add(1);
  if (x == 0) {
    // First use: start from something that differs between processes.
    x = static_cast<std::uint32_t>(getpid()) * 2654435761u ^ static_cast<std::uint32_t>(nowMs());
    g_xid.store(x + 1);
  }
  return x;
}

}  // namespace

namespace platform_rpc {
void setPortmapperPort(unsigned short port) {
  g_portmapperPort.store(port == 0 ? kPortmapperPort : port);
}
}  // namespace platform_rpc

extern "C" unsigned short pmap_getport(struct sockaddr_in *address, unsigned long program,
                                       unsigned long version, unsigned int protocol) {
  if (address == nullptr) return 0;
  address->sin_port = htons(g_portmapperPort.load());
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  struct sockaddr_in to = *address;
  to.sin_family = AF_INET;
  if (connect(fd, reinterpret_cast<struct sockaddr *>(&to), sizeof to) != 0) {
    close(fd);
    return 0;
  }
  const std::uint32_t xid = nextXid();
  unsigned char call[platform_rpc::kGetPortCallSize];
  platform_rpc::encodeGetPortCall(xid, static_cast<std::uint32_t>(program),
                                  static_cast<std::uint32_t>(version), protocol, call);
  unsigned short port = 0;
  const long end = nowMs() + kTotalMs;
  long nextSend = 0;
  bool done = false;
  while (!done) {
    long now = nowMs();
    if (now >= end) break;
    if (now >= nextSend) {
      if (send(fd, call, sizeof call, MSG_NOSIGNAL) < 0 && errno == ECONNREFUSED) break;
      nextSend = now + kResendMs;
    }
    long wait = (nextSend < end ? nextSend : end) - now;
    struct pollfd p = {fd, POLLIN, 0};
    int n = poll(&p, 1, static_cast<int>(wait < 0 ? 0 : wait));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) continue;
    unsigned char reply[1024];
    ssize_t got = recv(fd, reply, sizeof reply, 0);
    if (got < 0) {
      if (errno == ECONNREFUSED) break;  // nothing listens there
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    switch (platform_rpc::decodeGetPortReply(reply, static_cast<std::size_t>(got), xid, &port)) {
      case platform_rpc::Reply::kPort:
        done = true;
        break;
      case platform_rpc::Reply::kNoPort:
        port = 0;
        done = true;
        break;
      case platform_rpc::Reply::kOtherXid:
      case platform_rpc::Reply::kMalformed:
        break;
    }
  }
  close(fd);
  return port;
}
