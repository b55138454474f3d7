// Fuzz target: quibType::decodeCreate over arbitrary bytes, as a message
// from the network.  Whatever it makes is printed, re-encoded, copied,
// compared and destroyed with everything it holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vaskor/list.h"
#include "vaskor/quibPDU.h"
#include "vaskor/type.h"

namespace {

void destroy(quibType *v) {
  if (!v) return;
  if (quibList *l = dynamic_cast<quibList *>(v)) l->clear(1);
  if (quibPDU *p = dynamic_cast<quibPDU *>(v)) p->clear();
  delete v;
}

}  // namespace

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
      // What was encoded decodes again to the same bytes.
      quibType *again = nullptr;
      unsigned m = quibType::decodeCreate(out.data(), n, &again);
      if (m != n) std::abort();
      destroy(again);
    }
    quibType *copy = v->dup();
    if (copy) {
      (void)v->compare(*copy);
      (void)(*v == *copy);
      // Copies of PDUs may share lists with their source: only the source
      // is cleared, the copy is deleted plainly.
      if (quibList *l = dynamic_cast<quibList *>(copy)) l->clear(1);
      delete copy;
    }
  }
  destroy(v);
  return 0;
}
