// Registration of the annotation classes: NkInit::initClasses, and the
// driver over the registration table (registration_table.cpp).
#include "glossel/notes/NkInit.h"

#include "glossel/notes/registration_table.hpp"

namespace glossel_notes {

void registerRows(const RegistrationRow *rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const RegistrationRow &row = rows[i];
    if (row.initClass == nullptr || row.typeOf == nullptr) continue;
    if (row.typeOf() == SoType::badType()) row.initClass();
  }
}

}  // namespace glossel_notes

namespace {
// Set before the first row registers, so that the initClass of the classes
// that end by calling NkInit::initClasses return from it at once.  Never
// cleared: the registration lasts for the life of the process.
int g_registrationStarted = 0;
}  // namespace

void NkInit::initClasses(void) {
  if (g_registrationStarted) return;
  g_registrationStarted = 1;
  glossel_notes::registerRows(glossel_notes::kRegistrationTable,
                              glossel_notes::kRegistrationRows);
}
