// VorrParsedUrl and defScheme.
#include <cstdlib>
#include <new>

#include "platform/vorrutil/url_parts.hpp"
#include "platform/vorrutil/vorr_url.h"

const char defScheme[] = "http";

namespace {

void release(VorrParsedUrl &u) {
  char **all[] = {&u.scheme, &u.userinfo, &u.host, &u.path, &u.query, &u.fragment};
  for (char **p : all) {
    std::free(*p);
    *p = nullptr;
  }
  u.port = -1;
  u.hasAuthority = 0;
}

}  // namespace

VorrParsedUrl::VorrParsedUrl()
    : scheme(nullptr), userinfo(nullptr), host(nullptr), port(-1), path(nullptr),
      query(nullptr), fragment(nullptr), hasAuthority(0) {}

VorrParsedUrl::~VorrParsedUrl() { release(*this); }

int VorrParsedUrl::Parse(const char *url) {
  using namespace vorrutil_url;
  release(*this);
  if (!url || has_control(url)) return -1;
  try {
    Parts p = split(url);
    Authority a;
    if (p.has_authority && !split_authority(p.authority, a)) return -1;
    bool ok = true;
    auto take = [&ok](bool present, const std::string &text, char *&field) {
      if (!present) return;
      field = dup(text);
      if (!field) ok = false;
    };
    take(p.has_scheme, p.scheme, scheme);
    take(a.has_userinfo, a.userinfo, userinfo);
    take(p.has_authority, a.host, host);
    take(true, p.path, path);
    take(p.has_query, p.query, query);
    take(p.has_fragment, p.fragment, fragment);
    port = a.port;
    hasAuthority = p.has_authority ? 1 : 0;
    if (!ok) {
      release(*this);
      return -1;
    }
    return 0;
  } catch (const std::bad_alloc &) {
    release(*this);
    return -1;
  }
}
