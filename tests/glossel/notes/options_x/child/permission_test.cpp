// File names the options dialog refuses for want of permission.  The test
// runs as root in CI, where every file can be read and written, so each
// case runs in a forked child that drops to the unprivileged user
// "nobody" before it starts the Xt component: this program's own process
// never opens the toolkit, so every child starts it afresh on a connection
// of its own.  The child's checks come back as its exit status.
#include "tests/glossel/notes/options_x/options_fixture.hpp"

#include <grp.h>
#include <pwd.h>

#include "tests/glossel/notes/child_process.hpp"

namespace {

using namespace options_test;

struct Refusal {
  const char *name;
  bool external;     // the note's medium already in an external file
  const char *typed;  // below the test directory
  const char *shown;  // the error dialog's text, "%s" the typed name
};
void PrintTo(const Refusal &r, std::ostream *os) { *os << r.name; }

class Permission : public ::testing::TestWithParam<Refusal> {
protected:
  void SetUp() override {
    if (getuid() != 0) GTEST_SKIP() << "needs root to make a user's view of the files";
    ASSERT_TRUE(putServerResources()) << "no X server";
    ASSERT_EQ(chmod(temp_.path().c_str(), 0777), 0);
    // Neither readable nor writable by others.
    writeFile(temp_ / "locked.tst", "kept");
    ASSERT_EQ(chmod((temp_ / "locked.tst").c_str(), 0600), 0);
    // A directory others cannot search (readable and writable).
    ASSERT_EQ(mkdir((temp_ / "closed").c_str(), 0766), 0);
    ASSERT_EQ(chmod((temp_ / "closed").c_str(), 0766), 0);
  }
  TempDir temp_;
};

int asNobody(const TempDir &temp, const Refusal &r) {
  const struct passwd *nobody = getpwnam("nobody");
  if (nobody == nullptr) return 90;
  if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
    return 91;
  if (geteuid() == 0) return 92;
  setenv("TMPDIR", temp.path().c_str(), 1);
  if (SoXt::init("optionsTest", "OptionsTest") == nullptr) return 93;
  SoSFDelayedData::initClass();
  NkNote::initClass();
  NkOptionNote::initClass();

  NkOptionNote *note = new NkOptionNote;
  note->ref();
  const std::string medium = temp / "medium.tst";
  writeFile(medium, "abc");
  note->setDataFilename(medium.c_str(), 1);
  if (r.external && note->makeDataExternal((temp / "external.tst").c_str(), 1) != 1) return 94;
  const SbString filename = note->filename.getValue();
  note->editNoteOptions();
  pump(10);

  const std::string name = temp / r.typed;
  type(named("fileField"), name.c_str());
  pressReturn(named("fileField"));
  pump(10);
  const std::vector<std::string> texts = errorTexts();
  if (texts.size() != 1) return 10;
  std::string expected = r.shown;
  expected.replace(expected.find("%s"), 2, name);
  if (texts[0] != expected) {
    std::fprintf(stderr, "shown \"%s\", expected \"%s\"\n", texts[0].c_str(), expected.c_str());
    return 11;
  }
  if (note->dataExternal != (r.external ? 1 : 0)) return 12;
  if (note->filename.getValue() != filename) return 13;
  if (readFile(r.external ? temp / "external.tst" : medium) != "abc") return 14;
  return 0;
}

TEST_P(Permission, IsReportedAndTheNoteKept) {
  const Refusal r = GetParam();
  EXPECT_EQ(glossel_notes_test::runInChild([&] { return asNobody(temp_, r); }), 0);
  chmod((temp_ / "locked.tst").c_str(), 0600);
  EXPECT_EQ(readFile(temp_ / "locked.tst"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Names, Permission,
    ::testing::Values(
        Refusal{"unreadableUnwritableInline", false, "locked.tst",
                "cannotSaveDataMsg %s\npermissionDeniedMsg"},
        Refusal{"unreadableUnwritableExternal", true, "locked.tst",
                "cannotMoveDataMsg %s\npermissionDeniedMsg"},
        Refusal{"unsearchableDirectoryInline", false, "closed/x.tst",
                "cannotSaveDataMsg %s\nnonexistentDirectoryMsg"},
        Refusal{"unsearchableDirectoryExternal", true, "closed/x.tst",
                "cannotMoveDataMsg %s\nnonexistentDirectoryMsg"}),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

}  // namespace
