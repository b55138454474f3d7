// The 70 sample converters against a naive reference of the conversion
// rules, on random and edge values, and the rules' edge cases.
#include "glossel/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Layout { Mono, Stereo, FourTo2, FourTo4 };
enum class Type { I8, I16, I24, F, D };

struct Member {
  const char *name;
  bool write;
  Layout layout;
  Type type;
  ALrunfunc run;
  ALwrapfunc wrap;  // null for the stereo layouts
};

int user_channels(Layout l) { return l == Layout::Mono ? 1 : l == Layout::Stereo ? 2 : 4; }
int device_channels(Layout l) { return l == Layout::FourTo4 ? 4 : 2; }
size_t type_bytes(Type t) {
  switch (t) {
    case Type::I8: return 1;
    case Type::I16: return 2;
    case Type::I24: case Type::F: return 4;
    case Type::D: return 8;
  }
  return 0;
}

// ---- the reference, one sample at a time ----

// User sample i of a buffer, as a double (exact for every type).
double get(const std::vector<unsigned char> &buf, Type t, int i) {
  const unsigned char *p = buf.data() + i * type_bytes(t);
  switch (t) {
    case Type::I8: { int8_t v; std::memcpy(&v, p, 1); return v; }
    case Type::I16: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case Type::I24: { int32_t v; std::memcpy(&v, p, 4); return v; }
    case Type::F: { float v; std::memcpy(&v, p, 4); return v; }
    case Type::D: { double v; std::memcpy(&v, p, 8); return v; }
  }
  return 0;
}

int32_t clamp24(double v) {
  if (std::isnan(v)) return 0;
  if (v < -8388608.0) return -8388608;
  if (v > 8388607.0) return 8388607;
  return static_cast<int32_t>(std::trunc(v));
}

int64_t int_scale(Type t) { return t == Type::I8 ? 65536 : t == Type::I16 ? 256 : 1; }

// The ring word written for user values a (+ b when summing).
int32_t ref_write(Type t, double a, bool sum, double b, double floatmax, bool mono_wrap) {
  if (t == Type::F) {
    float x = static_cast<float>(a);
    float s = sum ? x + static_cast<float>(b) : x;
    float v = mono_wrap ? static_cast<float>(static_cast<double>(x) * 8388608.0 / floatmax)
                        : s * static_cast<float>(8388608.0 / floatmax);
    if (v < -8388608.0f) return -8388608;
    if (v > 8388607.0f) return 8388607;
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(v);
  }
  if (t == Type::D) {
    double s = sum ? a + b : a;
    return clamp24(mono_wrap ? a * 8388608.0 / floatmax : s * (8388608.0 / floatmax));
  }
  int64_t v = static_cast<int64_t>(a) + (sum ? static_cast<int64_t>(b) : 0);
  v *= int_scale(t);
  if (sum) v = v > 8388607 ? 8388607 : v < -8388608 ? -8388608 : v;
  return static_cast<int32_t>(v);
}

// The user value read from ring word w (or the pair w, w2 for mono).
double ref_read(Type t, int32_t w, bool mono, int32_t w2, double floatmax) {
  if (t == Type::F) {
    if (mono)
      return (static_cast<float>(w) + static_cast<float>(w2)) * static_cast<float>(floatmax / 16777216.0);
    return static_cast<float>(w) * static_cast<float>(floatmax / 8388608.0);
  }
  if (t == Type::D)
    return mono ? (static_cast<double>(w) + w2) * (floatmax / 16777216.0) : w * (floatmax / 8388608.0);
  int shift = t == Type::I8 ? 16 : t == Type::I16 ? 8 : 0;
  int64_t v = mono ? (static_cast<int64_t>(w) + w2) >> (shift + 1) : static_cast<int64_t>(w) >> shift;
  if (t == Type::I8) return static_cast<int8_t>(v);
  if (t == Type::I16) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

// Device words of one frame written from user frame f (values u[0..]).
std::vector<int32_t> ref_write_frame(const Member &m, const double *u, double fm, bool wrap) {
  switch (m.layout) {
    case Layout::Mono: {
      int32_t v = ref_write(m.type, u[0], false, 0, fm, wrap);
      return {v, v};
    }
    case Layout::Stereo: return {ref_write(m.type, u[0], false, 0, fm, false)};
    case Layout::FourTo2:
      return {ref_write(m.type, u[0], true, u[2], fm, false), ref_write(m.type, u[1], true, u[3], fm, false)};
    case Layout::FourTo4: {
      std::vector<int32_t> out;
      for (int c = 0; c < 4; ++c) out.push_back(ref_write(m.type, u[c], false, 0, fm, false));
      return out;
    }
  }
  return {};
}

// User values of one frame read from device words d.
std::vector<double> ref_read_frame(const Member &m, const int32_t *d, double fm) {
  switch (m.layout) {
    case Layout::Mono: return {ref_read(m.type, d[0], true, d[1], fm)};
    case Layout::Stereo: return {ref_read(m.type, d[0], false, 0, fm)};
    case Layout::FourTo2: return {ref_read(m.type, d[0], false, 0, fm), ref_read(m.type, d[1], false, 0, fm), 0, 0};
    case Layout::FourTo4: {
      std::vector<double> out;
      for (int c = 0; c < 4; ++c) out.push_back(ref_read(m.type, d[c], false, 0, fm));
      return out;
    }
  }
  return {};
}

// ---- data ----

void put(std::vector<unsigned char> &buf, Type t, int i, double v) {
  unsigned char *p = buf.data() + i * type_bytes(t);
  switch (t) {
    case Type::I8: { int8_t x = static_cast<int8_t>(v); std::memcpy(p, &x, 1); break; }
    case Type::I16: { int16_t x = static_cast<int16_t>(v); std::memcpy(p, &x, 2); break; }
    case Type::I24: { int32_t x = static_cast<int32_t>(v); std::memcpy(p, &x, 4); break; }
    case Type::F: { float x = static_cast<float>(v); std::memcpy(p, &x, 4); break; }
    case Type::D: { std::memcpy(p, &v, 8); break; }
  }
}

// Random user samples with the type's extremes and, for floating point,
// values beyond full scale, signed zeros, tiny values and NaN.
std::vector<unsigned char> user_samples(Type t, int count, double floatmax, std::mt19937 &rng) {
  std::vector<unsigned char> buf(count * type_bytes(t));
  const std::vector<double> ints_edge = {0, 1, -1};
  const std::vector<double> float_edge = {0.0, -0.0, 1.0, -1.0, 0.5, -1e-7, 1e-7, 1.5, -2.0,
                                          std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < count; ++i) {
    double v;
    switch (t) {
      case Type::I8: v = i < 2 ? (i ? 127 : -128) : std::uniform_int_distribution<int>(-128, 127)(rng); break;
      case Type::I16: v = i < 2 ? (i ? 32767 : -32768) : std::uniform_int_distribution<int>(-32768, 32767)(rng); break;
      case Type::I24: v = i < 2 ? (i ? 8388607 : -8388608) : std::uniform_int_distribution<int>(-8388608, 8388607)(rng); break;
      default:
        v = static_cast<size_t>(i) < float_edge.size() ? float_edge[i] * floatmax
                                                       : std::uniform_real_distribution<double>(-1.3, 1.3)(rng) * floatmax;
    }
    (void)ints_edge;
    put(buf, t, i, v);
  }
  return buf;
}

std::vector<int32_t> ring_words(int count, std::mt19937 &rng) {
  std::vector<int32_t> w(count);
  for (int i = 0; i < count; ++i)
    w[i] = i < 2 ? (i ? 8388607 : -8388608) : std::uniform_int_distribution<int32_t>(-8388608, 8388607)(rng);
  return w;
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

constexpr int32_t kUntouched = 0x5A5A5A5A;

#define RUN(name, wr, lay, ty) Member{#name, wr, Layout::lay, Type::ty, name, nullptr}
#define PAIR(base, kind, wr, lay, ty) \
  Member{#base "_" #kind "t", wr, Layout::lay, Type::ty, base##_##kind##t, base##_##kind##w}

const Member kMembers[] = {
    PAIR(_ALWriteMonoToStereo, 8, true, Mono, I8), PAIR(_ALWriteMonoToStereo, 16, true, Mono, I16),
    PAIR(_ALWriteMonoToStereo, 24, true, Mono, I24), PAIR(_ALWriteMonoToStereo, f, true, Mono, F),
    PAIR(_ALWriteMonoToStereo, d, true, Mono, D),
    PAIR(_ALReadMonoFromStereo, 8, false, Mono, I8), PAIR(_ALReadMonoFromStereo, 16, false, Mono, I16),
    PAIR(_ALReadMonoFromStereo, 24, false, Mono, I24), PAIR(_ALReadMonoFromStereo, f, false, Mono, F),
    PAIR(_ALReadMonoFromStereo, d, false, Mono, D),
    RUN(_ALWriteStereoToStereo_8t, true, Stereo, I8), RUN(_ALWriteStereoToStereo_16t, true, Stereo, I16),
    RUN(_ALWriteStereoToStereo_24t, true, Stereo, I24), RUN(_ALWriteStereoToStereo_f, true, Stereo, F),
    RUN(_ALWriteStereoToStereo_d, true, Stereo, D),
    RUN(_ALReadStereoFromStereo_8, false, Stereo, I8), RUN(_ALReadStereoFromStereo_16, false, Stereo, I16),
    RUN(_ALReadStereoFromStereo_24, false, Stereo, I24), RUN(_ALReadStereoFromStereo_f, false, Stereo, F),
    RUN(_ALReadStereoFromStereo_d, false, Stereo, D),
    PAIR(_ALWrite4ChanTo2Chan, 8, true, FourTo2, I8), PAIR(_ALWrite4ChanTo2Chan, 16, true, FourTo2, I16),
    PAIR(_ALWrite4ChanTo2Chan, 24, true, FourTo2, I24), PAIR(_ALWrite4ChanTo2Chan, f, true, FourTo2, F),
    PAIR(_ALWrite4ChanTo2Chan, d, true, FourTo2, D),
    PAIR(_ALWrite4ChanTo4Chan, 8, true, FourTo4, I8), PAIR(_ALWrite4ChanTo4Chan, 16, true, FourTo4, I16),
    PAIR(_ALWrite4ChanTo4Chan, 24, true, FourTo4, I24), PAIR(_ALWrite4ChanTo4Chan, f, true, FourTo4, F),
    PAIR(_ALWrite4ChanTo4Chan, d, true, FourTo4, D),
    PAIR(_ALRead4ChanFromStereo, 8, false, FourTo2, I8), PAIR(_ALRead4ChanFromStereo, 16, false, FourTo2, I16),
    PAIR(_ALRead4ChanFromStereo, 24, false, FourTo2, I24), PAIR(_ALRead4ChanFromStereo, f, false, FourTo2, F),
    PAIR(_ALRead4ChanFromStereo, d, false, FourTo2, D),
    PAIR(_ALRead4ChanFrom4Chan, 8, false, FourTo4, I8), PAIR(_ALRead4ChanFrom4Chan, 16, false, FourTo4, I16),
    PAIR(_ALRead4ChanFrom4Chan, 24, false, FourTo4, I24), PAIR(_ALRead4ChanFrom4Chan, f, false, FourTo4, F),
    PAIR(_ALRead4ChanFrom4Chan, d, false, FourTo4, D),
};

void PrintTo(const Member &m, std::ostream *os) { *os << m.name; }

class Converter : public ::testing::TestWithParam<Member> {};
using WrapConverter = Converter;

// Frames per call: the stereo members count samples, the others frames.
constexpr int kFrames = 37;

TEST_P(Converter, RunMatchesTheReference) {
  const Member &m = GetParam();
  std::mt19937 rng(std::hash<std::string>()(m.name) & 0xFFFFFFFF);
  const int uc = m.layout == Layout::Stereo ? 1 : user_channels(m.layout);
  const int dc = m.layout == Layout::Stereo ? 1 : device_channels(m.layout);
  for (double fm : {1.0, 0.75, 32768.0}) {
    SCOPED_TRACE("floatmax " + std::to_string(fm));
    if (m.write) {
      std::vector<unsigned char> user = user_samples(m.type, kFrames * uc, fm, rng);
      std::vector<int32_t> ring(kFrames * dc + 3, kUntouched);
      m.run(user.data(), ring.data(), kFrames, fm);
      for (int f = 0; f < kFrames; ++f) {
        double u[4];
        for (int c = 0; c < uc; ++c) u[c] = get(user, m.type, f * uc + c);
        std::vector<int32_t> want = ref_write_frame(m, u, fm, false);
        for (int c = 0; c < dc; ++c)
          ASSERT_EQ(ring[f * dc + c], want[c]) << "frame " << f << " word " << c << " from " << u[0];
      }
      for (size_t i = kFrames * dc; i < ring.size(); ++i) EXPECT_EQ(ring[i], kUntouched) << "past the run";
    } else {
      std::vector<int32_t> ring = ring_words(kFrames * dc, rng);
      std::vector<unsigned char> user((kFrames * uc + 2) * type_bytes(m.type), 0xA5);
      const std::vector<unsigned char> fresh = user;
      m.run(user.data(), ring.data(), kFrames, fm);
      for (int f = 0; f < kFrames; ++f) {
        std::vector<double> want = ref_read_frame(m, &ring[f * dc], fm);
        for (int c = 0; c < uc; ++c)
          ASSERT_TRUE(same(get(user, m.type, f * uc + c), want[c])) << "frame " << f << " channel " << c;
      }
      EXPECT_EQ(std::memcmp(user.data() + kFrames * uc * type_bytes(m.type),
                            fresh.data() + kFrames * uc * type_bytes(m.type), 2 * type_bytes(m.type)), 0);
    }
  }
}

TEST_P(WrapConverter, SplitsTheFrameAtTheRingEnd) {
  const Member &m = GetParam();
  std::mt19937 rng(7);
  const int uc = user_channels(m.layout), dc = device_channels(m.layout);
  const double fm = 0.75;
  constexpr int kRing = 9;
  for (int toend : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE("toend " + std::to_string(toend));
    const bool converts = dc == 2 || (toend >= 1 && toend <= 3);
    const int before_end = dc == 2 ? 1 : toend;
    const int pos = kRing - (before_end > 0 ? before_end : 1);
    if (m.write) {
      std::vector<unsigned char> user = user_samples(m.type, uc, fm, rng);
      std::vector<int32_t> ring(kRing, kUntouched);
      m.wrap(user.data(), &ring[pos], toend, ring.data(), fm);
      double u[4];
      for (int c = 0; c < uc; ++c) u[c] = get(user, m.type, c);
      std::vector<int32_t> want = ref_write_frame(m, u, fm, true);
      std::vector<int32_t> expect(kRing, kUntouched);
      if (converts)
        for (int c = 0; c < dc; ++c) (c < before_end ? expect[pos + c] : expect[c - before_end]) = want[c];
      EXPECT_EQ(ring, expect);
    } else {
      std::vector<int32_t> ring = ring_words(kRing, rng);
      std::vector<unsigned char> user(uc * type_bytes(m.type), 0xA5);
      const std::vector<unsigned char> fresh = user;
      m.wrap(user.data(), &ring[pos], toend, ring.data(), fm);
      if (!converts) {
        EXPECT_EQ(user, fresh);
        continue;
      }
      int32_t d[4];
      for (int c = 0; c < dc; ++c) d[c] = c < before_end ? ring[pos + c] : ring[c - before_end];
      std::vector<double> want = ref_read_frame(m, d, fm);
      for (int c = 0; c < uc; ++c) EXPECT_TRUE(same(get(user, m.type, c), want[c])) << c;
    }
  }
}

std::string member_name(const ::testing::TestParamInfo<Member> &i) { return std::string(i.param.name + 3); }

std::vector<Member> with_wrap() {
  std::vector<Member> out;
  for (const Member &m : kMembers)
    if (m.wrap)  // the stereo layouts have none
      out.push_back(m);
  return out;
}

INSTANTIATE_TEST_SUITE_P(All70, Converter, ::testing::ValuesIn(kMembers), member_name);
INSTANTIATE_TEST_SUITE_P(All70, WrapConverter, ::testing::ValuesIn(with_wrap()), member_name);

TEST(Converters, TableHoldsAll70) {
  int members = 0;
  for (const Member &m : kMembers) members += m.wrap ? 2 : 1;
  EXPECT_EQ(members, 70);
}

// ---- the rules' own edge cases ----

TEST(ConverterEdges, IntegerWrites) {
  int ring[4] = {0, 0, 0, 0};
  int8_t s8 = -128;
  _ALWriteMonoToStereo_8t(&s8, ring, 1, 1.0);
  EXPECT_EQ(ring[0], -8388608);
  EXPECT_EQ(ring[1], -8388608);
  int16_t s16 = 32767;
  _ALWriteStereoToStereo_16t(&s16, ring, 1, 1.0);
  EXPECT_EQ(ring[0], 8388352);
  int8_t four[4] = {127, 0, 127, 0};
  _ALWrite4ChanTo2Chan_8t(four, ring, 1, 1.0);
  EXPECT_EQ(ring[0], 8388607);
  EXPECT_EQ(ring[1], 0);
  int8_t low[4] = {-128, -128, -128, -128};
  _ALWrite4ChanTo2Chan_8t(low, ring, 1, 1.0);
  EXPECT_EQ(ring[0], -8388608);
  EXPECT_EQ(ring[1], -8388608);
}

TEST(ConverterEdges, FloatWrites) {
  const float in[] = {0.5f, 1.0f, -1.0f, -0.0000001f};
  const int want[] = {4194304, 8388607, -8388608, 0};
  int ring[4];
  _ALWriteStereoToStereo_f(const_cast<float *>(in), ring, 4, 1.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring[i], want[i]) << in[i];
  const double din[] = {0.5, 1.0, -1.0, -0.0000001};
  _ALWriteStereoToStereo_d(const_cast<double *>(din), ring, 4, 1.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring[i], want[i]) << din[i];
}

TEST(ConverterEdges, Reads) {
  int ring[2] = {256, 256};
  int16_t mono = 0;
  _ALReadMonoFromStereo_16t(&mono, ring, 1, 1.0);
  EXPECT_EQ(mono, 1);
  ring[0] = -256;
  ring[1] = -255;
  _ALReadMonoFromStereo_16t(&mono, ring, 1, 1.0);
  EXPECT_EQ(mono, -1);
  int words[2] = {0x100, 0x200};
  int16_t four[4] = {9, 9, 9, 9};
  _ALRead4ChanFromStereo_16t(four, words, 1, 1.0);
  EXPECT_EQ(four[0], 1);
  EXPECT_EQ(four[1], 2);
  EXPECT_EQ(four[2], 0);
  EXPECT_EQ(four[3], 0);
}

TEST(ConverterEdges, FourChannelWrapWithTwoWordsToTheEnd) {
  int ring[8];
  for (int &w : ring) w = kUntouched;
  int16_t frame[4] = {1, 2, 3, 4};
  _ALWrite4ChanTo4Chan_16w(frame, &ring[6], 2, ring, 1.0);
  EXPECT_EQ(ring[6], 256);
  EXPECT_EQ(ring[7], 512);
  EXPECT_EQ(ring[0], 768);
  EXPECT_EQ(ring[1], 1024);
  EXPECT_EQ(ring[2], kUntouched);
}

}  // namespace
