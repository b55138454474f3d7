// Writing a note's data file (hidden; defined in note_media_files.cpp).
#ifndef GLOSSEL_NOTES_DATA_FILE_OPEN_HPP
#define GLOSSEL_NOTES_DATA_FILE_OPEN_HPP

#include <cstddef>

namespace glossel_notes {

// Opens name for writing: created 0666 less the mask and cut to 0; a file
// in the temporary directory is created 0600, never followed through a
// symbolic link, and refused when another user owns it.  Returns the
// descriptor, or -1.
int openDataFileForWriting(const char *name);

// Writes all n bytes to fd, again after an interrupted or short write;
// false on an error.
bool writeAll(int fd, const void *data, std::size_t n);

}  // namespace glossel_notes

#endif
