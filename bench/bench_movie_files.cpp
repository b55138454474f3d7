// Movie files: opening a 10,000-frame QuickTime movie against libavformat's
// avformat_open_input and avformat_find_stream_info (optional peer,
// libavformat-dev), and writing then reading 300 frames of 640 x 480 in
// MOVI version 3 against a plain copy of the same bytes with pwrite and
// pread.  Both sides of each pair work on the same data in the same run.
#include "glossel/movie/movie_objects.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef HAVE_LIBAVFORMAT
extern "C" {
#include <libavformat/avformat.h>
}
#endif

namespace {

dmParamList *list() {
  dmParamList *l = nullptr;
  dmParamsCreate(&l);
  return l;
}

// A QuickTime file of 10,000 small raw frames, made once.
const std::string &qt_file() {
  static std::string name;
  if (!name.empty())
    return name;
  char dir[] = "/tmp/benchqtXXXXXX";
  name = std::string(mkdtemp(dir)) + "/frames.mov";
  dmParamList *p = list();
  mvSetMovieDefaults(p, MV_FORMAT_QT);
  mvID id = -1;
  if (mvCreateFile(name.c_str(), p, nullptr, &id) < 0)
    std::abort();
  dmParamsDestroy(p);
  dmParamList *ip = list();
  dmSetImageDefaults(ip, 4, 4, DM_PACKING_XRGB);
  dmParamsSetFloat(ip, DM_IMAGE_RATE, 25.0);
  dmParamsSetString(ip, DM_IMAGE_COMPRESSION, "Uncompressed Video");
  mvID v = -1;
  if (mvAddTrack(id, DM_IMAGE, ip, nullptr, &v) < 0)
    std::abort();
  dmParamsDestroy(ip);
  std::vector<unsigned char> frames(64 * 10000);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = static_cast<unsigned char>(i);
  if (mvInsertFrames(v, 0, 10000, static_cast<int>(frames.size()), frames.data()) < 0)
    std::abort();
  // One directory entry a frame, as a QuickTime file holds them.
  if (mvClose(id) < 0)
    std::abort();
  return name;
}

void BM_OpenQuickTime10k(benchmark::State &state) {
  const std::string &name = qt_file();
  for (auto _ : state) {
    mvID id = -1;
    if (mvOpenFile(name.c_str(), O_RDONLY, &id) < 0) {
      state.SkipWithError("open failed");
      return;
    }
    benchmark::DoNotOptimize(mvGetTrackTotalLength(id));
    mvClose(id);
  }
}
BENCHMARK(BM_OpenQuickTime10k)->Unit(benchmark::kMillisecond);

#ifdef HAVE_LIBAVFORMAT
void BM_OpenQuickTime10k_libavformat(benchmark::State &state) {
  const std::string &name = qt_file();
  av_log_set_level(AV_LOG_QUIET);
  for (auto _ : state) {
    AVFormatContext *ctx = nullptr;
    if (avformat_open_input(&ctx, name.c_str(), nullptr, nullptr) < 0) {
      state.SkipWithError("avformat_open_input failed");
      return;
    }
    if (avformat_find_stream_info(ctx, nullptr) < 0) {
      state.SkipWithError("avformat_find_stream_info failed");
      return;
    }
    benchmark::DoNotOptimize(ctx->nb_streams);
    avformat_close_input(&ctx);
  }
}
BENCHMARK(BM_OpenQuickTime10k_libavformat)->Unit(benchmark::kMillisecond);
#endif

constexpr int kW = 640, kH = 480, kFrames = 300;
constexpr size_t kFrameBytes = size_t{kW} * kH * 4;

const std::vector<unsigned char> &frame_data() {
  static std::vector<unsigned char> f;
  if (f.empty()) {
    f.resize(kFrameBytes);
    for (size_t i = 0; i < f.size(); ++i)
      f[i] = static_cast<unsigned char>(i * 7);
  }
  return f;
}

void BM_Movi3WriteRead300(benchmark::State &state) {
  const std::vector<unsigned char> &frame = frame_data();
  std::vector<unsigned char> back(kFrameBytes);
  for (auto _ : state) {
    const int fd = memfd_create("bench-movi3", MFD_CLOEXEC);
    dmParamList *p = list();
    mvSetMovieDefaults(p, MV_FORMAT_MOVI3);
    mvID id = -1;
    mvCreateFD(fd, p, nullptr, &id);
    dmParamsDestroy(p);
    dmParamList *ip = list();
    dmSetImageDefaults(ip, kW, kH, DM_PACKING_RGBX);
    dmParamsSetFloat(ip, DM_IMAGE_RATE, 30.0);
    dmParamsSetString(ip, DM_IMAGE_COMPRESSION, "Uncompressed Video");
    mvID v = -1;
    mvAddTrack(id, DM_IMAGE, ip, nullptr, &v);
    dmParamsDestroy(ip);
    for (int f = 0; f < kFrames; ++f)
      mvInsertFrames(v, f, 1, static_cast<int>(kFrameBytes), const_cast<unsigned char *>(frame.data()));
    if (mvClose(id) < 0) {
      state.SkipWithError("write failed");
      return;
    }
    lseek(fd, 0, SEEK_SET);
    if (mvOpenFD(fd, &id) < 0) {
      state.SkipWithError("reopen failed");
      return;
    }
    mvFindTrackByMedium(id, DM_IMAGE, &v);
    for (int f = 0; f < kFrames; ++f)
      mvReadFrames(v, f, 1, static_cast<int>(back.size()), back.data());
    benchmark::DoNotOptimize(back.data());
    mvClose(id);
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kFrames * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_Movi3WriteRead300)->Unit(benchmark::kMillisecond);

void BM_Movi3WriteRead300_plain_copy(benchmark::State &state) {
  const std::vector<unsigned char> &frame = frame_data();
  std::vector<unsigned char> back(kFrameBytes);
  for (auto _ : state) {
    const int fd = memfd_create("bench-copy", MFD_CLOEXEC);
    for (int f = 0; f < kFrames; ++f)
      if (pwrite(fd, frame.data(), kFrameBytes, static_cast<off_t>(f) * kFrameBytes) < 0)
        std::abort();
    for (int f = 0; f < kFrames; ++f)
      if (pread(fd, back.data(), kFrameBytes, static_cast<off_t>(f) * kFrameBytes) < 0)
        std::abort();
    benchmark::DoNotOptimize(back.data());
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kFrames * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_Movi3WriteRead300_plain_copy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
