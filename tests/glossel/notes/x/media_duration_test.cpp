// The duration texts of movie and sound notes from the resources
// "duration_movie" and "duration_sound" of program "Glossel", under the
// private Xvfb.  The resources go into the display's own database in a
// child process, which alone opens the Xt component's display.
// gtest first: X11 headers define None.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>

#include "../child_process.hpp"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkMovieNote.h"
#include "glossel/notes/NkSoundNote.h"
#include "platform/inventor-xt/SoXt.hpp"

namespace {

TEST(MediaDurations, TheResourceReplacesTheTextWithItsFirstPercentS) {
  EXPECT_EQ(glossel_notes_test::runInChild([] {
              if (SoXt::init("mediaTest", "MediaTest") == nullptr) return 1;
              Display *display = SoXt::getDisplay();
              XrmDatabase db = XrmGetDatabase(display);
              XrmPutLineResource(&db, "Glossel.duration_movie: Movie of %s s, not %s");
              XrmPutLineResource(&db, "Glossel.duration_sound: %d and %s%% of it");
              XrmSetDatabase(display, db);
              NkInit::initClasses();
              NkMovieNote *movie = new NkMovieNote;
              NkSoundNote *sound = new NkSoundNote;
              movie->ref();
              sound->ref();
              movie->mediaLength = 12.34f;
              sound->mediaLength = 2.0f;
              int result = 0;
              if (std::strcmp(movie->getDurationMsg(), "Movie of 12.3 s, not %s") != 0) result = 2;
              if (std::strcmp(sound->getDurationMsg(), "%d and 2.0%% of it") != 0) result = 3;
              // The text is the class's, replaced by the next call.
              movie->mediaLength = 0.04f;
              const char *first = movie->getDurationMsg();
              if (std::strcmp(first, "Movie of 0.0 s, not %s") != 0) result = 4;
              movie->unref();
              sound->unref();
              return result;
            }),
            0);
}

}  // namespace
