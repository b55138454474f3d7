// NkArrowDetail: the part an arrow pick hit.  Defines
// NkArrowDetail::initClass, the constructor and destructor, getTypeId,
// getClassTypeId and copy.
#include "glossel/notes/NkArrowDetail.h"

SO_DETAIL_SOURCE(NkArrowDetail);

void NkArrowDetail::initClass(void) {
  if (NkArrowDetail::classTypeId != SoType::badType()) return;
  NkArrowDetail::classTypeId =
      SoType::createType(SoDetail::getClassTypeId(), SbName("NkArrowDetail"));
}

NkArrowDetail::NkArrowDetail(void) : part(0) {}

NkArrowDetail::~NkArrowDetail(void) {}

SoDetail *NkArrowDetail::copy(void) const {
  NkArrowDetail *d = new NkArrowDetail;
  d->part = this->part;
  return d;
}
