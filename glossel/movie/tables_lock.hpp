// The lock of the movie library's process-wide tables: the id counter, the
// id maps (and the user-parameter registry).  The playback threads use them
// beside the application's thread.
#ifndef GLOSSEL_MOVIE_TABLES_LOCK_HPP
#define GLOSSEL_MOVIE_TABLES_LOCK_HPP

#include <mutex>

namespace glossel_movie {

std::mutex &tables_mutex();

}  // namespace glossel_movie

#endif
