// The 24 by 24 RGB icons of the text and camera-view notes (hidden;
// defined in text_view_icons.cpp): rows bottom to top, as glDrawPixels
// takes them.  Drawn once, on first use, and kept for the process.
#ifndef GLOSSEL_NOTES_TEXT_VIEW_ICONS_HPP
#define GLOSSEL_NOTES_TEXT_VIEW_ICONS_HPP

namespace glossel_notes {

// A sheet of paper with lines of text; active: on a yellow ground.
char *textNoteIcon(bool active);
// A camera with its lens; active: on a yellow ground.
char *viewNoteIcon(bool active);

}  // namespace glossel_notes

#endif
