// x_pixmap.cpp: thumbnails into X drawables: imageIcon::DrawX,
// imageIcon::GetXPixmap, imageIcon::XAllocColors, the shared colour cube,
// XAllocColorCubeAndAdditionalColors and the flat functions imageIconDrawX
// and imageIconGetXPixmap.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/image/oximage.hpp"
#include "thumbra/dither.hpp"
#include "thumbra/imageicon.h"

namespace {

unsigned char additional_colors[8][3] = {{0x55, 0x55, 0x55}, {0xC6, 0x71, 0x71},
                                         {0x71, 0xC6, 0x71}, {0x8E, 0x8E, 0x38},
                                         {0x71, 0x71, 0xC6}, {0x8E, 0x38, 0x8E},
                                         {0x38, 0x8E, 0x8E}, {0xAA, 0xAA, 0xAA}};
unsigned long shared_pixels[16];
ColorCubeAndAdditionalColors sharedColorCube;
Display *last_dpy = nullptr;
Colormap last_colormap = 0;

void reset_shared_cube() {
  sharedColorCube = ColorCubeAndAdditionalColors{1, 1, 1, 1, 2, 4, 0, 8, additional_colors,
                                                 8, shared_pixels, 8};
  memset(shared_pixels, 0, sizeof shared_pixels);
}

int lowest_bit(unsigned long mask) {
  if (!mask) return 0;
  int b = 0;
  while (!(mask & (1ul << b))) ++b;
  return b;
}

int alloc_one(Display *display, Colormap colormap, unsigned short r, unsigned short g,
              unsigned short b, unsigned long *pixel) {
  XColor c;
  c.red = r, c.green = g, c.blue = b;
  c.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, colormap, &c)) {
    *pixel = c.pixel;
    return 0;
  }
  *pixel = 0;
  if (imageIcon::verbose)
    fprintf(stderr, "imageIcon::XAllocColors(): can't XAllocColor {%#x, %#x, %#x}\n", r, g, b);
  return 1;
}

unsigned short component(unsigned level, unsigned max) {
  if (max == 0) return 65535;
  return (unsigned short)((uint64_t(level) * 131070 + max) / (2 * uint64_t(max)));
}

}  // namespace

extern "C" int XAllocColorCubeAndAdditionalColors(Display *display, Colormap colormap,
                                                  ColorCubeAndAdditionalColors *cube) {
  if (!display || !cube || !cube->pixels) return 0;
  int failures = 0;
  for (unsigned i = 0; i <= cube->redMax; ++i)
    for (unsigned j = 0; j <= cube->greenMax; ++j)
      for (unsigned k = 0; k <= cube->blueMax; ++k) {
        int index = cube->base + int(i) * cube->redMult + int(j) * cube->greenMult +
                    int(k) * cube->blueMult;
        failures += alloc_one(display, colormap, component(i, cube->redMax),
                              component(j, cube->greenMax), component(k, cube->blueMax),
                              &cube->pixels[index]);
      }
  for (int k = 0; k < cube->extraCount; ++k) {
    const unsigned char *e = cube->extraColors[k];
    failures += alloc_one(display, colormap, (unsigned short)(e[0] * 257),
                          (unsigned short)(e[1] * 257), (unsigned short)(e[2] * 257),
                          &cube->pixels[cube->extraBase + k]);
  }
  return failures;
}

void imageIcon::XAllocColors(Display *display, Colormap colormap) {
  if (display == last_dpy && colormap == last_colormap) return;
  last_dpy = display;
  last_colormap = colormap;
  reset_shared_cube();
  XAllocColorCubeAndAdditionalColors(display, colormap, &sharedColorCube);
}

int imageIcon::DrawX(Display *display, Drawable drawable, GC gc, XVisualInfo *vi,
                     Colormap colormap, int x, int y, int width, int height, int crop, int *outX,
                     int *outY, int *outWidth, int *outHeight, int ditherMode,
                     ColorCubeAndAdditionalColors *cube) {
  if (!display || !vi) return 0;
  if (vi->c_class == StaticGray || vi->c_class == GrayScale) {
    if (verbose) fprintf(stderr, "imageIcon::GetXPixmap: GrayScale visual not supported\n");
    return 0;
  }
  auto *self = static_cast<imageIconP *>(this);
  oxImage *from;
  int size[2];
  if (!self->get_fromimg_and_final_size(width, height, crop, &from, size)) return 0;
  const int w = size[0], h = size[1];
  std::vector<uint16_t> tile(size_t(w) * h * 3);
  if (!from->getTile((from->getXsize() - w) / 2, (from->getYsize() - h) / 2, w, h, tile.data()))
    return 0;
  std::vector<uint8_t> rgb(tile.size());
  for (size_t i = 0; i < tile.size(); ++i) rgb[i] = uint8_t(tile[i] > 255 ? 255 : tile[i]);

  const int bits = vi->depth <= 8 ? 8 : vi->depth <= 16 ? 16 : 32;
  ColorCubeAndAdditionalColors derived;
  if (!cube) {
    if (vi->c_class == StaticColor || vi->c_class == TrueColor) {
      int rb = lowest_bit(vi->red_mask), gb = lowest_bit(vi->green_mask),
          bb = lowest_bit(vi->blue_mask);
      derived = ColorCubeAndAdditionalColors{
          unsigned(vi->red_mask >> rb), unsigned(vi->green_mask >> gb),
          unsigned(vi->blue_mask >> bb), 1 << rb, 1 << gb, 1 << bb, 0, 0, nullptr, 0, nullptr,
          bits};
      cube = &derived;
    } else {
      XAllocColors(display, colormap);
      cube = &sharedColorCube;
    }
  }
  cube->bitsPerPixel = bits;

  const size_t bpp = size_t(bits / 8);
  char *data = static_cast<char *>(malloc(size_t(w) * h * bpp));
  if (!data) return 0;
  thumbra_dither::mapPixels(ditherMode, rgb.data(), w, h, data, cube);
  if (cube->pixels) {
    for (size_t p = 0; p < size_t(w) * h; ++p) {
      if (bits == 8)
        reinterpret_cast<uint8_t *>(data)[p] = uint8_t(cube->pixels[reinterpret_cast<uint8_t *>(data)[p]]);
      else if (bits == 16)
        reinterpret_cast<uint16_t *>(data)[p] =
            uint16_t(cube->pixels[reinterpret_cast<uint16_t *>(data)[p]]);
      else
        reinterpret_cast<uint32_t *>(data)[p] =
            uint32_t(cube->pixels[reinterpret_cast<uint32_t *>(data)[p]]);
    }
  }
  XImage *image = XCreateImage(display, vi->visual, unsigned(vi->depth), ZPixmap, 0, data,
                               unsigned(w), unsigned(h), bits, int(w * bpp));
  if (!image) {
    free(data);
    return 0;
  }
  image->bits_per_pixel = bits;
  image->bitmap_pad = bits;
  image->bytes_per_line = int(w * bpp);
  // The client host's byte order.
  const uint16_t probe = 1;
  image->byte_order = *reinterpret_cast<const uint8_t *>(&probe) ? LSBFirst : MSBFirst;
  XInitImage(image);
  const int px = x + (width - w) / 2, py = y + (height - h) / 2;
  XPutImage(display, drawable, gc, image, 0, 0, px, py, unsigned(w), unsigned(h));
  XDestroyImage(image);  // frees data
  if (outX) *outX = px;
  if (outY) *outY = py;
  if (outWidth) *outWidth = w;
  if (outHeight) *outHeight = h;
  return 1;
}

Pixmap imageIcon::GetXPixmap(Display *display, Drawable drawable, GC gc, XVisualInfo *vi,
                             Colormap colormap, int maxWidth, int maxHeight, int crop, int *width,
                             int *height, int ditherMode, ColorCubeAndAdditionalColors *cube) {
  if (!display || !vi) return 0;
  auto *self = static_cast<imageIconP *>(this);
  oxImage *from;
  int size[2];
  if (!self->get_fromimg_and_final_size(maxWidth, maxHeight, crop, &from, size)) return 0;
  const int w = size[0], h = size[1];
  Pixmap pixmap = XCreatePixmap(display, drawable, unsigned(w), unsigned(h), unsigned(vi->depth));
  if (!pixmap) {
    fprintf(stderr, "imageIcon::GetXPixmap(): can't create pixmap\n");
    return 0;
  }
  if (!DrawX(display, pixmap, gc, vi, colormap, 0, 0, w, h, 1, nullptr, nullptr, nullptr, nullptr,
             ditherMode, cube)) {
    XFreePixmap(display, pixmap);
    return 0;
  }
  if (width) *width = w;
  if (height) *height = h;
  return pixmap;
}

extern "C" Pixmap imageIconGetXPixmap(imageIcon *icon, Display *display, Drawable drawable, GC gc,
                                      XVisualInfo *visualInfo, Colormap colormap, int maxWidth,
                                      int maxHeight, int crop, int *width, int *height,
                                      int ditherMode, ColorCubeAndAdditionalColors *cube) {
  return icon ? icon->GetXPixmap(display, drawable, gc, visualInfo, colormap, maxWidth, maxHeight,
                                 crop, width, height, ditherMode, cube)
              : 0;
}

extern "C" int imageIconDrawX(imageIcon *icon, Display *display, Drawable drawable, GC gc,
                              XVisualInfo *visualInfo, Colormap colormap, int x, int y, int width,
                              int height, int crop, int *outX, int *outY, int *outWidth,
                              int *outHeight, int ditherMode, ColorCubeAndAdditionalColors *cube) {
  return icon ? icon->DrawX(display, drawable, gc, visualInfo, colormap, x, y, width, height, crop,
                            outX, outY, outWidth, outHeight, ditherMode, cube)
              : 0;
}
