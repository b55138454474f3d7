// EventList: growable, owning list of queued text requests.
#include "mirelle/desks/EventList.h"

#include <cstdlib>
#include <cstring>

#include "mirelle/desks/grow_cells.hpp"

EventList::EventList(unsigned int capacity_) : cells(nullptr), count(0), capacity(0) {
  cells = mirelle_desks::make_cells<EventInfo>(capacity_, &capacity);
}

bool EventList::growCells() { return mirelle_desks::grow_cells(&cells, &capacity); }

bool EventList::append(EventInfo *info) {
  if (capacity == 0) return false;
  if (count == capacity && !growCells()) return false;
  cells[count++] = info;
  return true;
}

bool EventList::replace(int index, EventInfo *info) {
  if (capacity == 0 || static_cast<unsigned int>(index) >= count) return false;
  delete cells[index];
  cells[index] = info;
  return true;
}

bool EventList::removeAll() {
  for (unsigned int i = 0; i < count; ++i) {
    delete cells[i];
    cells[i] = nullptr;
  }
  count = 0;
  return true;
}

bool EventList::remove(int index) {
  unsigned int i = static_cast<unsigned int>(index);
  if (i >= count) return false;
  delete cells[i];
  std::memmove(cells + i, cells + i + 1, (count - i - 1) * sizeof *cells);
  cells[--count] = nullptr;
  return true;
}

EventList::~EventList() {
  removeAll();
  std::free(cells);
}
