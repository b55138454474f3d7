// What the note kinds played by outside programs share (hidden; defined in
// media_notes.cpp): the argument form of a file name, the start of a
// program in the helper's grandchild, writing inline data out before a
// play, the play and record steps of the media kinds, the duration texts,
// and the kinds' icons (media_note_icons.cpp).
#ifndef GLOSSEL_NOTES_MEDIA_NOTES_HPP
#define GLOSSEL_NOTES_MEDIA_NOTES_HPP

#include <string>
#include <vector>

class NkNote;

namespace glossel_notes {

// A name as a program argument: a name beginning with "-" (always a
// relative one) gets "./" in front, so the program reads it as the same
// file and not as one of its options.  Null gives "".
std::string fileArgument(const char *name);

// Replaces the process image with the program args[0], searched on the
// command path (searchPath) or run by that path, with args as its
// arguments.  When it cannot be run the process ends with status 1.
[[noreturn]] void runProgram(const std::vector<std::string> &args, bool searchPath);

// Inline data with no tmpDataFile yet: NkNote::checkFilename names one and
// copyDataToExternalFile writes the medium into it.  false when that
// fails (the base has reported it); true otherwise.
bool writeInlineDataOut(NkNote *note);

// The play of a kind whose medium a program shows: the inline data written
// out first, then, when checkDataFile (reporting) finds the data file
// readable, NkNote::playExternal with the auto-play flag.
void playDataFile(NkNote *note, int autoPlay);

// The record of a medium by its recorder: the options dialog's note stops
// its editor; with a data file name (checkFilename) the length is reset
// when the kind measures its medium and editExternal starts the recorder;
// else a pending note gets pendingFailedCB.
void recordDataFile(NkNote *note, bool resetLength);

// The duration text: the resource of program "Glossel" named, or the
// default, with its first "%s" replaced by the length formatted "%.1f".
// The text is kept in storage until the next call with it.
const char *durationText(std::string &storage, const char *resource, const char *fallback,
                         float length);

// The 24 by 24 RGB icon pairs of the kinds, bottom row first.
enum IconKind { IMAGE_ICON, MOVIE_ICON, SOUND_ICON, SCENE_ICON };
char *kindIcon(IconKind kind, bool active);

}  // namespace glossel_notes

#endif
