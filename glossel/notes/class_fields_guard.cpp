// glossel_notes::ClassFieldsGuard (see class_fields_guard.hpp): the
// guard and the per-class record of own lists and running reads.
#include "glossel/notes/class_fields_guard.hpp"

#include <Inventor/fields/SoField.h>

#include <map>

namespace glossel_notes {

namespace {

// A class's own field list (taken when no read of the class runs) and
// the number of its reads running.  Reads run in the toolkit's thread.
struct ClassRecord {
  SoFieldData own;
  int reads = 0;
};

std::map<const SoFieldData *, ClassRecord> &records() {
  static std::map<const SoFieldData *, ClassRecord> *all =
      new std::map<const SoFieldData *, ClassRecord>;
  return *all;
}

}  // namespace

ClassFieldsGuard::ClassFieldsGuard(SoFieldContainer *object)
    : object_(object), fields_(const_cast<SoFieldData *>(object->getFieldData())) {
  if (fields_ == nullptr) return;
  ClassRecord &record = records()[fields_];
  if (record.reads == 0) record.own.copy(fields_);
  own_ = &record.own;
  if (fields_->getNumFields() > own_->getNumFields()) {
    // Inside the read of another instance: its described fields wait.
    enclosing_.copy(fields_);
    fields_->copy(own_);
    nested_ = true;
  }
  ++record.reads;
}

void ClassFieldsGuard::restore() {
  if (fields_ == nullptr || restored_) return;
  restored_ = true;
  const int own = own_->getNumFields();
  for (int i = own; i < fields_->getNumFields(); ++i) delete fields_->getField(object_, i);
  fields_->copy(nested_ ? &enclosing_ : own_);
  --records()[fields_].reads;
}

}  // namespace glossel_notes
