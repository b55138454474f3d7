// Id maps, a ring of nodes behind a sentinel, newest first: __mvM_Create,
// __mvM_Add, __mvM_Find, __mvM_Remove, __mvM_Destroy.
#include "glossel/movie/movie_internal.h"
#include "glossel/movie/tables_lock.hpp"

#include <cstdlib>

namespace {

// The newest node of map with this key, or null (caller holds the lock).
mvIDMapNode *find_node(mvIDMap map, mvID id) {
  for (mvIDMapNode *n = map->next; n != map; n = n->next)
    if (n->key == id)
      return n;
  return nullptr;
}

}  // namespace

extern "C" int __mvM_Create(mvIDMap *map) {
  if (!map) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  mvIDMapNode *sentinel = static_cast<mvIDMapNode *>(std::malloc(sizeof *sentinel));
  if (!sentinel) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  sentinel->key = -1;
  sentinel->record = nullptr;
  sentinel->next = sentinel->prev = sentinel;
  *map = sentinel;
  return 0;
}

extern "C" int __mvM_Add(mvIDMap map, mvID id, void *record) {
  if (!map) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  mvIDMapNode *n = static_cast<mvIDMapNode *>(std::malloc(sizeof *n));
  if (!n) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  n->key = id;
  n->record = record;
  std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
  n->prev = map;
  n->next = map->next;
  map->next->prev = n;
  map->next = n;
  return 0;
}

extern "C" int __mvM_Find(mvIDMap map, mvID id, void **record) {
  if (map) {
    std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
    if (mvIDMapNode *n = find_node(map, id)) {
      if (record)
        *record = n->record;
      return 0;
    }
  }
  __mvSetErrno(MV_ERR_BAD_ID);
  return -1;
}

extern "C" int __mvM_Remove(mvIDMap map, mvID id) {
  mvIDMapNode *n = nullptr;
  if (map) {
    std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
    n = find_node(map, id);
    if (n) {
      n->prev->next = n->next;
      n->next->prev = n->prev;
    }
  }
  if (!n) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  std::free(n);
  return 0;
}

extern "C" void __mvM_Destroy(mvIDMap map) {
  if (!map)
    return;
  std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
  mvIDMapNode *n = map->next;
  while (n != map) {
    mvIDMapNode *next = n->next;
    std::free(n);
    n = next;
  }
  std::free(map);
}
