// mirelle_environment: the entries of a desktop environment record, and
// the process environment with them applied (built without changing it).
#ifndef MIRELLE_ENVIRONMENT_ENV_ENTRIES_HPP
#define MIRELLE_ENVIRONMENT_ENV_ENTRIES_HPP

#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace mirelle_environment {

// The entries of a STRING record of format 8: its NUL-separated texts
// (a last one without its NUL included); none for any other record.
std::vector<std::string> entriesOf(const XTextProperty *env);

// The name of an entry (its text before the first '='); false without '='.
bool nameOf(const std::string &entry, std::string &name);

// The environment environ would be after putting each entry in order.
std::vector<std::string> appliedEnvironment(const std::vector<std::string> &entries);

}  // namespace mirelle_environment

#endif
