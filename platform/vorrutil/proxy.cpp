// VorrGetProxyUrl, VorrGetInit: proxies from the environment
// ("<scheme>_proxy", no_proxy).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "platform/vorrutil/url_parts.hpp"
#include "platform/vorrutil/vorr_modules.h"

namespace {

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether host matches one no_proxy entry.
bool matches(const std::string &host, std::string entry) {
  size_t a = entry.find_first_not_of(" \t"), b = entry.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  entry = lower(entry.substr(a, b - a + 1));
  if (entry == "*") return true;
  if (entry[0] != '[') {
    size_t colon = entry.find(':');
    if (colon != std::string::npos) entry.resize(colon);
  }
  if (!entry.empty() && entry[0] == '.') entry.erase(0, 1);
  if (entry.empty()) return false;
  if (host == entry) return true;
  return host.size() > entry.size() && host.compare(host.size() - entry.size(), entry.size(), entry) == 0 &&
         host[host.size() - entry.size() - 1] == '.';
}

}  // namespace

char *VorrGetProxyUrl(const char *url) {
  if (!url) return nullptr;
  const char *colon = std::strchr(url, ':');
  if (!colon || !vorrutil_url::valid_scheme(url, static_cast<size_t>(colon - url))) return nullptr;
  try {
    std::string name = lower(std::string(url, static_cast<size_t>(colon - url))) + "_proxy";
    const char *value = std::getenv(name.c_str());
    if (!value || !*value) return nullptr;
    return strdup(value);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int VorrGetInit(VorrResource resource, char **value) {
  if (resource != VorrResProxyApplies) return 0;
  if (!value || !*value) return 0;
  try {
    std::string host = lower(*value);
    const char *list = std::getenv("no_proxy");
    if (!list) return 1;
    std::string all(list);
    size_t pos = 0;
    while (pos <= all.size()) {
      size_t comma = all.find(',', pos);
      if (comma == std::string::npos) comma = all.size();
      if (matches(host, all.substr(pos, comma - pos))) return 0;
      pos = comma + 1;
    }
    return 1;
  } catch (const std::bad_alloc &) {
    return 0;
  }
}
