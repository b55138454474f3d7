// The GETPORT call and reply on the wire: platform_rpc::encodeGetPortCall
// and platform_rpc::decodeGetPortReply.  Big-endian 32-bit words.
#include "platform/rpc/rpc.hpp"

namespace platform_rpc {

namespace {

constexpr std::uint32_t kCall = 0;
constexpr std::uint32_t kReply = 1;
constexpr std::uint32_t kRpcVersion = 2;
constexpr std::uint32_t kMsgAccepted = 0;
constexpr std::uint32_t kSuccess = 0;

void put(unsigned char *p, std::uint32_t w) {
  p[0] = static_cast<unsigned char>(w >> 24);
  p[1] = static_cast<unsigned char>(w >> 16);
  p[2] = static_cast<unsigned char>(w >> 8);
  p[3] = static_cast<unsigned char>(w);
}

std::uint32_t get(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// A cursor over the datagram that never reads past its end.
struct Reader {
  const unsigned char *data;
  std::size_t size;
  std::size_t at = 0;
  bool word(std::uint32_t *w) {
    if (size - at < 4) return false;
    *w = get(data + at);
    at += 4;
    return true;
  }
  bool skip(std::size_t n) {
    if (size - at < n) return false;
    at += n;
    return true;
  }
};

}  // namespace

void encodeGetPortCall(std::uint32_t xid, std::uint32_t program, std::uint32_t version,
                       std::uint32_t protocol, unsigned char out[kGetPortCallSize]) {
  const std::uint32_t words[14] = {xid,     kCall,   kRpcVersion, kPortmapperProgram,
                                   kPortmapperVersion, kGetPortProcedure,
                                   0,       0,        // credential: none, empty
                                   0,       0,        // verifier: none, empty
                                   program, version, protocol, 0};
  for (int i = 0; i < 14; ++i) put(out + 4 * i, words[i]);
}

Reply decodeGetPortReply(const unsigned char *data, std::size_t size, std::uint32_t xid,
                         unsigned short *port) {
  if (data == nullptr) return Reply::kMalformed;
  Reader r{data, size};
  std::uint32_t w = 0;
  if (!r.word(&w)) return Reply::kMalformed;
  const std::uint32_t got = w;
  if (!r.word(&w) || w != kReply) return Reply::kMalformed;
  if (got != xid) return Reply::kOtherXid;
  if (!r.word(&w)) return Reply::kMalformed;
  if (w != kMsgAccepted) return Reply::kNoPort;  // denied
  std::uint32_t length = 0;
  if (!r.word(&w) || !r.word(&length)) return Reply::kMalformed;  // verifier
  if (length > kMaxVerifierBody) return Reply::kMalformed;
  if (!r.skip((length + 3u) & ~3u)) return Reply::kMalformed;
  if (!r.word(&w)) return Reply::kMalformed;
  if (w != kSuccess) return Reply::kNoPort;
  std::uint32_t value = 0;
  if (!r.word(&value)) return Reply::kMalformed;
  if (value == 0 || value > 65535) return Reply::kNoPort;
  *port = static_cast<unsigned short>(value);
  return Reply::kPort;
}

}  // namespace platform_rpc
