// ResourceFile: merging the resource file and the lookups with "default"
// as fallback.
#include "vistal/ResourceFile.hpp"

#include <strings.h>

#include <cstring>
#include <string>

#include "vistal/vs_utilities.hpp"

namespace {

constexpr size_t kNameMax = 255;  // the name work buffer

// The valid form of a resource name: its first 255 characters, every one
// that is not a letter or digit made '_'.
std::string validName(const char *name) {
  char buf[kNameMax + 1];
  size_t n = strnlen(name, kNameMax);
  memcpy(buf, name, n);
  buf[n] = '\0';
  VSmakeValidName(buf);
  return buf;
}

}  // namespace

ResourceFile::ResourceFile(const char *path, Display *display, int override) {
  XrmInitialize();
  if (display) {
    db = XrmGetDatabase(display);
    const bool had = db != nullptr;
    if (path) XrmCombineFileDatabase(path, &db, override ? True : False);
    if (!had && db) XrmSetDatabase(display, db);
  } else if (path) {
    db = XrmGetFileDatabase(path);
    ownsDb = db != nullptr;
  }
}

ResourceFile::~ResourceFile() {
  if (ownsDb) XrmDestroyDatabase(db);
}

const char *ResourceFile::getValue(const char *name) {
  if (!name || !db) return nullptr;
  char *type = nullptr;
  XrmValue value = {0, nullptr};
  if (!XrmGetResource(db, name, "", &type, &value)) return nullptr;
  if (!type || strcmp(type, "String") != 0 || !value.addr) return nullptr;
  return value.addr;
}

const char *ResourceFile::getValue(const char *name, const char *key) {
  if (!name || !key) return nullptr;
  const std::string valid = validName(name);
  const std::string full = valid + "." + key;
  if (const char *v = getValue(full.c_str())) return v;
  if (valid != "default") return getValue("default", key);
  return nullptr;
}

int ResourceFile::getBoolean(const char *name, const char *key) {
  if (!name || !key) return 0;
  const std::string valid = validName(name);
  const std::string full = valid + "." + key;
  if (const char *v = getValue(full.c_str()))
    return strcasecmp(v, "true") == 0 || strcasecmp(v, "on") == 0 || strcmp(v, "1") == 0 ? 1 : 0;
  if (valid != "default") return getBoolean("default", key);
  return 0;
}
