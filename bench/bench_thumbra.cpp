// bench_thumbra.cpp: libthumbra's thumbnails and dithering against libvips
// and MagickWand (both optional peers, found at configure time).
//   Thumbnail: a 3000 by 2000 JPEG read and cached into a 200 by 200 box
//     (imageIconCreate + imageIconCacheImageAndCloseFile), against
//     vips_thumbnail and MagickReadImage + MagickThumbnailImage (and, for
//     comparison, the same with MagickWand's "jpeg:size" hint).
//   Dithering: a 200 by 200 RGB buffer mapped to the 16-colour cube (the
//     8 corners and 8 additional colours) by error diffusion and by ordered
//     dither, against MagickRemapImage (Floyd-Steinberg) onto the same 16
//     colours and MagickOrderedPosterizeImage ("o8x8,2": the 8 corners).
// Every library is asked to run on one thread; times are wall-clock times
// (libvips still hands work to a worker thread).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/thumbra/thumbra_fixtures.hpp"
#include "thumbra/dither.hpp"
#include "thumbra/imageicon.h"

#ifdef HAVE_VIPS
#include <vips/vips.h>
#endif
#ifdef HAVE_MAGICKWAND
#include <wand/MagickWand.h>
#endif

namespace {

struct Inputs {
  thumbra_test::TempDir dir;
  std::string jpeg;
  std::vector<uint8_t> rgb;  // 200 by 200
  unsigned char extra[8][3] = {{128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 0},
                               {0, 128, 128}, {128, 0, 128}, {192, 192, 192}, {128, 128, 128}};
  ColorCubeAndAdditionalColors cube{1, 1, 1, 1, 2, 4, 0, 8, extra, 8, nullptr, 8};
};

Inputs &inputs() {
  static Inputs *in = [] {
    auto *i = new Inputs;
    thumbra_test::Rgb big = thumbra_test::pattern(3000, 2000);
    i->jpeg = i->dir.file("big.jpg");
    thumbra_test::write_jpeg(i->jpeg, big);
    i->rgb.resize(200 * 200 * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        seed = seed * 1664525u + 1013904223u;
        uint8_t *p = &i->rgb[size_t(y * 200 + x) * 3];
        p[0] = uint8_t(x * 255 / 199);
        p[1] = uint8_t(y * 255 / 199);
        p[2] = uint8_t((seed >> 24) / 2 + 64);
      }
    return i;
  }();
  return *in;
}

void BM_ThumbraThumbnail(benchmark::State &state) {
  Inputs &in = inputs();
  for (auto _ : state) {
    imageIcon *icon = imageIconCreate(in.jpeg.c_str());
    int ok = icon && imageIconCacheImageAndCloseFile(icon, 200, 200, 0);
    if (icon) imageIconDelete(icon);
    if (!ok) {
      state.SkipWithError("thumbnail failed");
      return;
    }
  }
}
BENCHMARK(BM_ThumbraThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbraErrorDiffusion(benchmark::State &state) {
  Inputs &in = inputs();
  std::vector<uint8_t> out(200 * 200);
  for (auto _ : state) {
    thumbra_dither::error_diffuse_uchar(in.rgb.data(), 200, 200, out.data(), &in.cube);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ThumbraErrorDiffusion)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ThumbraOrderedDither(benchmark::State &state) {
  Inputs &in = inputs();
  std::vector<uint8_t> out(200 * 200);
  for (auto _ : state) {
    thumbra_dither::ordered_dither_uchar(in.rgb.data(), 200, 200, 0, 0, out.data(), &in.cube);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ThumbraOrderedDither)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef HAVE_VIPS
void BM_VipsThumbnail(benchmark::State &state) {
  Inputs &in = inputs();
  for (auto _ : state) {
    VipsImage *out = nullptr;
    if (vips_thumbnail(in.jpeg.c_str(), &out, 200, "height", 200, nullptr) != 0) {
      state.SkipWithError("vips_thumbnail failed");
      return;
    }
    size_t len = 0;
    void *pixels = vips_image_write_to_memory(out, &len);  // runs the pipeline
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(out);
  }
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef HAVE_MAGICKWAND
MagickWand *rgb_wand(const Inputs &in) {
  MagickWand *w = NewMagickWand();
  MagickConstituteImage(w, 200, 200, "RGB", CharPixel, in.rgb.data());
  return w;
}

void BM_MagickThumbnail(benchmark::State &state) {
  Inputs &in = inputs();
  for (auto _ : state) {
    MagickWand *w = NewMagickWand();
    if (MagickReadImage(w, in.jpeg.c_str()) == MagickFalse ||
        MagickThumbnailImage(w, 200, 133) == MagickFalse) {
      DestroyMagickWand(w);
      state.SkipWithError("MagickWand thumbnail failed");
      return;
    }
    DestroyMagickWand(w);
  }
}
BENCHMARK(BM_MagickThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the "jpeg:size" hint, with which MagickWand too lets libjpeg
// decode at a reduced DCT scale (for comparison; not the goal's case).
void BM_MagickThumbnailSizeHint(benchmark::State &state) {
  Inputs &in = inputs();
  for (auto _ : state) {
    MagickWand *w = NewMagickWand();
    MagickSetOption(w, "jpeg:size", "200x200");
    if (MagickReadImage(w, in.jpeg.c_str()) == MagickFalse ||
        MagickThumbnailImage(w, 200, 133) == MagickFalse) {
      DestroyMagickWand(w);
      state.SkipWithError("MagickWand thumbnail failed");
      return;
    }
    DestroyMagickWand(w);
  }
}
BENCHMARK(BM_MagickThumbnailSizeHint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MagickRemapFloydSteinberg(benchmark::State &state) {
  Inputs &in = inputs();
  // The 16 colours of the cube as a 16 by 1 image.
  std::vector<uint8_t> colours;
  for (int i = 0; i < 8; ++i)
    for (int c = 0; c < 3; ++c) colours.push_back((i >> c & 1) ? 255 : 0);
  for (auto &e : in.extra) colours.insert(colours.end(), e, e + 3);
  MagickWand *palette = NewMagickWand();
  MagickConstituteImage(palette, 16, 1, "RGB", CharPixel, colours.data());
  MagickWand *source = rgb_wand(in);
  for (auto _ : state) {
    state.PauseTiming();
    MagickWand *w = CloneMagickWand(source);
    state.ResumeTiming();
    MagickRemapImage(w, palette, FloydSteinbergDitherMethod);
    state.PauseTiming();
    DestroyMagickWand(w);
    state.ResumeTiming();
  }
  DestroyMagickWand(source);
  DestroyMagickWand(palette);
}
BENCHMARK(BM_MagickRemapFloydSteinberg)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MagickOrderedDither(benchmark::State &state) {
  Inputs &in = inputs();
  MagickWand *source = rgb_wand(in);
  for (auto _ : state) {
    state.PauseTiming();
    MagickWand *w = CloneMagickWand(source);
    state.ResumeTiming();
    MagickOrderedPosterizeImage(w, "o8x8,2");
    state.PauseTiming();
    DestroyMagickWand(w);
    state.ResumeTiming();
  }
  DestroyMagickWand(source);
}
BENCHMARK(BM_MagickOrderedDither)->Unit(benchmark::kMicrosecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char **argv) {
#ifdef HAVE_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_concurrency_set(1);
  vips_cache_set_max(0);  // no cached results between iterations
#endif
#ifdef HAVE_MAGICKWAND
  MagickWandGenesis();
  MagickSetResourceLimit(ThreadResource, 1);
#endif
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
#ifdef HAVE_MAGICKWAND
  MagickWandTerminus();
#endif
  return 0;
}
