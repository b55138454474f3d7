// quibType::decodeCreate: the value factory, one class per tag byte.
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/factory.hpp"
#include "vaskor/type.h"

namespace {

// Depth of decodeCreate calls on this thread's stack.
thread_local int decode_depth = 0;

struct DepthGuard {
  DepthGuard() { ++decode_depth; }
  ~DepthGuard() { --decode_depth; }
};

}  // namespace

unsigned int quibType::decodeCreate(char *buf, unsigned int len, quibType **result) {
  if (len == 0) return 0;
  if (decode_depth >= vaskor_codec::kMaxDecodeDepth) {
    *result = nullptr;
    return 0;
  }
  quibType *v = vaskor_factory::make(static_cast<unsigned char>(buf[0]));
  *result = v;
  if (!v) return 0;
  DepthGuard guard;
  return v->decode(buf, len);
}
