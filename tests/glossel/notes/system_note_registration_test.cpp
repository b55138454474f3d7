// NkSystemNote::initClass as the first registration of a fresh process:
// the note base, the class, then every other class.
#include <Inventor/SoDB.h>
#include <Inventor/SoType.h>
#include <gtest/gtest.h>

#include "child_process.hpp"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkSystemNote.h"

namespace {

TEST(SystemNoteRegistration, FirstRegistrationRegistersTheBaseItselfAndTheRest) {
  // ctest runs every case in a process of its own; a whole-binary run may
  // have registered the note base in an earlier case.
  const bool fresh = NkNote::getClassTypeId() == SoType::badType();
  const int rc = glossel_notes_test::runInChild([fresh] {
    SoDB::init();
    NkSystemNote::initClass();
    if (fresh && NkNote::getClassTypeId() == SoType::badType()) return 1;
    const SoType t = NkSystemNote::getClassTypeId();
    if (t == SoType::badType() || SoType::fromName("NkSystemNote") != t) return 2;
    if (t.getParent() != NkNote::getClassTypeId()) return 3;
    if (NkArrow::getClassTypeId() == SoType::badType()) return 4;
    if (!t.canCreateInstance()) return 5;
    NkSystemNote::initClass();  // a second call changes nothing
    if (NkSystemNote::getClassTypeId() != t) return 6;
    return 0;
  });
  EXPECT_EQ(rc, 0);
}

}  // namespace
