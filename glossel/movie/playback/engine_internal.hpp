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

// The run gate of a pacing thread: closes it unless it is closed already
// (then only the flag is looked at), and opens it once for a play.
void take_gate(mvPlayback *playback);
void open_gate(mvPlayback *playback);

// One pacing interval: elapsed microseconds (the carry included) against
// the frame delay; the frames it counts, *carry receiving the remainder
// (negative when a frame was taken up to 10 ms early).
int pace_frames(long long elapsed, int delay, long long *carry);

// The main select set and its bound (main playback thread only), and the
// set its current select returned.
fd_set *main_select_set();
int *main_select_bound();
fd_set *main_ready_set();

// The main thread's per-playback steps after a select returned `ready`.
void playback_steps(fd_set *ready);

void set_slow_threshold(double threshold);

// Test hook: paints frames through the copy even where GL_EXT_abgr exists.
void force_copy_path(bool on);

}  // namespace glossel_playback

#endif
