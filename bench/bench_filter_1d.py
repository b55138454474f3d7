#!/usr/bin/python3
"""Benchmark of the 1-D filters of libnumera against scipy.signal.lfilter.

Usage: /usr/bin/python3 bench/bench_filter_1d.py path/to/libnumera.so

dfir1d_ (nx = 10^6; nh = 8, 64, 512) against lfilter(h, [1], x) and diir1d_
(nx = 10^6; na = 2, 4, 8, 16) against lfilter([1], a, x), on the same data,
single thread both.  Prints the best of several runs of each and the ratio
ours / lfilter (above 1: libnumera is slower).
"""
import ctypes

import numpy as np
from scipy.signal import lfilter

from ctypes_timing import best, load_library, ptr

lib = load_library()
I = ctypes.c_int
nx = 10 ** 6
reps = 7  # each time is the best of this many runs
rng = np.random.default_rng(1)
x = rng.standard_normal(nx)


def ref(v):
    return ctypes.byref(I(v))


one, zero = np.array([1.0]), np.array([0.0])
y = np.empty(nx)
rows = []
for nh in (8, 64, 512):
    h = rng.standard_normal(nh)
    args = (ptr(x), ref(1), ref(0), ref(nx), ptr(h), ref(1), ref(0), ref(nh), ptr(y), ref(1), ref(0), ref(nx),
            ptr(one), ptr(zero))
    ours = best(lambda: lib.dfir1d_(*args), reps)
    peer = best(lambda: lfilter(h, [1.0], x), reps)
    assert np.allclose(y, lfilter(h, [1.0], x), rtol=1e-10, atol=1e-10)
    rows.append(("dfir1d_ nh = %d" % nh, ours, peer))
for na in (2, 4, 8, 16):
    a = rng.uniform(-1, 1, na) / (2 * na)
    a[0] = 1.0
    args = (ptr(x), ref(1), ref(0), ref(nx), ptr(a), ref(1), ref(0), ref(na), ptr(y), ref(1), ref(0), ref(nx))
    ours = best(lambda: lib.diir1d_(*args), reps)
    peer = best(lambda: lfilter([1.0], a, x), reps)
    assert np.allclose(y, lfilter([1.0], a, x), rtol=1e-10, atol=1e-10)
    rows.append(("diir1d_ na = %d" % na, ours, peer))

print("%-18s %12s %12s %8s" % ("nx = 10^6", "ours [ms]", "lfilter [ms]", "ratio"))
for name, ours, peer in rows:
    print("%-18s %12.2f %12.2f %8.2f" % (name, ours * 1e3, peer * 1e3, ours / peer))
