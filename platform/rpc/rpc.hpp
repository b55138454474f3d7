// The portmapper client call the file alteration monitor client uses:
// pmap_getport, and the codec of its one message pair (rpc_codec.cpp).
//
// pmap_getport asks the portmapper on the given host (its well-known UDP
// port 111) for the port of an RPC program: the GETPORT procedure
// (program 100000, version 2, procedure 3) over UDP on a connected
// socket, sent again every 250 ms and given up after about one second in
// all.  A refused datagram (nothing listening) ends the wait at once;
// replies with another transaction id are ignored; every length in a reply
// is checked before it is read.
#ifndef PLATFORM_RPC_RPC_HPP
#define PLATFORM_RPC_RPC_HPP

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

extern "C" {
// The port (host order) of program/version over protocol (IPPROTO_TCP or
// IPPROTO_UDP) on the host of address->sin_addr, or 0 when the
// portmapper does not answer, refuses, or has no such program.
// address->sin_port is set to the portmapper's port, as the callers expect.
unsigned short pmap_getport(struct sockaddr_in *address, unsigned long program,
                            unsigned long version, unsigned int protocol);
}

namespace platform_rpc {

constexpr std::uint32_t kPortmapperProgram = 100000;
constexpr std::uint32_t kPortmapperVersion = 2;
constexpr std::uint32_t kGetPortProcedure = 3;
constexpr unsigned short kPortmapperPort = 111;
constexpr std::size_t kGetPortCallSize = 56;
// The largest verifier body a reply may carry.
constexpr std::uint32_t kMaxVerifierBody = 400;

// Writes the GETPORT call with transaction id xid into out (56 bytes).
void encodeGetPortCall(std::uint32_t xid, std::uint32_t program, std::uint32_t version,
                       std::uint32_t protocol, unsigned char out[kGetPortCallSize]);

// Reads a reply datagram.  kPort: the reply to xid, accepted, with a port
// of 1 .. 65535 (*port set); kNoPort: the reply to xid but refused,
// failed or port 0; kOtherXid: a reply to another call (to be ignored);
// kMalformed: anything else (short, wrong type, bad lengths).
enum class Reply { kPort, kNoPort, kOtherXid, kMalformed };
Reply decodeGetPortReply(const unsigned char *data, std::size_t size, std::uint32_t xid,
                         unsigned short *port);

// For tests: where pmap_getport sends (host order; 0 goes back to 111).
void setPortmapperPort(unsigned short port);

}  // namespace platform_rpc

#endif
