// The registration table of NkInit::initClasses and the driver that walks
// it (hidden).  Defines nothing itself: the table is in
// registration_table.cpp, the driver in NkInit.cpp.
#ifndef GLOSSEL_NOTES_REGISTRATION_TABLE_HPP
#define GLOSSEL_NOTES_REGISTRATION_TABLE_HPP

#include <Inventor/SoType.h>

#include <cstddef>

namespace glossel_notes {

// One class to register: its type (the toolkit's bad type until its
// initClass ran) and its initClass.  A row whose class is not built yet has
// both pointers null and is passed over.
struct RegistrationRow {
  const char *className;
  SoType (*typeOf)(void);
  void (*initClass)(void);
};

// The 18 rows in registration order.
extern const RegistrationRow kRegistrationTable[];
extern const std::size_t kRegistrationRows;

// Calls, in order, the initClass of every row whose class still has the bad
// type; rows already registered (by the application, or by an earlier row's
// initClass) are skipped.  No guard of its own.
void registerRows(const RegistrationRow *rows, std::size_t count);

}  // namespace glossel_notes

#endif
