// Internal: RFC 3986 splitting, dot-segment removal and the canonical form.
#include "platform/vorrutil/url_parts.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vorrutil_url {
namespace {

bool is_hex(unsigned char c) { return std::isxdigit(c) != 0; }

bool is_alpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The bytes that may stand in a URL as they are: unreserved and reserved
// characters; '%' is checked separately.
bool allowed(unsigned char c) {
  if (is_alpha(c) || is_digit(c)) return true;
  // '#' never stands inside a component: it would start a fragment.
  return c != 0 && std::strchr("-._~:/?[]@!$&'()*+,;=", c) != nullptr;
}

// Checks the percent escapes of text (upper-casing their digits) and
// writes every other byte that may not stand in a URL as %XX.
bool normalise(const std::string &text, std::string &out, bool lower) {
  static const char hex[] = "0123456789ABCDEF";
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2])) return false;
      out += '%';
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 2])));
      i += 2;
    } else if (allowed(c)) {
      out += lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return true;
}

}  // namespace

bool valid_scheme(const char *s, size_t n) {
  if (n == 0 || !is_alpha(static_cast<unsigned char>(s[0]))) return false;
  for (size_t i = 1; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool has_control(const char *s) {
  for (; *s; ++s) {
    unsigned char c = static_cast<unsigned char>(*s);
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

Parts split(const char *url) {
  Parts p;
  const char *s = url;
  size_t n = std::strcspn(s, ":/?#");
  if (s[n] == ':' && valid_scheme(s, n)) {
    p.has_scheme = true;
    p.scheme.assign(s, n);
    s += n + 1;
  }
  if (s[0] == '/' && s[1] == '/') {
    s += 2;
    n = std::strcspn(s, "/?#");
    p.has_authority = true;
    p.authority.assign(s, n);
    s += n;
  }
  n = std::strcspn(s, "?#");
  p.path.assign(s, n);
  s += n;
  if (*s == '?') {
    ++s;
    n = std::strcspn(s, "#");
    p.has_query = true;
    p.query.assign(s, n);
    s += n;
  }
  if (*s == '#') {
    p.has_fragment = true;
    p.fragment.assign(s + 1);
  }
  return p;
}

bool split_authority(const std::string &text, Authority &out) {
  out = Authority();
  std::string hostport = text;
  size_t at = text.rfind('@');
  if (at != std::string::npos) {
    out.has_userinfo = true;
    out.userinfo = text.substr(0, at);
    hostport = text.substr(at + 1);
  }
  size_t colon;
  if (!hostport.empty() && hostport[0] == '[') {
    size_t close = hostport.find(']');
    if (close == std::string::npos) return false;
    out.host = hostport.substr(0, close + 1);
    if (close + 1 < hostport.size() && hostport[close + 1] != ':') return false;
    colon = close + 1 < hostport.size() ? close + 1 : std::string::npos;
  } else {
    colon = hostport.find(':');
    out.host = hostport.substr(0, colon);
  }
  if (colon != std::string::npos) {
    std::string digits = hostport.substr(colon + 1);
    if (digits.size() > 5) {
      // Leading zeros are allowed; the value must still fit.
      size_t z = digits.find_first_not_of('0');
      if (z != std::string::npos && digits.size() - z > 5) return false;
    }
    long v = 0;
    for (char c : digits) {
      if (!is_digit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
      if (v > 65535) return false;
    }
    if (!digits.empty()) out.port = static_cast<int>(v);
  }
  return true;
}

std::string remove_dot_segments(const std::string &path) {
  std::string in = path, out;
  while (!in.empty()) {
    if (in.compare(0, 3, "../") == 0) {
      in.erase(0, 3);
    } else if (in.compare(0, 2, "./") == 0) {
      in.erase(0, 2);
    } else if (in.compare(0, 3, "/./") == 0) {
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.compare(0, 4, "/../") == 0 || in == "/..") {
      in = in.size() == 3 ? std::string("/") : in.substr(3);
      size_t last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      size_t start = in[0] == '/' ? 1 : 0;
      size_t next = in.find('/', start);
      if (next == std::string::npos) next = in.size();
      out.append(in, 0, next);
      in.erase(0, next);
    }
  }
  // A rootless path stays rootless ("a/../b" is "b", not "/b").
  if (!path.empty() && path[0] != '/' && !out.empty() && out[0] == '/') out.erase(0, 1);
  return out;
}

bool canonical(const Parts &p, std::string &out) {
  if (!p.has_scheme) return false;
  out.clear();
  for (char c : p.scheme) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  out += ':';
  std::string piece;
  if (p.has_authority) {
    Authority a;
    if (!split_authority(p.authority, a)) return false;
    out += "//";
    if (a.has_userinfo) {
      if (!normalise(a.userinfo, piece, false)) return false;
      out += piece;
      out += '@';
    }
    if (!normalise(a.host, piece, true)) return false;
    out += piece;
    if (a.port >= 0) {
      out += ':';
      out += std::to_string(a.port);
    }
  }
  if (!normalise(remove_dot_segments(p.path), piece, false)) return false;
  if (p.has_authority && piece.empty()) piece = "/";
  // A path after an authority must begin with '/'; one without authority
  // must not begin with "//" (it would read as an authority).
  if (p.has_authority && piece[0] != '/') return false;
  if (!p.has_authority && piece.compare(0, 2, "//") == 0) piece.insert(0, "/.");
  out += piece;
  if (p.has_query) {
    if (!normalise(p.query, piece, false)) return false;
    out += '?';
    out += piece;
  }
  if (p.has_fragment) {
    if (!normalise(p.fragment, piece, false)) return false;
    out += '#';
    out += piece;
  }
  return true;
}

char *dup(const std::string &s) {
  char *r = static_cast<char *>(std::malloc(s.size() + 1));
  if (r) std::memcpy(r, s.c_str(), s.size() + 1);
  return r;
}

}  // namespace vorrutil_url
