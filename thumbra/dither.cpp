// dither.cpp: colour-cube mapping of thumbnails (hidden):
// get_closest_color_in_nice_colormap, dont_dither_uchar,
// dont_dither_uchar_fast, ordered_dither_uchar (dithertable_create,
// reverse_and_spread, numerators_times_255) and error_diffuse_uchar.
#include "thumbra/dither.hpp"

#include <cstdlib>
#include <vector>

namespace {

inline void put_index(void *out, size_t at, int bits, uint32_t index) {
  if (bits == 8)
    static_cast<uint8_t *>(out)[at] = uint8_t(index);
  else if (bits == 16)
    static_cast<uint16_t *>(out)[at] = uint16_t(index);
  else
    static_cast<uint32_t *>(out)[at] = index;
}

inline size_t bytes_of(int bits) { return bits == 8 ? 1 : bits == 16 ? 2 : 4; }

inline int cube_index(const ColorCubeAndAdditionalColors *c, int r, int g, int b) {
  return c->base + r * c->redMult + g * c->greenMult + b * c->blueMult;
}

// Level of a clamped value on a channel of maximum m, and its colour value.
inline int level_of(int v, int m) { return int((int64_t(v) * m * 2 + 255) / 510); }
inline int value_of(int level, int m) { return m == 0 ? 0 : (m + level * 510) / (2 * m); }
inline int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

int tables_made = 0;
int table[16][16];
int scaled[16][16];
int reverse_green = -1;

void dithertable_create() {
  if (tables_made) return;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      table[i][j] = thumbra_dither::reverse_and_spread(i) |
                    (thumbra_dither::reverse_and_spread(i ^ j) << 1);
      scaled[i][j] = table[i][j] * 510 + 255;
    }
  tables_made = 1;
}

}  // namespace

void get_closest_color_in_nice_colormap(int r, int g, int b, void *out, int *R, int *G, int *B,
                                        const ColorCubeAndAdditionalColors *cube) {
  const int mr = int(cube->redMax), mg = int(cube->greenMax), mb = int(cube->blueMax);
  int lr = level_of(clamp255(r), mr), lg = level_of(clamp255(g), mg), lb = level_of(clamp255(b), mb);
  int index = cube_index(cube, lr, lg, lb);
  int vr = value_of(lr, mr), vg = value_of(lg, mg), vb = value_of(lb, mb);
  if (cube->extraCount > 0 && cube->extraColors) {
    int64_t d = int64_t(r - vr) * (r - vr) + int64_t(g - vg) * (g - vg) + int64_t(b - vb) * (b - vb);
    for (int k = 0; k < cube->extraCount; ++k) {
      const unsigned char *e = cube->extraColors[k];
      int64_t dk = int64_t(r - e[0]) * (r - e[0]) + int64_t(g - e[1]) * (g - e[1]) +
                   int64_t(b - e[2]) * (b - e[2]);
      if (dk < d) {
        d = dk;
        index = cube->extraBase + k;
        vr = e[0], vg = e[1], vb = e[2];
      }
    }
  }
  put_index(out, 0, cube->bitsPerPixel, uint32_t(index));
  *R = vr, *G = vg, *B = vb;
}

namespace thumbra_dither {

int reverse_and_spread(int v) {
  int s = 0;
  for (int k = 0; k < 4; ++k)
    if (v & (1 << (3 - k))) s |= 1 << (2 * k);
  return s;
}

const int (*dithertable())[16] {
  dithertable_create();
  return table;
}
const int (*numerators_times_255())[16] {
  dithertable_create();
  return scaled;
}

void resetReverseGreen() { reverse_green = -1; }

int chooseMode(int ditherMode, const ColorCubeAndAdditionalColors *cube) {
  if (ditherMode >= kNone && ditherMode <= kErrorDiffusion) return ditherMode;
  int64_t u = int64_t(cube->extraCount) + int64_t(cube->redMax + 1) * (cube->greenMax + 1) *
                                              (cube->blueMax + 1);
  if (u <= 17) return kErrorDiffusion;
  if (u < 4096) return kOrdered;
  return kNone;
}

void dont_dither_uchar(const uint8_t *rgb, int w, int h, void *out,
                       const ColorCubeAndAdditionalColors *cube) {
  const int bits = cube->bitsPerPixel;
  const size_t bpp = bytes_of(bits);
  for (int i = 0; i < h; ++i) {
    const uint8_t *s = rgb + size_t(i) * w * 3;
    uint8_t *o = static_cast<uint8_t *>(out) + size_t(h - 1 - i) * w * bpp;
    for (int j = 0; j < w; ++j) {
      int R, G, B;
      get_closest_color_in_nice_colormap(s[3 * j], s[3 * j + 1], s[3 * j + 2], o + j * bpp, &R, &G,
                                         &B, cube);
    }
  }
}

void dont_dither_uchar_fast(const uint8_t *rgb, int w, int h, void *out,
                            const ColorCubeAndAdditionalColors *cube) {
  const int bits = cube->bitsPerPixel;
  const int mr = int(cube->redMax), mg = int(cube->greenMax), mb = int(cube->blueMax);
  for (int i = 0; i < h; ++i) {
    const uint8_t *s = rgb + size_t(i) * w * 3;
    const size_t row = size_t(h - 1 - i) * w;
    for (int j = 0; j < w; ++j) {
      int index = cube->base + cube->redMult * level_of(s[3 * j], mr) +
                  cube->greenMult * level_of(s[3 * j + 1], mg) +
                  cube->blueMult * level_of(s[3 * j + 2], mb);
      put_index(out, row + j, bits, uint32_t(index));
    }
  }
}

void ordered_dither_uchar(const uint8_t *rgb, int w, int h, int x0, int y0, void *out,
                          const ColorCubeAndAdditionalColors *cube) {
  dithertable_create();
  if (reverse_green < 0) reverse_green = getenv("_ORDERED_DITHER_REVERSE_GREEN") ? 1 : 0;
  const int bits = cube->bitsPerPixel;
  const int64_t mr = cube->redMax, mg = cube->greenMax, mb = cube->blueMax;
  for (int i = 0; i < h; ++i) {
    const uint8_t *s = rgb + size_t(i) * w * 3;
    const size_t row = size_t(h - 1 - i) * w;
    for (int j = 0; j < w; ++j) {
      const int64_t u = scaled[(i + y0) & 15][(j + x0) & 15];
      int lr = int((u + mr * s[3 * j] * 512) / 130560);
      int lg = reverse_green ? int((mg * s[3 * j + 1] * 512 - u + 130560) / 130560)
                             : int((u + mg * s[3 * j + 1] * 512) / 130560);
      int lb = int((u + mb * s[3 * j + 2] * 512) / 130560);
      put_index(out, row + j, bits, uint32_t(cube_index(cube, lr, lg, lb)));
    }
  }
}

void splitError(int e, int *right, int *belowLeft, int *below, int *belowRight) {
  int r = 7 * e / 16;
  int rest = e - r;
  int bl = 3 * rest / 9;
  rest -= bl;
  int b = 5 * rest / 6;
  rest -= b;
  *right = r, *belowLeft = bl, *below = b, *belowRight = rest;
}

void error_diffuse_uchar(const uint8_t *rgb, int w, int h, void *out,
                         const ColorCubeAndAdditionalColors *cube) {
  const size_t bpp = bytes_of(cube->bitsPerPixel);
  // Error row, indexed -1 .. w (slot 0 here is index -1).
  std::vector<int> errRow(size_t(w + 2) * 3, 0);
  auto er = [&](int j, int k) -> int & { return errRow[size_t(j + 1) * 3 + k]; };
  for (int i = 0; i < h; ++i) {
    const uint8_t *s = rgb + size_t(i) * w * 3;
    uint8_t *o = static_cast<uint8_t *>(out) + size_t(h - 1 - i) * w * bpp;
    int c[3];
    for (int k = 0; k < 3; ++k) {
      c[k] = er(0, k);
      er(0, k) = 0;
    }
    for (int j = 0; j < w; ++j) {
      int V[3], K[3];
      for (int k = 0; k < 3; ++k) V[k] = s[3 * j + k] + c[k];
      get_closest_color_in_nice_colormap(V[0], V[1], V[2], o + j * bpp, &K[0], &K[1], &K[2], cube);
      for (int k = 0; k < 3; ++k) {
        int right, bl, below, br;
        splitError(V[k] - K[k], &right, &bl, &below, &br);
        c[k] = right + er(j + 1, k);
        er(j - 1, k) += bl;
        er(j, k) += below;
        er(j + 1, k) = br;
      }
    }
  }
}

void mapPixels(int ditherMode, const uint8_t *rgb, int w, int h, void *out,
               const ColorCubeAndAdditionalColors *cube) {
  switch (chooseMode(ditherMode, cube)) {
    case kErrorDiffusion:
      error_diffuse_uchar(rgb, w, h, out, cube);
      break;
    case kOrdered:
      ordered_dither_uchar(rgb, w, h, 0, 0, out, cube);
      break;
    default:
      if (cube->extraCount > 0)
        dont_dither_uchar(rgb, w, h, out, cube);
      else
        dont_dither_uchar_fast(rgb, w, h, out, cube);
      break;
  }
}

}  // namespace thumbra_dither
