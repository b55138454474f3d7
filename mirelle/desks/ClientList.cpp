// ClientList: growable list of client windows it does not own.
#include "mirelle/desks/ClientList.h"

#include <cstdlib>
#include <cstring>

#include "mirelle/desks/grow_cells.hpp"

ClientList::ClientList(unsigned int capacity_) : cells(nullptr), count(0), capacity(0) {
  cells = mirelle_desks::make_cells<DeskClient>(capacity_, &capacity);
}

bool ClientList::growCells() { return mirelle_desks::grow_cells(&cells, &capacity); }

bool ClientList::add(DeskClient *client) {
  if (capacity == 0) return false;
  if (count == capacity && !growCells()) return false;
  cells[count++] = client;
  return true;
}

bool ClientList::removeAll() {
  for (unsigned int i = 0; i < count; ++i) cells[i] = nullptr;
  count = 0;
  return true;
}

bool ClientList::remove(int index) {
  unsigned int i = static_cast<unsigned int>(index);
  if (i >= count) return false;
  std::memmove(cells + i, cells + i + 1, (count - i - 1) * sizeof *cells);
  cells[--count] = nullptr;
  return true;
}

ClientList::~ClientList() { std::free(cells); }
