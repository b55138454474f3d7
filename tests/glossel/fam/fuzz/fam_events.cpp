// Fuzz target: the monitor client's event reader.  The input is what a
// daemon sends on the stream; it is written into one end of a socket pair
// whose other end a client entry reads, and FAMNextEvent runs until it
// has nothing more to give.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "glossel/fam/fam.h"
#include "glossel/fam/request_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 60000) return 0;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return 0;
  int bufSize = 1 << 17;
  setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &bufSize, sizeof bufSize);
  glossel_fam::setUpRequestTable();
  static int userData;
  glossel_fam::storeRequest(1, &userData);
  glossel_fam::storeRequest(2, &userData);
  if (size > 0 && write(sv[0], data, size) != static_cast<ssize_t>(size)) {
    close(sv[0]);
    close(sv[1]);
    return 0;
  }
  close(sv[0]);  // end of stream after the input

  ServerEntry *entry = new ServerEntry;
  entry->fd = sv[1];
  entry->next = nullptr;
  entry->messageReady = entry->inputFull = entry->endOfStream = 0;
  entry->readPos = entry->writePos = entry->input;
  Client *client = new Client;
  client->servers = entry;
  FAMConnection fc = {sv[1], client};
  FAMNotification e;
  std::memset(&e, 0, sizeof e);
  for (int i = 0; i < 10000; ++i) {
    const int r = FAMNextEvent(&fc, &e);
    if (r < 0) break;
    if (r == 0 && entry->inputFull) break;  // too long to become whole
    if (std::memchr(e.name, '\0', sizeof e.name) == nullptr) __builtin_trap();
  }
  FAMClose(&fc);  // closes sv[1], frees the entry and the client
  glossel_fam::discardRequestTable();
  return 0;
}
