// The shared arena's file, for the playback teardown (shared_arena.cpp).
#ifndef GLOSSEL_MOVIE_SHARED_ARENA_HPP
#define GLOSSEL_MOVIE_SHARED_ARENA_HPP

namespace glossel_movie {

// Removes the arena file when a name is stored, and forgets the name.  The
// arena handle stays (its semaphores are in use until the process ends).
void shared_arena_remove_file();

}  // namespace glossel_movie

#endif
