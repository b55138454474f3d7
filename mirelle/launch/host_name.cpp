// findHostName: the canonical name of this host, found once per process.
#include "mirelle/launch/launch.h"

#include <cstring>
#include <netdb.h>
#include <string>
#include <unistd.h>

extern "C" char *findHostName(void) {
  static std::string name;
  static bool known = false;
  if (known) return &name[0];
  char host[65];
  if (gethostname(host, 64) != 0) return nullptr;
  host[64] = '\0';
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  hints.ai_family = AF_UNSPEC;
  addrinfo *found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) == 0 && found && found->ai_canonname)
    name = found->ai_canonname;
  else
    name = host;
  if (found) freeaddrinfo(found);
  known = true;
  return &name[0];
}
