// What the request senders share with the connection code (hidden);
// defined in connection.cpp.
#ifndef GLOSSEL_FAM_CONNECTION_STATE_HPP
#define GLOSSEL_FAM_CONNECTION_STATE_HPP

#include "glossel/fam/fam.h"
#include "glossel/fam/wire_codec.hpp"

namespace glossel_fam {

// The connection has a client and a connected descriptor.
bool connectionOpen(const FAMConnection *connection);
// Sends one request on an open connection; on a closed or failed one it
// sends nothing.  Write errors are not reported.
void sendMessage(FAMConnection *connection, const Message &message);

// Where the "path too long" alert goes: syslog at alert priority, or a
// test's hook.  Defined in monitor_requests.cpp.
void setAlertHook(void (*hook)(const char *text));

}  // namespace glossel_fam

#endif
