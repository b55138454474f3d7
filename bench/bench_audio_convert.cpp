// The audio library's run converters against libsamplerate's array
// conversions, and ALwritesamps into a ring that the emulated device drains
// as fast as it can (its free-running consumer, null sink).
//
// 10^6 samples per call.  _ALWriteStereoToStereo_16t widens 16-bit samples
// to 24-bit ring words as src_short_to_float_array widens them to floats;
// _ALWriteStereoToStereo_f scales and limits floats into 24-bit words as
// src_float_to_short_array scales and limits them into 16-bit integers.
// libsamplerate is optional: without it the peer benchmarks say so and
// skip.
#include "glossel/audio/audio.h"
#include "glossel/audio/port_record.hpp"
#include "platform/audio-device/emulator.hpp"

#include <benchmark/benchmark.h>

#if HAVE_SAMPLERATE
#include <samplerate.h>
#endif

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kSamples = 1000000;

std::vector<int16_t> shorts() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> d(-32768, 32767);
  std::vector<int16_t> v(kSamples);
  for (auto &s : v)
    s = static_cast<int16_t>(d(rng));
  return v;
}

std::vector<float> floats() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> d(-1.1f, 1.1f);  // some beyond full scale
  std::vector<float> v(kSamples);
  for (auto &s : v)
    s = d(rng);
  return v;
}

template <typename T>
// frames_per_call user frames of one sample each (stereo: samples).
void run_member(benchmark::State &state, ALrunfunc f, int frames_per_call, std::vector<T> in) {
  std::vector<int> ring(static_cast<size_t>(kSamples) * 2);
  for (auto _ : state) {
    f(in.data(), ring.data(), frames_per_call, 1.0);
    benchmark::DoNotOptimize(ring.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_ours_stereo_16t(benchmark::State &s) { run_member(s, _ALWriteStereoToStereo_16t, kSamples, shorts()); }
void BM_ours_stereo_f(benchmark::State &s) { run_member(s, _ALWriteStereoToStereo_f, kSamples, floats()); }
void BM_ours_mono_16t(benchmark::State &s) { run_member(s, _ALWriteMonoToStereo_16t, kSamples, shorts()); }
void BM_ours_mono_ft(benchmark::State &s) { run_member(s, _ALWriteMonoToStereo_ft, kSamples, floats()); }
void BM_ours_read_16(benchmark::State &state) {
  std::vector<int> ring(kSamples);
  for (int i = 0; i < kSamples; ++i)
    ring[i] = static_cast<int>((static_cast<int64_t>(i) * 7919) % 16777216 - 8388608);
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    _ALReadStereoFromStereo_16(out.data(), ring.data(), kSamples, 1.0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

#if HAVE_SAMPLERATE
void BM_src_short_to_float(benchmark::State &state) {
  std::vector<int16_t> in = shorts();
  std::vector<float> out(kSamples);
  for (auto _ : state) {
    src_short_to_float_array(in.data(), out.data(), kSamples);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
void BM_src_float_to_short(benchmark::State &state) {
  std::vector<float> in = floats();
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    src_float_to_short_array(in.data(), out.data(), kSamples);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
#else
void BM_src_short_to_float(benchmark::State &state) { state.SkipWithError("libsamplerate is not installed"); }
void BM_src_float_to_short(benchmark::State &state) { state.SkipWithError("libsamplerate is not installed"); }
#endif

// A stereo 16-bit port of the largest queue; the device drains it as fast
// as the writer fills it.
void BM_ALwritesamps_free_running(benchmark::State &state) {
  namespace emu = platform_audio_device;
  emu::reset();
  emu::set_sink("null");
  emu::set_consumer(emu::Consumer::kFreeRunning);
  ALconfigHandle c = ALnewconfig();
  ALsetqueuesize(c, 262138);
  ALportHandle port = ALopenport("bench", "w", c);
  ALfreeconfig(c);
  if (!port) {
    state.SkipWithError("ALopenport failed");
    return;
  }
  std::vector<int16_t> in = shorts();
  for (auto _ : state)
    ALwritesamps(port, in.data(), kSamples);
  state.SetItemsProcessed(state.iterations() * kSamples);
  ALcloseport(port);
  emu::set_consumer(emu::Consumer::kManual);
}

}  // namespace

BENCHMARK(BM_ours_stereo_16t)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_src_short_to_float)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ours_stereo_f)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_src_float_to_short)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ours_mono_16t)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ours_mono_ft)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ours_read_16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ALwritesamps_free_running)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
