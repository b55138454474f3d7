// The socket side of a monitor connection: Client::Client,
// Client::AddServer, Client::DoClientIn, Client::ReadFromServer and
// Client::WriteToServer.
#include "glossel/fam/fam.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/rpc/rpc.hpp"

namespace {

constexpr std::size_t kInputSize = sizeof(static_cast<ServerEntry *>(nullptr)->input);

std::size_t unread(const ServerEntry *e) { return static_cast<std::size_t>(e->writePos - e->readPos); }

// A whole message is buffered: its length word and its text.  In 64 bits,
// so that a length word near 2^32 cannot wrap.
int wholeMessage(const ServerEntry *e) {
  const std::size_t have = unread(e);
  if (have < 4) return 0;
  unsigned int length = 0;
  getword(e->readPos, &length);
  return static_cast<std::uint64_t>(have) >= static_cast<std::uint64_t>(length) + 4 ? 1 : 0;
}

}  // namespace

Client::Client(void) : servers(nullptr) {}

int Client::AddServer(long address, int program, int version) {
  struct sockaddr_in to;
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(address));
  const unsigned short port = pmap_getport(&to, static_cast<unsigned long>(program),
                                           static_cast<unsigned long>(version), IPPROTO_TCP);
  if (port == 0) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -2;
  to.sin_port = htons(port);
  int rc;
  do {
    rc = connect(fd, reinterpret_cast<struct sockaddr *>(&to), sizeof to);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    close(fd);
    return -3;
  }
  ServerEntry *entry = new (std::nothrow) ServerEntry;
  if (entry == nullptr) {
    close(fd);
    return -2;
  }
  entry->fd = fd;
  entry->next = servers;
  entry->messageReady = 0;
  entry->inputFull = 0;
  entry->readPos = entry->input;
  entry->writePos = entry->input;
  entry->endOfStream = 0;
  servers = entry;
  return fd;
}

int Client::DoClientIn(ServerEntry *entry) {
  if (entry == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (entry->inputFull) return 0;
  if (entry->readPos != entry->input) {
    const std::size_t have = unread(entry);
    std::memmove(entry->input, entry->readPos, have);
    entry->readPos = entry->input;
    entry->writePos = entry->input + have;
  }
  const std::size_t room = kInputSize - static_cast<std::size_t>(entry->writePos - entry->input);
  ssize_t got;
  do {
    got = read(entry->fd, entry->writePos, room);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return -1;
  if (got == 0) {
    entry->endOfStream = 1;
    return 0;
  }
  entry->writePos += got;
  entry->inputFull = static_cast<std::size_t>(entry->writePos - entry->input) >= kInputSize ? 1 : 0;
  entry->messageReady = wholeMessage(entry);
  return 0;
}

int Client::ReadFromServer(int fd, char *buffer, int size) {
  ServerEntry *entry = servers;
  while (entry != nullptr && entry->fd != fd) entry = entry->next;
  if (entry == nullptr) {
    errno = ENOENT;
    return -1;
  }
  if (!entry->messageReady) DoClientIn(entry);
  const std::size_t have = unread(entry);
  unsigned int length = 0;
  if (have >= 4) getword(entry->readPos, &length);
  if (static_cast<std::uint64_t>(have) < static_cast<std::uint64_t>(length) + 4) {
    errno = ENOLINK;
    return -1;
  }
  std::size_t copy = length;
  if (size < 0) size = 0;
  if (copy > static_cast<std::size_t>(size)) copy = static_cast<std::size_t>(size);
  if (copy > 0) std::memcpy(buffer, entry->readPos + 4, copy);
  entry->readPos += static_cast<std::size_t>(length) + 4;
  entry->messageReady = wholeMessage(entry);
  entry->inputFull = 0;
  return static_cast<int>(length);
}

int Client::WriteToServer(int fd, const char *text, int length) {
  if (length < 0 || (text == nullptr && length > 0)) {
    errno = EINVAL;
    return -1;
  }
  char word[4];
  putword(word, static_cast<unsigned int>(length));
  // MSG_NOSIGNAL: a daemon that went away gives EPIPE here instead of
  // ending the application with SIGPIPE.
  if (send(fd, word, 4, MSG_NOSIGNAL) != 4) return -1;
  return static_cast<int>(send(fd, text, static_cast<std::size_t>(length), MSG_NOSIGNAL));
}
