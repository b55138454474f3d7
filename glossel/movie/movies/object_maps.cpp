// The id maps of movies, audio tracks and image tracks, made on first use.
#include "glossel/movie/movies/object_maps.hpp"

#include <mutex>

namespace glossel_movie {

int object_map(MapKind kind, mvIDMap *map) {
  static std::mutex m;
  static mvIDMap maps[3] = {nullptr, nullptr, nullptr};
  const int i = static_cast<int>(kind);
  std::lock_guard<std::mutex> lock(m);
  if (!maps[i] && __mvM_Create(&maps[i]) < 0)
    return fail(MV_ERR_NO_MEMORY);
  *map = maps[i];
  return 0;
}

}  // namespace glossel_movie
