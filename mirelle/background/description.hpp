// mirelle_background::Description, parse: the grammar of background
// descriptions ("-solid red", "-bitmap file -fg c -bg c", "-xpm file
// -colors c...", "-mod x y", "-execute command", ...), without X.
#ifndef MIRELLE_BACKGROUND_DESCRIPTION_HPP
#define MIRELLE_BACKGROUND_DESCRIPTION_HPP

#include <string>
#include <vector>

namespace mirelle_background {

// Where the pixmap comes from.  Bitmap covers "-bitmap", "-gray"/"-grey",
// "-def"/"-default" and a description without a source option.
enum class Source { Solid, Bitmap, Xpm, Mod, Execute };

constexpr const char *kDefaultBitmap = "/usr/include/X11/bitmaps/root_weave";
constexpr size_t kMaxColors = 100;  // "-colors" names beyond this are ignored

struct Description {
  Source source = Source::Bitmap;
  std::string solid;                // the "-solid" colour
  std::string file;                 // bitmap or XPM file
  std::string command;              // the "-execute" text, verbatim
  std::string fg, bg;               // "-fg", "-bg" (defaulted for bitmaps and "-mod")
  bool haveFg = false, haveBg = false, haveColors = false;  // given in the text
  std::vector<std::string> colors;  // "-colors" names, in order
  int modX = 1, modY = 1;           // "-mod" periods, at least 1
};

// Parses text into out; false when the description is invalid (a token
// that is not an option, an unknown option, a repeated source option or
// "-fg"/"-bg", a missing argument, an empty "-execute" command).
bool parse(const std::string &text, Description &out);

}  // namespace mirelle_background

#endif
