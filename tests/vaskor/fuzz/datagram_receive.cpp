// Fuzz target of the datagram reader: the input is a sequence of datagrams
// (each a sender byte, a 2-byte length and the bytes), sent from one of
// two loopback sockets to one message handler, which receives each (header
// checks, fragment reassembly, PDU decoding).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vaskor/quibPDU.h"

namespace {

int sender() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static int senders[2] = {sender(), sender()};
  quibMessageHandler h;
  if (h.open(0) < 0) return 0;
  sockaddr_in to;
  socklen_t len = sizeof to;
  getsockname(h.fd, reinterpret_cast<sockaddr *>(&to), &len);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  size_t at = 0;
  while (at + 3 <= size) {
    int from = senders[data[at] & 1];
    size_t n = (static_cast<size_t>(data[at + 1]) << 8) | data[at + 2];
    at += 3;
    if (n > size - at) n = size - at;
    if (sendto(from, data + at, n, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0) break;
    at += n;
    struct pollfd p = {h.fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    quibPDU *pdu = nullptr;
    h.recv(nullptr, &pdu);
    if (pdu) {
      char *text = pdu->getString();
      free(text);
      pdu->clear();
      delete pdu;
    }
  }
  h.tick();
  return 0;
}
