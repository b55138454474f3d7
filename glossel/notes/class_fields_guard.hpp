// glossel_notes::ClassFieldsGuard (hidden): keeps a class's own field
// list over the read of one of its instances.  Defined in
// class_fields_guard.cpp.
//
// A scene file may describe fields a class does not have ("fields [ ... ]"
// in ASCII, field descriptions in binary).  Coin then adds them, made for
// the instance being read, to the class's own field list, which every
// instance shares: once that instance goes they dangle, and the next read
// or write of any instance of the class touches freed memory.  While the
// instance's read lasts, a nested read of another instance of the class
// (a described node field holding one) would meet them too, at offsets
// that mean nothing for it.  The guard gives every read the class's own
// list: it sets aside what an enclosing read added, and restore() deletes
// the fields this read added and puts back the list it found.
#ifndef GLOSSEL_NOTES_CLASS_FIELDS_GUARD_HPP
#define GLOSSEL_NOTES_CLASS_FIELDS_GUARD_HPP

#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>

namespace glossel_notes {

class ClassFieldsGuard {
public:
  // Call right before the read.
  explicit ClassFieldsGuard(SoFieldContainer *object);
  ClassFieldsGuard(const ClassFieldsGuard &) = delete;
  ClassFieldsGuard &operator=(const ClassFieldsGuard &) = delete;
  // Call right after the read (once).
  void restore();

private:
  SoFieldContainer *object_;
  SoFieldData *fields_;
  // The class's own list while no read of it runs.
  const SoFieldData *own_ = nullptr;
  // The list of an enclosing read, set aside.
  SoFieldData enclosing_;
  bool nested_ = false;
  bool restored_ = false;
};

}  // namespace glossel_notes

#endif
