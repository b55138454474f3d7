// quibDatagramHandler and quibDatagramReassemblyEntry: messages cut into
// fragments of 1456 bytes behind a 16-byte header, and reassembled.
#include <arpa/inet.h>
#include <errno.h>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/clock/clock.hpp"
#include "vaskor/quibPDU.h"
#include "vaskor/transport.hpp"

using namespace vaskor_transport;

namespace {

void put16(unsigned char *p, unsigned v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}
void put32(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}
unsigned get16(const unsigned char *p) { return (unsigned(p[0]) << 8) | p[1]; }
uint32_t get32(const unsigned char *p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

quibDatagramHeader parse(const unsigned char *p) {
  quibDatagramHeader h;
  h.version = static_cast<uint16_t>(get16(p));
  h.messageNumber = static_cast<uint16_t>(get16(p + 2));
  h.fragmentCount = static_cast<uint16_t>(get16(p + 4));
  h.fragmentIndex = static_cast<uint16_t>(get16(p + 6));
  h.totalLength = get32(p + 8);
  h.fragmentOffset = get32(p + 12);
  return h;
}

// Reads the waiting datagram and forgets it; errno becomes `err`.
int drop(int fd, int err) {
  char byte;
  ::recv(fd, &byte, sizeof byte, 0);
  errno = err;
  return 0;
}

// The fragment agrees with its own header: count, index, offset and data
// length all follow from the total.
bool consistent(const quibDatagramHeader &h, unsigned dataLength) {
  if (h.totalLength == 0) return false;
  uint32_t count = (h.totalLength + kFragmentData - 1) / kFragmentData;
  if (h.fragmentCount != count || h.fragmentIndex >= count) return false;
  if (h.fragmentOffset != uint32_t(h.fragmentIndex) * kFragmentData) return false;
  uint32_t left = h.totalLength - h.fragmentOffset;
  return dataLength == (left < kFragmentData ? left : kFragmentData);
}

void release(quibDatagramReassemblyEntry *e) {
  free(e->buffer);
  delete e;
}

}  // namespace

quibDatagramReassemblyEntry::quibDatagramReassemblyEntry(unsigned short count,
                                                         unsigned short number,
                                                         struct sockaddr_in *src, char *buf,
                                                         unsigned int total, long when)
    : fragmentCount(count),
      messageNumber(number),
      totalLength(total),
      deadline(when),
      received(static_cast<unsigned char *>(calloc(count ? count : 1, 1))),
      buffer(buf) {
  if (src)
    memcpy(&source, src, sizeof source);
  else
    memset(&source, 0, sizeof source);
}

quibDatagramReassemblyEntry::~quibDatagramReassemblyEntry() { free(received); }

quibDatagramHandler::quibDatagramHandler() : fd(-1), nextMessageNumber(0) {}

quibDatagramHandler::~quibDatagramHandler() {
  close();
  for (listPointer *n = reassembly.head.next; n != &reassembly.head; n = n->next)
    release(static_cast<quibDatagramReassemblyEntry *>(n->data));
  reassembly.clear(0);
}

int quibDatagramHandler::open(unsigned short port) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return -1;
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(s, reinterpret_cast<struct sockaddr *>(&a), sizeof a) < 0) {
    int e = errno;
    ::close(s);
    errno = e;
    return -1;
  }
  int size = 65536;
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  fd = s;
  return s;
}

int quibDatagramHandler::close() {
  if (fd < 0) return 0;
  int s = fd;
  fd = -1;
  return ::close(s) == 0 ? 1 : 0;
}

int quibDatagramHandler::send(const struct sockaddr_in *to, void *data, unsigned int length) {
  if (length == 0) return 1;
  unsigned count = length / kFragmentData + (length % kFragmentData ? 1 : 0);
  unsigned short number = nextMessageNumber++;
  const char *bytes = static_cast<const char *>(data);
  for (unsigned i = 0; i < count; ++i) {
    unsigned offset = i * kFragmentData;
    unsigned left = length - offset;
    unsigned n = left < kFragmentData ? left : kFragmentData;
    unsigned char header[kHeaderSize];
    put16(header, 1);
    put16(header + 2, number);
    put16(header + 4, count);
    put16(header + 6, i);
    put32(header + 8, length);
    put32(header + 12, offset);
    struct iovec iov[2];
    iov[0].iov_base = header;
    iov[0].iov_len = kHeaderSize;
    iov[1].iov_base = const_cast<char *>(bytes + offset);
    iov[1].iov_len = n;
    struct msghdr m;
    memset(&m, 0, sizeof m);
    m.msg_name = const_cast<struct sockaddr_in *>(to);
    m.msg_namelen = to ? sizeof *to : 0;
    m.msg_iov = iov;
    m.msg_iovlen = 2;
    for (;;) {
      if (sendmsg(fd, &m, 0) >= 0) break;
      if (errno != ENOBUFS) return 0;
      platform_clock::nap(10);
    }
    if ((i + 1) % 20 == 0 && i + 1 < count) platform_clock::nap(10);
  }
  return 1;
}

int quibDatagramHandler::recv(struct sockaddr_in *from, void **out) {
  if (out) *out = nullptr;
  struct sockaddr_in local;
  struct sockaddr_in *src = from ? from : &local;
  memset(src, 0, sizeof *src);
  unsigned char raw[kHeaderSize];
  struct iovec iov[2];
  iov[0].iov_base = raw;
  iov[0].iov_len = kHeaderSize;
  struct msghdr m;
  memset(&m, 0, sizeof m);
  m.msg_name = src;
  m.msg_namelen = sizeof *src;
  m.msg_iov = iov;
  m.msg_iovlen = 1;
  // MSG_TRUNC: the whole datagram's length, so the data length is known
  // before anything is allocated.
  ssize_t whole = recvmsg(fd, &m, MSG_PEEK | MSG_TRUNC);
  if (whole < 0) return 0;
  if (static_cast<size_t>(whole) < kHeaderSize) return drop(fd, EMSGSIZE);
  quibDatagramHeader h = parse(raw);
  if (h.version != 1) return drop(fd, EPROTONOSUPPORT);
  if (h.totalLength > kMaxMessage) return drop(fd, EMSGSIZE);
  unsigned dataLength = static_cast<unsigned>(whole) - kHeaderSize;
  if (dataLength == 0) return drop(fd, EMSGSIZE);
  if (!consistent(h, dataLength)) return drop(fd, EBADMSG);

  char *target;
  quibDatagramReassemblyEntry *entry = nullptr;
  if (h.fragmentCount == 1) {
    target = static_cast<char *>(malloc(h.totalLength));
    if (!target) return drop(fd, ENOMEM);
  } else {
    for (listPointer *n = reassembly.head.next; n != &reassembly.head; n = n->next) {
      quibDatagramReassemblyEntry *e = static_cast<quibDatagramReassemblyEntry *>(n->data);
      if (e->messageNumber == h.messageNumber && memcmp(&e->source, src, sizeof *src) == 0) {
        entry = e;
        break;
      }
    }
    if (entry && entry->totalLength != h.totalLength) return drop(fd, EBADMSG);
    if (!entry) {
      char *buf = static_cast<char *>(malloc(h.totalLength));
      if (!buf) return drop(fd, ENOMEM);
      entry = new (std::nothrow) quibDatagramReassemblyEntry(
          h.fragmentCount, h.messageNumber, src, buf, h.totalLength,
          platform_clock::now() + kReassemblySeconds);
      if (!entry || !entry->received) {
        delete entry;
        free(buf);
        return drop(fd, ENOMEM);
      }
      // Room for the new message: the oldest entry goes first.
      while (reassembly.count >= kMaxEntries) {
        listPointer *last = reassembly.head.prev;
        quibDatagramReassemblyEntry *old = static_cast<quibDatagramReassemblyEntry *>(last->data);
        reassembly.remove(reassembly.count - 1);
        release(old);
      }
      reassembly.insert(0, entry);
      if (!reassembly.count || reassembly.head.next->data != entry) {
        release(entry);
        return drop(fd, ENOMEM);
      }
    }
    target = entry->buffer;
  }

  iov[1].iov_base = target + h.fragmentOffset;
  iov[1].iov_len = h.totalLength - h.fragmentOffset;
  memset(&m, 0, sizeof m);
  m.msg_name = src;
  m.msg_namelen = sizeof *src;
  m.msg_iov = iov;
  m.msg_iovlen = 2;
  ssize_t got = recvmsg(fd, &m, 0);
  if (got <= static_cast<ssize_t>(kHeaderSize)) {
    if (got >= 0) errno = EMSGSIZE;
    if (!entry) free(target);
    return 0;
  }
  // The datagram read must be the one looked at.
  quibDatagramHeader again = parse(raw);
  if (memcmp(&again, &h, sizeof h) != 0 ||
      static_cast<unsigned>(got) - kHeaderSize != dataLength) {
    if (!entry) free(target);
    errno = EBADMSG;
    return 0;
  }
  if (!entry) {
    if (out) *out = target; else free(target);
    return static_cast<int>(h.totalLength);
  }
  entry->received[h.fragmentIndex] = 1;
  bool complete = true;
  for (unsigned i = 0; i < entry->fragmentCount; ++i)
    if (!entry->received[i]) {
      complete = false;
      break;
    }
  if (!complete) {
    tick();
    errno = ENODATA;
    return 0;
  }
  reassembly.remove(static_cast<void *>(entry));
  char *message = entry->buffer;
  unsigned total = entry->totalLength;
  delete entry;
  tick();
  if (out) *out = message; else free(message);
  return static_cast<int>(total);
}

void quibDatagramHandler::tick() {
  long now = platform_clock::now();
  listPointer *n = reassembly.head.next;
  while (n != &reassembly.head) {
    listPointer *next = n->next;
    quibDatagramReassemblyEntry *e = static_cast<quibDatagramReassemblyEntry *>(n->data);
    if (e->deadline < now) {
      reassembly.remove(static_cast<void *>(e));
      release(e);
    }
    n = next;
  }
}
