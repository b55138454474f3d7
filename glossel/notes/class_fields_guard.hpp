// glossel_notes::ClassFieldsGuard (hidden): keeps a class's own field
// list over the read of one of its instances.
//
// A scene file may describe fields a class does not have ("fields [ ... ]"
// in ASCII, field descriptions in binary).  Coin then adds them, made for
// the instance being read, to the class's own field list, which every
// instance shares: once that instance goes they dangle, and the next read
// or write of any instance of the class touches freed memory.  The guard
// snapshots the list before the read; restore() deletes the described
// extra fields of the instance and puts the snapshot back.
#ifndef GLOSSEL_NOTES_CLASS_FIELDS_GUARD_HPP
#define GLOSSEL_NOTES_CLASS_FIELDS_GUARD_HPP

#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>

namespace glossel_notes {

class ClassFieldsGuard {
public:
  explicit ClassFieldsGuard(SoFieldContainer *object)
      : object_(object), fields_(const_cast<SoFieldData *>(object->getFieldData())) {
    if (fields_ != nullptr) {
      before_.copy(fields_);
      known_ = fields_->getNumFields();
    }
  }
  ClassFieldsGuard(const ClassFieldsGuard &) = delete;
  ClassFieldsGuard &operator=(const ClassFieldsGuard &) = delete;

  // Call right after the read.
  void restore() {
    if (fields_ == nullptr || fields_->getNumFields() <= known_) return;
    for (int i = known_; i < fields_->getNumFields(); ++i) delete fields_->getField(object_, i);
    fields_->copy(&before_);
  }

private:
  SoFieldContainer *object_;
  SoFieldData *fields_;
  SoFieldData before_;
  int known_ = 0;
};

}  // namespace glossel_notes

#endif
