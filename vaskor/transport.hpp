// Internal limits and helpers of the datagram transport and the request
// layers.
#ifndef VASKOR_TRANSPORT_HPP
#define VASKOR_TRANSPORT_HPP

#include "vaskor/quibPDU.h"

namespace vaskor_transport {

constexpr unsigned kHeaderSize = 16;
constexpr unsigned kFragmentData = 1456;
// Largest message accepted or sent.
constexpr unsigned kMaxMessage = 16u * 1024u * 1024u;
// Messages kept in reassembly at once.
constexpr unsigned kMaxEntries = 64;
constexpr long kReassemblySeconds = 60;
constexpr unsigned short kObjectServerPort = 5135;
constexpr unsigned short kDirectoryPort = 5136;

// The response class of a request tag, 0 for a tag that has none.
unsigned response_tag(unsigned request_tag);

// clear, then delete (null does nothing).
void destroy_pdu(quibPDU *pdu);

// An IPv4 quibAddress as a socket address with the given port; false when
// the address is missing or not IPv4.
bool to_sockaddr(quibAddress *a, unsigned short port, struct sockaddr_in *out);

}  // namespace vaskor_transport

#endif
