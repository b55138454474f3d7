// Opening a note's data file for writing (hidden; defined in
// note_media_files.cpp): created 0666 less the mask and cut to 0; a file
// in the temporary directory is created 0600, never followed through a
// symbolic link, and refused when another user owns it.  Returns the
// descriptor, or -1.
#ifndef GLOSSEL_NOTES_DATA_FILE_OPEN_HPP
#define GLOSSEL_NOTES_DATA_FILE_OPEN_HPP

namespace glossel_notes {

int openDataFileForWriting(const char *name);

}  // namespace glossel_notes

#endif
