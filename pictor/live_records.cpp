// live_records.cpp: pictor_live::add, remove, is over one set per kind.
#include "pictor/live_records.hpp"

#include <unordered_set>

namespace pictor_live {
namespace {

std::unordered_set<const void *> &set_of(Kind kind) {
  static std::unordered_set<const void *> sets[kKindCount];
  return sets[kind];
}

}  // namespace

void add(Kind kind, const void *record) {
  if (record) set_of(kind).insert(record);
}

void remove(Kind kind, const void *record) { set_of(kind).erase(record); }

bool is(Kind kind, const void *record) {
  return record != nullptr && set_of(kind).count(record) != 0;
}

}  // namespace pictor_live
