// LwNameList: the Loomwork list of names (a growing array of owned copies).
#ifndef PLATFORM_LOOMWORK_LWNAMELIST_HPP
#define PLATFORM_LOOMWORK_LWNAMELIST_HPP

#include <string>
#include <vector>

class LwNameList {
public:
  LwNameList() = default;
  ~LwNameList() = default;
  LwNameList(const LwNameList &) = delete;
  LwNameList &operator=(const LwNameList &) = delete;

  // Appends a copy of name (null is ignored).
  void add(const char *name);
  // The number of names.
  int size() const { return (int)names_.size(); }
  // A new copy (malloc) of the name at index, which the caller frees with
  // free; null for an index out of range or no memory.
  char *operator[](int index) const;

private:
  std::vector<std::string> names_;
};

#endif
