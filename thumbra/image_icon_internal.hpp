// image_icon_internal.hpp: hidden helpers of the image icons shared by
// their files and the white-box tests.
#ifndef THUMBRA_IMAGE_ICON_INTERNAL_HPP
#define THUMBRA_IMAGE_ICON_INTERNAL_HPP

#include <cstddef>
#include <string>

namespace thumbra_icon {
// A copy of at most n characters of s, NULL when memory runs out (the
// library's own, hidden; never exported over the C library's).
char *strndup(const char *s, size_t n);
// A heap copy of s (NULL for NULL).
char *copyString(const char *s);
// The 0-based overview index of an "imgN.pcd" path, -1 when none.
int overviewIndexOf(const char *path, int count);
// Forgets the one-time set-up (tests that change the environment).
void resetForTests();
}  // namespace thumbra_icon

#endif
