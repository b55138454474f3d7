// The three process-wide id maps of movies, audio tracks and image tracks,
// each made on first use (object_maps.cpp), and the hidden helpers the
// movie record's callers share.
#ifndef GLOSSEL_MOVIE_MOVIES_OBJECT_MAPS_HPP
#define GLOSSEL_MOVIE_MOVIES_OBJECT_MAPS_HPP

#include "glossel/movie/movie_objects.h"

namespace glossel_movie {

enum class MapKind { Movie, Audio, Image };

// The map of that kind, made on first use: 0, or -1 with MV_ERR_NO_MEMORY.
int object_map(MapKind kind, mvIDMap *map);

// Frees a movie without writing it: out of the movie map, its tracks, set,
// file space, list and record.  The stream is destroyed only when
// destroyStream is set.  Used when an open or a create fails half-way.
void discard_movie(mvMovie *movie, bool destroyStream);

// The movie parameter checks of construction and mvSetParams: FILE_FORMAT
// 0, 1, 2, 3 or 6, LOOP_LIMIT not negative, LOOP_MODE 0, 1 or 2, each when
// present.  0, or -1 with MV_ERR_MOVIE_PARAMS.
int validate_movie_params(const dmParamList *params);

// Stores code in mvErrno and returns -1.
inline int fail(int code) {
  __mvSetErrno(code);
  return -1;
}

}  // namespace glossel_movie

#endif
