// The file formats behind the open and write paths: which reader builds a
// movie of a sniffed kind, which writer stores a FILE_FORMAT, and the
// playback engine's say before a movie is closed (format_dispatch.cpp).
#ifndef GLOSSEL_MOVIE_MOVIES_FORMAT_DISPATCH_HPP
#define GLOSSEL_MOVIE_MOVIES_FORMAT_DISPATCH_HPP

#include "glossel/movie/movie_objects.h"

namespace glossel_movie {

// Builds the movie in stream of sniffed kind (0, 1, 2 own format versions
// 1 to 3, 3 QuickTime).  On failure *out is the half-built movie (still
// registered) or null; the caller discards it.
int read_movie(int kind, mvStream *stream, mvMovie **out);

// Stores the movie in its stream in the format (2 own version 3, 3
// QuickTime).  1 when the format has no writer (nothing is written), 0
// after a successful write, -1 with mvErrno.
int write_movie(int format, mvMovie *movie);

// Lets the playback engine close a playback bound to the movie before the
// movie goes: 0, or -1 with mvErrno when the movie must stay open.
int playback_close(mvMovie *movie);

}  // namespace glossel_movie

#endif
