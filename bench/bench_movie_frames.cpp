// The movie library's frame reads (mvReadFrames of an uncompressed image
// track) against pread of the same bytes: 300 frames of 640 x 480 RGBX,
// read in order, from a movie on an anonymous file held in memory.
#include "glossel/movie/movie_objects.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int W = 640, H = 480, N = 300, FRAME = W * H * 4;

struct Movie {
  int fd = -1;
  mvID movie = -1, track = -1;
  std::vector<int> offsets;
  Movie() {
    fd = memfd_create("bench-movie-frames", MFD_CLOEXEC);
    dmParamList *p = nullptr, *t = nullptr;
    dmParamsCreate(&p);
    dmParamsCreate(&t);
    mvSetMovieDefaults(p, MV_FORMAT_MOVI3);
    dmSetImageDefaults(t, W, H, DM_PACKING_RGBX);
    dmParamsSetFloat(t, DM_IMAGE_RATE, 30.0);
    dmParamsSetString(t, DM_IMAGE_COMPRESSION, "Uncompressed Video");
    if (fd < 0 || mvCreateFD(fd, p, nullptr, &movie) < 0 || mvAddTrack(movie, DM_IMAGE, t, nullptr, &track) < 0) {
      std::fprintf(stderr, "cannot make the movie (%d)\n", mvGetErrno());
      std::exit(1);
    }
    dmParamsDestroy(p);
    dmParamsDestroy(t);
    std::vector<unsigned char> frame(FRAME);
    for (int i = 0; i < N; ++i) {
      for (size_t k = 0; k < frame.size(); k += 4096)
        frame[k] = static_cast<unsigned char>(i + k);
      if (mvInsertFrames(track, i, 1, FRAME, frame.data()) < 0) {
        std::fprintf(stderr, "cannot insert frame %d (%d)\n", i, mvGetErrno());
        std::exit(1);
      }
    }
    for (int i = 0; i < N; ++i)
      offsets.push_back(__mvFrameOffsetInFile(track, i));
  }
};

Movie &movie() {
  static Movie m;
  return m;
}

void BM_mvReadFrames(benchmark::State &state) {
  Movie &m = movie();
  std::vector<unsigned char> buffer(FRAME);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i)
      if (mvReadFrames(m.track, i, 1, FRAME, buffer.data()) < 0)
        state.SkipWithError("mvReadFrames failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(N) * FRAME);
}

void BM_pread(benchmark::State &state) {
  Movie &m = movie();
  std::vector<unsigned char> buffer(FRAME);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i)
      if (pread(m.fd, buffer.data(), FRAME, m.offsets[static_cast<size_t>(i)]) != FRAME)
        state.SkipWithError("pread failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(N) * FRAME);
}

BENCHMARK(BM_mvReadFrames)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_pread)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
