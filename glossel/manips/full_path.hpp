// Full-path views of SoPath (hidden helpers): the length, tail, copy and
// node search of a path counting the hidden children of node kits.
//
// SoPath::getLength and getTail stop before the first node-kit part; the
// toolkit's way to see the whole path is to view the SoPath as an
// SoFullPath, a subclass that adds no data and only unhides.  The paths
// themselves are always made as plain SoPath objects, so the sanitizer's
// dynamic-type check of that view is switched off here and only here.
#ifndef GLOSSEL_MANIPS_FULL_PATH_HPP
#define GLOSSEL_MANIPS_FULL_PATH_HPP

#include <Inventor/SoFullPath.h>
#include <Inventor/SoPath.h>

namespace glossel_manips {

// The number of nodes of path, hidden ones included (0 for NULL).
__attribute__((no_sanitize("vptr"))) inline int fullLength(const SoPath *path) {
  if (!path) return 0;
  return static_cast<const SoFullPath *>(path)->getLength();
}

// The last node of path, hidden ones included (NULL for NULL or empty).
__attribute__((no_sanitize("vptr"))) inline SoNode *fullTail(const SoPath *path) {
  if (!path || fullLength(path) == 0) return nullptr;
  return static_cast<const SoFullPath *>(path)->getTail();
}

// path viewed as the SoFullPath that the toolkit's full-path calls take.
__attribute__((no_sanitize("vptr"))) inline SoFullPath *asFullPath(SoPath *path) {
  return static_cast<SoFullPath *>(path);
}

// A new, unreferenced copy of path with all its nodes, hidden ones
// included (NULL for NULL).
inline SoPath *fullCopy(const SoPath *path) {
  if (!path) return nullptr;
  SoPath *copy = new SoPath(path->getHead());
  const int n = fullLength(path);
  for (int i = 1; i < n; ++i) copy->append(path->getIndex(i));
  return copy;
}

// Whether node lies on path, hidden nodes included.
inline bool fullContains(const SoPath *path, const SoNode *node) {
  const int n = fullLength(path);
  for (int i = 0; i < n; ++i)
    if (path->getNode(i) == node) return true;
  return false;
}

}  // namespace glossel_manips

#endif
