// The header store functions: cVorrAttrsNew, cVorrAttrsDestroy, cVorrClear,
// cVorrOutputHeaders, cVorrStoreHeaderLong, cVorrStoreHeaderStr,
// cVorrStoreHeaderRaw, cVorrFindHeaderLong, cVorrFindHeaderStr,
// cVorrFindHeaderStrStr, cVorrCountHeaders.
#include <new>

#include "cvorr/handles.hpp"

using namespace cvorr_handles;

cVorrAttrsHandle cVorrAttrsNew(void) {
  return reinterpret_cast<cVorrAttrsHandle>(new (std::nothrow) VorrAttrs(nullptr));
}

void cVorrAttrsDestroy(cVorrAttrsHandle attrs) { delete store(attrs); }

void cVorrClear(cVorrAttrsHandle attrs) {
  if (attrs) store(attrs)->Clear();
}

int cVorrOutputHeaders(cVorrAttrsHandle attrs, int *length, char **text) {
  if (!attrs || !length || !text) return -1;
  return store(attrs)->OutputHeaders(*length, *text);
}

int cVorrStoreHeaderLong(cVorrAttrsHandle attrs, VorrAttrTags tag, long value) {
  return attrs ? store(attrs)->StoreHeader(tag, value) : -1;
}

int cVorrStoreHeaderStr(cVorrAttrsHandle attrs, VorrAttrTags tag, const char *value) {
  return attrs ? store(attrs)->StoreHeader(tag, value) : -1;
}

int cVorrStoreHeaderRaw(cVorrAttrsHandle attrs, const char *line) {
  return attrs ? store(attrs)->StoreHeader(line) : -1;
}

int cVorrFindHeaderLong(cVorrAttrsHandle attrs, VorrAttrTags tag, long *value) {
  return attrs && value ? store(attrs)->FindHeader(tag, *value) : -1;
}

int cVorrFindHeaderStr(cVorrAttrsHandle attrs, VorrAttrTags tag, char **value) {
  return attrs && value ? store(attrs)->FindHeader(tag, *value) : -1;
}

int cVorrFindHeaderStrStr(cVorrAttrsHandle attrs, const char *name, char **value) {
  return attrs && value ? store(attrs)->FindHeader(name, *value) : -1;
}

int cVorrCountHeaders(cVorrAttrsHandle attrs) { return attrs ? store(attrs)->CountHeaders() : 0; }
