// Stage drivers of the real mixed-radix transforms, packed and unpacked.
//
// Both run the stages ping-ponging between the caller's array c and the
// work array ch; a special stage (radix 2, 3, 4, 5) always moves the data,
// a general stage with m > 1 works in place and one with m = 1 moves them.
// An odd number of moves ends with a copy back into c.  Where the last two
// factors are 4 (or 3 and 5), the forward m = 1 and m = 4 (m = 5) stages
// (backward: m = 4 (m = 5) and m = 1) run as one sweep, one move (with
// factors 3, 3 and 5 last, the radix-3 stage with m = 15 joins them); where the
// first two are 2 and 4, so do the packed forward radix-4 stage over two
// groups and the radix-2 stage (backward: the radix-2 stage and the
// radix-4 one), and where they are 4 and 4 with an even n/16, the packed
// forward radix-4 stage over four groups and the last radix-4 stage
// (backward: the first two radix-4 stages).
//
// Forward: the stages run over the factors in reverse order.  Unpacked, the
// last stage (group count 1) writes the unpacked layout directly through
// the final form of its special pass, or, when it is a general stage, the
// driver moves the packed result from ch into the unpacked positions; the
// closing copy then moves 2*(n/2 + 1) elements instead of n.
//
// Backward: the stages run over the factors in stored order.  Unpacked, the
// first stage (group count 1) reads the unpacked layout in place through
// the first form of its special pass, or, when it is a general stage, the
// driver first packs the data in place.  The imaginary slots of X(0) and
// X(n/2) are never read; the result is n reals at the start of c.
#ifndef NUMERA_FFT_REAL_STAGE_DRIVERS_HPP
#define NUMERA_FFT_REAL_STAGE_DRIVERS_HPP

#include <climits>
#include <cstring>

#include "numera/fft/real/real_passes.hpp"

namespace numera_fft {

inline bool is_special_factor(idx p) { return p == 4 || p == 2 || p == 3 || p == 5; }

template <typename R, bool Final>
void special_forward(idx p, idx m, idx l1, const R *cur, R *oth, const R *w) {
  switch (p) {
    case 4: radf4<R, Final>(m, l1, cur, oth, w, w + m, w + 2 * m); break;
    case 2: radf2<R, Final>(m, l1, cur, oth, w); break;
    case 3: radf3<R, Final>(m, l1, cur, oth, w, w + m); break;
    default: radf5<R, Final>(m, l1, cur, oth, w, w + m, w + 2 * m, w + 3 * m); break;
  }
}

template <typename R, bool First>
void special_backward(idx p, idx m, idx l1, const R *cur, R *oth, const R *w) {
  switch (p) {
    case 4: radb4<R, First>(m, l1, cur, oth, w, w + m, w + 2 * m); break;
    case 2: radb2<R, First>(m, l1, cur, oth, w); break;
    case 3: radb3<R, First>(m, l1, cur, oth, w, w + m); break;
    default: radb5<R, First>(m, l1, cur, oth, w, w + m, w + 2 * m, w + 3 * m); break;
  }
}

// A general factor p of 7, 11 or 13 whose pass with m = 1 sits next to a
// radix-4 pass of m = p over L4 >= 4 groups runs with it as one pass (see
// real_forward_general4_at): one move instead of two.
inline bool joins_radix4(idx p, idx L4) { return (p == 7 || p == 11 || p == 13) && L4 >= 4; }

template <typename R> bool forward_general4(idx p, idx L4, const R *cur, R *oth, const R *w4, idx m4) {
  using C = RealConst<R>;
  const R arg = C::angle(static_cast<int>(p));
  const R *w[] = {w4, w4 + m4, w4 + 2 * m4};
  return real_forward_general4_at<R>(detected_level(), p, L4, C::cos_of(arg), C::sin_of(arg), cur, oth, w);
}
template <typename R> bool backward_general4(idx p, idx L4, const R *cur, R *oth, const R *w4, idx m4) {
  using C = RealConst<R>;
  const R arg = C::angle(static_cast<int>(p));
  const R *w[] = {w4, w4 + m4, w4 + 2 * m4};
  return real_backward_general4_at<R>(detected_level(), p, L4, C::cos_of(arg), C::sin_of(arg), cur, oth, w);
}

// a / b for the stage sizes, which fit an int (n is one): on this
// machine's cores a 32-bit division costs a fraction of a 64-bit one, and
// the drivers make one or two per stage.  Sizes outside 0 ... INT_MAX
// (only from a damaged save table) keep the 64-bit division, so that no
// truncated divisor can become 0.
inline idx div32(idx a, idx b) {
  if (a >= 0 && a <= INT_MAX && b > 0 && b <= INT_MAX) return static_cast<int>(a) / static_cast<int>(b);
  return a / b;
}

// The sweep of the radix-5 stage with m = 1 and the radix-3 stages with
// m = 5 and 15 takes at least two groups of the m = 15 stage in doubles
// and four in floats (its narrowest blocks at every vector level); asked
// first, so that shorter lengths (90 in floats) do not pay the refused
// call.
template <typename R> inline bool sweep533_fits(idx L3) { return L3 >= (sizeof(R) == sizeof(float) ? 4 : 2); }

// The packed forward driver's last two stages (stage 2, radix 4 with m
// over l1 groups, and stage 1) as one sweep where their factors allow it;
// true when done, the result in oth.  Out of the stage loop, which every
// length runs, so that the loop stays small.
template <typename R>
[[gnu::noinline]] bool forward_last_two(bool in_c, idx m, idx l1, const int *ifac, const R *cur, R *oth,
                                        const R *w) {
  if (!in_c && l1 == 4 && ifac[2] == 4 && m >= 6) {
    // This stage (four groups) and the last (radix 4, m = 4m, one group)
    // in one sweep; below m = 6 no vector takes a column's pairs.  Taken
    // only with the data in ch, where it also saves the closing copy
    // (from c the two stages end in c without one).
    const R *ws[] = {w, w + m, w + 2 * m};
    const R *wl = w - 12 * m;
    const R *wls[] = {wl, wl + 4 * m, wl + 8 * m};
    if (real_forward44w_at<R>(detected_level(), m, cur, oth, ws, wls)) return true;
  }
  if (l1 == 2 && ifac[2] == 2) {
    // This stage and the last (radix 2, m = 4m, one group) in one sweep.
    const R *ws[] = {w, w + m, w + 2 * m};
    if (real_forward42_at<R>(detected_level(), m, cur, oth, ws, w - 4 * m)) return true;
  }
  return false;
}

template <typename R, bool Unpacked>
void real_forward_stages(int n_, R *c, R *ch, const R *wa, const int *ifac) {
  const idx n = n_;
  const int nf = ifac[1];
  bool in_c = true;  // the data are in c
  idx l2 = n, iw = n;  // iw: 1-based element of the stage's twiddle block
  for (int s = nf; s >= 1; --s) {
    const idx p = ifac[s + 1];
    const idx l1 = div32(l2, p);
    const idx m = div32(n, l2);
    iw -= (p - 1) * m;
    R *cur = in_c ? c : ch;
    R *oth = in_c ? ch : c;
    const R *w = wa + (iw - 1);
    if (p == 4 && m == 1 && s >= 2 && ifac[s] == 4 && l1 >= 8) {
      // This stage and the next (m = 4, l1/4 groups) in one sweep.
      const R *w2 = w - 12;
      const R *ws[] = {w2, w2 + 4, w2 + 8};
      if (real_forward44_at<R>(detected_level(), l1 / 4, cur, oth, ws)) {
        in_c = !in_c;
        iw -= 12;
        l2 = l1 / 4;
        --s;
        continue;
      }
    }
    if (p == 5 && m == 1 && s >= 3 && ifac[s] == 3 && ifac[s - 1] == 3 && sweep533_fits<R>(l1 / 9)) {
      // This stage and the next two (radix 3, m = 5 over l1/3 groups and
      // m = 15 over l1/9) in one sweep.
      const R *w2 = w - 10, *w3 = w - 40;
      const R *ws5[] = {w2, w2 + 5};
      const R *ws15[] = {w3, w3 + 15};
      if (real_forward533_at<R>(detected_level(), l1 / 9, cur, oth, ws5, ws15)) {
        in_c = !in_c;
        iw -= 40;
        l2 = l1 / 9;
        s -= 2;
        continue;
      }
    }
    if (p == 5 && m == 1 && s >= 2 && ifac[s] == 3 && l1 >= 6) {
      // This stage and the next (radix 3, m = 5, l1/3 groups) in one sweep.
      const R *w2 = w - 10;
      const R *ws[] = {w2, w2 + 5};
      if (real_forward53_at<R>(detected_level(), l1 / 3, cur, oth, ws)) {
        in_c = !in_c;
        iw -= 10;
        l2 = l1 / 3;
        --s;
        continue;
      }
    }
    if (!Unpacked && p == 4 && s == 2 && (l1 == 2 || (l1 == 4 && !in_c)) &&
        forward_last_two<R>(in_c, m, l1, ifac, cur, oth, w)) {
      in_c = !in_c;
      break;
    }
    if (is_special_factor(p)) {
      if (Unpacked && l1 < 2)
        special_forward<R, true>(p, m, l1, cur, oth, w);
      else
        special_forward<R, false>(p, m, l1, cur, oth, w);
      in_c = !in_c;
    } else {
      if (m == 1 && s >= 2 && ifac[s] == 4 && joins_radix4(p, l1 / 4)) {
        // This stage and the radix-4 one after it (m = p, l1/4 groups).
        const idx iw4 = iw - 3 * p;
        if (forward_general4<R>(p, l1 / 4, cur, oth, wa + (iw4 - 1), p)) {
          in_c = !in_c;
          iw = iw4;
          l2 = l1 / 4;
          --s;
          continue;
        }
      }
      if (m > 1) {
        radfg<R>(m, p, l1, m * l1, cur, oth, w);
      } else {
        radfg<R>(m, p, l1, m * l1, oth, cur, w);
        in_c = !in_c;
      }
      if (Unpacked && l1 == 1) {
        // All factors are general, so n is odd and the result lies in the
        // work array: spread it into the unpacked positions of c.
        c[0] = ch[0];
        c[1] = R(0);
        for (idx q = 1; q < n; ++q) c[q + 1] = ch[q];
        return;
      }
    }
    l2 = l1;
  }
  if (!in_c) {
    const idx u = Unpacked ? 2 * (n / 2 + 1) : n;
    std::memcpy(c, ch, sizeof(R) * static_cast<std::size_t>(u));
  }
}

// The backward stage s (factor p, m, l1 groups before it) and stage
// s + 1 = nf run as one sweep: the radix-4 stage with the general one
// after it (m = 1, 4*l1 groups), the radix-4 stage of m = 4 with the last
// radix-4 stage (m = 1), the radix-3 stage of m = 5 with the last radix-5
// stage (m = 1), and the radix-3 stage of m = 15 with those two (stages
// s, s + 1 and s + 2 = nf).  The stage loop and backward_moves_after_two
// both ask these, so the count of moves follows the paths the loop takes.
inline bool backward_joins_general4(int s, idx p, idx m, idx l1, const int *ifac) {
  const int nf = ifac[1];
  return p == 4 && s + 1 == nf && joins_radix4(ifac[nf + 1], l1) && m == ifac[nf + 1];
}
inline bool backward_sweeps44(int s, idx p, idx m, idx l1, const int *ifac) {
  return p == 4 && m == 4 && s + 1 == ifac[1] && ifac[s + 2] == 4 && l1 >= 2;
}
inline bool backward_sweeps35(int s, idx p, idx m, idx l1, const int *ifac) {
  return p == 3 && m == 5 && s + 1 == ifac[1] && ifac[s + 2] == 5 && l1 >= 2;
}
template <typename R> inline bool backward_sweeps335(int s, idx p, idx m, idx l1, const int *ifac) {
  return p == 3 && m == 15 && s + 2 == ifac[1] && ifac[s + 2] == 3 && ifac[s + 3] == 5 && sweep533_fits<R>(l1);
}

// The moves the packed backward stages 3 ... nf make, with each two-stage
// sweep counted where its factors allow it (the vector levels take them
// at the lengths that reach this).  Only a choice of path rests on it: the
// driver follows where the data really are.
template <typename R> inline int backward_moves_after_two(idx n, const int *ifac) {
  const int nf = ifac[1];
  int moves = 0;
  idx l1 = static_cast<idx>(ifac[2]) * ifac[3];
  for (int s = 3; s <= nf; ++s) {
    const idx p = ifac[s + 1];
    const idx m = div32(n, p * l1);
    if (backward_joins_general4(s, p, m, l1, ifac) || backward_sweeps44(s, p, m, l1, ifac) ||
        backward_sweeps35(s, p, m, l1, ifac) || backward_sweeps335<R>(s, p, m, l1, ifac))
      return moves + 1;
    if (is_special_factor(p) || m == 1) ++moves;
    l1 *= p;
  }
  return moves;
}

// Whether stage 1 (factor p, m; stage 2 radix 4) has the column lengths
// backward_first_two takes: m/4 >= 6 and even for the radix-4 pair, m/4
// whole for the radix-2 one.  Asked before the call, so that lengths with
// neither (64) do not pay it.
inline bool backward_first_two_fit(idx p, idx m) { return p == 4 ? m % 8 == 0 && m >= 24 : p == 2 && m % 4 == 0; }

// The packed backward driver's first two stages (stage 1 with factor p
// and m, and stage 2, radix 4) as one sweep where their factors allow it;
// true when done, the result in oth, iw and l1 past both stages.  Out of
// the stage loop, as forward_last_two.
template <typename R>
[[gnu::noinline]] bool backward_first_two(idx n, idx p, idx m, const int *ifac, const R *cur, R *oth, const R *w,
                                          idx &iw, idx &l1) {
  if (p == 4 && backward_moves_after_two<R>(n, ifac) % 2 == 1) {
    // This stage and the next (radix 4, m/4, four groups) in one sweep;
    // below m/4 = 6 no vector takes a column's pairs.  Taken where the
    // later stages make an odd number of moves, so that it also saves
    // the closing copy (as the forward driver takes it only from ch).
    const idx M = m / 4;
    const R *wls[] = {w, w + m, w + 2 * m};
    const R *ws[] = {w + 3 * m, w + 3 * m + M, w + 3 * m + 2 * M};
    if (real_backward44w_at<R>(detected_level(), M, cur, oth, ws, wls)) {
      iw += 3 * m + 3 * M;
      l1 = 4 * 4;
      return true;
    }
  }
  if (p == 2) {
    // This stage and the next (radix 4, m/4, two groups) in one sweep.
    const idx M = m / 4;
    const R *ws[] = {w + m, w + m + M, w + m + 2 * M};
    if (real_backward24_at<R>(detected_level(), M, cur, oth, ws, w)) {
      iw += m + 3 * M;
      l1 = 2 * 4;
      return true;
    }
  }
  return false;
}

template <typename R, bool Unpacked>
void real_backward_stages(int n_, R *c, R *ch, const R *wa, const int *ifac) {
  const idx n = n_;
  const int nf = ifac[1];
  bool in_c = true;
  idx l1 = 1, iw = 1;
  for (int s = 1; s <= nf; ++s) {
    const idx p = ifac[s + 1];
    const idx l2 = p * l1;
    const idx m = div32(n, l2);
    R *cur = in_c ? c : ch;
    R *oth = in_c ? ch : c;
    const R *w = wa + (iw - 1);
    if (backward_joins_general4(s, p, m, l1, ifac)) {
      // This stage and the general one after it (m = 1, 4*l1 groups).
      if (backward_general4<R>(m, l1, cur, oth, w, m)) {
        in_c = !in_c;
        iw += 3 * m + (m - 1);
        l1 = n;
        ++s;
        continue;
      }
    }
    if (backward_sweeps44(s, p, m, l1, ifac)) {
      // This stage and the last (m = 1, 4*l1 groups) in one sweep.
      const R *ws[] = {w, w + 4, w + 8};
      if (real_backward44_at<R>(detected_level(), l1, cur, oth, ws)) {
        in_c = !in_c;
        break;
      }
    }
    if (backward_sweeps335<R>(s, p, m, l1, ifac)) {
      // This stage and the last two (radix 3, m = 5 over 3*l1 groups, and
      // radix 5, m = 1 over 9*l1) in one sweep.
      const R *ws15[] = {w, w + 15};
      const R *ws5[] = {w + 30, w + 35};
      if (real_backward335_at<R>(detected_level(), l1, cur, oth, ws15, ws5)) {
        in_c = !in_c;
        break;
      }
    }
    if (backward_sweeps35(s, p, m, l1, ifac)) {
      // This stage and the last (radix 5, m = 1, 3*l1 groups) in one sweep.
      const R *ws[] = {w, w + 5};
      if (real_backward35_at<R>(detected_level(), l1, cur, oth, ws)) {
        in_c = !in_c;
        break;
      }
    }
    if (!Unpacked && s == 1 && nf >= 2 && ifac[3] == 4 && backward_first_two_fit(p, m) &&
        backward_first_two<R>(n, p, m, ifac, cur, oth, w, iw, l1)) {
      in_c = !in_c;
      ++s;
      continue;
    }
    if (is_special_factor(p)) {
      if (Unpacked && l1 < 2)
        special_backward<R, true>(p, m, l1, cur, oth, w);
      else
        special_backward<R, false>(p, m, l1, cur, oth, w);
      in_c = !in_c;
    } else {
      if (Unpacked && l1 == 1 && n >= 2)
        for (idx t = 2; t <= n; ++t) cur[t - 1] = cur[t];  // pack in place
      radbg<R>(m, p, l1, m * l1, cur, oth, w);
      if (m == 1) in_c = !in_c;
    }
    iw += (p - 1) * m;
    l1 = l2;
  }
  if (!in_c) std::memcpy(c, ch, sizeof(R) * static_cast<std::size_t>(n));
}

}  // namespace numera_fft

#endif
