// The fixed installation paths of the media viewer; each goes through the
// platform path table (platform/paths) before use.
#ifndef VISTAL_VISTAL_PATHS_HPP
#define VISTAL_VISTAL_PATHS_HPP

namespace vistal_paths {
constexpr const char *kFileTypeDB = "/usr/lib/filetype/desktop.otr";
constexpr const char *kResourceFile = "/usr/lib/meddock/meddockrc";
constexpr const char *kCopyProgram = "/bin/cp";
}  // namespace vistal_paths

#endif
