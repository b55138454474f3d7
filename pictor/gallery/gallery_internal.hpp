// gallery_internal.hpp: internals of libpictor's gallery stubs (hidden).
#ifndef PICTOR_GALLERY_GALLERY_INTERNAL_HPP
#define PICTOR_GALLERY_GALLERY_INTERNAL_HPP

#include <string>

namespace pictor_gallery {
// The image path of a type's "ImageIcon" value for the typed path:
// the value when the path is empty or the value absolute, the path when it
// cannot be stat'ed, path/value for a directory, cwd/value otherwise (the
// path when the working directory cannot be read).  Empty when the joined
// path would exceed 1023 characters.
std::string composeGalleryFile(const char *value, const char *path);
// Whether the load was tried and whether the library was found (tests).
bool loadTried();
bool libraryLoaded();
}  // namespace pictor_gallery

#endif
