// The dialog's texts taken from the program's resources where they are
// read once, when the dialog and the overwrite question are built: in a
// forked child that starts the Xt component itself and puts the resources
// into its display's database first.  Each text keeps every character but
// the first "%s" as it is.
#include "tests/glossel/notes/options_x/options_fixture.hpp"

#include <cstring>

#include "tests/glossel/notes/child_process.hpp"

namespace {

using namespace options_test;

int buildWithResources(const TempDir &temp) {
  setenv("TMPDIR", temp.path().c_str(), 1);
  if (SoXt::init("optionsTest", "OptionsTest") == nullptr) return 90;
  setResource("title_option", "Options %s 100%");
  setResource("title_overwrite", "Replace? %d");
  setResource("dialog_overwrite", "Yes, %s");
  setResource("dialog_cancel", "No");
  setResource("ovewrite_msg", "Replace %s (%s)?");
  SoSFDelayedData::initClass();
  NkNote::initClass();
  NkOptionNote::initClass();
  NkOptionNote *note = new NkOptionNote;
  note->ref();
  note->editNoteOptions();
  pump(10);
  char *title = nullptr;
  XtVaGetValues(option(0), XmNtitle, &title, nullptr);
  if (title == nullptr || std::strcmp(title, "Options %s 100%") != 0) return 10;

  const std::string name = temp / "existing.tst";
  writeFile(name, "x");
  type(named("fileField"), name.c_str());
  pressReturn(named("fileField"));
  const std::vector<Widget> questions = popupChildren("Overwrite Dialog");
  if (questions.size() != 1) return 11;
  if (stringResource(questions[0], XmNdialogTitle) != "Replace? %d") return 12;
  if (stringResource(questions[0], XmNokLabelString) != "Yes, %s") return 13;
  if (stringResource(questions[0], XmNcancelLabelString) != "No") return 14;
  if (stringResource(questions[0], XmNmessageString) != "Replace " + name + " (%s)?") return 15;
  answer(questions[0], XmDIALOG_CANCEL_BUTTON);
  note->unref();
  return 0;
}

TEST(OptionsResources, TitlesAndLabelsComeFromTheResources) {
  TempDir temp;
  EXPECT_EQ(glossel_notes_test::runInChild([&] { return buildWithResources(temp); }), 0);
}

}  // namespace
