// live_records.hpp: the registry of live library records by kind, checked
// before a record's tag is read, so that a stale or foreign pointer is
// refused without touching its memory.
#ifndef PICTOR_LIVE_RECORDS_HPP
#define PICTOR_LIVE_RECORDS_HPP

namespace pictor_live {

enum Kind { kDb, kType, kInstance, kStringList, kCommand, kConversion, kKindCount };

void add(Kind kind, const void *record);
void remove(Kind kind, const void *record);
// True when the record is live and of that kind.
bool is(Kind kind, const void *record);

}  // namespace pictor_live

#endif
