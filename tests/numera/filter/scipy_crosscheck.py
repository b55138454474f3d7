#!/usr/bin/python3
"""Cross-check of the 1-D filters of libnumera against NumPy and SciPy.

Usage: scipy_crosscheck.py path/to/libnumera.so

dfir1d_/sfir1d_ against numpy.convolve, dcor1d_/scor1d_ (and the complex
correlations, which do not conjugate) against numpy.correlate, and
diir1d_/siir1d_ against scipy.signal.lfilter, on random data, within
rounding.  Prints one line per check and a summary; exits 1 on a mismatch
and 77 (skipped) when NumPy or SciPy is missing.
"""
import ctypes
import sys

try:
    import numpy as np
    from scipy.signal import lfilter
except ImportError as e:
    print("skipped: %s" % e)
    sys.exit(77)

lib = ctypes.CDLL(sys.argv[1])
I = ctypes.c_int
failures = []


def ref(v):
    return ctypes.byref(I(v))


def ptr(a):
    return a.ctypes.data_as(ctypes.c_void_p)


def scalar(dtype, v):
    return np.array([v], dtype=dtype)


def call_fir(name, dtype, x, h, ny, ix0=0, ih0=0, iy0=0):
    y = np.zeros(ny, dtype=dtype)
    getattr(lib, name)(ptr(x), ref(1), ref(ix0), ref(len(x)), ptr(h), ref(1), ref(ih0), ref(len(h)),
                       ptr(y), ref(1), ref(iy0), ref(ny), ptr(scalar(dtype, 1)), ptr(scalar(dtype, 0)))
    return y


def call_seq(name, dtype, x, h, ny, iy0=0):
    y = np.zeros(ny, dtype=dtype)
    getattr(lib, name)(ptr(x), ref(1), ref(0), ref(len(x)), ptr(h), ref(1), ref(0), ref(len(h)),
                       ptr(y), ref(1), ref(iy0), ref(ny))
    return y


def check(what, got, want, eps):
    # Rounding bound of a sum of n products: n * eps relative to the sum of
    # the magnitudes of the terms, which |want| bounds loosely here.
    scale = max(np.max(np.abs(want)), 1e-300)
    err = np.max(np.abs(got - want)) / scale if len(want) else 0.0
    ok = err <= eps
    print("%-52s max rel. error %.2e  %s" % (what, err, "ok" if ok else "MISMATCH"))
    if not ok:
        failures.append(what)


rng = np.random.default_rng(12345)
for prefix, dtype, eps in (("d", np.float64, 1e-12), ("s", np.float32, 1e-4),
                           ("z", np.complex128, 1e-12), ("c", np.complex64, 1e-4)):
    cplx = np.dtype(dtype).kind == "c"

    def rand(n):
        v = rng.standard_normal(n)
        if cplx:
            v = v + 1j * rng.standard_normal(n)
        return v.astype(dtype)

    for nx, nh in ((1, 1), (7, 3), (100, 17), (1000, 64), (3000, 513), (50, 200)):
        x, h = rand(nx), rand(nh)
        full = nx + nh - 1
        check("%sfir1d_  nx %5d nh %4d vs numpy.convolve" % (prefix, nx, nh),
              call_fir(prefix + "fir1d_", dtype, x, h, full), np.convolve(x, h), eps)
        # numpy.correlate conjugates its second argument; ours does not.
        want = np.correlate(x, np.conj(h), "full")
        check("%scor1d_  nx %5d nh %4d vs numpy.correlate" % (prefix, nx, nh),
              call_seq(prefix + "cor1d_", dtype, x, h, full, iy0=-(nh - 1)), want, eps)
        if not cplx:
            check("%sfir1d_  nx %5d nh %4d vs lfilter(h, 1)" % (prefix, nx, nh),
                  call_fir(prefix + "fir1d_", dtype, x, h, nx), lfilter(h, [1.0], x), eps)

    if not cplx:
        for nx, na in ((10, 1), (200, 2), (2000, 4), (2000, 8), (5000, 16), (500, 40)):
            x = rand(nx)
            a = (rng.uniform(-1, 1, na) / (2 * na)).astype(dtype)
            a[0] = 1.25
            got = call_seq(prefix + "iir1d_", dtype, x, a, nx)
            want = lfilter([1.0], a.astype(np.float64), x.astype(np.float64))
            check("%siir1d_  nx %5d na %4d vs lfilter(1, a)" % (prefix, nx, na), got, want, eps)

if failures:
    print("FAILED: %d mismatches: %s" % (len(failures), ", ".join(failures)))
    sys.exit(1)
print("all checks agree with NumPy/SciPy within rounding")
