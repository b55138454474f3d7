// Body of the batched-lines engine (batched_lines.hpp) over the lane types
// of one instruction-set level; included by isa/batched_lines_<level>.cpp after
// simd_lanes.hpp and complex_simd_passes.hpp, inside the level's
// namespace.  Ln: a lane table like Lanes<R> (T widest, H, Q narrower).
//
// A batch of B lines goes through the stages of the factor list.  In a
// stage (radix p, inner length m, L groups) the butterfly at (t, k) reads
// values t + m*j + m*p*k and writes values t + m*k + m*L*j of every line;
// one vector holds that butterfly for T::lanes adjacent lines, with the
// twiddles of position t broadcast.  Lines left over by T are run with H,
// Q and one at a time.
//
// The scratch buffer of a batch holds value i of the batch as one vector
// of 2*B reals, split: the B real parts, then the B imaginary parts, each
// in the lane order of the vector type.  The stages between the first and
// the last one thereby load and store whole vectors of real and of
// imaginary parts with no shuffles; only the first stage (reading the
// lines where they lie) and the last one (writing them back) convert from
// and to interleaved complex values.  Values only move differently: every
// butterfly does the same operations on the same operands.

template <class Ln, bool Fwd> struct BatchedLines {
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  using R = typename T::Real;
  using S = Scalar<R>;

  // A place the values of a batch are read from or written to.
  struct Place {
    R *base;
    long ls, es;         // reals from lane to lane and from value to value
    bool split = false;  // a scratch buffer: lanes' real parts, then imaginary parts
  };

  // One stage out of place, one vector of U::lanes lines per butterfly.
  // flatten: the butterflies, their loads and stores are inlined into the
  // loops (left to itself the compiler calls them one vector at a time).
  template <class U, template <class, bool> class Bf, bool Rot, int In, int Out>
  __attribute__((flatten)) static void stage(long m, long L, Place in, Place out, const R *const *w) {
    constexpr int p = Bf<U, Fwd>::p;
    const long ij = m * in.es, oj = m * L * out.es;
    const R *wt[p - 1];
    for (int j = 0; j < p - 1; ++j) wt[j] = w[j];
    for (long k = 0; k < L; ++k) {
      const R *a = in.base + p * m * k * in.es;
      R *o = out.base + m * k * out.es;
      for (long t = 0; t < m; ++t) {
        if (Rot)
          for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
        butterflies<U, Bf<U, Fwd>, Rot, In, Out, false>(a + t * in.es, in.ls, ij, o + t * out.es, out.ls, oj, wt);
      }
    }
  }

  // One stage in place in a scratch buffer x (split vectors): the
  // butterflies of inner position t read and write the same p*L values
  // t + m*q, so they go through tmp (p*L vectors) and are copied back.
  template <class U, template <class, bool> class Bf, bool Rot>
  __attribute__((flatten)) static void stage_in_place(long m, long L, Place x, R *tmp, const R *const *w) {
    constexpr int p = Bf<U, Fwd>::p;
    constexpr long v = 2 * U::lanes;  // reals of one vector of values
    const R *wt[p - 1];
    for (int j = 0; j < p - 1; ++j) wt[j] = w[j];
    for (long t = 0; t < m; ++t) {
      if (Rot)
        for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
      R *a = x.base + t * x.es;
      for (long k = 0; k < L; ++k)
        butterflies<U, Bf<U, Fwd>, Rot, kSplit, kSplit, false>(a + p * m * k * x.es, 0, m * x.es, tmp + v * k, 0,
                                                              v * L, wt);
      for (long q = 0; q < p * L; ++q) std::memcpy(a + m * q * x.es, tmp + v * q, v * sizeof(R));
    }
  }

  template <class U, template <class, bool> class Bf, bool Rot>
  static void stage_places(long m, long L, Place in, Place out, R *tmp, const R *const *w) {
    const bool ic = in.ls == 2, oc = out.ls == 2;
    if (in.base == out.base && tmp)
      stage_in_place<U, Bf, Rot>(m, L, in, tmp, w);
    else if (in.split && out.split)
      stage<U, Bf, Rot, kSplit, kSplit>(m, L, in, out, w);
    else if (out.split)
      ic ? stage<U, Bf, Rot, kContiguous, kSplit>(m, L, in, out, w)
         : stage<U, Bf, Rot, kStrided, kSplit>(m, L, in, out, w);
    else if (in.split)
      oc ? stage<U, Bf, Rot, kSplit, kContiguous>(m, L, in, out, w)
         : stage<U, Bf, Rot, kSplit, kStrided>(m, L, in, out, w);
    else if (ic && oc)
      stage<U, Bf, Rot, kContiguous, kContiguous>(m, L, in, out, w);
    else if (ic)
      stage<U, Bf, Rot, kContiguous, kStrided>(m, L, in, out, w);
    else if (oc)
      stage<U, Bf, Rot, kStrided, kContiguous>(m, L, in, out, w);
    else
      stage<U, Bf, Rot, kStrided, kStrided>(m, L, in, out, w);
  }

  template <class U, template <class, bool> class Bf>
  static void stage_radix(long m, long L, Place in, Place out, R *tmp, const R *const *w) {
    // The 1-D passes rotate in every stage but those of inner length 1.
    if (m == 1)
      stage_places<U, Bf, false>(m, L, in, out, tmp, w);
    else
      stage_places<U, Bf, true>(m, L, in, out, tmp, w);
  }

  template <class U> static void run_stage(int p, long m, long L, Place in, Place out, R *tmp, const R *const *w) {
    switch (p) {
      case 2: stage_radix<U, Butterfly2>(m, L, in, out, tmp, w); break;
      case 3: stage_radix<U, Butterfly3>(m, L, in, out, tmp, w); break;
      case 4: stage_radix<U, Butterfly4>(m, L, in, out, tmp, w); break;
      default: stage_radix<U, Butterfly5>(m, L, in, out, tmp, w); break;
    }
  }

  // Largest p*L of the stages between the first and the last one.
  static long middle_span(const int *factors) {
    const int nf = factors[1];
    long L = 1, most = 0;
    for (int s = 0; s < nf; ++s) {
      L *= factors[2 + s];
      if (s > 0 && s < nf - 1 && L > most) most = L;
    }
    return most;
  }

  // Reals of scratch a batch of U::lanes lines needs: one buffer of n
  // vectors and the in-place temporary.
  template <class U> static long need(long n, const int *factors) {
    return factors[1] == 1 ? 0 : 2 * U::lanes * (n + middle_span(factors));
  }

  // Reals of scratch a batch of U::lanes lines takes with two buffers of n
  // vectors (the middle stages from one to the other, no temporary).
  template <class U> static long need_two(long n) { return 4 * U::lanes * n; }

  // One batch of U::lanes lines at x:
  //   one stage       in place where the lines lie (each butterfly loads
  //                   all its values before it stores);
  //   more stages     array -> scratch, the middle stages in the scratch,
  //                   the last stage scratch -> array.
  // The middle stages run from one buffer of buf to the other when `two`
  // (buf holds need_two), else in place in one buffer through the
  // temporary behind it.  A butterfly reads and writes the same values
  // either way (the in-place stage only parks its outputs in the
  // temporary), so the results are the same.
  template <class U> static void batch(long n, Place x, const R *tw, const int *factors, R *buf, bool two = false) {
    const int nf = factors[1];
    Place scratch{buf, 0, 2 * U::lanes, true};
    Place other{buf + 2 * U::lanes * n, 0, 2 * U::lanes, true};
    R *tmp = buf + 2 * U::lanes * n;
    long L = 1, iw = 0;
    for (int s = 0; s < nf; ++s) {
      const int p = factors[2 + s];
      const long m = n / (p * L);
      const R *w = tw + 2 * iw;
      const R *ws[] = {w, w + 2 * m, w + 4 * m, w + 6 * m};
      const Place in = s == 0 ? x : scratch;
      const bool middle = s > 0 && s < nf - 1;
      if (two && middle) {
        run_stage<U>(p, m, L, in, other, nullptr, ws);
        const Place done = other;
        other = scratch;
        scratch = done;
      } else {
        const Place out = s == nf - 1 ? x : scratch;
        run_stage<U>(p, m, L, in, out, middle ? tmp : nullptr, ws);
      }
      iw += (p - 1) * m;
      L *= p;
    }
  }

  // Lines l0 .. count-1 in batches of U::lanes, what is left with the
  // narrower types.
  template <class U>
  static void lines(long n, long &l0, long count, R *a, long ls, long es, const R *tw, const int *factors, R *buf,
                    long cap) {
    if (need<U>(n, factors) > cap) return;
    const bool two = need_two<U>(n) <= cap;
    for (; l0 + U::lanes <= count; l0 += U::lanes) batch<U>(n, Place{a + l0 * ls, ls, es}, tw, factors, buf, two);
  }

  // The last r < U::lanes lines at x as one batch of U: copied into a
  // padded copy (the other lanes zero) behind the batch scratch, run
  // there, and the r lines copied back.  Lanes never mix, so the padding
  // changes nothing in the r lines.
  template <class U> static void padded(long n, long r, Place x, const R *tw, const int *factors, R *buf) {
    constexpr long v = 2 * U::lanes;
    R *px = buf + need<U>(n, factors);
    for (long i = 0; i < n; ++i)
      for (long l = 0; l < U::lanes; ++l) {
        R *d = px + v * i + 2 * l;
        if (l < r) {
          std::memcpy(d, x.base + l * x.ls + i * x.es, 2 * sizeof(R));
        } else {
          d[0] = 0;
          d[1] = 0;
        }
      }
    batch<U>(n, Place{px, 2, v}, tw, factors, buf);
    for (long i = 0; i < n; ++i)
      for (long l = 0; l < r; ++l) std::memcpy(x.base + l * x.ls + i * x.es, px + v * i + 2 * l, 2 * sizeof(R));
  }

  // The narrowest vector type of the level (none at the scalar level).
  using P = typename std::conditional<(Q::lanes > 1), Q, typename std::conditional<(H::lanes > 1), H, T>::type>::type;

  static bool run(long n, long count, R *a, long ls, long es, const R *tw, const int *factors, R *work,
                  long work_reals) {
    // A stack buffer below 16 KiB, used when the caller's region is smaller.
    alignas(64) R stack[(16384 - 512) / sizeof(R)];
    R *buf = stack;
    long cap = static_cast<long>(sizeof stack / sizeof(R));
    if (work && work_reals > cap) {
      buf = work;
      cap = work_reals;
    }
    // Batches narrower than the second-widest vector do not pay on long
    // lines far apart (each stage touching the array walks n elements a
    // plane apart for a few lanes); such lengths keep the callers' paths.
    using W2 = typename std::conditional<(H::lanes > 1), H, T>::type;
    if (need<W2>(n, factors) > cap) return false;
    long l0 = 0;
    lines<T>(n, l0, count, a, ls, es, tw, factors, buf, cap);
    if (H::lanes > 1) lines<H>(n, l0, count, a, ls, es, tw, factors, buf, cap);
    if (Q::lanes > 1) lines<Q>(n, l0, count, a, ls, es, tw, factors, buf, cap);
    // Fewer lines than the narrowest vector: one padded vector rather than
    // one line at a time, when the scratch holds it.
    if (P::lanes > 1 && l0 < count && need<P>(n, factors) + 2 * P::lanes * n <= cap) {
      padded<P>(n, count - l0, Place{a + l0 * ls, ls, es}, tw, factors, buf);
      l0 = count;
    }
    lines<S>(n, l0, count, a, ls, es, tw, factors, buf, cap);
    return true;
  }
};
