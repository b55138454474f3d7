// DeskList: growable list of desks; removeAll deletes, remove hands back.
#include "mirelle/desks/DeskList.h"

#include <cstdlib>
#include <cstring>

#include "mirelle/desks/grow_cells.hpp"

DeskList::DeskList(unsigned int capacity_) : cells(nullptr), count(0), capacity(0) {
  cells = mirelle_desks::make_cells<DeskInfoClass>(capacity_, &capacity);
}

bool DeskList::growCells() { return mirelle_desks::grow_cells(&cells, &capacity); }

bool DeskList::add(DeskInfoClass *desk) {
  if (capacity == 0) return false;
  if (count == capacity && !growCells()) return false;
  cells[count++] = desk;
  return true;
}

bool DeskList::removeAll() {
  for (unsigned int i = 0; i < count; ++i) {
    delete cells[i];
    cells[i] = nullptr;
  }
  count = 0;
  return true;
}

DeskInfoClass *DeskList::remove(int index) {
  unsigned int i = static_cast<unsigned int>(index);
  if (i >= count) return nullptr;
  DeskInfoClass *desk = cells[i];
  std::memmove(cells + i, cells + i + 1, (count - i - 1) * sizeof *cells);
  cells[--count] = nullptr;
  return desk;
}

int DeskList::search(unsigned long id) {
  for (unsigned int i = 0; i < count; ++i)
    if (cells[i] && cells[i]->deskID() == id) return static_cast<int>(i);
  return -1;
}

DeskList::~DeskList() { std::free(cells); }
