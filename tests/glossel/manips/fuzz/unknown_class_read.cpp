// Fuzz target of the replacement reader: the input is the body of an
// unregistered class in a text scene ("Foo " + input), read through Coin's
// reader, so that the choice between an unknown node and an unknown
// engine, SoUnknownEngine's descriptions and its input values get any
// text.  Inputs with a second '{' are skipped: nested nodes are read by
// Coin's own node-kit reader, which crashes on misspelt fields.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoNode.h>
#include <stddef.h>
#include <stdint.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "glossel/manips/manips.h"

extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

namespace {
void quiet(const SoError *, void *) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SoDB::init();
  SoNewManips::init();
  SoReadError::setHandlerCallback(&quiet, NULL);
  SoDebugError::setHandlerCallback(&quiet, NULL);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool initialized = false;
  if (!initialized) {
    LLVMFuzzerInitialize(NULL, NULL);
    initialized = true;
  }
  if (size > 4096 || std::memchr(data, '{', size) != NULL || std::memchr(data, 0, size) != NULL)
    return 0;
  std::string text = "#Inventor V2.1 ascii\n\nFoo {";
  text.append(reinterpret_cast<const char *>(data), size);
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoBase *base = NULL;
  if (SoDB::read(&in, base) && base != NULL) {
    base->ref();
    if (base->isOfType(SoNode::getClassTypeId())) {
      // What was read writes itself back.
      SoOutput out;
      out.setBuffer(std::malloc(512), 512, std::realloc);
      SoWriteAction wa(&out);
      wa.apply(static_cast<SoNode *>(base));
      void *buf = NULL;
      size_t n = 0;
      out.getBuffer(buf, n);
      std::free(buf);
    }
    base->unref();
  }
  return 0;
}
