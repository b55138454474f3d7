// The icons of the text and camera-view notes: textNoteIcon and
// viewNoteIcon, simple pictures drawn into 24 by 24 RGB buffers.
#include "glossel/notes/text_view_icons.hpp"

#include <cstring>

namespace glossel_notes {

namespace {

const int kSize = 24;

struct Icon {
  unsigned char pixels[kSize * kSize * 3];
  // y counts from the top; rows are stored bottom to top.
  void set(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    unsigned char *p = pixels + 3 * ((kSize - 1 - y) * kSize + x);
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  void fill(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, r, g, b);
  }
  void ground(bool active) {
    if (active)
      fill(0, 0, kSize - 1, kSize - 1, 230, 200, 40);
    else
      fill(0, 0, kSize - 1, kSize - 1, 90, 90, 110);
  }
};

void drawText(Icon &icon, bool active) {
  icon.ground(active);
  icon.fill(4, 2, 19, 21, 0, 0, 0);       // outline
  icon.fill(5, 3, 18, 20, 250, 250, 245);  // paper
  for (int line = 0; line < 6; ++line) {
    const int y = 6 + 2 * line;
    icon.fill(7, y, line % 2 == 0 ? 16 : 14, y, 40, 40, 160);
  }
}

void drawView(Icon &icon, bool active) {
  icon.ground(active);
  icon.fill(3, 8, 17, 19, 0, 0, 0);    // body outline
  icon.fill(4, 9, 16, 18, 60, 60, 60); // body
  icon.fill(5, 5, 9, 8, 0, 0, 0);      // viewfinder
  icon.fill(18, 10, 21, 17, 0, 0, 0);  // lens barrel
  icon.fill(19, 11, 20, 16, 140, 180, 230);
  icon.fill(8, 11, 12, 15, 200, 200, 200);  // dial
}

template <void (*Draw)(Icon &, bool)>
char *iconOf(bool active) {
  static Icon icons[2];
  static bool drawn[2] = {false, false};
  const int i = active ? 1 : 0;
  if (!drawn[i]) {
    std::memset(icons[i].pixels, 0, sizeof icons[i].pixels);
    Draw(icons[i], active);
    drawn[i] = true;
  }
  return reinterpret_cast<char *>(icons[i].pixels);
}

}  // namespace

char *textNoteIcon(bool active) { return iconOf<drawText>(active); }
char *viewNoteIcon(bool active) { return iconOf<drawView>(active); }

}  // namespace glossel_notes
