// dither.hpp: mapping RGB thumbnails to colour-cube indexes (hidden): the
// nearest-colour function, plain mapping, ordered dithering and error
// diffusion.  Source row i goes to output row h - 1 - i (source rows come
// bottom-up); each output index is cube->bitsPerPixel bits wide.
#ifndef THUMBRA_DITHER_HPP
#define THUMBRA_DITHER_HPP

#include <cstdint>

#include "thumbra/imageicon.h"

// Writes the nearest colour's index at out and returns its colour in R, G, B.
void get_closest_color_in_nice_colormap(int r, int g, int b, void *out, int *R, int *G, int *B,
                                        const ColorCubeAndAdditionalColors *cube);

namespace thumbra_dither {

enum DitherMode { kAutomatic = 0, kNone = 1, kOrdered = 2, kErrorDiffusion = 3 };

// The mode ditherMode stands for on this cube (0 and invalid values are
// automatic: by the number of colours U).
int chooseMode(int ditherMode, const ColorCubeAndAdditionalColors *cube);

// rgb: w * h RGB triples, rows bottom-up; out: w * h indexes.
void dont_dither_uchar(const uint8_t *rgb, int w, int h, void *out,
                       const ColorCubeAndAdditionalColors *cube);
void dont_dither_uchar_fast(const uint8_t *rgb, int w, int h, void *out,
                            const ColorCubeAndAdditionalColors *cube);
void ordered_dither_uchar(const uint8_t *rgb, int w, int h, int x0, int y0, void *out,
                          const ColorCubeAndAdditionalColors *cube);
void error_diffuse_uchar(const uint8_t *rgb, int w, int h, void *out,
                         const ColorCubeAndAdditionalColors *cube);
// Maps with the mode chosen by chooseMode.
void mapPixels(int ditherMode, const uint8_t *rgb, int w, int h, void *out,
               const ColorCubeAndAdditionalColors *cube);

// The 16 by 16 ordered-dither table before scaling (each of 0..255 once),
// and the scaled thresholds e * 510 + 255.
const int (*dithertable())[16];
const int (*numerators_times_255())[16];
// Bit 3 - k of v moved to bit 2k, k = 0..3.
int reverse_and_spread(int v);
// The four shares of an error: right, below-left, below, below-right.
void splitError(int e, int *right, int *belowLeft, int *below, int *belowRight);
// Forgets the once-read "_ORDERED_DITHER_REVERSE_GREEN" (tests).
void resetReverseGreen();

}  // namespace thumbra_dither

#endif
