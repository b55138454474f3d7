// SoXt::init when the display cannot be opened: one line on stderr, no
// shell, the scene classes initialised all the same.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/draggers/SoDragger.h>
#include <stdlib.h>

#include "platform/inventor-xt/SoXt.hpp"

TEST(SoXtWithoutDisplay, PrintsOneLineAndReturnsNoShell) {
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":7391", 1);
        Widget shell = SoXt::init("notesApp", "NotesApp");
        const bool ok = shell == nullptr && SoXt::getTopLevelWidget() == nullptr &&
                        SoXt::getDisplay() == nullptr && SoDB::isInitialized() &&
                        !SoDragger::getClassTypeId().isBad();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^notesApp: cannot open display \":7391\"\n$");
}
