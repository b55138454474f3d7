// Opening, reading and closing a monitor connection: FAMOpen, FAMOpen2,
// FAMClose, FAMPending, FAMNextEvent, FAMDebugLevel.
#include "glossel/fam/fam.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "glossel/fam/connection_state.hpp"
#include "glossel/fam/request_table.hpp"
#include "glossel/fam/wire_codec.hpp"

namespace {
constexpr long kLocalHost = 0x7F000001L;  // 127.0.0.1
constexpr int kMonitorProgram = 391002;
constexpr int kMonitorVersion = 1;
constexpr int kEventBuffer = 1024;
}  // namespace

namespace glossel_fam {

bool connectionOpen(const FAMConnection *connection) {
  return connection != nullptr && connection->client != nullptr && connection->fd >= 0;
}

void sendMessage(FAMConnection *connection, const Message &message) {
  if (!connectionOpen(connection) || message.empty()) return;
  connection->client->WriteToServer(connection->fd, message.data(), static_cast<int>(message.size()));
}

}  // namespace glossel_fam

extern "C" int FAMOpen2(FAMConnection *connection, const char *appName) {
  if (connection == nullptr) {
    errno = EINVAL;
    return -1;
  }
  glossel_fam::setUpRequestTable();
  Client *client = new (std::nothrow) Client;
  connection->client = client;
  if (client == nullptr) {
    connection->fd = -2;
    return -1;
  }
  connection->fd = client->AddServer(kLocalHost, kMonitorProgram, kMonitorVersion);
  if (connection->fd < 0) return -1;
  if (appName != nullptr)
    glossel_fam::sendMessage(connection, glossel_fam::nameRequest(static_cast<int>(getuid()),
                                                                  static_cast<int>(getgid()), appName));
  return 0;
}

extern "C" int FAMOpen(FAMConnection *connection) { return FAMOpen2(connection, nullptr); }

extern "C" int FAMClose(FAMConnection *connection) {
  if (connection == nullptr) return 0;
  Client *client = connection->client;
  if (client != nullptr) {
    // The socket goes with its entry, so the daemon sees the end of the
    // stream and drops this client's watches.
    ServerEntry *entry = client->servers;
    while (entry != nullptr) {
      ServerEntry *next = entry->next;
      close(entry->fd);
      delete entry;
      entry = next;
    }
    delete client;
  }
  connection->client = nullptr;
  connection->fd = -1;
  return 0;
}

extern "C" int FAMPending(FAMConnection *connection) {
  if (!glossel_fam::connectionOpen(connection)) return 0;
  struct pollfd p = {connection->fd, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) return 1;
  ServerEntry *entry = connection->client->servers;
  return entry != nullptr && entry->messageReady ? 1 : 0;
}

extern "C" int FAMNextEvent(FAMConnection *connection, FAMNotification *event) {
  if (!glossel_fam::connectionOpen(connection) || event == nullptr) return -1;
  Client *client = connection->client;
  ServerEntry *entry = client->servers;
  if (entry == nullptr) return -1;
  if (!entry->messageReady) {
    if (client->DoClientIn(entry) == -1) return -1;
    if (entry->endOfStream) return -1;
    if (!entry->messageReady) return 0;
  }
  char text[kEventBuffer];
  const int length = client->ReadFromServer(connection->fd, text, kEventBuffer);
  if (length == -1) return -1;
  const std::size_t size = static_cast<std::size_t>(length) < sizeof text
                               ? static_cast<std::size_t>(length)
                               : sizeof text;
  glossel_fam::parseEvent(text, size, event);
  return 1;
}

extern "C" int FAMDebugLevel(FAMConnection *connection, int level) {
  const glossel_fam::Message m = glossel_fam::debugRequest(level);
  if (m.empty()) return -1;
  glossel_fam::sendMessage(connection, m);
  return 1;
}
