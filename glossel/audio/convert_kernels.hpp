// The sample conversion kernels behind the 70 converters
// (write_converters.cpp, read_converters.cpp).
//
// Ring words are 24-bit samples in 32-bit words.  Writing: 8-bit samples
// are scaled by 2^16, 16-bit by 2^8, 24-bit words taken unchanged; floating
// point is multiplied by 8388608 / floatmax and limited to the 24-bit range
// (NaN gives 0), truncating toward zero.  Reading undoes it with arithmetic
// shifts or the factor floatmax / 8388608.
#ifndef GLOSSEL_AUDIO_CONVERT_KERNELS_HPP
#define GLOSSEL_AUDIO_CONVERT_KERNELS_HPP

#include <cstdint>

namespace glossel_audio {

constexpr int32_t kWordMax = 8388607;
constexpr int32_t kWordMin = -8388608;

inline int32_t limit_word(int64_t v) { return v > kWordMax ? kWordMax : v < kWordMin ? kWordMin : static_cast<int32_t>(v); }

// Integer user types: the scale to a ring word and the shift back.
struct I8 {
  using T = int8_t;
  static constexpr int64_t kScale = 65536;
  static constexpr int kShift = 16;
};
struct I16 {
  using T = int16_t;
  static constexpr int64_t kScale = 256;
  static constexpr int kShift = 8;
};
struct I24 {
  using T = int32_t;
  static constexpr int64_t kScale = 1;
  static constexpr int kShift = 0;
};

// Single and double precision: F is the arithmetic type.
struct Fl {
  using T = float;
};
struct Db {
  using T = double;
};

template <typename F>
inline int32_t float_to_word(F v) {
  if (v < static_cast<F>(-8388608.0))
    return kWordMin;
  if (v > static_cast<F>(8388607.0))
    return kWordMax;
  if (v != v)  // NaN
    return 0;
  return static_cast<int32_t>(v);
}

// ---- writing: one user value (or the sum of two) to a ring word ----

template <typename Ty>
struct Writer {
  using T = typename Ty::T;
  explicit Writer(double) {}
  int32_t one(T s) const { return static_cast<int32_t>(s * Ty::kScale); }
  int32_t sum(T a, T b) const { return limit_word((static_cast<int64_t>(a) + b) * Ty::kScale); }
};

template <>
struct Writer<Fl> {
  float factor;
  explicit Writer(double floatmax) : factor(static_cast<float>(8388608.0 / floatmax)) {}
  int32_t one(float s) const { return float_to_word(s * factor); }
  int32_t sum(float a, float b) const { return float_to_word((a + b) * factor); }
};

template <>
struct Writer<Db> {
  double factor;
  explicit Writer(double floatmax) : factor(8388608.0 / floatmax) {}
  int32_t one(double s) const { return float_to_word(s * factor); }
  int32_t sum(double a, double b) const { return float_to_word((a + b) * factor); }
};

// The MonoToStereo wrap members compute sample x 8388608 / floatmax in
// double precision (rounded to single for the single-precision member).
template <typename Ty>
inline int32_t mono_wrap_word(typename Ty::T s, double floatmax) {
  return Writer<Ty>(floatmax).one(s);
}
template <>
inline int32_t mono_wrap_word<Fl>(float s, double floatmax) {
  return float_to_word(static_cast<float>(static_cast<double>(s) * 8388608.0 / floatmax));
}
template <>
inline int32_t mono_wrap_word<Db>(double s, double floatmax) {
  return float_to_word(s * 8388608.0 / floatmax);
}

// ---- reading: a ring word (or the sum of two) to one user value ----

template <typename Ty>
struct Reader {
  using T = typename Ty::T;
  explicit Reader(double) {}
  T one(int32_t w) const { return static_cast<T>(w >> Ty::kShift); }
  // The sum halves as it narrows.
  T mono(int32_t a, int32_t b) const { return static_cast<T>((static_cast<int64_t>(a) + b) >> (Ty::kShift + 1)); }
};

template <>
struct Reader<Fl> {
  float factor, half;
  explicit Reader(double floatmax)
      : factor(static_cast<float>(floatmax / 8388608.0)), half(static_cast<float>(floatmax / 16777216.0)) {}
  float one(int32_t w) const { return static_cast<float>(w) * factor; }
  float mono(int32_t a, int32_t b) const { return (static_cast<float>(a) + static_cast<float>(b)) * half; }
};

template <>
struct Reader<Db> {
  double factor, half;
  explicit Reader(double floatmax) : factor(floatmax / 8388608.0), half(floatmax / 16777216.0) {}
  double one(int32_t w) const { return static_cast<double>(w) * factor; }
  double mono(int32_t a, int32_t b) const { return (static_cast<double>(a) + static_cast<double>(b)) * half; }
};

// ---- the layouts ----

template <typename Ty>
void write_mono_to_stereo_run(void *samples, int *ring, int n, double floatmax) {
  const auto *s = static_cast<const typename Ty::T *>(samples);
  Writer<Ty> w(floatmax);
  for (int i = 0; i < n; ++i) {
    int32_t v = w.one(s[i]);
    ring[2 * i] = v;
    ring[2 * i + 1] = v;
  }
}

template <typename Ty>
void write_mono_to_stereo_wrap(void *samples, int *ring, int, int *ringstart, double floatmax) {
  int32_t v = mono_wrap_word<Ty>(*static_cast<const typename Ty::T *>(samples), floatmax);
  ring[0] = v;
  ringstart[0] = v;
}

template <typename Ty>
void write_stereo_to_stereo_run(void *samples, int *ring, int n, double floatmax) {
  const auto *s = static_cast<const typename Ty::T *>(samples);
  Writer<Ty> w(floatmax);
  for (int i = 0; i < n; ++i)
    ring[i] = w.one(s[i]);
}

template <typename Ty>
void write_4_to_2_run(void *samples, int *ring, int n, double floatmax) {
  const auto *s = static_cast<const typename Ty::T *>(samples);
  Writer<Ty> w(floatmax);
  for (int i = 0; i < n; ++i) {
    ring[2 * i] = w.sum(s[4 * i], s[4 * i + 2]);
    ring[2 * i + 1] = w.sum(s[4 * i + 1], s[4 * i + 3]);
  }
}

template <typename Ty>
void write_4_to_2_wrap(void *samples, int *ring, int, int *ringstart, double floatmax) {
  const auto *s = static_cast<const typename Ty::T *>(samples);
  Writer<Ty> w(floatmax);
  ring[0] = w.sum(s[0], s[2]);
  ringstart[0] = w.sum(s[1], s[3]);
}

template <typename Ty>
void write_4_to_4_run(void *samples, int *ring, int n, double floatmax) {
  const auto *s = static_cast<const typename Ty::T *>(samples);
  Writer<Ty> w(floatmax);
  for (int i = 0; i < 4 * n; ++i)
    ring[i] = w.one(s[i]);
}

template <typename Ty>
void write_4_to_4_wrap(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  if (toend < 1 || toend > 3)
    return;
  const auto *s = static_cast<const typename Ty::T *>(samples);
  Writer<Ty> w(floatmax);
  for (int c = 0; c < 4; ++c)
    (c < toend ? ring[c] : ringstart[c - toend]) = w.one(s[c]);
}

template <typename Ty>
void read_mono_from_stereo_run(void *samples, int *ring, int n, double floatmax) {
  auto *s = static_cast<typename Ty::T *>(samples);
  Reader<Ty> r(floatmax);
  for (int i = 0; i < n; ++i)
    s[i] = r.mono(ring[2 * i], ring[2 * i + 1]);
}

template <typename Ty>
void read_mono_from_stereo_wrap(void *samples, int *ring, int, int *ringstart, double floatmax) {
  *static_cast<typename Ty::T *>(samples) = Reader<Ty>(floatmax).mono(ring[0], ringstart[0]);
}

template <typename Ty>
void read_stereo_from_stereo_run(void *samples, int *ring, int n, double floatmax) {
  auto *s = static_cast<typename Ty::T *>(samples);
  Reader<Ty> r(floatmax);
  for (int i = 0; i < n; ++i)
    s[i] = r.one(ring[i]);
}

template <typename Ty>
void read_4_from_2_run(void *samples, int *ring, int n, double floatmax) {
  auto *s = static_cast<typename Ty::T *>(samples);
  Reader<Ty> r(floatmax);
  for (int i = 0; i < n; ++i) {
    s[4 * i] = r.one(ring[2 * i]);
    s[4 * i + 1] = r.one(ring[2 * i + 1]);
    s[4 * i + 2] = 0;
    s[4 * i + 3] = 0;
  }
}

template <typename Ty>
void read_4_from_2_wrap(void *samples, int *ring, int, int *ringstart, double floatmax) {
  auto *s = static_cast<typename Ty::T *>(samples);
  Reader<Ty> r(floatmax);
  s[0] = r.one(ring[0]);
  s[1] = r.one(ringstart[0]);
  s[2] = 0;
  s[3] = 0;
}

template <typename Ty>
void read_4_from_4_run(void *samples, int *ring, int n, double floatmax) {
  auto *s = static_cast<typename Ty::T *>(samples);
  Reader<Ty> r(floatmax);
  for (int i = 0; i < 4 * n; ++i)
    s[i] = r.one(ring[i]);
}

template <typename Ty>
void read_4_from_4_wrap(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  if (toend < 1 || toend > 3)
    return;
  auto *s = static_cast<typename Ty::T *>(samples);
  Reader<Ty> r(floatmax);
  for (int c = 0; c < 4; ++c)
    s[c] = r.one(c < toend ? ring[c] : ringstart[c - toend]);
}

}  // namespace glossel_audio

#endif
