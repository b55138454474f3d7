// glossel_manips::LazyCacheMasks and registerLazyDependence (hidden): the
// rule by which a render cache comes to depend on components of the lazy
// GL element that are read while it is open.
//
// A component does not make the cache depend on the state outside it when
// the cache has sent it to GL itself, or when it was set inside the cache
// (at the open cache's level of the element).  What is left, m, is copied
// into the cache's own lazy element and added to the cache's mask of
// Inventor components it depends on; the cache's other two masks stay.
#ifndef GLOSSEL_MANIPS_LAZY_DEPENDENCE_HPP
#define GLOSSEL_MANIPS_LAZY_DEPENDENCE_HPP

#include <stdint.h>

namespace glossel_manips {

// The three lazy masks of an open render cache.
struct LazyCacheMasks {
  uint32_t sentToGL = 0;     // components the cache sent to GL
  uint32_t ivDependence = 0; // Inventor components the cache depends on
  uint32_t glDependence = 0; // GL components the cache depends on
};

// The components of bitmask the cache comes to depend on.
inline uint32_t lazyDependenceMask(uint32_t bitmask, uint32_t cacheSentToGL,
                                   uint32_t setAtCacheLevel) {
  return bitmask & ~cacheSentToGL & ~setAtCacheLevel;
}

// Applies the rule: copy(m) copies the element's Inventor values of the
// components in m into the cache's lazy element.  Returns m.
template <class Copy>
uint32_t registerLazyDependence(uint32_t bitmask, uint32_t setAtCacheLevel, LazyCacheMasks &cache,
                                Copy copy) {
  const uint32_t m = lazyDependenceMask(bitmask, cache.sentToGL, setAtCacheLevel);
  if (m != 0) {
    copy(m);
    cache.ivDependence |= m;
  }
  return m;
}

}  // namespace glossel_manips

#endif
