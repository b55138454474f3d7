#!/usr/bin/python3
"""Benchmark of the 2-D FIR filter of libnumera against scipy.signal.convolve2d.

Usage: /usr/bin/python3 bench/bench_filter_2d.py path/to/libnumera.so

dfir2d (the C form, through ctypes) on a 1024 x 1024 array with 5 x 5 and
15 x 15 kernels, full output (1028 x 1028, 1038 x 1038), against
convolve2d(x, h, mode='full') on the same data.  Ours at 1 and 8 threads
(OpenMP's omp_set_num_threads, from the process's libgomp); convolve2d is
single-threaded.  Prints the best of several runs and the ratio
ours / convolve2d (above 1: libnumera is slower).
"""
import ctypes

import numpy as np
from scipy.signal import convolve2d

from ctypes_timing import best, load_library, ptr

lib = load_library()
gomp = ctypes.CDLL("libgomp.so.1")
I, D = ctypes.c_int, ctypes.c_double
P = ctypes.c_void_p
lib.dfir2d.argtypes = [P, I, I, I, I, I, I, P, I, I, I, I, I, I, P, I, I, I, I, I, I, D, D]
lib.dfir2d.restype = None

n = 1024
rng = np.random.default_rng(1)
x = rng.standard_normal((n, n))


# A C-ordered array a[r, c] is the 2-D array with element (i, j) = a[j, i]:
# increment 1, line distance = number of columns.
rows = []
for k in (5, 15):
    h = rng.standard_normal((k, k))
    m = n + k - 1
    y = np.empty((m, m))

    def ours():
        lib.dfir2d(ptr(x), 1, n, 0, n, 0, n, ptr(h), 1, k, 0, k, 0, k, ptr(y), 1, m, 0, m, 0, m, 1.0, 0.0)

    peer = best(lambda: convolve2d(x, h, mode="full"), reps=3)
    times = []
    for threads in (1, 8):
        gomp.omp_set_num_threads(threads)
        times.append(best(ours, reps=5))
        assert np.allclose(y, convolve2d(x, h, mode="full"), rtol=1e-10, atol=1e-10)
    rows.append(("%d x %d" % (k, k), times[0], times[1], peer))

print("| kernel | ours 1 thread [ms] | ours 8 threads [ms] | convolve2d [ms] | ratio 1 thread | ratio 8 threads |")
print("|---|---:|---:|---:|---:|---:|")
for name, one, eight, peer in rows:
    print("| %s | %.1f | %.1f | %.1f | %.2f | %.2f |" % (name, one * 1e3, eight * 1e3, peer * 1e3, one / peer,
                                                       eight / peer))
