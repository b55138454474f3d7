// Ftr and FtrTargets: the media viewer's adapter over the file-typing
// library (one typed file or type at a time) and the selection target of
// the current type.
#ifndef VISTAL_FTR_HPP
#define VISTAL_FTR_HPP

#include <X11/Xlib.h>

#include "pictor/fileicon.h"

class LwNameList;
class ResourceFile;

class Ftr {
public:
  // Loads the database at dbPath (null: the default database), falling back
  // to the default database, and selects X drawing for icons.
  explicit Ftr(const char *dbPath);
  virtual ~Ftr();
  Ftr(const Ftr &) = delete;
  Ftr &operator=(const Ftr &) = delete;

  // Types the file by name and contents; 1 when it got a type.  After a
  // failure the type name is cleared.
  virtual int setFileName(const char *name);
  // Types by type name (leaves no file name); 1 when the type exists.
  virtual int setFileType(const char *type);
  // The current type's name (the adapter's), or null.
  virtual const char *getTypeName();
  // The current type's supertypes (the adapter's list until the next call),
  // or null without a type.
  virtual LwNameList *getSuperTypes();
  // The type's description, or null.
  virtual const char *getDescription();
  // 1 when type is one of the current type's supertypes.
  virtual int isSubtype(const char *type);
  // Takes the type name from the current instance; returns it.
  virtual const char *computeTypeName();
  // Releases the current instance.
  virtual void clearIcon();

  // The database at path (null: the default path), else the default one;
  // selects X drawing in every case.
  static fiFileIconDB *loadDB(const char *path);

protected:
  char *typeName = nullptr;
  IconInstance *icon = nullptr;
  fiFileIconDB *db = nullptr;
  LwNameList *superTypes = nullptr;
  char *fileName = nullptr;
};

class FtrTargets : public Ftr {
public:
  // Both arguments are required.
  FtrTargets(Display *display, ResourceFile *resources);
  ~FtrTargets() override;

  // The atom of getTargetName() (created when missing), 0 without a name.
  virtual Atom getTargetAtom();
  // The target name of the current type (the adapter's until the next call).
  virtual const char *getTargetName();
  // The "targetType" resource of type (with the "default" fallback).
  virtual const char *getTargetName(const char *type);

private:
  Display *display;
  ResourceFile *resources;
  char *targetName = nullptr;
};

#endif
