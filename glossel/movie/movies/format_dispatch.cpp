// The table of file formats: readers by sniffed kind, writers by
// FILE_FORMAT, and the playback engine's close step.
#include "glossel/movie/movies/format_dispatch.hpp"
#include "glossel/movie/movie_formats.h"
#include "glossel/movie/movies/object_maps.hpp"
#include "glossel/movie/playback/playback_engine.h"

namespace glossel_movie {

int read_movie(int kind, mvStream *stream, mvMovie **out) {
  *out = nullptr;
  switch (kind) {
  case 0: // own format version 1
    return __mvReadQel1(stream, out);
  case 1: // version 2
    return __mvReadQel2(stream, out);
  case 2: // version 3
    return __mvReadQel3(stream, out);
  case 3: // QuickTime
    return __mvReadQT(stream, out);
  default:
    return fail(MV_ERR_BAD_FILE);
  }
}

int write_movie(int format, mvMovie *movie) {
  switch (format) {
  case MV_FORMAT_MOVI3:
    return __mvWriteQel3(movie->id, movie->stream, movie->space);
  case MV_FORMAT_QT:
    return __mvWriteQT(movie->id, movie->stream, movie->space);
  default:
    return 1;
  }
}

int playback_close(mvMovie *movie) { return __mvPB_CloseHackForPublicAPI(movie); }

}  // namespace glossel_movie
