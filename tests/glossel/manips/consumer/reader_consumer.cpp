// A program built only through `pkg-config --cflags --libs glossel`: after
// SoNewManips::init, Coin's own scene reader, given an unregistered engine
// class, must reach libglossel's replacement and make an SoUnknownEngine
// (Coin's function alone would make an unknown node).  Exits 0 when it
// does.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/misc/SoBase.h>
#include <dlfcn.h>
#include <cstdio>
#include <cstring>

#include "glossel/manips/manips.h"

// Coin keeps the data of its class registrations until the process ends;
// the leak checker of a sanitized build is told so.
extern "C" const char *__lsan_default_suppressions() { return "leak:libCoin.so\n"; }

int main() {
  SoNewManips::init();
  const char text[] = "#Inventor V2.1 ascii\n\nFoo { inputs [ SFFloat a ] outputs [ SFFloat b ] a 1 }\n";
  SoInput in;
  in.setBuffer(text, sizeof(text) - 1);
  SoBase *base = NULL;
  if (!SoDB::read(&in, base) || base == NULL) {
    std::puts("nothing read");
    return 1;
  }
  base->ref();
  const char *type = base->getTypeId().getName().getString();
  std::printf("read as %s\n", type);
  const bool ours = base->isOfType(SoUnknownEngine::getClassTypeId());
  base->unref();
  Dl_info info;
  void *f = dlsym(RTLD_DEFAULT, "_ZN6SoBase5PImpl14createInstanceEP7SoInputRK6SbName");
  if (f == NULL || dladdr(f, &info) == 0 || std::strstr(info.dli_fname, "libglossel") == NULL) {
    std::puts("createInstance does not resolve into libglossel");
    return 1;
  }
  return ours ? 0 : 1;
}
