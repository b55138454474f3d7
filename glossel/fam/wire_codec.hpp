// The monitor protocol's texts (hidden): the requests the client sends and
// the parsing of the events it reads.  Pure functions on strings; defined
// in wire_codec.cpp.
#ifndef GLOSSEL_FAM_WIRE_CODEC_HPP
#define GLOSSEL_FAM_WIRE_CODEC_HPP

#include <cstddef>
#include <string>
#include <vector>

#include "glossel/fam/fam.h"

namespace glossel_fam {

// A request ready to send: the message text (its strings with their NULs)
// whose size is the length word L.
using Message = std::string;

// The name request "N0 <uid> <gid> <name>\n" as formatted in a 200-byte
// buffer: a longer name is cut so that line, newline and NUL fit.
Message nameRequest(int uid, int gid, const char *appName);
// A watch request for letter 'W' or 'M'; groups are the process's groups
// (the first goes in the first string; two or more add the extra-group
// string).  An empty list is not passed: the caller puts getgid() there.
Message watchRequest(char letter, int reqnum, int uid, const std::vector<int> &groups,
                     const char *path);
// The collection request.
Message collectionRequest(int reqnum, int uid, const std::vector<int> &groups, const char *path,
                          int depth, const char *mask);
// Suspend 'S', resume 'U', cancel 'C'.
Message requestControl(char letter, int reqnum, int uid, int gid);
// The debug request for level 0, 1 or 2 ("E\n", "D\n", "V\n"); empty for
// any other level.
Message debugRequest(int level);

// Up to 16 groups of the process, first as getgroups gives them; just
// getgid() when it reports none or fails.
std::vector<int> processGroups();

// Parses the text of one event (size bytes, read up to its first NUL)
// into *event, with the request table's user data and marks.
void parseEvent(const char *text, std::size_t size, FAMNotification *event);

}  // namespace glossel_fam

#endif
