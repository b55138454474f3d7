// Fuzz target: quibType::decodeCreate over arbitrary bytes, as a message
// from the network.  Whatever it makes is printed, re-encoded and decoded
// again, copied, compared and destroyed with everything it holds.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/quibPDU.h"
#include "vaskor/type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<char> buf(data, data + size);
  quibType *v = nullptr;
  unsigned used = quibType::decodeCreate(buf.data(), static_cast<unsigned>(size), &v);
  if (used > size) std::abort();  // never more than was given
  if (v && used) {
    std::free(v->getString());
    std::vector<char> out(size + 64);
    unsigned n = v->encode(out.data(), static_cast<unsigned>(out.size()));
    if (n > out.size()) std::abort();
    if (n) {
      // What was encoded decodes again, whole.
      quibType *again = nullptr;
      unsigned m = quibType::decodeCreate(out.data(), n, &again);
      if (m != n) std::abort();
      vaskor_factory::discard(again);
    }
    quibType *copy = v->dup();
    if (copy) {
      (void)v->compare(*copy);
      (void)(*v == *copy);
      std::free(copy->getString());
      vaskor_factory::discard_copy(copy);
    }
  }
  vaskor_factory::discard(v);
  return 0;
}
