// The playback engine's sample-rate converters for play speeds other than
// 1: __mvInterpolate16Poly1, __mvDecimate16Poly1, __mvInterpolate8Poly1,
// __mvDecimate8Poly1.
//
// First-order interpolation over signed samples interleaved by channel, in
// single precision: each result is the base sample plus the interpolated
// difference with its fraction cut off, stored with wrap-around.  Past the
// last input frame the last input sample is held, so no converter reads
// outside its input.  The state record keeps each channel's last input
// sample, the sample before the next frame's first one.
#include "glossel/movie/playback/playback_engine.h"

#include <cmath>
#include <cstdint>

namespace {

template <typename Sample>
Sample poly1(float base, float fraction, float next) {
  const float v = base + static_cast<float>(static_cast<int>(fraction * (next - base)));
  // Wrap-around into the sample width.
  return static_cast<Sample>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v))));
}

bool bad_call(const void *input, const void *output, int inFrames, int outFrames, int channels,
              const mvPBResampleState *state, float step) {
  return !input || !output || !state || inFrames < 0 || outFrames < 0 || channels < 1 ||
         channels > MV_PB_MAX_CHANNELS || !std::isfinite(step) || step <= 0.0f;
}

template <typename Sample>
int interpolate(const Sample *in, Sample *out, int inFrames, int outFrames, int channels, int *last, float step) {
  for (int c = 0; c < channels; ++c) {
    const auto sample = [&](int k) -> float {  // input frame k, the last one held
      if (k >= inFrames)
        k = inFrames - 1;
      return k < 0 ? static_cast<float>(last[c]) : static_cast<float>(in[static_cast<size_t>(k) * channels + c]);
    };
    int k = 0;  // the input frame that is "next"
    float previous = static_cast<float>(last[c]);
    float next = sample(0);
    float phase = 0.0f;
    for (int j = 0; j < outFrames; ++j) {
      out[static_cast<size_t>(j) * channels + c] = poly1<Sample>(previous, phase, next);
      phase += step;
      while (phase >= 1.0f) {
        previous = next;
        next = sample(++k);
        phase -= 1.0f;
      }
    }
    if (inFrames > 0)
      last[c] = static_cast<int>(in[static_cast<size_t>(inFrames - 1) * channels + c]);
  }
  return 0;
}

template <typename Sample>
int decimate(const Sample *in, Sample *out, int inFrames, int outFrames, int channels, int *last, float step) {
  if (inFrames == 0)
    return 0;
  for (int c = 0; c < channels; ++c) {
    const auto sample = [&](long k) -> float {
      if (k >= inFrames)
        k = inFrames - 1;
      return static_cast<float>(in[static_cast<size_t>(k) * channels + c]);
    };
    float position = 0.0f;
    for (int j = 0; j < outFrames; ++j) {
      const long k = static_cast<long>(position);
      const float fraction = position - static_cast<float>(k);
      out[static_cast<size_t>(j) * channels + c] = poly1<Sample>(sample(k), fraction, sample(k + 1));
      position += step;
    }
    last[c] = static_cast<int>(in[static_cast<size_t>(inFrames - 1) * channels + c]);
  }
  return 0;
}

}  // namespace

extern "C" {

int __mvInterpolate16Poly1(const short *input, short *output, int inFrames, int outFrames, int channels,
                           mvPBResampleState *state, float step) {
  if (bad_call(input, output, inFrames, outFrames, channels, state, step))
    return -1;
  return interpolate(input, output, inFrames, outFrames, channels, state->last, step);
}

int __mvDecimate16Poly1(const short *input, short *output, int inFrames, int outFrames, int channels,
                        mvPBResampleState *state, float step) {
  if (bad_call(input, output, inFrames, outFrames, channels, state, step))
    return -1;
  return decimate(input, output, inFrames, outFrames, channels, state->last, step);
}

int __mvInterpolate8Poly1(const signed char *input, signed char *output, int inFrames, int outFrames, int channels,
                          mvPBResampleState *state, float step) {
  if (bad_call(input, output, inFrames, outFrames, channels, state, step))
    return -1;
  return interpolate(input, output, inFrames, outFrames, channels, state->last, step);
}

int __mvDecimate8Poly1(const signed char *input, signed char *output, int inFrames, int outFrames, int channels,
                       mvPBResampleState *state, float step) {
  if (bad_call(input, output, inFrames, outFrames, channels, state, step))
    return -1;
  return decimate(input, output, inFrames, outFrames, channels, state->last, step);
}

}  // extern "C"
