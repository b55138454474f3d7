// VorrGetMimeType, VorrIsMultipart, VorrGetContentTypeMulti: media type
// texts such as "multipart/mixed; boundary=xyz".
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "platform/vorrutil/url_parts.hpp"
#include "platform/vorrutil/vorr_url.h"

namespace {

std::string trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits "type/subtype; a=b" at the ';'s and the '/'; false when the
// type has no '/' or an empty side.
bool split_type(const char *text, std::string &type, std::string &subtype, std::string &params) {
  std::string all(text);
  size_t semi = all.find(';');
  std::string full = trim(all.substr(0, semi));
  params = semi == std::string::npos ? std::string() : all.substr(semi + 1);
  size_t slash = full.find('/');
  if (slash == std::string::npos) return false;
  type = lower(trim(full.substr(0, slash)));
  subtype = lower(trim(full.substr(slash + 1)));
  return !type.empty() && !subtype.empty();
}

// The value of parameter name (any case) in "a=b; c=\"d\"", unquoted.
bool parameter(const std::string &params, const char *name, std::string &value) {
  size_t pos = 0;
  while (pos <= params.size()) {
    size_t end = pos;
    bool quoted = false;
    while (end < params.size() && (quoted || params[end] != ';')) {
      if (params[end] == '"') quoted = !quoted;
      ++end;
    }
    std::string item = params.substr(pos, end - pos);
    size_t eq = item.find('=');
    if (eq != std::string::npos && strcasecmp(trim(item.substr(0, eq)).c_str(), name) == 0) {
      std::string v = trim(item.substr(eq + 1));
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      value = v;
      return true;
    }
    pos = end + 1;
  }
  return false;
}

}  // namespace

char *VorrGetMimeType(const char *type, VorrMediaField field) {
  if (!type) return nullptr;
  try {
    std::string t, s, params, v;
    if (!split_type(type, t, s, params)) return nullptr;
    switch (field) {
      case VorrMediaFull: return vorrutil_url::dup(t + "/" + s);
      case VorrMediaType: return vorrutil_url::dup(t);
      case VorrMediaSubtype: return vorrutil_url::dup(s);
      case VorrMediaCharset:
        return parameter(params, "charset", v) ? vorrutil_url::dup(v) : nullptr;
    }
    return nullptr;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int VorrIsMultipart(const char *type, char *&out) {
  out = nullptr;
  if (!type) return 0;
  try {
    std::string t, s, params, v;
    if (!split_type(type, t, s, params) || t != "multipart") return 0;
    if (parameter(params, "boundary", v)) out = vorrutil_url::dup(v);
    return 1;
  } catch (const std::bad_alloc &) {
    return 0;
  }
}

char *VorrGetContentTypeMulti(const char *type, int part) {
  if (!type || part < 0) return nullptr;
  try {
    std::string all(type);
    size_t pos = 0;
    for (int i = 0;; ++i) {
      size_t end = pos;
      bool quoted = false;
      while (end < all.size() && (quoted || all[end] != ',')) {
        if (all[end] == '"') quoted = !quoted;
        ++end;
      }
      if (i == part) {
        std::string item = trim(all.substr(pos, end - pos));
        return item.empty() ? nullptr : vorrutil_url::dup(item);
      }
      if (end >= all.size()) return nullptr;
      pos = end + 1;
    }
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
