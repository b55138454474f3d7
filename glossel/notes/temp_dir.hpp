// The default temporary directory of the annotation files (hidden; defined
// in temp_dir.cpp): TMPDIR when it names a directory, else the system's.
#ifndef GLOSSEL_NOTES_TEMP_DIR_HPP
#define GLOSSEL_NOTES_TEMP_DIR_HPP

#include <string>

namespace glossel_notes {

std::string defaultTempDir();

}  // namespace glossel_notes

#endif
