// The table of file formats: readers by sniffed kind, writers by
// FILE_FORMAT, and the playback engine's close step.  No format has a
// reader or writer here yet: every open fails with MV_ERR_BAD_FILE and
// writing stores nothing.
#include "glossel/movie/movies/format_dispatch.hpp"
#include "glossel/movie/movies/object_maps.hpp"
#include "glossel/movie/playback/playback_engine.h"

namespace glossel_movie {

int read_movie(int kind, mvStream *, mvMovie **out) {
  *out = nullptr;
  switch (kind) {
  case 0: // own format version 1
  case 1: // version 2
  case 2: // version 3
  case 3: // QuickTime
  default:
    return fail(MV_ERR_BAD_FILE);
  }
}

int write_movie(int format, mvMovie *) {
  switch (format) {
  case MV_FORMAT_MOVI3:
  case MV_FORMAT_QT:
  default:
    return 1;
  }
}

int playback_close(mvMovie *movie) { return __mvPB_CloseHackForPublicAPI(movie); }

}  // namespace glossel_movie
