// LwNameList::add, operator[]: the Loomwork name list.
#include "platform/loomwork/LwNameList.hpp"

#include <cstring>

void LwNameList::add(const char *name) {
  if (name) names_.emplace_back(name);
}

char *LwNameList::operator[](int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return strdup(names_[(size_t)index].c_str());
}
