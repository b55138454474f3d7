// The registration table walked by NkInit::initClasses: one row a class, in
// the order the classes register.  A class that is not built yet holds its
// place with null pointers; when it lands, its row names its getClassTypeId
// and initClass (and its header is included above), one line.  Every
// such initClass returns at once when its class's type is registered
// already: Coin would make a second type of the same name.
#include "glossel/notes/registration_table.hpp"

#include "glossel/manips/SoScreenCompoundDragger.h"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowDragger.h"
#include "glossel/notes/NkArrowMarker.h"
#include "glossel/notes/NkBulletMarker.h"
#include "glossel/notes/NkImageNote.h"
#include "glossel/notes/NkInventorNote.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkMovieNote.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/NkSoundNote.h"
#include "glossel/notes/NkSystemNote.h"
#include "glossel/notes/NkTextNote.h"
#include "glossel/notes/NkURLNote.h"
#include "glossel/notes/NkViewNote.h"
#include "glossel/notes/SoSFDelayedData.h"

namespace glossel_notes {

// clang-format off
const RegistrationRow kRegistrationTable[] = {
    /*  1 */ {"NkMarker",                &NkMarker::getClassTypeId, &NkMarker::initClass},
    /*  2 */ {"NkNote",                  &NkNote::getClassTypeId, &NkNote::initClass},
    /*  3 */ {"NkArrowMarker",           &NkArrowMarker::getClassTypeId, &NkArrowMarker::initClass},
    /*  4 */ {"NkBulletMarker",          &NkBulletMarker::getClassTypeId, &NkBulletMarker::initClass},
    /*  5 */ {"NkMarkerSequencer",       nullptr, nullptr},
    /*  6 */ {"NkArrow",                 &NkArrow::getClassTypeId, &NkArrow::initClass},
    /*  7 */ {"NkImageNote",             &NkImageNote::getClassTypeId, &NkImageNote::initClass},
    /*  8 */ {"NkInventorNote",          &NkInventorNote::getClassTypeId, &NkInventorNote::initClass},
    /*  9 */ {"NkMovieNote",             &NkMovieNote::getClassTypeId, &NkMovieNote::initClass},
    /* 10 */ {"NkSoundNote",             &NkSoundNote::getClassTypeId, &NkSoundNote::initClass},
    /* 11 */ {"NkTextNote",              &NkTextNote::getClassTypeId, &NkTextNote::initClass},
    /* 12 */ {"NkViewNote",              &NkViewNote::getClassTypeId, &NkViewNote::initClass},
    /* 13 */ {"NkSystemNote",            &NkSystemNote::getClassTypeId, &NkSystemNote::initClass},
    /* 14 */ {"NkURLNote",               &NkURLNote::getClassTypeId, &NkURLNote::initClass},
    /* 15 */ {"NkNoteList",              &NkNoteList::getClassTypeId, &NkNoteList::initClass},
    /* 16 */ {"SoSFDelayedData",         &SoSFDelayedData::getClassTypeId, &SoSFDelayedData::initClass},
    /* 17 */ {"NkArrowDragger",          &NkArrowDragger::getClassTypeId, &NkArrowDragger::initClass},
    /* 18 */ {"SoScreenCompoundDragger", &SoScreenCompoundDragger::getClassTypeId, &SoScreenCompoundDragger::initClass},
};
// clang-format on

const std::size_t kRegistrationRows = sizeof kRegistrationTable / sizeof kRegistrationTable[0];

}  // namespace glossel_notes
