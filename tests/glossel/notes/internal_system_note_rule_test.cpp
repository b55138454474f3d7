// The load-time rule of NkSystemNote::disableFlag over real and effective
// ids, and the flag of this process.
#include <unistd.h>
#include <gtest/gtest.h>

#include "glossel/notes/NkSystemNote.h"
#include "glossel/notes/prompt_note_support.hpp"

namespace {

namespace pn = glossel_notes::prompt_notes;

struct Ids {
  uid_t realUid, effectiveUid;
  gid_t realGid, effectiveGid;
  int disabled;
};

class SystemCallRule : public ::testing::TestWithParam<Ids> {};

TEST_P(SystemCallRule, AnyZeroIdDisables) {
  const Ids &c = GetParam();
  EXPECT_EQ(pn::systemCallsDisabledFor(c.realUid, c.effectiveUid, c.realGid, c.effectiveGid),
            c.disabled);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ids, SystemCallRule,
    ::testing::Values(Ids{1000, 1000, 1000, 1000, 0},  // ordinary user
                      Ids{0, 0, 0, 0, 1},              // root
                      Ids{0, 1000, 1000, 1000, 1},     // real root, dropped privilege
                      Ids{1000, 0, 1000, 1000, 1},     // setuid-root program
                      Ids{1000, 1000, 0, 1000, 1},     // real group root
                      Ids{1000, 1000, 1000, 0, 1},     // setgid-root program
                      Ids{1, 2, 3, 4, 0}));
// clang-format on

TEST(SystemNoteFlag, HoldsTheRuleForThisProcess) {
  EXPECT_EQ(NkSystemNote::disableFlag,
            pn::systemCallsDisabledFor(getuid(), geteuid(), getgid(), getegid()));
}

}  // namespace
