/* NkArrowDetail: the pick detail of an NkArrow ("NkArrowDetail", parent
 * SoDetail): part names what a pick hit, NkArrow::HEAD (1), SHAFT (2) or
 * TAIL (4).  Defines (NkArrowDetail.cpp) the constructor, destructor,
 * initClass, getTypeId, getClassTypeId and copy.  NkArrow::initClass
 * registers it. */
#ifndef GLOSSEL_NOTES_NKARROWDETAIL_H
#define GLOSSEL_NOTES_NKARROWDETAIL_H

#include <Inventor/details/SoDetail.h>
#include <Inventor/details/SoSubDetail.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API NkArrowDetail : public SoDetail {
  SO_DETAIL_HEADER(NkArrowDetail);

public:
  /* Registers the detail type once; later calls do nothing. */
  static void initClass(void);

  NkArrowDetail(void);
  virtual ~NkArrowDetail(void);
  /* A new detail with the same part; the caller owns it. */
  virtual SoDetail *copy(void) const;

  int part;
};

#endif
