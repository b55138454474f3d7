// Internal: the module table of the protocol modules and the modules
// loaded from it.
#ifndef PLATFORM_VORRUTIL_MODULE_TABLE_HPP
#define PLATFORM_VORRUTIL_MODULE_TABLE_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace vorrutil_modules {

// One usable line of the table.
struct Entry {
  std::string scheme;  // as written
  std::string path;    // absolute
};

// The usable lines of a table text, in order (see vorr_modules.h for the
// rules); lines that break them are skipped.
std::vector<Entry> parse_table(const char *text, size_t length);

// The number of VorrProtocol objects alive.
extern long live_protocols;

}  // namespace vorrutil_modules

#endif
