// inet_isaddr: whether a text is an IPv4 address in dotted-quad notation.
//
// The address classes take a server's address from a text and must never
// look a host name up, so this accepts exactly what inet_pton(AF_INET)
// accepts ("a.b.c.d", four decimal parts) and nothing else.
#ifndef PLATFORM_INET_INET_HPP
#define PLATFORM_INET_INET_HPP

#include <netinet/in.h>

// 1 when text is a dotted-quad IPv4 address (stored through addr when addr
// is not null, in network byte order), else 0.  A null text gives 0.
int inet_isaddr(const char *text, struct in_addr *addr);

#endif
