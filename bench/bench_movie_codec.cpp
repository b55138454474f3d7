// The movie library's JPEG frames through the codec layer (__mvCD_Compress,
// __mvCD_Decompress) against TurboJPEG on the same 640 x 480 RGBX frames,
// stored bottom line first, quality 85, 4:2:0.
#include "glossel/movie/movie_codec.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#ifdef HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace {

constexpr int W = 640, H = 480;

// A frame with smooth ramps and fine texture, so that it compresses like
// a photograph rather than a flat field.
std::vector<unsigned char> frame() {
  std::vector<unsigned char> f(static_cast<size_t>(W * H * 4));
  uint32_t seed = 12345;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28);
      unsigned char *p = &f[static_cast<size_t>((y * W + x) * 4)];
      p[0] = 0;
      p[1] = static_cast<unsigned char>((x * 255) / W / 2 + noise * 4);
      p[2] = static_cast<unsigned char>((y * 255) / H / 2 + ((x / 16 + y / 16) % 2) * 60);
      p[3] = static_cast<unsigned char>(((x + y) * 255) / (W + H) / 2 + noise * 2);
    }
  return f;
}

mvCodec *codec() {
  mvCodec *c = nullptr;
  if (__mvCD_Create("JPEG", W, H, 24, DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &c) < 0) {
    std::fprintf(stderr, "JPEG codec: error %d\n", mvGetErrno());
    return nullptr;
  }
  return c;
}

void BM_mv_compress(benchmark::State &state) {
  mvCodec *c = codec();
  if (!c) {
    state.SkipWithError("no codec");
    return;
  }
  std::vector<unsigned char> src = frame();
  int cap = 0;
  __mvCD_BufferSize(c, &cap);
  std::vector<unsigned char> out(static_cast<size_t>(cap));
  int size = 0, key = 0;
  for (auto _ : state) {
    __mvCD_Compress(c, &size, &key, src.data(), cap, out.data());
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = size;
  __mvCD_Destroy(c);
}
BENCHMARK(BM_mv_compress)->Unit(benchmark::kMillisecond);

void BM_mv_decompress(benchmark::State &state) {
  mvCodec *c = codec();
  if (!c) {
    state.SkipWithError("no codec");
    return;
  }
  std::vector<unsigned char> src = frame(), back(src.size());
  int cap = 0;
  __mvCD_BufferSize(c, &cap);
  std::vector<unsigned char> out(static_cast<size_t>(cap));
  int size = 0, key = 0;
  __mvCD_Compress(c, &size, &key, src.data(), cap, out.data());
  for (auto _ : state) {
    __mvCD_Decompress(c, size, out.data(), back.data());
    benchmark::ClobberMemory();
  }
  __mvCD_Destroy(c);
}
BENCHMARK(BM_mv_decompress)->Unit(benchmark::kMillisecond);

#ifdef HAVE_TURBOJPEG
void BM_tj_compress(benchmark::State &state) {
  tjhandle h = tjInitCompress();
  std::vector<unsigned char> src = frame();
  unsigned long cap = tjBufSize(W, H, TJSAMP_420);
  std::vector<unsigned char> out(cap);
  unsigned long size = 0;
  for (auto _ : state) {
    unsigned char *dst = out.data();
    size = cap;
    tjCompress2(h, src.data(), W, 0, H, TJPF_XBGR, &dst, &size, TJSAMP_420, 85, TJFLAG_NOREALLOC | TJFLAG_BOTTOMUP);
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = static_cast<double>(size);
  tjDestroy(h);
}
BENCHMARK(BM_tj_compress)->Unit(benchmark::kMillisecond);

void BM_tj_decompress(benchmark::State &state) {
  tjhandle c = tjInitCompress(), d = tjInitDecompress();
  std::vector<unsigned char> src = frame(), back(src.size());
  unsigned long cap = tjBufSize(W, H, TJSAMP_420);
  std::vector<unsigned char> out(cap);
  unsigned char *dst = out.data();
  unsigned long size = cap;
  tjCompress2(c, src.data(), W, 0, H, TJPF_XBGR, &dst, &size, TJSAMP_420, 85, TJFLAG_NOREALLOC | TJFLAG_BOTTOMUP);
  for (auto _ : state) {
    tjDecompress2(d, out.data(), size, back.data(), W, 0, H, TJPF_XBGR, TJFLAG_BOTTOMUP);
    benchmark::ClobberMemory();
  }
  tjDestroy(c);
  tjDestroy(d);
}
BENCHMARK(BM_tj_decompress)->Unit(benchmark::kMillisecond);
#else
void BM_tj_missing(benchmark::State &state) { state.SkipWithError("TurboJPEG (libturbojpeg0-dev) not installed"); }
BENCHMARK(BM_tj_missing);
#endif

}  // namespace

BENCHMARK_MAIN();
