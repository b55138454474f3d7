// vaskor_factory::discard (internal): disposes of a partly decoded value.
#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/quibPDU.h"

namespace vaskor_factory {

void discard(quibType *v) {
  if (!v) return;
  if (quibList *l = dynamic_cast<quibList *>(v)) {
    l->clear(1);
  } else if (quibPDU *p = dynamic_cast<quibPDU *>(v)) {
    p->clear();
  }
  delete v;
}

}  // namespace vaskor_factory
