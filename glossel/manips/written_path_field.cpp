// Writing path fields as whole paths (see written_path_field.h).  Defines
// glossel_manips::WrittenPathField::countWriteRefs and writeValue.
#include "glossel/manips/written_path_field.h"

#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoWriteAction.h>

namespace glossel_manips {

void WrittenPathField::countWriteRefs(SoOutput *out) const {
  // SoField's counting (connections), then the path with its nodes.
  SoField::countWriteRefs(out);
  // Only while counting: the binary writer asks again while it writes.
  SoPath *path = this->getValue();
  if (path == NULL || out->getStage() != SoOutput::COUNT_REFS) return;
  SoWriteAction wa(out);
  path->write(&wa);
}

void WrittenPathField::writeValue(SoOutput *out) const {
  SoPath *path = this->getValue();
  if (path == NULL) {
    out->write("NULL");
    return;
  }
  SoWriteAction wa(out);
  path->write(&wa);
}

}  // namespace glossel_manips
