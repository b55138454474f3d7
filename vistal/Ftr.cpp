// Ftr and FtrTargets: typing files through libpictor and naming the
// selection target of the current type.
#include "vistal/Ftr.hpp"

#include <X11/Intrinsic.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/loomwork/LwNameList.hpp"
#include "platform/paths/paths.hpp"
#include "vistal/ResourceFile.hpp"
#include "vistal/vistal_paths.hpp"
#include "vistal/vs_utilities.hpp"

namespace {

void freeText(char *&s) {
  XtFree(s);
  s = nullptr;
}

}  // namespace

fiFileIconDB *Ftr::loadDB(const char *path) {
  const std::string standard = platform_paths::resolve(vistal_paths::kFileTypeDB);
  const char *first = path ? path : standard.c_str();
  fiFileIconDB *db = fiLoadDB(first);
  if (!db && strcmp(first, standard.c_str()) != 0) db = fiLoadDB(standard.c_str());
  fiRenderX();
  return db;
}

Ftr::Ftr(const char *dbPath) { db = loadDB(dbPath); }

Ftr::~Ftr() {
  clearIcon();
  if (db) fiFreeDB(db);
  delete superTypes;
  freeText(typeName);
  freeText(fileName);
}

int Ftr::setFileName(const char *name) {
  freeText(fileName);
  if (!name || !*name || !db) {
    freeText(typeName);
    return 0;
  }
  clearIcon();
  icon = fiIconTypeFromFileName(db, name);
  fileName = XtNewString(name);
  if (!icon) {
    // The previous file's type must not lead the next target lookup.
    freeText(typeName);
    return 0;
  }
  computeTypeName();
  return 1;
}

int Ftr::setFileType(const char *type) {
  freeText(fileName);
  if (!type || !*type || !db) return 0;
  clearIcon();
  icon = fiIconTypeFromTypeName(db, type);
  freeText(typeName);
  typeName = XtNewString(type);
  return icon ? 1 : 0;
}

const char *Ftr::getTypeName() { return typeName; }

LwNameList *Ftr::getSuperTypes() {
  delete superTypes;
  superTypes = new LwNameList;
  if (!icon) return nullptr;
  for (fiStringList *s = fiSuperTypes(icon); s; s = fiNextString(s)) superTypes->add(fiString(s));
  return superTypes;
}

const char *Ftr::getDescription() {
  return icon ? static_cast<const char *>(fiStdCommand(icon, 3)) : nullptr;
}

int Ftr::isSubtype(const char *type) { return icon && type ? fiIsSubtype(icon, type) : 0; }

const char *Ftr::computeTypeName() {
  freeText(typeName);
  const char *name = icon ? fiTypeName(icon) : nullptr;
  if (name) typeName = XtNewString(name);
  return typeName;
}

void Ftr::clearIcon() {
  if (icon) fiFreeIconType(icon);
  icon = nullptr;
}

FtrTargets::FtrTargets(Display *d, ResourceFile *r) : Ftr(nullptr), display(d), resources(r) {}

FtrTargets::~FtrTargets() { freeText(targetName); }

const char *FtrTargets::getTargetName(const char *type) {
  return resources->getValue(type, "targetType");
}

const char *FtrTargets::getTargetName() {
  freeText(targetName);
  const char *found = getTargetName(typeName);
  if (!found || !*found) {
    found = nullptr;
    LwNameList *supers = getSuperTypes();
    if (!supers) return nullptr;
    for (int i = 0; i < supers->size() && !found; ++i) {
      char *super = (*supers)[i];
      const char *v = getTargetName(super);
      free(super);
      if (v && *v) found = v;
    }
  }
  if (!found) {
    const char *v = icon ? fiGetMapValue(icon, "SelectionTarget") : nullptr;
    if (v && *v) found = v;
  }
  if (found) {
    targetName = XtNewString(found);
    return targetName;
  }
  if (!typeName) return nullptr;
  if (!fileName || VSisFile(fileName)) {
    std::string t = std::string(typeName) + "_FILE";
    targetName = XtNewString(t.c_str());
  } else {
    targetName = XtNewString(typeName);
  }
  return targetName;
}

Atom FtrTargets::getTargetAtom() {
  if (!display) return 0;
  const char *name = getTargetName();
  return name ? XInternAtom(display, name, False) : 0;
}
