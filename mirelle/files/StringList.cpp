// StringList: the growable list of owned line texts under the file editors.
#include "mirelle/files/StringList.h"

#include <climits>
#include <cstdlib>
#include <cstring>

StringList::StringList(unsigned cap) : cells(nullptr), count(0), capacity(0) {
  if (cap == 0) return;
  cells = static_cast<char **>(std::calloc(cap, sizeof(char *)));
  if (cells) capacity = cap;
}

StringList::~StringList() {
  for (unsigned i = 0; i < count; ++i) std::free(cells[i]);
  std::free(cells);
}

Boolean StringList::growCells() {
  if (capacity == 0) return 0;
  if (capacity > UINT_MAX / 2) return 0;
  unsigned bigger = capacity * 2;
  void *grown = std::realloc(cells, static_cast<size_t>(bigger) * sizeof(char *));
  if (!grown) return 0;
  cells = static_cast<char **>(grown);
  std::memset(cells + capacity, 0, static_cast<size_t>(bigger - capacity) * sizeof(char *));
  capacity = bigger;
  return 1;
}

Boolean StringList::append(char *text) {
  if (capacity == 0 || !text) return 0;
  if (count == capacity && !growCells()) return 0;
  char *copy = strdup(text);
  if (!copy) return 0;
  cells[count++] = copy;
  return 1;
}

Boolean StringList::replace(int index, char *text) {
  if (capacity == 0 || !text) return 0;
  if (static_cast<unsigned>(index) >= count) return 0;
  char *copy = strdup(text);
  if (!copy) return 0;
  std::free(cells[index]);
  cells[index] = copy;
  return 1;
}

Boolean StringList::removeAll() {
  for (unsigned i = 0; i < count; ++i) {
    std::free(cells[i]);
    cells[i] = nullptr;
  }
  count = 0;
  return 1;
}

Boolean StringList::remove(int index) {
  unsigned at = static_cast<unsigned>(index);
  if (at >= count) return 0;
  std::free(cells[at]);
  std::memmove(cells + at, cells + at + 1, static_cast<size_t>(count - at - 1) * sizeof(char *));
  cells[--count] = nullptr;
  return 1;
}
