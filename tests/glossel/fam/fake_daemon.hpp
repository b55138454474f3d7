// FakeDaemon: the monitor daemon's end of the stream for tests, on a
// loopback TCP port: it accepts the client's connection, reads what the
// client sent and writes events, framed as the protocol frames them (a
// big-endian length word, then the text).
#ifndef TESTS_GLOSSEL_FAM_FAKE_DAEMON_HPP
#define TESTS_GLOSSEL_FAM_FAKE_DAEMON_HPP

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace fam_test {

// One framed message: the length word of text, then text (which carries
// its own NULs).
inline std::string frame(const std::string &text) {
  const unsigned int n = static_cast<unsigned int>(text.size());
  std::string out;
  out += static_cast<char>(n >> 24 & 0xFF);
  out += static_cast<char>(n >> 16 & 0xFF);
  out += static_cast<char>(n >> 8 & 0xFF);
  out += static_cast<char>(n & 0xFF);
  return out + text;
}

// A one-string request or event as sent: its text with the NUL.
inline std::string one(const std::string &s) { return frame(s + std::string(1, '\0')); }
// A two-string request.
inline std::string two(const std::string &a, const std::string &b) {
  return frame(a + std::string(1, '\0') + b + std::string(1, '\0'));
}

class FakeDaemon {
public:
  FakeDaemon() {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<struct sockaddr *>(&a), sizeof a);
    listen(listen_, 8);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<struct sockaddr *>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~FakeDaemon() {
    closePeer();
    close(listen_);
  }
  unsigned short port() const { return port_; }

  // Accepts the next connection (waiting up to 5 s); false when none came.
  bool accept() {
    struct pollfd p = {listen_, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    closePeer();
    peer_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    return peer_ >= 0;
  }
  // Whether a connection is waiting to be accepted.
  bool connectionWaiting() {
    struct pollfd p = {listen_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }
  // Everything the client sent until it paused for quietMs.
  std::string received(int quietMs = 100) {
    std::string got;
    for (;;) {
      struct pollfd p = {peer_, POLLIN, 0};
      if (poll(&p, 1, quietMs) <= 0) break;
      char buf[8192];
      ssize_t n = read(peer_, buf, sizeof buf);
      if (n <= 0) {
        eof_ = n == 0;
        break;
      }
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Everything until the client closes (at most 5 s).
  std::string receivedToEnd() {
    std::string got;
    for (int i = 0; i < 50 && !eof_; ++i) got += received(100);
    return got;
  }
  bool sawEndOfStream() const { return eof_; }
  void send(const std::string &bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      ssize_t n = write(peer_, bytes.data() + at, bytes.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
  }
  void closePeer() {
    if (peer_ >= 0) close(peer_);
    peer_ = -1;
    eof_ = false;
  }

private:
  int listen_ = -1;
  int peer_ = -1;
  unsigned short port_ = 0;
  bool eof_ = false;
};

}  // namespace fam_test

#endif
