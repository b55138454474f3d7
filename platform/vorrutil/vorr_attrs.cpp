// VorrAttrs: the header store.
#include "platform/vorrutil/vorr_attrs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "platform/vorrutil/url_parts.hpp"

struct VorrAttrsData {
  std::vector<std::pair<std::string, std::string>> headers;
};

namespace {

VorrAttrXlation kDefaultXlation[] = {
    {VorrAttrAccept, "Accept"},
    {VorrAttrAuthorization, "Authorization"},
    {VorrAttrConnection, "Connection"},
    {VorrAttrContentEncoding, "Content-Encoding"},
    {VorrAttrContentLength, "Content-Length"},
    {VorrAttrContentType, "Content-Type"},
    {VorrAttrCookie, "Cookie"},
    {VorrAttrDate, "Date"},
    {VorrAttrExpires, "Expires"},
    {VorrAttrHost, "Host"},
    {VorrAttrLastModified, "Last-Modified"},
    {VorrAttrLocation, "Location"},
    {VorrAttrProxyAuthorization, "Proxy-Authorization"},
    {VorrAttrSetCookie, "Set-Cookie"},
    {VorrAttrTransferEncoding, "Transfer-Encoding"},
    {VorrAttrUserAgent, "User-Agent"},
    {VorrAttrAccept, nullptr},
};

// A header name: RFC 9110 token characters.
bool valid_name(const std::string &n) {
  if (n.empty()) return false;
  for (unsigned char c : n)
    if (c <= 0x20 || c >= 0x7f || std::strchr("\"(),/:;<=>?@[\\]{}", c)) return false;
  return true;
}

// A header value: no control characters but tab (no CR or LF above all).
bool valid_value(const char *v) {
  for (const unsigned char *s = reinterpret_cast<const unsigned char *>(v); *s; ++s)
    if ((*s < 0x20 && *s != '\t') || *s == 0x7f) return false;
  return true;
}

std::string trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

int store(VorrAttrsData *d, const std::string &name, const std::string &value) {
  if (!d || !valid_name(name) || !valid_value(value.c_str())) return -1;
  for (auto &h : d->headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) {
      h.second = value;
      return 0;
    }
  d->headers.emplace_back(name, value);
  return 0;
}

// The header name of tag in the translation table x.
const char *name_of(const VorrAttrXlation *x, VorrAttrTags tag) {
  for (; x->name; ++x)
    if (x->tag == tag) return x->name;
  return nullptr;
}

}  // namespace

VorrAttrs::VorrAttrs(VorrAttrXlation *xlation)
    : xlation_(xlation ? xlation : kDefaultXlation), data_(new (std::nothrow) VorrAttrsData) {}

VorrAttrs::VorrAttrs(const VorrAttrs &other)
    : xlation_(other.xlation_), data_(new (std::nothrow) VorrAttrsData) {
  *this = other;
}

VorrAttrs::~VorrAttrs() { delete data_; }

VorrAttrs &VorrAttrs::operator=(const VorrAttrs &other) {
  if (this == &other) return *this;
  xlation_ = other.xlation_;
  if (!data_) data_ = new (std::nothrow) VorrAttrsData;
  if (!data_) return *this;
  try {
    data_->headers = other.data_ ? other.data_->headers : decltype(data_->headers)();
  } catch (const std::bad_alloc &) {
    // The copy is all or nothing: a store that cannot hold it is left empty.
    data_->headers.clear();
  }
  return *this;
}


void VorrAttrs::Clear() {
  if (data_) data_->headers.clear();
}

int VorrAttrs::OutputHeaders(int &length, char *&text) {
  length = 0;
  text = nullptr;
  try {
    std::string out;
    if (data_)
      for (const auto &h : data_->headers) out += h.first + ": " + h.second + "\r\n";
    if (out.size() > static_cast<size_t>(2147483647)) return -1;
    text = vorrutil_url::dup(out);
    if (!text) return -1;
    length = static_cast<int>(out.size());
    return 0;
  } catch (const std::bad_alloc &) {
    return -1;
  }
}

int VorrAttrs::StoreHeader(VorrAttrTags tag, long value) {
  const char *name = name_of(xlation_, tag);
  if (!name) return -1;
  try {
    return store(data_, name, std::to_string(value));
  } catch (const std::bad_alloc &) {
    return -1;
  }
}

int VorrAttrs::StoreHeader(VorrAttrTags tag, const char *value) {
  const char *name = name_of(xlation_, tag);
  if (!name || !value) return -1;
  try {
    return store(data_, name, trim(value));
  } catch (const std::bad_alloc &) {
    return -1;
  }
}

int VorrAttrs::StoreHeader(const char *line) {
  if (!line) return -1;
  try {
    std::string l(line);
    if (l.size() >= 2 && l.compare(l.size() - 2, 2, "\r\n") == 0) l.resize(l.size() - 2);
    size_t colon = l.find(':');
    if (colon == std::string::npos) return -1;
    return store(data_, l.substr(0, colon), trim(l.substr(colon + 1)));
  } catch (const std::bad_alloc &) {
    return -1;
  }
}

int VorrAttrs::FindHeader(VorrAttrTags tag, long &value) {
  char *text;
  if (FindHeader(tag, text) != 0) return -1;
  char *end;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE) return -1;
  value = v;
  return 0;
}

int VorrAttrs::FindHeader(VorrAttrTags tag, char *&value) {
  const char *name = name_of(xlation_, tag);
  return name ? FindHeader(name, value) : -1;
}

int VorrAttrs::FindHeader(const char *name, char *&value) {
  if (!name || !data_) return -1;
  for (auto &h : data_->headers)
    if (strcasecmp(h.first.c_str(), name) == 0) {
      value = &h.second[0];
      return 0;
    }
  return -1;
}

int VorrAttrs::CountHeaders() const { return data_ ? static_cast<int>(data_->headers.size()) : 0; }
