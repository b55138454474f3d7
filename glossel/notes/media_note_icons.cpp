// The icons of the image, movie, sound and 3-D scene notes: kindIcon.
// Each picture is drawn below as 24 rows of 24 characters, top row first,
// one character a pixel; the palette gives the colours.  The active icon
// is the same picture on a lit background.  The pixels are made once, on
// first use, bottom row first as the note draws them.
#include <cstring>

#include "glossel/notes/media_notes.hpp"

namespace glossel_notes {

namespace {

const int kSize = 24;
const int kBytes = kSize * kSize * 3;

// clang-format off
const char *const kImage[kSize] = {
    "........................",
    "..kkkkkkkkkkkkkkkkkkkk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kwbbbbbbbbbbbbbbbbwk..",
    "..kwbbbbbbbbbbbbyybbwk..",
    "..kwbbbbbbbbbbbyyyybwk..",
    "..kwbbbbbbbbbbbyyyybwk..",
    "..kwbbbbbbbbbbbbyybbwk..",
    "..kwbbbbbbbbbbbbbbbbwk..",
    "..kwbbbbbbgbbbbbbbbbwk..",
    "..kwbbbbbgggbbbbbbbbwk..",
    "..kwbbbbgggggbbbbbbbwk..",
    "..kwbbbgggggggbbbgbbwk..",
    "..kwbbgggggggggbgggbwk..",
    "..kwbgggggggggggggggwk..",
    "..kwggggggggggggggggwk..",
    "..kwggggggggggggggggwk..",
    "..kwggggggggggggggggwk..",
    "..kwwwwwwwwwwwwwwwwwwk..",
    "..kkkkkkkkkkkkkkkkkkkk..",
    "........................",
    "........................",
    "........................",
    "........................",
};

const char *const kMovie[kSize] = {
    "........................",
    "........................",
    "...kkkkkkkkkkkkkkkkkk...",
    "...kwkkwkkwkkwkkwkkwk...",
    "...kkkkkkkkkkkkkkkkkk...",
    "...kbbbbbkbbbbbkbbbbk...",
    "...kbbybbkbbbybkbybbk...",
    "...kbbbbbkbbbbbkbbbbk...",
    "...kbgbbbkbbgbbkbbbgk...",
    "...kgggbbkbgggbkbbggk...",
    "...kggggbkgggggkbgggk...",
    "...kkkkkkkkkkkkkkkkkk...",
    "...kwkkwkkwkkwkkwkkwk...",
    "...kkkkkkkkkkkkkkkkkk...",
    "........................",
    "..........kkk...........",
    ".........kwwwk..........",
    "........kwwwwwk.........",
    "........kwwkwwk.........",
    "........kwwwwwk.........",
    ".........kwwwk..........",
    "..........kkk...........",
    "........................",
    "........................",
};

const char *const kSound[kSize] = {
    "........................",
    "........................",
    "..........kk............",
    ".........kkk......k.....",
    "........krrk.......k....",
    ".......krrrk...k....k...",
    "......krrrrk....k...k...",
    "..kkkkrrrrrk.....k...k..",
    "..krrrrrrrrk.....k...k..",
    "..krrrrrrrrk..k..k...k..",
    "..krrrrrrrrk..k..k...k..",
    "..krrrrrrrrk..k..k...k..",
    "..krrrrrrrrk..k..k...k..",
    "..krrrrrrrrk.....k...k..",
    "..kkkkrrrrrk.....k...k..",
    "......krrrrk....k...k...",
    ".......krrrk...k....k...",
    "........krrk.......k....",
    ".........kkk......k.....",
    "..........kk............",
    "........................",
    "........................",
    "........................",
    "........................",
};

const char *const kScene[kSize] = {
    "........................",
    "........................",
    "...........kk...........",
    ".........kkwwkk.........",
    ".......kkwwwwwwkk.......",
    ".....kkwwwwwwwwwwkk.....",
    "...kkwwwwwwwwwwwwwwkk...",
    "...kbbwwwwwwwwwwwwggk...",
    "...kbbbbwwwwwwwwggggk...",
    "...kbbbbbbwwwwggggggk...",
    "...kbbbbbbbbkgggggggk...",
    "...kbbbbbbbbkgggggggk...",
    "...kbbbbbbbbkgggggggk...",
    "...kbbbbbbbbkgggggggk...",
    "...kbbbbbbbbkgggggggk...",
    "...kbbbbbbbbkgggggggk...",
    "...kkbbbbbbbkggggggkk...",
    ".....kkbbbbbkggggkk.....",
    ".......kkbbbkggkk.......",
    ".........kkbkkk.........",
    "...........kk...........",
    "........................",
    "........................",
    "........................",
};
// clang-format on

struct Colour {
  unsigned char r, g, b;
};

Colour colourOf(char c, bool active) {
  switch (c) {
    case 'k': return {0, 0, 0};
    case 'w': return {255, 255, 255};
    case 'b': return {70, 130, 220};
    case 'g': return {40, 160, 60};
    case 'y': return {250, 220, 40};
    case 'r': return {200, 40, 40};
    default: return active ? Colour{255, 200, 60} : Colour{170, 170, 170};
  }
}

void paint(const char *const picture[kSize], bool active, char *pixels) {
  for (int row = 0; row < kSize; ++row) {
    // Bottom row first.
    const char *line = picture[kSize - 1 - row];
    for (int col = 0; col < kSize; ++col) {
      const Colour c = colourOf(line[col], active);
      char *p = pixels + 3 * (row * kSize + col);
      p[0] = static_cast<char>(c.r);
      p[1] = static_cast<char>(c.g);
      p[2] = static_cast<char>(c.b);
    }
  }
}

struct IconPair {
  char inactive[kBytes];
  char active[kBytes];
  explicit IconPair(const char *const picture[kSize]) {
    paint(picture, false, inactive);
    paint(picture, true, active);
  }
};

}  // namespace

char *kindIcon(IconKind kind, bool active) {
  static IconPair image(kImage), movie(kMovie), sound(kSound), scene(kScene);
  IconPair *pair = &image;
  switch (kind) {
    case IMAGE_ICON: pair = &image; break;
    case MOVIE_ICON: pair = &movie; break;
    case SOUND_ICON: pair = &sound; break;
    case SCENE_ICON: pair = &scene; break;
  }
  return active ? pair->active : pair->inactive;
}

}  // namespace glossel_notes
