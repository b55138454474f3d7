// The fork that starts a helper program inside a note's helper child
// (hidden; defined in note_helpers.cpp).  Tests replace it to make the
// fork fail.
#ifndef GLOSSEL_NOTES_NOTE_PROCESSES_HPP
#define GLOSSEL_NOTES_NOTE_PROCESSES_HPP

#include <sys/types.h>

namespace glossel_notes {

extern pid_t (*programFork)(void);

}  // namespace glossel_notes

#endif
