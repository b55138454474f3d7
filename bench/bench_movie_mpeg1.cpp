// MPEG-1 pictures of the movie library (mvReadFrames over an MPEG-1 movie,
// RGBX out) against libavcodec's mpeg1video decoder (one thread, with
// libavformat's demultiplexer) on the same 640 x 480, 300-frame system
// stream, made by ffmpeg when the benchmark starts.
#include "glossel/movie/movie.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef HAVE_LIBAVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#endif

namespace {

constexpr int kW = 640, kH = 480, kFrames = 300;

struct Stream {
  std::string dir, path;
  bool ok = false;
  Stream() {
    char tmpl[] = "/tmp/mpeg1-bench-XXXXXX";
    if (!mkdtemp(tmpl))
      return;
    dir = tmpl;
    path = dir + "/b.mpg";
    const std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=640x480:rate=25:duration=12 "
                            "-c:v mpeg1video -b:v 4M -f mpeg " + path;
    ok = std::system(cmd.c_str()) == 0;
  }
  ~Stream() { std::system(("rm -rf " + dir).c_str()); }
};

Stream &stream() {
  static Stream s;
  return s;
}

// Every picture of the stream through the movie library; pictures decoded.
int ours() {
  const int fd = open(stream().path.c_str(), O_RDONLY | O_CLOEXEC);
  dmParamList *p = nullptr, *ip = nullptr;
  dmParamsCreate(&p);
  mvSetMovieDefaults(p, MV_FORMAT_MPEG1);
  mvID movie = -1, image = -1;
  mvCreateFD(fd, p, nullptr, &movie);
  dmParamsCreate(&ip);
  dmSetImageDefaults(ip, kW, kH, DM_PACKING_RGBX);
  dmParamsSetString(ip, DM_IMAGE_COMPRESSION, "MPEG1Video");
  dmParamsSetFloat(ip, DM_IMAGE_RATE, 25.0);
  dmParamsSetEnum(ip, DM_IMAGE_INTERLACING, 0);
  dmParamsSetEnum(ip, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
  mvAddTrack(movie, DM_IMAGE, ip, nullptr, &image);
  std::vector<unsigned char> buf(static_cast<size_t>(kW) * kH * 4);
  int n = 0;
  for (int f = 0; f < kFrames; ++f)
    if (mvReadFrames(image, f, 1, static_cast<int>(buf.size()), buf.data()) == 0)
      ++n;
  benchmark::DoNotOptimize(buf.data());
  mvClose(movie);
  dmParamsDestroy(p);
  dmParamsDestroy(ip);
  close(fd);
  return n;
}

void BM_Ours(benchmark::State &state) {
  if (!stream().ok) {
    state.SkipWithError("ffmpeg could not make the stream");
    return;
  }
  int n = 0;
  for (auto _ : state)
    n = ours();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef HAVE_LIBAVCODEC
int peer() {
  AVFormatContext *fmt = nullptr;
  if (avformat_open_input(&fmt, stream().path.c_str(), nullptr, nullptr) < 0)
    return 0;
  avformat_find_stream_info(fmt, nullptr);
  const int vs = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
  AVCodecContext *ctx = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(ctx, fmt->streams[vs]->codecpar);
  ctx->thread_count = 1;
  avcodec_open2(ctx, codec, nullptr);
  AVPacket *pkt = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  int n = 0;
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) == 0) {
      benchmark::DoNotOptimize(frame->data[0]);
      ++n;
    }
  };
  while (av_read_frame(fmt, pkt) >= 0) {
    if (pkt->stream_index == vs && avcodec_send_packet(ctx, pkt) == 0)
      drain();
    av_packet_unref(pkt);
  }
  avcodec_send_packet(ctx, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return n;
}

void BM_Libavcodec(benchmark::State &state) {
  if (!stream().ok) {
    state.SkipWithError("ffmpeg could not make the stream");
    return;
  }
  int n = 0;
  for (auto _ : state)
    n = peer();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Libavcodec)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in one run, alternating, and their ratio of frames per second.
void BM_Ratio(benchmark::State &state) {
  if (!stream().ok) {
    state.SkipWithError("ffmpeg could not make the stream");
    return;
  }
  double tOurs = 0, tPeer = 0;
  int nOurs = 0, nPeer = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    nOurs += ours();
    auto b = std::chrono::steady_clock::now();
    nPeer += peer();
    auto c = std::chrono::steady_clock::now();
    tOurs += std::chrono::duration<double>(b - a).count();
    tPeer += std::chrono::duration<double>(c - b).count();
  }
  state.counters["ours_fps"] = nOurs / tOurs;
  state.counters["libavcodec_fps"] = nPeer / tPeer;
  state.counters["ratio"] = (nOurs / tOurs) / (nPeer / tPeer);
}
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#else
void BM_Libavcodec(benchmark::State &state) { state.SkipWithError("libavcodec not found at configure time"); }
BENCHMARK(BM_Libavcodec);
#endif

}  // namespace

BENCHMARK_MAIN();
