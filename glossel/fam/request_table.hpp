// The process-wide request table of the monitor client (hidden): request
// numbers to the caller's user data, and each request's end-of-list mark.
// Defined in request_table.cpp.  Unlocked: the client runs in one thread.
#ifndef GLOSSEL_FAM_REQUEST_TABLE_HPP
#define GLOSSEL_FAM_REQUEST_TABLE_HPP

namespace glossel_fam {

// Sets the table up (200 free entries, growth step 100) unless it is.
void setUpRequestTable();
// Stores a request in the lowest free entry, growing the table when none
// is free.  A number of -1 (the free mark) is not stored.
void storeRequest(int reqnum, void *userData);
// The user data of the first entry with that number; null when none.
void *requestUserData(int reqnum);
// Frees the first entry with that number (nothing when none has it).
void freeRequest(int reqnum);
// The end-of-list mark of the first entry with that number (false when
// none has it), and setting it.
bool requestMarked(int reqnum);
void markRequest(int reqnum);

// For tests: the table's length and growth step (0 before set-up), the
// number held by entry i, and forgetting the table.
int requestTableLength();
int requestTableStep();
int requestTableEntry(int index);
void discardRequestTable();

// The request number counter: the next number (1 first).  After the
// largest int it starts again at 1.
int takeRequestNumber();
void resetRequestNumbers();  // tests

}  // namespace glossel_fam

#endif
