// VorrCanonicalizeUrl, VorrResolveUrl, VorrGetUrlPath,
// VorrGetServerAndPortFromUrl.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "platform/vorrutil/url_parts.hpp"
#include "platform/vorrutil/vorr_url.h"

using namespace vorrutil_url;

char *VorrCanonicalizeUrl(const char *url) {
  if (!url || has_control(url)) return nullptr;
  try {
    std::string out;
    if (!canonical(split(url), out)) return nullptr;
    return dup(out);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

char *VorrResolveUrl(const char *base, const char *relative) {
  if (!base || !relative || has_control(base) || has_control(relative)) return nullptr;
  try {
    Parts b = split(base), r = split(relative), t;
    if (!b.has_scheme) return nullptr;
    // RFC 3986 section 5.2.2, strict: a scheme in the reference counts.
    if (r.has_scheme) {
      t = r;
    } else {
      t.has_scheme = true;
      t.scheme = b.scheme;
      if (r.has_authority) {
        t.has_authority = true;
        t.authority = r.authority;
        t.path = r.path;
        t.has_query = r.has_query;
        t.query = r.query;
      } else {
        t.has_authority = b.has_authority;
        t.authority = b.authority;
        if (r.path.empty()) {
          t.path = b.path;
          t.has_query = r.has_query || b.has_query;
          t.query = r.has_query ? r.query : b.query;
        } else {
          if (r.path[0] == '/') {
            t.path = r.path;
          } else if (b.has_authority && b.path.empty()) {
            t.path = "/" + r.path;
          } else {
            size_t slash = b.path.rfind('/');
            t.path = (slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1)) + r.path;
          }
          t.has_query = r.has_query;
          t.query = r.query;
        }
      }
    }
    t.has_fragment = r.has_fragment;
    t.fragment = r.fragment;
    std::string out;
    if (!canonical(t, out)) return nullptr;
    return dup(out);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

char *VorrGetUrlPath(const char *url) {
  VorrParsedUrl u;
  if (u.Parse(url) != 0) return nullptr;
  if (u.hasAuthority && u.path[0] == '\0') return strdup("/");
  return strdup(u.path);
}

int VorrGetServerAndPortFromUrl(const char *url, char **server, int *port) {
  if (!server || !port) return -1;
  VorrParsedUrl u;
  if (u.Parse(url) != 0 || !u.host || u.host[0] == '\0') return -1;
  int p = u.port;
  if (p < 0 && u.scheme) {
    static const struct {
      const char *scheme;
      int port;
    } known[] = {{"http", 80}, {"https", 443}, {"ftp", 21}};
    for (const auto &k : known)
      if (strcasecmp(u.scheme, k.scheme) == 0) p = k.port;
  }
  char *s = strdup(u.host);
  if (!s) return -1;
  for (char *c = s; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  *server = s;
  *port = p;
  return 0;
}
