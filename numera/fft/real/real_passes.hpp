// Passes of the real mixed-radix transforms, as templates over the element
// type, shared by the packed and the unpacked kernels.
//
// Indices follow the 1-based view notation of the pass formulas: a view
// T(i, a, b) with extents (m, A, B) is element (i-1) + m*(a-1) + m*A*(b-1).
// Every product and every sum is its own operation, in the written order
// (sums of three terms from left to right); the library is compiled with
// -ffp-contract=off, so none of them is fused.
//
// The forward special passes take a compile-time flag Final: the final form
// (group count 1, last forward stage) stores every value that lands at view
// position P > 0 at P + 1, and writes +0.0 into the imaginary slots of X(0)
// and, for radix 2 and 4, of X(n/2): the unpacked layout.  The backward
// special passes take First: the first form reads view position P > 0 from
// P + 1, the packed layout read out of the unpacked one.
#ifndef NUMERA_FFT_REAL_PASSES_HPP
#define NUMERA_FFT_REAL_PASSES_HPP

#include <cmath>
#include <cstddef>

#include "numera/fft/pass_constants.hpp"
#include "numera/fft/complex/general_pass_levels.hpp"
#include "numera/fft/real/real_simd.hpp"

namespace numera_fft {

using idx = std::ptrdiff_t;

// The pass constants (pass_constants.hpp) and the twiddles of the general
// pass, in each precision.
template <typename R> struct RealConst;
template <> struct RealConst<double> : PassConstants<double> {
  static constexpr double tpi = 6.28318530717959;
  // 2pi/p with p taken through single precision (exact for any factor).
  static double angle(int p) { return tpi / static_cast<double>(static_cast<float>(p)); }
  static double cos_of(double x) { return std::cos(x); }
  static double sin_of(double x) { return std::sin(x); }
};
template <> struct RealConst<float> : PassConstants<float> {
  static constexpr float tpi = 6.28318530717959f;
  static float angle(int p) { return tpi / static_cast<float>(p); }
  static float cos_of(float x) { return cosf(x); }
  static float sin_of(float x) { return sinf(x); }
};

// Position of view position P in the unpacked layout.
template <bool Unpacked> inline idx upos(idx P) { return Unpacked ? (P == 0 ? 0 : P + 1) : P; }

// Runs fn(k, i) over the groups k = 1..L and the odd positions i = 3..m,
// with i innermost or k innermost.
template <class Fn> inline void over_k_i(bool i_inner, idx L, idx m, Fn fn) {
  if (i_inner) {
    for (idx k = 1; k <= L; ++k)
      for (idx i = 3; i <= m; i += 2) fn(k, i);
  } else {
    for (idx i = 3; i <= m; i += 2)
      for (idx k = 1; k <= L; ++k) fn(k, i);
  }
}

// ---------------------------------------------------------------------------
// Forward special passes: in viewed as A(i, k, j) with extents (m, L, p),
// out as B(i, j, k) with extents (m, p, L).

#define NUMERA_RF_VIEWS(P_)                                                        \
  auto A = [=](idx i, idx k, idx j) -> R { return in[(i - 1) + m * ((k - 1) + L * (j - 1))]; }; \
  auto B = [=](idx i, idx j, idx k) -> R & {                                       \
    return out[upos<Final>((i - 1) + m * ((j - 1) + (P_) * (k - 1)))];              \
  }

// The unpacked final form also stores the zero imaginary parts.
template <typename R, bool Final> inline void final_zeros(idx len, bool even, R *out) {
  if (Final) {
    out[1] = R(0);
    if (even) out[len + 1] = R(0);
  }
}

template <typename R, bool Final>
void radf2(idx m, idx L, const R *in, R *out, const R *w1) {
  NUMERA_RF_VIEWS(2);
  if (!Final && m == 1 && L >= 2) {
    real_forward_m1_at<R>(detected_level(), 2, L, in, out);
    return;
  }
  for (idx k = 1; k <= L; ++k) {
    B(1, 1, k) = A(1, k, 1) + A(1, k, 2);
    B(m, 2, k) = A(1, k, 1) - A(1, k, 2);
  }
  if (m > 1) {
    if (m > 2) {
      const R *w[] = {w1};
      real_forward_inner_at<R, Final>(detected_level(), 2, m, L, in, out, w);
    }
    if (m % 2 == 0) {
      for (idx k = 1; k <= L; ++k) {
        B(1, 2, k) = -A(m, k, 2);
        B(m, 1, k) = A(m, k, 1);
      }
    }
  }
  final_zeros<R, Final>(2 * m, true, out);
}

template <typename R, bool Final>
void radf3(idx m, idx L, const R *in, R *out, const R *w1, const R *w2) {
  using C = RealConst<R>;
  NUMERA_RF_VIEWS(3);
  if (!Final && m == 1 && L >= 2) {
    real_forward_m1_at<R>(detected_level(), 3, L, in, out);
    return;
  }
  if (!Final && m % 2 == 1 && L >= 4) {
    const R *w[] = {w1, w2};
    if (real_forward3_odd_at<R>(detected_level(), m, L, in, out, w)) return;
  }
  for (idx k = 1; k <= L; ++k) {
    const R cr2 = A(1, k, 2) + A(1, k, 3);
    B(1, 1, k) = A(1, k, 1) + cr2;
    B(1, 3, k) = C::taui * (A(1, k, 3) - A(1, k, 2));
    B(m, 2, k) = A(1, k, 1) + C::taur * cr2;
  }
  if (m > 1) {
    const R *w[] = {w1, w2};
    real_forward_inner_at<R, Final>(detected_level(), 3, m, L, in, out, w);
  }
  final_zeros<R, Final>(3 * m, false, out);
}

template <typename R, bool Final>
void radf4(idx m, idx L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  using C = RealConst<R>;
  NUMERA_RF_VIEWS(4);
  if (!Final && m == 1 && L >= 2) {
    real_forward_m1_at<R>(detected_level(), 4, L, in, out);
    return;
  }
  if (!Final && m == 4 && L >= 4) {
    const R *w[] = {w1, w2, w3};
    real_forward4_m4_at<R>(detected_level(), L, in, out, w);
    return;
  }
  if (!Final && m % 2 == 1 && L >= 4) {
    const R *w[] = {w1, w2, w3};
    if (real_forward4_odd_at<R>(detected_level(), m, L, in, out, w)) return;
  }
  for (idx k = 1; k <= L; ++k) {
    const R tr1 = A(1, k, 2) + A(1, k, 4);
    const R tr2 = A(1, k, 1) + A(1, k, 3);
    B(1, 1, k) = tr1 + tr2;
    B(m, 4, k) = tr2 - tr1;
    B(m, 2, k) = A(1, k, 1) - A(1, k, 3);
    B(1, 3, k) = A(1, k, 4) - A(1, k, 2);
  }
  if (m > 1) {
    if (m > 2) {
      const R *w[] = {w1, w2, w3};
      real_forward_inner_at<R, Final>(detected_level(), 4, m, L, in, out, w);
    }
    if (m % 2 == 0) {
      for (idx k = 1; k <= L; ++k) {
        const R ti1 = -C::hsqt2 * (A(m, k, 2) + A(m, k, 4));
        const R tr1 = C::hsqt2 * (A(m, k, 2) - A(m, k, 4));
        B(m, 1, k) = tr1 + A(m, k, 1);
        B(m, 3, k) = A(m, k, 1) - tr1;
        B(1, 2, k) = ti1 - A(m, k, 3);
        B(1, 4, k) = ti1 + A(m, k, 3);
      }
    }
  }
  final_zeros<R, Final>(4 * m, true, out);
}

template <typename R, bool Final>
void radf5(idx m, idx L, const R *in, R *out, const R *w1, const R *w2, const R *w3, const R *w4) {
  using C = RealConst<R>;
  NUMERA_RF_VIEWS(5);
  if (!Final && m == 1 && L >= 2) {
    real_forward_m1_at<R>(detected_level(), 5, L, in, out);
    return;
  }
  for (idx k = 1; k <= L; ++k) {
    const R cr2 = A(1, k, 5) + A(1, k, 2);
    const R ci5 = A(1, k, 5) - A(1, k, 2);
    const R cr3 = A(1, k, 4) + A(1, k, 3);
    const R ci4 = A(1, k, 4) - A(1, k, 3);
    B(1, 1, k) = A(1, k, 1) + cr2 + cr3;
    B(m, 2, k) = A(1, k, 1) + C::tr11 * cr2 + C::tr12 * cr3;
    B(1, 3, k) = C::ti11 * ci5 + C::ti12 * ci4;
    B(m, 4, k) = A(1, k, 1) + C::tr12 * cr2 + C::tr11 * cr3;
    B(1, 5, k) = C::ti12 * ci5 - C::ti11 * ci4;
  }
  if (m > 1) {
    const R *w[] = {w1, w2, w3, w4};
    real_forward_inner_at<R, Final>(detected_level(), 5, m, L, in, out, w);
  }
  final_zeros<R, Final>(5 * m, false, out);
}
#undef NUMERA_RF_VIEWS

// The combination step of both general passes, x and y viewed as (mL, p)
// with column j at x + mL*(j-1): for l = 2 .. (p+1)/2 and lc = p + 2 - l,
//   y(:, l)  = x(:, 1) + sum over j = 2 .. (p+1)/2 of  cos(2pi(l-1)(j-1)/p) x(:, j),
//   y(:, lc) =           sum over j = 2 .. (p+1)/2 of  sin(2pi(l-1)(j-1)/p) x(:, p+2-j),
// with the angles from the recurrences on (dcp, dsp) = (cos, sin)(2pi/p)
// and the terms added in the order of j.
template <typename R> void general_combination(idx p, idx mL, R dcp, R dsp, const R *x, R *y) {
  const idx ph = (p + 1) / 2;
  auto X = [=](idx j) { return x + mL * (j - 1); };
  auto Y = [=](idx j) { return y + mL * (j - 1); };
  R ar1 = 1, ai1 = 0;
  for (idx l = 2; l <= ph; ++l) {
    const idx lc = p + 2 - l;
    const R ar1h = dcp * ar1 - dsp * ai1;
    ai1 = dcp * ai1 + dsp * ar1;
    ar1 = ar1h;
    {
      R *yl = Y(l), *ylc = Y(lc);
      const R *x1 = X(1), *x2 = X(2), *xp = X(p);
      for (idx q = 0; q < mL; ++q) {
        yl[q] = x1[q] + ar1 * x2[q];
        ylc[q] = ai1 * xp[q];
      }
    }
    const R dc2 = ar1, ds2 = ai1;
    R ar2 = ar1, ai2 = ai1;
    for (idx j = 3; j <= ph; ++j) {
      const idx jc = p + 2 - j;
      const R ar2h = dc2 * ar2 - ds2 * ai2;
      ai2 = dc2 * ai2 + ds2 * ar2;
      ar2 = ar2h;
      R *yl = Y(l), *ylc = Y(lc);
      const R *xj = X(j), *xjc = X(jc);
      for (idx q = 0; q < mL; ++q) {
        yl[q] = yl[q] + ar2 * xj[q];
        ylc[q] = ylc[q] + ai2 * xjc[q];
      }
    }
  }
}

// The combination step at a given instruction-set level (the same bits at
// every level; the scalar level is general_combination above).
template <typename R>
void general_combination_at(Level isa, idx p, idx mL, R dcp, R dsp, const R *x, R *y) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_combination<R>(p, mL, dcp, dsp, x, y); break;
    case Level::avx2: isa_avx2::real_combination<R>(p, mL, dcp, dsp, x, y); break;
    case Level::sse2: isa_sse2::real_combination<R>(p, mL, dcp, dsp, x, y); break;
    default: general_combination<R>(p, mL, dcp, dsp, x, y); break;
  }
}

// y[q] += c[mL*j + q] for j = 0 .. count-1 in that order, q < mL: the
// zero-frequency sums of both general passes.
template <typename R> void general_column_sums_at(Level isa, idx mL, idx count, R *y, const R *c) {
  switch (isa) {
    case Level::avx512: isa_avx512::column_sums<R>(mL, count, y, c, mL); break;
    case Level::avx2: isa_avx2::column_sums<R>(mL, count, y, c, mL); break;
    case Level::sse2: isa_sse2::column_sums<R>(mL, count, y, c, mL); break;
    default:
      for (idx j = 0; j < count; ++j) {
        const R *cj = c + mL * j;
        for (idx q = 0; q < mL; ++q) y[q] = y[q] + cj[q];
      }
      break;
  }
}

// Steps 5 and 6 of the forward general pass with m = 1: row k of y (p
// values from y + p*k) takes column 1 of x, then columns j and p+2-j for
// j = 2 .. (p+1)/2, x viewed as (L, p).  Only moves.
template <typename R> void real_place_m1(idx p, idx L, const R *x, R *y) {
  const idx ph = (p + 1) / 2;
  for (idx k = 0; k < L; ++k) {
    R *row = y + p * k;
    row[0] = x[k];
    for (idx j = 2; j <= ph; ++j) {
      row[2 * j - 3] = x[k + L * (j - 1)];
      row[2 * j - 2] = x[k + L * (p + 1 - j)];
    }
  }
}

// Steps 1 and 2 of the backward general pass with m = 1, the reverse of
// real_place_m1 with every value but the first of a row doubled (v + v).
template <typename R> void real_gather_m1(idx p, idx L, const R *x, R *y) {
  const idx ph = (p + 1) / 2;
  for (idx k = 0; k < L; ++k) {
    const R *row = x + p * k;
    y[k] = row[0];
    for (idx j = 2; j <= ph; ++j) {
      const R a = row[2 * j - 3], b = row[2 * j - 2];
      y[k + L * (j - 1)] = a + a;
      y[k + L * (p + 1 - j)] = b + b;
    }
  }
}

template <typename R> void real_place_m1_at(Level isa, idx p, idx L, const R *x, R *y) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_place_m1<R>(p, L, x, y); break;
    case Level::avx2: isa_avx2::real_place_m1<R>(p, L, x, y); break;
    case Level::sse2: isa_sse2::real_place_m1<R>(p, L, x, y); break;
    default: real_place_m1<R>(p, L, x, y); break;
  }
}

template <typename R> void real_gather_m1_at(Level isa, idx p, idx L, const R *x, R *y) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_gather_m1<R>(p, L, x, y); break;
    case Level::avx2: isa_avx2::real_gather_m1<R>(p, L, x, y); break;
    case Level::sse2: isa_sse2::real_gather_m1<R>(p, L, x, y); break;
    default: real_gather_m1<R>(p, L, x, y); break;
  }
}

// The forward general pass with m = 1 at a given instruction-set level:
// the input x (second) viewed as (L, p), the rows of the result into y
// (first); y is the scratch of the steps, and x keeps its first column.
// The vector levels run factors 7 ... 13 in one sweep over the groups
// (the same operations per value in the same order); the scalar level and
// other factors run the steps one after the other.
template <typename R> void radfg_m1_at(Level isa, idx p, idx L, R dcp, R dsp, R *x, R *y) {
  switch (isa) {
    case Level::avx512:
      if (isa_avx512::real_forward_general_m1<R>(p, L, dcp, dsp, x, y)) return;
      break;
    case Level::avx2:
      if (isa_avx2::real_forward_general_m1<R>(p, L, dcp, dsp, x, y)) return;
      break;
    case Level::sse2:
      if (isa_sse2::real_forward_general_m1<R>(p, L, dcp, dsp, x, y)) return;
      break;
    default: break;
  }
  const idx ph = (p + 1) / 2;
  // 1. (the first column; no twiddles with m = 1)
  for (idx k = 0; k < L; ++k) y[k] = x[k];
  // 2. Partner sums and differences.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    for (idx k = 0; k < L; ++k) {
      y[k + L * (j - 1)] = x[k + L * (j - 1)] + x[k + L * (jc - 1)];
      y[k + L * (jc - 1)] = x[k + L * (jc - 1)] - x[k + L * (j - 1)];
    }
  }
  // 3. Combination, x <- y.
  general_combination_at<R>(isa, p, L, dcp, dsp, y, x);
  // 4.
  general_column_sums_at<R>(isa, L, ph - 1, x, y + L);
  // 5 and 6 as one sweep over the rows of the result, each written once
  // from front to back.
  real_place_m1_at<R>(isa, p, L, x, y);
}

// Forward general pass for an odd factor p >= 7.  With m > 1 the input is
// in first and second is scratch; with m = 1 the input is in second.  The
// result is always in first, viewed as F(i, j, k) with extents (m, p, L).
template <typename R>
void radfg(idx m, idx p, idx L, idx mL, R *first, R *second, const R *w) {
  using C = RealConst<R>;
  const R arg = C::angle(static_cast<int>(p));
  const R dcp = C::cos_of(arg);
  const R dsp = C::sin_of(arg);
  const idx ph = (p + 1) / 2;
  const idx nbd = (m - 1) / 2;
  auto F = [=](idx i, idx j, idx k) -> R & { return first[(i - 1) + m * ((j - 1) + p * (k - 1))]; };
  auto F1 = [=](idx i, idx k, idx j) -> R & { return first[(i - 1) + m * ((k - 1) + L * (j - 1))]; };
  auto F2 = [=](idx q, idx j) -> R & { return first[(q - 1) + mL * (j - 1)]; };
  auto S1 = [=](idx i, idx k, idx j) -> R & { return second[(i - 1) + m * ((k - 1) + L * (j - 1))]; };
  auto S2 = [=](idx q, idx j) -> R & { return second[(q - 1) + mL * (j - 1)]; };

  if (m == 1) {
    radfg_m1_at<R>(detected_level(), p, L, dcp, dsp, second, first);
    return;
  }
  // 1. Twiddle step.
  {
    for (idx q = 1; q <= mL; ++q) S2(q, 1) = F2(q, 1);
    for (idx j = 2; j <= p; ++j)
      for (idx k = 1; k <= L; ++k) S1(1, k, j) = F1(1, k, j);
    for (idx j = 2; j <= p; ++j) {
      const R *wj = w + m * (j - 2);
      over_k_i(nbd > L, L, m, [&](idx k, idx i) {
        const R c = wj[i - 3], s = wj[i - 2];
        S1(i - 1, k, j) = c * F1(i - 1, k, j) + s * F1(i, k, j);
        S1(i, k, j) = c * F1(i, k, j) - s * F1(i - 1, k, j);
      });
    }
    for (idx j = 2; j <= ph; ++j) {
      const idx jc = p + 2 - j;
      over_k_i(nbd >= L, L, m, [&](idx k, idx i) {
        F1(i - 1, k, j) = S1(i - 1, k, j) + S1(i - 1, k, jc);
        F1(i - 1, k, jc) = S1(i, k, j) - S1(i, k, jc);
        F1(i, k, j) = S1(i, k, j) + S1(i, k, jc);
        F1(i, k, jc) = S1(i - 1, k, jc) - S1(i - 1, k, j);
      });
    }
  }
  // 2.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    for (idx k = 1; k <= L; ++k) {
      F1(1, k, j) = S1(1, k, j) + S1(1, k, jc);
      F1(1, k, jc) = S1(1, k, jc) - S1(1, k, j);
    }
  }
  // 3. Combination, second <- first.
  general_combination_at<R>(detected_level(), p, mL, dcp, dsp, first, second);
  // 4.
  general_column_sums_at<R>(detected_level(), mL, ph - 1, &S2(1, 1), &F2(1, 2));
  // 5.
  if (m >= L) {
    for (idx k = 1; k <= L; ++k)
      for (idx i = 1; i <= m; ++i) F(i, 1, k) = S1(i, k, 1);
  } else {
    for (idx i = 1; i <= m; ++i)
      for (idx k = 1; k <= L; ++k) F(i, 1, k) = S1(i, k, 1);
  }
  // 6.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    for (idx k = 1; k <= L; ++k) {
      F(m, 2 * j - 2, k) = S1(1, k, j);
      F(1, 2 * j - 1, k) = S1(1, k, jc);
    }
  }
  // 7.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    over_k_i(nbd >= L, L, m, [&](idx k, idx i) {
      const idx ic = m + 2 - i;
      F(i - 1, 2 * j - 1, k) = S1(i - 1, k, j) + S1(i - 1, k, jc);
      F(ic - 1, 2 * j - 2, k) = S1(i - 1, k, j) - S1(i - 1, k, jc);
      F(i, 2 * j - 1, k) = S1(i, k, j) + S1(i, k, jc);
      F(ic, 2 * j - 2, k) = S1(i, k, jc) - S1(i, k, j);
    });
  }
}

// ---------------------------------------------------------------------------
// Backward special passes: in viewed as A(i, j, k) with extents (m, p, L)
// (through the unpacked reading when First), out as B(i, k, j) with extents
// (m, L, p).  Blocks j >= 2 are rotated by the twiddle c + i s (in the
// inner loops of real_simd.hpp).

#define NUMERA_RB_VIEWS(P_)                                                        \
  auto A = [=](idx i, idx j, idx k) -> R {                                         \
    return in[upos<First>((i - 1) + m * ((j - 1) + (P_) * (k - 1)))];               \
  };                                                                               \
  auto B = [=](idx i, idx k, idx j) -> R & { return out[(i - 1) + m * ((k - 1) + L * (j - 1))]; }

template <typename R, bool First>
void radb2(idx m, idx L, const R *in, R *out, const R *w1) {
  NUMERA_RB_VIEWS(2);
  if (!First && m == 1 && L >= 2) {
    real_backward_m1_at<R>(detected_level(), 2, L, in, out);
    return;
  }
  for (idx k = 1; k <= L; ++k) {
    B(1, k, 1) = A(1, 1, k) + A(m, 2, k);
    B(1, k, 2) = A(1, 1, k) - A(m, 2, k);
  }
  if (m == 1) return;
  if (m > 2) {
    const R *w[] = {w1};
    real_backward_inner_at<R, First>(detected_level(), 2, m, L, in, out, w);
  }
  if (m % 2 != 0) return;
  for (idx k = 1; k <= L; ++k) {
    B(m, k, 1) = A(m, 1, k) + A(m, 1, k);
    B(m, k, 2) = -(A(1, 2, k) + A(1, 2, k));
  }
}

template <typename R, bool First>
void radb3(idx m, idx L, const R *in, R *out, const R *w1, const R *w2) {
  using C = RealConst<R>;
  NUMERA_RB_VIEWS(3);
  if (!First && m == 1 && L >= 2) {
    real_backward_m1_at<R>(detected_level(), 3, L, in, out);
    return;
  }
  if (!First && m % 2 == 1 && L >= 4) {
    const R *w[] = {w1, w2};
    if (real_backward3_odd_at<R>(detected_level(), m, L, in, out, w)) return;
  }
  for (idx k = 1; k <= L; ++k) {
    const R tr2 = A(m, 2, k) + A(m, 2, k);
    const R cr2 = A(1, 1, k) + C::taur * tr2;
    B(1, k, 1) = A(1, 1, k) + tr2;
    const R ci3 = C::taui * (A(1, 3, k) + A(1, 3, k));
    B(1, k, 2) = cr2 - ci3;
    B(1, k, 3) = cr2 + ci3;
  }
  if (m == 1) return;
  {
    const R *w[] = {w1, w2};
    real_backward_inner_at<R, First>(detected_level(), 3, m, L, in, out, w);
  }
}

template <typename R, bool First>
void radb4(idx m, idx L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  using C = RealConst<R>;
  NUMERA_RB_VIEWS(4);
  if (!First && m == 1 && L >= 2) {
    real_backward_m1_at<R>(detected_level(), 4, L, in, out);
    return;
  }
  if (!First && m == 4 && L >= 4) {
    const R *w[] = {w1, w2, w3};
    real_backward4_m4_at<R>(detected_level(), L, in, out, w);
    return;
  }
  if (!First && m % 2 == 1 && L >= 4) {
    const R *w[] = {w1, w2, w3};
    if (real_backward4_odd_at<R>(detected_level(), m, L, in, out, w)) return;
  }
  for (idx k = 1; k <= L; ++k) {
    const R tr1 = A(1, 1, k) - A(m, 4, k);
    const R tr2 = A(1, 1, k) + A(m, 4, k);
    const R tr3 = A(m, 2, k) + A(m, 2, k);
    const R tr4 = A(1, 3, k) + A(1, 3, k);
    B(1, k, 1) = tr2 + tr3;
    B(1, k, 2) = tr1 - tr4;
    B(1, k, 3) = tr2 - tr3;
    B(1, k, 4) = tr1 + tr4;
  }
  if (m == 1) return;
  if (m > 2) {
    const R *w[] = {w1, w2, w3};
    real_backward_inner_at<R, First>(detected_level(), 4, m, L, in, out, w);
  }
  if (m % 2 != 0) return;
  for (idx k = 1; k <= L; ++k) {
    const R ti1 = A(1, 2, k) + A(1, 4, k);
    const R ti2 = A(1, 4, k) - A(1, 2, k);
    const R tr1 = A(m, 1, k) - A(m, 3, k);
    const R tr2 = A(m, 1, k) + A(m, 3, k);
    B(m, k, 1) = tr2 + tr2;
    B(m, k, 2) = C::sqrt2 * (tr1 - ti1);
    B(m, k, 3) = ti2 + ti2;
    B(m, k, 4) = -C::sqrt2 * (tr1 + ti1);
  }
}

template <typename R, bool First>
void radb5(idx m, idx L, const R *in, R *out, const R *w1, const R *w2, const R *w3, const R *w4) {
  using C = RealConst<R>;
  NUMERA_RB_VIEWS(5);
  if (!First && m == 1 && L >= 2) {
    real_backward_m1_at<R>(detected_level(), 5, L, in, out);
    return;
  }
  for (idx k = 1; k <= L; ++k) {
    const R ti5 = A(1, 3, k) + A(1, 3, k);
    const R ti4 = A(1, 5, k) + A(1, 5, k);
    const R tr2 = A(m, 2, k) + A(m, 2, k);
    const R tr3 = A(m, 4, k) + A(m, 4, k);
    B(1, k, 1) = A(1, 1, k) + tr2 + tr3;
    const R cr2 = A(1, 1, k) + C::tr11 * tr2 + C::tr12 * tr3;
    const R cr3 = A(1, 1, k) + C::tr12 * tr2 + C::tr11 * tr3;
    const R ci5 = C::ti11 * ti5 + C::ti12 * ti4;
    const R ci4 = C::ti12 * ti5 - C::ti11 * ti4;
    B(1, k, 2) = cr2 - ci5;
    B(1, k, 3) = cr3 - ci4;
    B(1, k, 4) = cr3 + ci4;
    B(1, k, 5) = cr2 + ci5;
  }
  if (m == 1) return;
  {
    const R *w[] = {w1, w2, w3, w4};
    real_backward_inner_at<R, First>(detected_level(), 5, m, L, in, out, w);
  }
}
#undef NUMERA_RB_VIEWS

// The backward general pass with m = 1 at a given level: the rows x
// (first) into the columns y (second, viewed as (L, p)); x is the scratch
// of the steps.  As radfg_m1_at, the vector levels run factors 7 ... 13
// in one sweep.
template <typename R> void radbg_m1_at(Level isa, idx p, idx L, R dcp, R dsp, R *x, R *y) {
  switch (isa) {
    case Level::avx512:
      if (isa_avx512::real_backward_general_m1<R>(p, L, dcp, dsp, x, y)) return;
      break;
    case Level::avx2:
      if (isa_avx2::real_backward_general_m1<R>(p, L, dcp, dsp, x, y)) return;
      break;
    case Level::sse2:
      if (isa_sse2::real_backward_general_m1<R>(p, L, dcp, dsp, x, y)) return;
      break;
    default: break;
  }
  const idx ph = (p + 1) / 2;
  // 1 and 2 as one sweep over the rows of the input, each read once.
  real_gather_m1_at<R>(isa, p, L, x, y);
  // 4. Combination, x <- y.
  general_combination_at<R>(isa, p, L, dcp, dsp, y, x);
  // 5.
  general_column_sums_at<R>(isa, L, ph - 1, y, y + L);
  // 6.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    for (idx k = 0; k < L; ++k) {
      y[k + L * (j - 1)] = x[k + L * (j - 1)] - x[k + L * (jc - 1)];
      y[k + L * (jc - 1)] = x[k + L * (j - 1)] + x[k + L * (jc - 1)];
    }
  }
}

// Backward general pass for an odd factor p >= 7; the input is in first.
// With m = 1 the result is in second (extents (1, L, p)), otherwise in
// first, viewed as F1(i, k, j) with extents (m, L, p).
template <typename R>
void radbg(idx m, idx p, idx L, idx mL, R *first, R *second, const R *w) {
  using C = RealConst<R>;
  const R arg = C::angle(static_cast<int>(p));
  const R dcp = C::cos_of(arg);
  const R dsp = C::sin_of(arg);
  const idx ph = (p + 1) / 2;
  const idx nbd = (m - 1) / 2;
  auto F = [=](idx i, idx j, idx k) -> R & { return first[(i - 1) + m * ((j - 1) + p * (k - 1))]; };
  auto F1 = [=](idx i, idx k, idx j) -> R & { return first[(i - 1) + m * ((k - 1) + L * (j - 1))]; };
  auto F2 = [=](idx q, idx j) -> R & { return first[(q - 1) + mL * (j - 1)]; };
  auto S1 = [=](idx i, idx k, idx j) -> R & { return second[(i - 1) + m * ((k - 1) + L * (j - 1))]; };
  auto S2 = [=](idx q, idx j) -> R & { return second[(q - 1) + mL * (j - 1)]; };

  if (m == 1) {
    radbg_m1_at<R>(detected_level(), p, L, dcp, dsp, first, second);
    return;
  }
  // 1.
  if (m >= L) {
    for (idx k = 1; k <= L; ++k)
      for (idx i = 1; i <= m; ++i) S1(i, k, 1) = F(i, 1, k);
  } else {
    for (idx i = 1; i <= m; ++i)
      for (idx k = 1; k <= L; ++k) S1(i, k, 1) = F(i, 1, k);
  }
  // 2.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    for (idx k = 1; k <= L; ++k) {
      S1(1, k, j) = F(m, 2 * j - 2, k) + F(m, 2 * j - 2, k);
      S1(1, k, jc) = F(1, 2 * j - 1, k) + F(1, 2 * j - 1, k);
    }
  }
  // 3.
  if (m > 1) {
    for (idx j = 2; j <= ph; ++j) {
      const idx jc = p + 2 - j;
      over_k_i(nbd >= L, L, m, [&](idx k, idx i) {
        const idx ic = m + 2 - i;
        S1(i - 1, k, j) = F(i - 1, 2 * j - 1, k) + F(ic - 1, 2 * j - 2, k);
        S1(i - 1, k, jc) = F(i - 1, 2 * j - 1, k) - F(ic - 1, 2 * j - 2, k);
        S1(i, k, j) = F(i, 2 * j - 1, k) - F(ic, 2 * j - 2, k);
        S1(i, k, jc) = F(i, 2 * j - 1, k) + F(ic, 2 * j - 2, k);
      });
    }
  }
  // 4. Combination, first <- second.
  general_combination_at<R>(detected_level(), p, mL, dcp, dsp, second, first);
  // 5.
  general_column_sums_at<R>(detected_level(), mL, ph - 1, &S2(1, 1), &S2(1, 2));
  // 6.
  for (idx j = 2; j <= ph; ++j) {
    const idx jc = p + 2 - j;
    for (idx k = 1; k <= L; ++k) {
      S1(1, k, j) = F1(1, k, j) - F1(1, k, jc);
      S1(1, k, jc) = F1(1, k, j) + F1(1, k, jc);
    }
  }
  // 7.
  if (m > 1) {
    for (idx j = 2; j <= ph; ++j) {
      const idx jc = p + 2 - j;
      over_k_i(nbd >= L, L, m, [&](idx k, idx i) {
        S1(i - 1, k, j) = F1(i - 1, k, j) - F1(i, k, jc);
        S1(i - 1, k, jc) = F1(i - 1, k, j) + F1(i, k, jc);
        S1(i, k, j) = F1(i, k, j) + F1(i - 1, k, jc);
        S1(i, k, jc) = F1(i, k, j) - F1(i - 1, k, jc);
      });
    }
  }
  // 8.
  if (m == 1) return;
  // 9.
  for (idx q = 1; q <= mL; ++q) F2(q, 1) = S2(q, 1);
  for (idx j = 2; j <= p; ++j)
    for (idx k = 1; k <= L; ++k) F1(1, k, j) = S1(1, k, j);
  // 10.
  for (idx j = 2; j <= p; ++j) {
    const R *wj = w + m * (j - 2);
    over_k_i(nbd > L, L, m, [&](idx k, idx i) {
      const R c = wj[i - 3], s = wj[i - 2];
      F1(i - 1, k, j) = c * S1(i - 1, k, j) - s * S1(i, k, j);
      F1(i, k, j) = c * S1(i, k, j) + s * S1(i - 1, k, j);
    });
  }
}

}  // namespace numera_fft

#endif
