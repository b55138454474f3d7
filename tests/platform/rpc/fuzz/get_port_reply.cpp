// Fuzz target: the portmapper's GETPORT reply decoder, with the xid of the
// first four bytes and with another one.
#include <cstddef>
#include <cstdint>

#include "platform/rpc/rpc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  unsigned short port = 0;
  std::uint32_t xid = size >= 4 ? (std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 |
                                   std::uint32_t(data[2]) << 8 | data[3])
                                : 0;
  if (platform_rpc::decodeGetPortReply(data, size, xid, &port) == platform_rpc::Reply::kPort &&
      port == 0)
    __builtin_trap();
  platform_rpc::decodeGetPortReply(data, size, xid + 1, &port);
  return 0;
}
