// x_pixmap_write.cpp: pictor_x::xpixwrite, the character-coded pixel maps of
// icon programs (two characters a pixel, alternating in a checkerboard).
#include <X11/Xlib.h>
#include <cstring>
#include <utility>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/x_state.hpp"

namespace pictor_x {

namespace {

int color_of(char c, const fiFileIconDB *db) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c == 's') return pictor_interp::bitpat(db->iconColor0);
  if (c == 'o') return pictor_interp::bitpat(db->iconColor2);
  return 2;
}

// Icon extent covered by `n` source pixels on a target of `device` pixels.
int extent(int n, int device, float scale) {
  if (device >= n) return pictor_interp::bitpat((float)((device / n) * n) / scale);
  int r = (n + device - 1) / device;
  return n / r;
}

}  // namespace

void xpixwrite(const char *s, int width, int height, int targetWidth, int targetHeight, int slant,
               int x, int y, fiFileIconDB *db) {
  if (!s || !st.dpy || !st.gc || width <= 0 || height <= 0) return;
  // Nothing is drawn from a string too short for the map.
  if ((long long)std::strlen(s) < 2LL * width * height) return;
  int dw = pictor_interp::bitpat((float)targetWidth * st.scalex);
  int dh = pictor_interp::bitpat((float)targetHeight * st.scaley);
  if (dw < 1 || dh < 1 || st.scalex <= 0.0f || st.scaley <= 0.0f) return;
  long long ew = extent(width, dw, st.scalex);
  long long eh = extent(height, dh, st.scaley);
  if (slant && eh == 0) return;
  char last = 0;
  for (int i = 0; i < width; ++i) {
    long long lift = slant ? ((long long)i * ew) / eh : 0;
    for (int j = 0; j < height; ++j) {
      char c = s[2LL * ((long long)(height - 1 - j) * width + i) + ((i + j) & 1)];
      if (c == 'i') continue;
      if (c != last) {
        _fiWithStdXColor(st.dpy, st.gc, color_of(c, db));
        last = c;
      }
      long long left = (long long)i * ew / width + x, right = (long long)(i + 1) * ew / width + x;
      long long top = (long long)j * eh / height + y + lift;
      long long bottom = (long long)(j - 1) * eh / height + y + lift;
      int X1 = mapX((float)left), X2 = mapX((float)right);
      int Y1 = mapY((float)top), Y2 = mapY((float)bottom);
      if (X2 < X1) std::swap(X1, X2);
      if (Y2 < Y1) std::swap(Y1, Y2);
      if (X2 > X1 && Y2 > Y1)
        XFillRectangle(st.dpy, st.drawable, st.gc, X1, Y1, (unsigned)(X2 - X1),
                       (unsigned)(Y2 - Y1));
    }
  }
}

}  // namespace pictor_x
