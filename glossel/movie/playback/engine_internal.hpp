// Hidden helpers the playback engine's files share (not exported).
#ifndef GLOSSEL_MOVIE_PLAYBACK_ENGINE_INTERNAL_HPP
#define GLOSSEL_MOVIE_PLAYBACK_ENGINE_INTERNAL_HPP

#include "glossel/movie/playback/playback_engine.h"

namespace glossel_playback {

// One whole command exchange: takes the sender lock, writes the record,
// exchanges it with the main playback thread and reads the status.  -1
// with MV_ERR_BAD_ID when no main playback thread runs.
int command(int number, mvPlayback *playback, int a0 = 0, int a1 = 0, int a2 = 0, int a3 = 0);

// The number of nodes of the event ring (0 before it is made).
int event_node_count();

// The playback list's head, or null before set-up.
mvPlayback *list_head();

}  // namespace glossel_playback

#endif
