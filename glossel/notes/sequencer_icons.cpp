// The sequencer's button images (XPM data drawn by
// sequencer_icons/draw_icons.py), by button code: defines
// glossel_notes::sequencerButtonImage.
#include "glossel/notes/sequencer_internal.hpp"

namespace {
#include "glossel/notes/sequencer_icons/bar_list.xpm"
#include "glossel/notes/sequencer_icons/bar_play.xpm"
#include "glossel/notes/sequencer_icons/bar_stop.xpm"
#include "glossel/notes/sequencer_icons/move_down.xpm"
#include "glossel/notes/sequencer_icons/move_up.xpm"
#include "glossel/notes/sequencer_icons/next_marker.xpm"
#include "glossel/notes/sequencer_icons/play_all.xpm"
#include "glossel/notes/sequencer_icons/play_marker.xpm"
#include "glossel/notes/sequencer_icons/prev_marker.xpm"
#include "glossel/notes/sequencer_icons/reset.xpm"
#include "glossel/notes/sequencer_icons/stop.xpm"
}  // namespace

namespace glossel_notes {

const char *const *sequencerButtonImage(int code) {
  switch (code) {
    case 0: return bar_play_xpm;
    case 1: return bar_stop_xpm;
    case 2: return bar_list_xpm;
    case 4: return prev_marker_xpm;
    case 5: return next_marker_xpm;
    case 6: return stop_xpm;
    case 7: return play_marker_xpm;
    case 8: return play_all_xpm;
    case 9: return reset_xpm;
    case 14: return move_up_xpm;
    case 15: return move_down_xpm;
    default: return nullptr;
  }
}

}  // namespace glossel_notes
