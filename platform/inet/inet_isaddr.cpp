// inet_isaddr: dotted-quad IPv4 text check over inet_pton (no name lookup).
#include "platform/inet/inet.hpp"

#include <arpa/inet.h>

int inet_isaddr(const char *text, struct in_addr *addr) {
  if (!text) return 0;
  struct in_addr a;
  if (inet_pton(AF_INET, text, &a) != 1) return 0;
  if (addr) *addr = a;
  return 1;
}
