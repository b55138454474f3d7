// The registry of user parameters: names an application (or the version-3
// reader) registers so that movies, tracks and frames keep string
// parameters of those names, and the copying of parameters between lists.
#include "glossel/movie/error_state.hpp"
#include "glossel/movie/movie_storage.h"
#include "glossel/movie/tables_lock.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" {
mvUserParamNode *theDummyEntry = nullptr;
}

namespace {

int fail(int code) {
  __mvSetErrno(code);
  return -1;
}

// Caller holds the tables lock.
bool present_locked(const char *name) {
  if (!theDummyEntry || !name)
    return false;
  for (const mvUserParamNode *n = theDummyEntry->next; n; n = n->next)
    if (std::strcmp(n->name, name) == 0)
      return true;
  return false;
}

// The index of the first element named name, or -1.
int find_elem(const dmParamList *list, const char *name) {
  const int count = dmParamsGetNumElems(list);
  for (int i = 0; i < count; ++i) {
    const char *elem = dmParamsGetElem(list, i);
    if (elem && std::strcmp(elem, name) == 0)
      return i;
  }
  return -1;
}

int copy_into(const dmParamList *source, const char *name, dmParamList *first, dmParamList *second) {
  if (first && dmParamsCopyElem(source, name, first) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  if (second && dmParamsCopyElem(source, name, second) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  return 0;
}

}  // namespace

extern "C" {

int __mvUP_Add(const char *name) {
  if (!name)
    return fail(MV_ERR_NO_MEMORY);
  std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
  if (!theDummyEntry) {
    theDummyEntry = static_cast<mvUserParamNode *>(std::calloc(1, sizeof(mvUserParamNode)));
    if (!theDummyEntry)
      return fail(MV_ERR_NO_MEMORY);
  }
  if (present_locked(name))
    return 0;
  auto *node = static_cast<mvUserParamNode *>(std::calloc(1, sizeof(mvUserParamNode)));
  if (!node)
    return fail(MV_ERR_NO_MEMORY);
  node->name = strdup(name);
  if (!node->name) {
    std::free(node);
    return fail(MV_ERR_NO_MEMORY);
  }
  node->prev = theDummyEntry;
  node->next = theDummyEntry->next;
  if (node->next)
    node->next->prev = node;
  theDummyEntry->next = node;
  return 0;
}

int __mvUP_Present(const char *name) {
  std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
  return present_locked(name) ? 1 : 0;
}

int __mvUP_CopyParam(const char *name, int type, const dmParamList *source, dmParamList *first,
                     dmParamList *second) {
  const int i = find_elem(source, name);
  if (i < 0)
    return 0;
  if (dmParamsGetElemType(source, i) != type) {
    glossel_movie::set_error_detail(name);
    return fail(MV_ERR_PARAM_TYPE);
  }
  return copy_into(source, name, first, second);
}

int __mvUP_SetUserParams(const dmParamList *source, dmParamList *first, dmParamList *second) {
  const int count = dmParamsGetNumElems(source);
  for (int i = 0; i < count; ++i) {
    const char *name = dmParamsGetElem(source, i);
    if (!name || !__mvUP_Present(name))
      continue;
    if (dmParamsGetElemType(source, i) != DM_TYPE_STRING) {
      glossel_movie::set_error_detail(name);
      return fail(MV_ERR_USER_PARAM_TYPE);
    }
    if (copy_into(source, name, first, second) < 0)
      return -1;
  }
  return 0;
}

}  // extern "C"
