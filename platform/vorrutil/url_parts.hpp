// Internal: the RFC 3986 splitting, checking and rebuilding of URLs that
// VorrParsedUrl, VorrCanonicalizeUrl and VorrResolveUrl share.
#ifndef PLATFORM_VORRUTIL_URL_PARTS_HPP
#define PLATFORM_VORRUTIL_URL_PARTS_HPP

#include <cstddef>
#include <string>

namespace vorrutil_url {

// A URL's components as written (RFC 3986 appendix B).
struct Parts {
  bool has_scheme = false;
  std::string scheme;
  bool has_authority = false;
  std::string authority;
  std::string path;
  bool has_query = false;
  std::string query;
  bool has_fragment = false;
  std::string fragment;
};

// An authority split into its parts; port -1 when none is written.
struct Authority {
  bool has_userinfo = false;
  std::string userinfo;
  std::string host;
  int port = -1;
};

// [A-Za-z][A-Za-z0-9+.-]* over n bytes (n > 0).
bool valid_scheme(const char *s, size_t n);
// A byte below 0x20 or 0x7f.
bool has_control(const char *s);
// Splits url; the scheme counts only when it is valid.
Parts split(const char *url);
// Splits an authority; false for a bad port or an unclosed '['.
bool split_authority(const std::string &text, Authority &out);
// RFC 3986 section 5.2.4.
std::string remove_dot_segments(const std::string &path);
// The canonical text of parts (see VorrCanonicalizeUrl); false when the
// URL cannot be canonicalised.
bool canonical(const Parts &parts, std::string &out);
// A malloc'd copy of s, null when out of memory.
char *dup(const std::string &s);

}  // namespace vorrutil_url

#endif
